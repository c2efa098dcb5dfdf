/*
 * Draws a frame's meshes in up to three steps, each with its own program: the pieces, the piece
 * extras, then the instanced groups. draw first has the batcher turn the frame's meshes into
 * batch_, which all three steps read. A grouped mesh is uploaded when it is first drawn and stays
 * on the GPU until release deletes it. All groups share one instance buffer, created by init and
 * refilled for each frame that has groups.
 */
#include "platform/render/gl/GlMeshPass.h"

#include <algorithm>
#include <cstddef>

#include "platform/render/gl/GlShaderSources.h"

namespace rb {
namespace {

// Index type of a mesh on the GPU: 16 bits whenever its vertices can be counted in them.
bool shortIndexed(const PreparedMesh& prepared) {
    // Indices run from 0 to the count less one, so 65536 vertices still fit, the highest index
    // being 65535.
    return prepared.vertices.size() <= 0x10000u;
}

}  // namespace

bool GlMeshPass::init(const GlFunctions& gl, GlApi api, MeshCache& cache, std::string& error) {
    if (!program_.build(gl, api, "mesh", shaders::meshVertex(), shaders::meshFragment(), error)) return false;
    uniforms_.locate(gl, program_);
    // As many pieces at once as one uniform block holds (GLES 3.0 promises 16 KB: 256 slots), at most 512.
    GLint blockBytes = 0;
    gl.GetIntegerv(GL_MAX_UNIFORM_BLOCK_SIZE, &blockBytes);
    // A slot takes four vec4, or 64 bytes: a block of 65536 bytes would hold 1024 slots and is cut
    // to 512. The inner max keeps a negative answer from turning into a huge unsigned number, and
    // the lower bound leaves at least one slot.
    const std::size_t slots = std::clamp<std::size_t>(
        static_cast<std::size_t>(std::max(blockBytes, 0)) / (4 * sizeof(glm::vec4)), 1, 512);
    if (!pieceProgram_.build(gl, api, "piece", shaders::pieceVertex(slots, false), shaders::meshFragment(),
                             error) ||
        !ownPieceProgram_.build(gl, api, "placed piece", shaders::pieceVertex(slots, true),
                                shaders::meshFragment(), error)) {
        return false;
    }
    pieceUniforms_.locate(gl, pieceProgram_);
    ownPieceUniforms_.locate(gl, ownPieceProgram_);
    pieces_.init(gl, pieceProgram_, ownPieceProgram_, slots);
    // The shaders, the piece drawer and the cache have to agree on this count, so all of them get
    // the same value.
    cache.pieces().limitSlots(slots);
    gl.GenBuffers(1, &instanceBuffer_);
    return true;
}

void GlMeshPass::destroy(const GlFunctions& gl, MeshCache& cache) {
    // The cache is given no GL functions to clear itself with, so it returns its meshes and their
    // GL objects are deleted here.
    release(gl, cache.clear());
    if (instanceBuffer_ != 0) gl.DeleteBuffers(1, &instanceBuffer_);
    instanceBuffer_ = 0;
    pieces_.destroy(gl);
    pieceProgram_.destroy(gl);
    ownPieceProgram_.destroy(gl);
    program_.destroy(gl);
}

// The names in the list are not reset, so the caller must not use these meshes again.
void GlMeshPass::release(const GlFunctions& gl, const std::vector<GpuMesh>& meshes) {
    for (const GpuMesh& m : meshes) {
        if (m.vertexArray != 0) gl.DeleteVertexArrays(1, &m.vertexArray);
        const GLuint buffers[] = {m.vertexBuffer, m.indexBuffer};
        gl.DeleteBuffers(2, buffers);  // zeros are ignored
    }
}

// Works once per entry, because the vertices and indices are freed at the end; draw checks
// uploaded() before calling it. The instance buffer must already exist.
void GlMeshPass::upload(const GlFunctions& gl, MeshCache::Entry& entry) {
    namespace a = shaders::attribute;
    PreparedMesh& prepared = entry.prepared;
    GpuMesh& gpu = entry.gpu;
    gl.GenVertexArrays(1, &gpu.vertexArray);
    gl.GenBuffers(1, &gpu.vertexBuffer);
    gl.GenBuffers(1, &gpu.indexBuffer);
    gl.BindVertexArray(gpu.vertexArray);

    gl.BindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
    gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(prepared.vertices.size() * sizeof(MeshVertex)),
                  prepared.vertices.data(), GL_STATIC_DRAW);
    const GLsizei stride = sizeof(MeshVertex);
    gl.EnableVertexAttribArray(a::kPosition);
    gl.VertexAttribPointer(a::kPosition, 3, GL_FLOAT, GL_FALSE, stride,
                           byteOffset(offsetof(MeshVertex, position)));
    gl.EnableVertexAttribArray(a::kColor);
    // GL_TRUE normalises the colour bytes, so 255 reaches the shader as 1.0.
    gl.VertexAttribPointer(a::kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                           byteOffset(offsetof(MeshVertex, color)));

    // The element buffer binding is part of the vertex array object.
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indexBuffer);
    if (shortIndexed(prepared)) {
        // Narrows the indices to 16 bits in a member vector, whose storage is reused by later
        // uploads.
        shortIndices_.assign(prepared.indices.begin(), prepared.indices.end());
        gl.BufferData(GL_ELEMENT_ARRAY_BUFFER,
                      static_cast<GLsizeiptr>(shortIndices_.size() * sizeof(std::uint16_t)),
                      shortIndices_.data(), GL_STATIC_DRAW);
        gpu.shortIndices = true;
    } else {
        gl.BufferData(GL_ELEMENT_ARRAY_BUFFER,
                      static_cast<GLsizeiptr>(prepared.indices.size() * sizeof(std::uint32_t)),
                      prepared.indices.data(), GL_STATIC_DRAW);
    }

    // Instance attributes read the frame's instance buffer; each draw points them at its own range.
    gl.BindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    // A matrix attribute fills four consecutive locations, one per column. Divisor 1 moves on once
    // per instance instead of once per vertex.
    for (unsigned c = 0; c < 4; ++c) {
        gl.EnableVertexAttribArray(a::kModel0 + c);
        gl.VertexAttribDivisor(a::kModel0 + c, 1);
    }
    gl.EnableVertexAttribArray(a::kTint);
    gl.VertexAttribDivisor(a::kTint, 1);
    // Unbound so that a later element buffer binding does not change this mesh's vertex array.
    gl.BindVertexArray(0);

    // What the GPU holds need not stay in memory here too.
    std::vector<MeshVertex>().swap(prepared.vertices);
    // Swapping with an empty temporary gives the memory back, where clear() would keep the
    // capacity. draw still asks for triangleCount() afterwards, so that count must not depend on
    // these vectors.
    std::vector<std::uint32_t>().swap(prepared.indices);
}

void GlMeshPass::draw(const GlFunctions& gl, const RenderFrame& frame, const CameraMatrices& camera,
                      MeshCache& cache, GlFramePacing& pacing, FrameStats& stats,
                      std::vector<std::string>& errors) {
    namespace a = shaders::attribute;
    const ViewFrustum view = ViewFrustum::from(camera.viewProjection);
    batcher_.build(frame.meshes, cache, frame.camera.position, batch_, &view);
    // Copied before the early return below, so errors are reported even when no group is left to
    // draw.
    errors.insert(errors.end(), batch_.errors.begin(), batch_.errors.end());
    // Extras alone also enter this branch, so drawExtras always follows a pieces_.draw of the same
    // batch.
    if (!batch_.pieces.empty() || !batch_.pieceExtras.empty()) {
        gl.UseProgram(pieceProgram_.id());
        pieceUniforms_.apply(gl, camera, frame.env);
        pieces_.draw(gl, cache, batch_, pacing, stats);
    }
    if (!batch_.pieceExtras.empty()) {
        gl.UseProgram(ownPieceProgram_.id());
        ownPieceUniforms_.apply(gl, camera, frame.env);
        pieces_.drawExtras(gl, batch_, stats);
    }
    if (batch_.groups.empty()) return;

    gl.UseProgram(program_.id());
    uniforms_.apply(gl, camera, frame.env);
    gl.BindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    // Holds the instances of all groups at once and must be filled before the loop, whose
    // attribute pointers are offsets into it. Giving the buffer new storage spares the driver from
    // waiting for draws that still read the old one.
    gl.BufferData(GL_ARRAY_BUFFER,
                  static_cast<GLsizeiptr>(batch_.instances.size() * sizeof(InstanceAttributes)),
                  batch_.instances.data(), GL_STREAM_DRAW);

    // Tracks the winding set in GL, taken to be clockwise on entry, so FrontFace is called only
    // when it changes between groups.
    bool mirrored = false;
    for (const InstancedGroup& group : batch_.groups) {
        MeshCache::Entry& entry = *group.entry;
        if (!entry.gpu.uploaded()) {
            upload(gl, entry);
            ++stats.meshUploads;
        }
        gl.BindVertexArray(entry.gpu.vertexArray);
        // VertexAttribPointer records whichever array buffer is bound at the time of the call, so
        // this binding must come before the pointers are set.
        gl.BindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
        const GLsizei stride = sizeof(InstanceAttributes);
        // The draw call takes no first instance, so the pointers are moved instead: a group
        // starting at instance 5 reads from five strides into the buffer.
        const std::size_t base = group.firstInstance * sizeof(InstanceAttributes);
        for (unsigned c = 0; c < 4; ++c) {
            gl.VertexAttribPointer(
                a::kModel0 + c, 4, GL_FLOAT, GL_FALSE, stride,
                byteOffset(base + offsetof(InstanceAttributes, model) + c * sizeof(glm::vec4)));
        }
        gl.VertexAttribPointer(a::kTint, 4, GL_FLOAT, GL_FALSE, stride,
                               byteOffset(base + offsetof(InstanceAttributes, tint)));
        // A mirroring matrix turns the outward faces' winding over: they arrive counter-clockwise.
        if (group.mirrored != mirrored) {
            mirrored = group.mirrored;
            gl.FrontFace(mirrored ? GL_CCW : GL_CW);
        }
        const auto indexCount = static_cast<GLsizei>(entry.prepared.triangleCount() * 3);
        gl.DrawElementsInstanced(GL_TRIANGLES, indexCount,
                                 entry.gpu.shortIndices ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT, nullptr,
                                 static_cast<GLsizei>(group.instanceCount));
        ++stats.drawCalls;
        // Counted over all instances: 200 triangles drawn 100 times make 20000, more than one
        // chunk, so a pipelined frame flushes right after this call.
        const std::size_t triangles = entry.prepared.triangleCount() * group.instanceCount;
        stats.triangles += static_cast<int>(triangles);
        pacing.sent(gl, triangles, stats);
    }
    // Restores the winding that the next call of draw takes for granted.
    if (mirrored) gl.FrontFace(GL_CW);
    gl.BindVertexArray(0);
}

}  // namespace rb
