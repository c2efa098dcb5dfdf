#pragma once

#include <string>
#include <vector>

#include "platform/render/CameraMatrices.h"
#include "platform/render/MeshBatcher.h"
#include "platform/render/MeshCache.h"
#include "platform/render/Renderer.h"
#include "platform/render/gl/GlFunctions.h"
#include "platform/render/gl/GlProgram.h"
#include "platform/render/gl/GlSceneUniforms.h"

namespace rb {

// Opaque meshes: one draw for the streamed vertices (sliced pieces and other one-off meshes) and one
// instanced draw per shared mesh, whose vertices live in a GPU buffer cached per MeshData.
class GlMeshPass {
  public:
    bool init(const GlFunctions& gl, GlApi api, std::string& error);
    void destroy(const GlFunctions& gl, MeshCache& cache);
    // Malformed meshes found this frame are appended to `errors`.
    void draw(const GlFunctions& gl, const RenderFrame& frame, const CameraMatrices& camera, MeshCache& cache,
              FrameStats& stats, std::vector<std::string>& errors);

  private:
    void bindVertexStream(const GlFunctions& gl, GLuint buffer) const;
    void uploadMesh(const GlFunctions& gl, MeshCache::Entry& entry);

    GlProgram program_;
    GlSceneUniforms uniforms_;
    GLuint vao_ = 0;
    GLuint streamBuffer_ = 0;
    GLuint instanceBuffer_ = 0;
    MeshBatcher batcher_;
    MeshBatch batch_;
    std::vector<PackedVertex> uploadScratch_;
};

}  // namespace rb
