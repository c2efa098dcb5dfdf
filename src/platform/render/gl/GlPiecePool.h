#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/MeshBatcher.h"
#include "platform/render/MeshCache.h"
#include "platform/render/PiecePool.h"
#include "platform/render/Renderer.h"
#include "platform/render/gl/GlFramePacing.h"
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
// vertices) and one vertex array object for every sliced piece, plus a uniform block that holds each
// slot's model matrix (its first three rows) and tint for the frame. A piece is sent once; a frame sends
// only the slot table and draws the runs of the frame's pieces whose indices lie back to back, joined
// across their smallest gaps down to a few calls. Whatever those calls should not show falls away in the
// vertex shader: pieces in the gaps that are not in the frame (their slot is empty) and mirrored ones
// (drawn in calls of their own with the front face turned over); the indices of freed pieces are
// overwritten with empty triangles, and the pool is packed when they add up to a quarter of it. The CPU
// never writes into the pool's buffers, which the frames still in flight may be drawing from: a frame's new
// pieces and cleared indices go into a staging buffer (one of a ring, its storage renewed on every use) and
// are copied into place on the GPU, in order with the draws. The index buffer is bound only as the element
// array and as a copy source or target, as WebGL requires of an element buffer. A piece
// placed more than once in a frame (or with a matrix that is not affine) is drawn again, with its matrix and
// tint as plain uniforms, for each further placement.
class GlPiecePool {
  public:
    // `program` draws the pool and `ownMatrix` single pieces (shaders::pieceVertex); `slots`: how many
    // slots the first one's uniform block holds.
    void init(const GlFunctions& gl, const GlProgram& program, const GlProgram& ownMatrix, std::size_t slots);
    void destroy(const GlFunctions& gl);
    // Sends the batch's new pieces and draws its pieces' first placements (the pool program in use,
    // with the scene uniforms set).
    void draw(const GlFunctions& gl, MeshCache& cache, const MeshBatch& batch, GlFramePacing& pacing,
              FrameStats& stats);
    // Draws the batch's further placements (the own-matrix program in use, scene uniforms set), after draw().
    void drawExtras(const GlFunctions& gl, const MeshBatch& batch, FrameStats& stats);

  private:
    static constexpr std::size_t kVec4sPerSlot = 4;
    // The most runs the unmirrored pieces are drawn in (a run may take more calls: GlFramePacing).
    static constexpr std::size_t kMaxPlainRuns = 8;
    // Runs closer than this (in indices: a piece or two) are drawn as one: a call costs more than
    // moving the few vertices between them out of the view.
    static constexpr std::size_t kSmallGap = 3 * 1024;
    static constexpr float kPlainPass = 1.0f;
    static constexpr float kMirroredPass = -1.0f;
    // Staging buffers taken in turn: each is written again only after this many frames that staged.
    static constexpr std::size_t kStagingRing = 3;
    struct StagedCopy {
        GLuint buffer = 0;
        std::size_t from = 0;  // in the staging bytes
        std::size_t to = 0;
        std::size_t size = 0;
    };
    // The bytes staged for buffers of one kind, and the ring they are sent through. WebGL fixes a
    // buffer's kind (element indices or other data) at its first bind and copies only between buffers of
    // one kind: the vertices and the indices are staged apart.
    struct Staging {
        explicit Staging(GLenum bufferKind) : kind(bufferKind) {}
        GLenum kind;
        GLuint ring[kStagingRing] = {};
        std::size_t next = 0;
        std::vector<unsigned char> bytes;
        std::vector<StagedCopy> copies;
    };

    // Makes the buffers as large as the pool's bookkeeping says: growing copies what they hold, a new
    // generation of the pool starts with fresh buffers.
    void sync(const GlFunctions& gl, const PiecePool& pool);
    void upload(MeshCache::Entry& entry);
    // Queues `size` bytes for `buffer` at `offset`; flushStaging() sends them all in one staging buffer.
    void stage(GLuint buffer, std::size_t offset, const void* data, std::size_t size);
    void flushStaging(const GlFunctions& gl);
    void flushStaging(const GlFunctions& gl, Staging& staging);
    void compact(const GlFunctions& gl, const std::vector<IndexMove>& moves);
    void pointAttributes(const GlFunctions& gl);
    void clearFreed(PiecePool& pool);
    void writeSlot(std::size_t slot, const InstanceAttributes& instance, bool mirrored);
    void sendTable(const GlFunctions& gl);
    // Sets the front face for the handedness and, with `pass` >= 0, the pass uniform.
    void turn(const GlFunctions& gl, GLint pass, bool mirrored);
    void drawIndices(const GlFunctions& gl, std::size_t first, std::size_t count, std::size_t minVertex,
                     std::size_t maxVertex, FrameStats& stats);
    // A run, in calls of at most the pacing's size, each reported to it.
    void drawRun(const GlFunctions& gl, const PieceRun& run, GlFramePacing& pacing, FrameStats& stats);

    GLint pass_ = -1;
    GLint ownPass_ = -1;
    GLint model_ = -1;
    GLint tint_ = -1;
    std::size_t slots_ = 0;
    bool mirrored_ = false;  // the front face is turned over
    GLuint vertexArray_ = 0;
    GLuint vertexBuffer_ = 0;
    GLuint indexBuffer_ = 0;
    GLuint tableBuffer_ = 0;
    std::size_t vertexCapacity_ = 0;
    std::size_t indexCapacity_ = 0;
    std::uint64_t generation_ = 0;
    std::vector<glm::vec4> tableData_;
    std::vector<PieceVertex> vertices_;
    std::vector<std::uint32_t> indices_;
    std::vector<std::uint32_t> zeros_;
    Staging vertexStaging_ = Staging(GL_ARRAY_BUFFER);
    Staging indexStaging_ = Staging(GL_ELEMENT_ARRAY_BUFFER);
    std::vector<PieceSpan> spans_;
    std::vector<PieceRun> runs_;
};

}  // namespace rb
