#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "platform/mesh/MeshData.h"
#include "platform/render/PiecePool.h"
#include "platform/render/RenderFrame.h"

namespace rb {

// One shared vertex as the GPU reads it: position and colour (vertex colour times material colour, as
// bytes). No normal: shading is flat per face, and the face normal is worked out where the face is drawn.
struct MeshVertex {
    glm::vec3 position{0.0f};
    std::uint8_t color[4] = {0, 0, 0, 0};
};
static_assert(sizeof(MeshVertex) == 16, "vertex layout is shared with the shaders");

// A MeshData checked and packed for drawing: its own vertices, shared by the triangles that use them, and
// its indices. Empty with an error when the MeshData is malformed. The GL backend releases the vertices
// and indices once they are on the GPU; the triangle count stays.
struct PreparedMesh {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;
    std::size_t triangles = 0;
    // A sphere around the vertices, in the mesh's own space: what the view test of an instance uses.
    glm::vec3 boundsCenter{0.0f};
    float boundsRadius = 0.0f;
    std::string error;

    std::size_t triangleCount() const { return triangles; }
    bool empty() const { return triangles == 0; }
    static PreparedMesh from(const MeshData& mesh);
};

// The GPU objects of one prepared mesh (names of the GL backend; 0 = none).
struct GpuMesh {
    std::uint32_t vertexBuffer = 0;
    std::uint32_t indexBuffer = 0;
    std::uint32_t vertexArray = 0;
    bool shortIndices = false;  // 16-bit indices (32-bit for meshes of more than 65,536 vertices)

    bool uploaded() const { return vertexArray != 0; }
};

// What the renderer derives from each MeshData it has drawn, keyed by the MeshData's address. A weak
// reference tells whether the MeshData still exists: entries of released meshes are dropped (their GPU
// objects handed back for deletion, their piece pool ranges freed), and a new MeshData that reuses a
// released address is prepared afresh. A mesh is thus prepared and uploaded once, however many frames
// draw it.
class MeshCache {
  public:
    // Pieces larger than this are kept as models: one would swell the shared pool for little gain.
    static constexpr std::size_t kMaxPieceVertices = std::size_t{1} << 16;

    struct Entry {
        std::weak_ptr<const MeshData> owner;
        PreparedMesh prepared;
        MeshRole role = MeshRole::Model;
        GpuMesh gpu;             // a model's own buffers, set by the GL backend when it uploads the mesh
        PieceRange piece;        // a piece's place in the pool, taken when the piece is first seen
        bool pieceSent = false;  // its vertices and indices are in the pool's GPU buffers
        std::uint64_t drawnInFrame = 0;  // the batcher's frame stamp: a piece's first instance takes its slot
        bool errorReported = false;
    };

    explicit MeshCache(PiecePoolSettings pool = {}) : pieces_(pool) {}

    // The entry for `mesh` (not null), preparing it when it is new; `role` counts only then. A piece
    // takes its place in the pool at once; one the pool has no slot for is kept as a model.
    Entry& get(const std::shared_ptr<const MeshData>& mesh, MeshRole role = MeshRole::Model);

    PiecePool& pieces() { return pieces_; }
    // Packs the live pieces' indices back to back (see PiecePool::compactIndices).
    std::vector<IndexMove> compactPieceIndices();

    // Drops the entries whose MeshData is gone. Returns the GPU objects of every dropped or replaced entry
    // since the last call; the caller deletes them.
    std::vector<GpuMesh> collectExpired();
    // Drops everything; returns all GPU objects.
    std::vector<GpuMesh> clear();

    std::size_t size() const { return entries_.size(); }

  private:
    void orphan(const Entry& entry);

    std::unordered_map<const MeshData*, Entry> entries_;
    std::vector<GpuMesh> orphaned_;
    PiecePool pieces_;
};

}  // namespace rb
