#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/MeshBatcher.h"
#include "platform/render/MeshCache.h"
#include "platform/render/PiecePool.h"
#include "platform/render/Renderer.h"
#include "platform/render/gl/GlFunctions.h"
#include "platform/render/gl/GlProgram.h"

namespace rb {

// One pooled vertex: a MeshVertex and the slot of the piece it belongs to.
struct PieceVertex {
    glm::vec3 position{0.0f};
    std::uint8_t color[4] = {0, 0, 0, 0};
    std::uint32_t slot = 0;
};
static_assert(sizeof(PieceVertex) == 20, "vertex layout is shared with the shaders");

// The GPU side of the piece pool: one vertex buffer, one index buffer (32-bit indices that name pool
// vertices) and one vertex array object for every sliced piece, plus a float texture that holds each
// slot's model matrix and tint for the frame (five texels a slot, 256 slots a row). A piece is sent once;
// a frame sends only the slot table and draws the whole pool with one call. Whatever that call should not
// show falls away in the vertex shader: pieces not in the frame (their slot is empty) and mirrored ones
// (drawn in calls of their own with the front face turned over); the indices of freed pieces are
// overwritten with empty triangles, and the pool is packed when they add up to a quarter of it.
class GlPiecePool {
  public:
    void init(const GlFunctions& gl, const GlProgram& program);
    void destroy(const GlFunctions& gl);
    // Draws the batch's pieces with `program` (in use, scene uniforms set), uploading new ones first.
    void draw(const GlFunctions& gl, MeshCache& cache, const MeshBatch& batch, FrameStats& stats);

  private:
    static constexpr int kSlotsPerRow = 256;
    static constexpr int kTexelsPerSlot = 5;
    static constexpr float kPlainPass = 1.0f;
    static constexpr float kMirroredPass = -1.0f;

    // Makes the buffers as large as the pool's bookkeeping says: growing copies what they hold, a new
    // generation of the pool starts with fresh buffers.
    void sync(const GlFunctions& gl, const PiecePool& pool);
    void upload(const GlFunctions& gl, PiecePool& pool, MeshCache::Entry& entry);
    void compact(const GlFunctions& gl, const std::vector<IndexMove>& moves);
    void pointAttributes(const GlFunctions& gl);
    void clearFreed(const GlFunctions& gl, PiecePool& pool);
    void writeSlot(std::size_t slot, const InstanceAttributes& instance, bool mirrored);
    void sendTable(const GlFunctions& gl);

    GLint slotOverride_ = -1;
    GLint pass_ = -1;
    GLint table_ = -1;
    GLuint vertexArray_ = 0;
    GLuint vertexBuffer_ = 0;
    GLuint indexBuffer_ = 0;
    GLuint tableTexture_ = 0;
    std::size_t vertexCapacity_ = 0;
    std::size_t indexCapacity_ = 0;
    std::uint64_t generation_ = 0;
    int tableRows_ = 0;
    std::vector<glm::vec4> tableData_;
    std::vector<PieceVertex> vertices_;
    std::vector<std::uint32_t> indices_;
    std::vector<std::uint32_t> zeros_;
    std::vector<PieceSpan> spans_;
    std::vector<PieceRun> runs_;
};

}  // namespace rb
