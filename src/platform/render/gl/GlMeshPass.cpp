#include "platform/render/gl/GlMeshPass.h"

#include <cstddef>

#include "platform/render/gl/GlShaderSources.h"

namespace rb {
namespace {

const void* byteOffset(std::size_t bytes) {
    return reinterpret_cast<const void*>(bytes);
}

}  // namespace

bool GlMeshPass::init(const GlFunctions& gl, GlApi api, std::string& error) {
    if (!program_.build(gl, api, "mesh", shaders::meshVertex(), shaders::meshFragment(), error)) return false;
    uniforms_.locate(gl, program_);
    gl.GenVertexArrays(1, &vao_);
    gl.GenBuffers(1, &streamBuffer_);
    gl.GenBuffers(1, &instanceBuffer_);
    return true;
}

void GlMeshPass::destroy(const GlFunctions& gl, MeshCache& cache) {
    const std::vector<std::uint32_t> buffers = cache.clear();
    if (!buffers.empty()) gl.DeleteBuffers(static_cast<GLsizei>(buffers.size()), buffers.data());
    if (streamBuffer_ != 0) gl.DeleteBuffers(1, &streamBuffer_);
    if (instanceBuffer_ != 0) gl.DeleteBuffers(1, &instanceBuffer_);
    if (vao_ != 0) gl.DeleteVertexArrays(1, &vao_);
    streamBuffer_ = instanceBuffer_ = vao_ = 0;
    program_.destroy(gl);
}

void GlMeshPass::bindVertexStream(const GlFunctions& gl, GLuint buffer) const {
    namespace a = shaders::attribute;
    gl.BindBuffer(GL_ARRAY_BUFFER, buffer);
    const GLsizei stride = sizeof(PackedVertex);
    gl.EnableVertexAttribArray(a::kPosition);
    gl.VertexAttribPointer(a::kPosition, 3, GL_FLOAT, GL_FALSE, stride,
                           byteOffset(offsetof(PackedVertex, position)));
    gl.EnableVertexAttribArray(a::kNormal);
    gl.VertexAttribPointer(a::kNormal, 3, GL_BYTE, GL_TRUE, stride,
                           byteOffset(offsetof(PackedVertex, normal)));
    gl.EnableVertexAttribArray(a::kColor);
    gl.VertexAttribPointer(a::kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                           byteOffset(offsetof(PackedVertex, color)));
}

void GlMeshPass::uploadMesh(const GlFunctions& gl, MeshCache::Entry& entry) {
    const PreparedMesh& prepared = entry.prepared;
    uploadScratch_.clear();
    uploadScratch_.reserve(prepared.vertexCount());
    for (std::size_t i = 0; i < prepared.vertexCount(); ++i) {
        uploadScratch_.push_back(packVertex(prepared.positions[i], prepared.normals[i], prepared.colors[i]));
    }
    GLuint buffer = 0;
    gl.GenBuffers(1, &buffer);
    gl.BindBuffer(GL_ARRAY_BUFFER, buffer);
    gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(uploadScratch_.size() * sizeof(PackedVertex)),
                  uploadScratch_.data(), GL_STATIC_DRAW);
    entry.gpuBuffer = buffer;
}

void GlMeshPass::draw(const GlFunctions& gl, const RenderFrame& frame, const CameraMatrices& camera,
                      MeshCache& cache, FrameStats& stats, std::vector<std::string>& errors) {
    namespace a = shaders::attribute;
    batcher_.build(frame.meshes, cache, batch_);
    errors.insert(errors.end(), batch_.errors.begin(), batch_.errors.end());
    if (batch_.streamed.empty() && batch_.groups.empty()) return;

    gl.UseProgram(program_.id());
    uniforms_.apply(gl, camera, frame.env);
    gl.BindVertexArray(vao_);

    if (!batch_.streamed.empty()) {
        // World-space vertices: the per-instance attributes fall back to their constant values.
        for (unsigned i = 0; i < 8; ++i) gl.DisableVertexAttribArray(a::kModel0 + i);
        gl.VertexAttrib4f(a::kModel0 + 0, 1.0f, 0.0f, 0.0f, 0.0f);
        gl.VertexAttrib4f(a::kModel0 + 1, 0.0f, 1.0f, 0.0f, 0.0f);
        gl.VertexAttrib4f(a::kModel0 + 2, 0.0f, 0.0f, 1.0f, 0.0f);
        gl.VertexAttrib4f(a::kModel0 + 3, 0.0f, 0.0f, 0.0f, 1.0f);
        gl.VertexAttrib4f(a::kTint, 1.0f, 1.0f, 1.0f, 1.0f);
        gl.VertexAttrib4f(a::kNormal0 + 0, 1.0f, 0.0f, 0.0f, 0.0f);
        gl.VertexAttrib4f(a::kNormal0 + 1, 0.0f, 1.0f, 0.0f, 0.0f);
        gl.VertexAttrib4f(a::kNormal0 + 2, 0.0f, 0.0f, 1.0f, 0.0f);
        gl.BindBuffer(GL_ARRAY_BUFFER, streamBuffer_);
        gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch_.streamed.size() * sizeof(PackedVertex)),
                      batch_.streamed.data(), GL_STREAM_DRAW);
        bindVertexStream(gl, streamBuffer_);
        gl.DrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(batch_.streamed.size()));
        ++stats.drawCalls;
        stats.triangles += static_cast<int>(batch_.streamed.size() / 3);
    }

    if (!batch_.groups.empty()) {
        gl.BindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
        gl.BufferData(GL_ARRAY_BUFFER,
                      static_cast<GLsizeiptr>(batch_.instances.size() * sizeof(InstanceAttributes)),
                      batch_.instances.data(), GL_STREAM_DRAW);
        for (const InstancedGroup& group : batch_.groups) {
            MeshCache::Entry& entry = *group.entry;
            if (entry.gpuBuffer == 0) uploadMesh(gl, entry);
            bindVertexStream(gl, entry.gpuBuffer);

            gl.BindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
            const GLsizei stride = sizeof(InstanceAttributes);
            const std::size_t base = group.firstInstance * sizeof(InstanceAttributes);
            for (unsigned c = 0; c < 4; ++c) {
                gl.EnableVertexAttribArray(a::kModel0 + c);
                gl.VertexAttribPointer(
                    a::kModel0 + c, 4, GL_FLOAT, GL_FALSE, stride,
                    byteOffset(base + offsetof(InstanceAttributes, model) + c * sizeof(glm::vec4)));
                gl.VertexAttribDivisor(a::kModel0 + c, 1);
            }
            gl.EnableVertexAttribArray(a::kTint);
            gl.VertexAttribPointer(a::kTint, 4, GL_FLOAT, GL_FALSE, stride,
                                   byteOffset(base + offsetof(InstanceAttributes, tint)));
            gl.VertexAttribDivisor(a::kTint, 1);
            for (unsigned c = 0; c < 3; ++c) {
                gl.EnableVertexAttribArray(a::kNormal0 + c);
                gl.VertexAttribPointer(
                    a::kNormal0 + c, 3, GL_FLOAT, GL_FALSE, stride,
                    byteOffset(base + offsetof(InstanceAttributes, normalMatrix) + c * sizeof(glm::vec3)));
                gl.VertexAttribDivisor(a::kNormal0 + c, 1);
            }
            const auto vertices = static_cast<GLsizei>(entry.prepared.vertexCount());
            gl.DrawArraysInstanced(GL_TRIANGLES, 0, vertices, static_cast<GLsizei>(group.instanceCount));
            ++stats.drawCalls;
            stats.triangles += vertices / 3 * static_cast<int>(group.instanceCount);
        }
        for (unsigned i = 0; i < 8; ++i) gl.DisableVertexAttribArray(a::kModel0 + i);
    }
    gl.BindVertexArray(0);
}

}  // namespace rb
