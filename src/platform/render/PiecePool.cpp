/*
 * Turns a frame's pieces into few draw ranges and keeps the books of the shared buffers behind
 * them. A piece takes a range from each of three allocators (vertices, indices, slots) and gives
 * all three back together. Freed index ranges pile up until the caller collects them; compaction
 * and the return to the first size discard that list, since its offsets no longer apply.
 */
#include "platform/render/PiecePool.h"

#include <algorithm>
#include <cassert>

namespace rb {

void buildPieceRuns(std::vector<PieceSpan>& pieces, std::vector<PieceRun>& out) {
    out.clear();
    // The merge below and joinPlainRuns both rely on this order: neighbours in the pool become
    // neighbours in the list, and unmirrored runs form a prefix.
    std::sort(pieces.begin(), pieces.end(), [](const PieceSpan& a, const PieceSpan& b) {
        if (a.mirrored != b.mirrored) return !a.mirrored;
        return a.range.indexOffset < b.range.indexOffset;
    });
    for (const PieceSpan& p : pieces) {
        // Inclusive, so a piece needs at least one vertex: a count of 0 at offset 0 would wrap
        // around.
        const std::size_t lastVertex = p.range.vertexOffset + p.range.vertexCount - 1;
        if (!out.empty() && out.back().mirrored == p.mirrored &&
            out.back().firstIndex + out.back().indexCount == p.range.indexOffset) {
            PieceRun& run = out.back();
            run.indexCount += p.range.indexCount;
            run.minVertex = std::min(run.minVertex, p.range.vertexOffset);
            run.maxVertex = std::max(run.maxVertex, lastVertex);
        } else {
            out.push_back(
                {p.range.indexOffset, p.range.indexCount, p.range.vertexOffset, lastVertex, p.mirrored});
        }
    }
}

// Each pass closes the smallest gap. With index ranges 0-30, 36-60 and 300-330, most = 2 and
// smallGap = 0, the gap of 6 goes first, giving 0-60; the gap of 240 then stays and 2 is returned.
std::size_t joinPlainRuns(std::vector<PieceRun>& runs, std::size_t most, std::size_t smallGap) {
    std::size_t plain = 0;
    while (plain < runs.size() && !runs[plain].mirrored) ++plain;
    while (plain > 1) {
        std::size_t best = 0;  // the run whose gap to the next is smallest
        std::size_t bestGap = static_cast<std::size_t>(-1);
        for (std::size_t r = 0; r + 1 < plain; ++r) {
            // Unsigned, so the runs must be sorted and must not overlap.
            const std::size_t gap = runs[r + 1].firstIndex - (runs[r].firstIndex + runs[r].indexCount);
            if (gap < bestGap) {
                bestGap = gap;
                best = r;
            }
        }
        if (plain <= std::max<std::size_t>(most, 1) && bestGap > smallGap) break;
        PieceRun& run = runs[best];
        const PieceRun& next = runs[best + 1];
        run.indexCount = next.firstIndex + next.indexCount - run.firstIndex;
        run.minVertex = std::min(run.minVertex, next.minVertex);
        run.maxVertex = std::max(run.maxVertex, next.maxVertex);
        runs.erase(runs.begin() + static_cast<std::ptrdiff_t>(best) + 1);
        --plain;
    }
    return plain;
}

PiecePool::PiecePool(PiecePoolSettings settings)
    : settings_(settings), vertices_(settings.vertices), indices_(settings.indices), slots_(settings.slots) {}

std::size_t PiecePool::take(RangeAllocator& allocator, std::size_t size) {
    // Growth adds free space at the end without moving ranges already handed out, so doubling
    // repeats until the request fits.
    for (;;) {
        if (const auto offset = allocator.allocate(size)) return *offset;
        allocator.grow(std::max<std::size_t>(allocator.capacity() * 2, 1));
    }
}

void PiecePool::limitSlots(std::size_t maxSlots) {
    settings_.maxSlots = std::min(settings_.maxSlots, maxSlots);
    settings_.slots = std::min(settings_.slots, settings_.maxSlots);
    if (pieces_ == 0) slots_.reset(settings_.slots);
}

PieceRange PiecePool::allocate(std::size_t vertexCount, std::size_t indexCount) {
    assert(vertexCount > 0 && indexCount > 0 && "a piece has vertices and indices");
    PieceRange range;
    // Checked before anything is taken, so a refusal leaves no vertices or indices to give back.
    if (slots_.used() >= settings_.maxSlots) return range;
    // Grown here rather than by take(), whose plain doubling could pass maxSlots: 768 slots with a
    // limit of 1024 become 1024, not 1536.
    if (slots_.used() == slots_.capacity()) {
        slots_.grow(std::min(std::max<std::size_t>(slots_.capacity() * 2, 1), settings_.maxSlots));
    }
    range.vertexOffset = take(vertices_, vertexCount);
    range.vertexCount = vertexCount;
    range.indexOffset = take(indices_, indexCount);
    range.indexCount = indexCount;
    range.slot = static_cast<std::uint32_t>(take(slots_, 1));
    ++pieces_;
    return range;
}

void PiecePool::free(const PieceRange& range) {
    assert(range.valid() && pieces_ > 0 && "PiecePool::free of a range it never handed out");
    vertices_.free(range.vertexOffset, range.vertexCount);
    indices_.free(range.indexOffset, range.indexCount);
    slots_.free(range.slot, 1);
    freedIndices_.push_back({range.indexOffset, range.indexOffset, range.indexCount});
    if (--pieces_ == 0 && (vertices_.capacity() > settings_.vertices ||
                           indices_.capacity() > settings_.indices || slots_.capacity() > settings_.slots)) {
        vertices_.reset(settings_.vertices);
        indices_.reset(settings_.indices);
        slots_.reset(settings_.slots);
        freedIndices_.clear();
        ++generation_;
    }
}

std::vector<IndexMove> PiecePool::takeFreedIndices() {
    std::vector<IndexMove> out;
    out.swap(freedIndices_);
    return out;
}

std::vector<IndexMove> PiecePool::compactIndices(std::span<PieceRange* const> live) {
    std::vector<PieceRange*> order(live.begin(), live.end());
    std::sort(order.begin(), order.end(),
              [](const PieceRange* a, const PieceRange* b) { return a->indexOffset < b->indexOffset; });
    // Emptying the allocator makes first fit hand out consecutive offsets. A live piece left out
    // of the list would have its indices treated as free space.
    indices_.reset(indices_.capacity());
    freedIndices_.clear();  // the packed buffer has no holes
    std::vector<IndexMove> moves;
    // In ascending order no range moves up: 30 indices at 0 and 30 at 60 end at 0 and 30.
    for (PieceRange* r : order) {
        const std::size_t to = take(indices_, r->indexCount);
        moves.push_back({r->indexOffset, to, r->indexCount});
        r->indexOffset = to;
    }
    return moves;
}

}  // namespace rb
