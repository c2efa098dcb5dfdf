#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/render/RangeAllocator.h"

namespace rb {

// Where one piece lives in the piece pool: its vertices, its indices (which name pool vertices, so the
// vertex offset is baked into them) and its slot, the row of the frame's matrix-and-tint table that its
// vertices read.
struct PieceRange {
    std::size_t vertexOffset = 0;
    std::size_t vertexCount = 0;
    std::size_t indexOffset = 0;
    std::size_t indexCount = 0;
    std::uint32_t slot = 0;

    bool valid() const { return indexCount > 0; }
};

// Where compaction puts a piece's indices (a copy into a fresh index buffer; `from` may equal `to`).
struct IndexMove {
    std::size_t from = 0;
    std::size_t to = 0;
    std::size_t count = 0;
};

// A run of pieces whose indices lie back to back in the pool: one draw call. Mirrored pieces make runs
// of their own (their faces arrive on screen with the opposite winding).
struct PieceRun {
    std::size_t firstIndex = 0;
    std::size_t indexCount = 0;
    std::size_t minVertex = 0;
    std::size_t maxVertex = 0;
    bool mirrored = false;
};

struct PieceSpan {
    PieceRange range;
    bool mirrored = false;
};

// Sorts the frame's pieces by where their indices lie and merges neighbours into runs: unmirrored runs
// first, then mirrored ones, each in pool order.
void buildPieceRuns(std::vector<PieceSpan>& pieces, std::vector<PieceRun>& out);

// Joins the unmirrored runs at the front of `runs` across their smallest gaps until at most `most` are
// left, and across any gap of at most `smallGap` indices (each run takes a call; what lies in a gap is
// drawn too, and dropped by the vertex shader unless it is an unmirrored piece of the frame, which none
// there is). Returns how many unmirrored runs remain.
std::size_t joinPlainRuns(std::vector<PieceRun>& runs, std::size_t most, std::size_t smallGap = 0);

struct PiecePoolSettings {
    std::size_t vertices = std::size_t{1}
                           << 16;  // first capacities; each doubles when something does not fit
    std::size_t indices = std::size_t{3} << 16;
    std::size_t slots = 256;
    // The most pieces at once (the GL backend lowers it to what its slot table holds); 0 keeps every
    // piece a model, drawn with a call of its own.
    std::size_t maxSlots = 1024;
};

// The bookkeeping of the shared buffers that hold every sliced piece (the GL backend mirrors it on the
// GPU): pieces are suballocated in one vertex and one index buffer, each has a slot, and the buffers
// grow by doubling when a piece does not fit. Ranges are handed back when the last owner lets the
// piece's mesh go; once nothing is left the pool returns to its first size (a new generation, so the
// backend can drop the large buffers instead of copying them).
class PiecePool {
  public:
    explicit PiecePool(PiecePoolSettings settings = {});

    // Room for a piece; invalid when every slot is taken.
    PieceRange allocate(std::size_t vertexCount, std::size_t indexCount);
    void free(const PieceRange& range);
    // Packs the index ranges of `live` (every live piece) back to back from offset 0, updating them,
    // and returns one copy per range, in order, for the GPU to fill a fresh index buffer.
    std::vector<IndexMove> compactIndices(std::span<PieceRange* const> live);

    std::size_t vertexCapacity() const { return vertices_.capacity(); }
    std::size_t indexCapacity() const { return indices_.capacity(); }
    std::size_t slotCapacity() const { return slots_.capacity(); }
    // Lowers the most pieces at once (never raises it).
    void limitSlots(std::size_t maxSlots);
    std::size_t pieceCount() const { return pieces_; }
    // One past the highest vertex and index in use.
    std::size_t vertexEnd() const { return vertices_.end(); }
    std::size_t indexEnd() const { return indices_.end(); }
    // Holes in the index buffer (ranges freed below the highest one in use): how many, and their size.
    std::size_t indexHoles() const { return indices_.holes(); }
    std::size_t indexHoleSize() const { return indices_.holeSize(); }
    // The index ranges freed since the last call (offset, count), in this generation: the GPU fills
    // them with a triangle of no area, so that a draw of the whole pool passes over them.
    std::vector<IndexMove> takeFreedIndices();
    // Bumped when the pool returns to its first size.
    std::uint64_t generation() const { return generation_; }

  private:
    static std::size_t take(RangeAllocator& allocator, std::size_t size);

    PiecePoolSettings settings_;
    RangeAllocator vertices_;
    RangeAllocator indices_;
    RangeAllocator slots_;
    std::size_t pieces_ = 0;
    std::uint64_t generation_ = 0;
    std::vector<IndexMove> freedIndices_;
};

}  // namespace rb
