#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/CameraMatrices.h"
#include "platform/render/MeshBatcher.h"
#include "platform/render/MeshCache.h"
#include "platform/render/Renderer.h"
#include "platform/render/gl/GlFramePacing.h"
#include "platform/render/gl/GlFunctions.h"
#include "platform/render/gl/GlPiecePool.h"
#include "platform/render/gl/GlProgram.h"
#include "platform/render/gl/GlSceneUniforms.h"

namespace rb {

// Opaque meshes. Each MeshData is uploaded once, the first time it is drawn (indexed: shared vertices
// and their indices), and stays on the GPU until its last owner lets it go. Models have their own vertex
// array object: a frame uploads only the instances' matrices and tints, one buffer for all, and draws
// each model with one instanced call. Pieces share the piece pool and are drawn before the models (they
// fly close to the camera), all of them in a few calls (GlPiecePool).
class GlMeshPass {
  public:
    // Pieces beyond what the GPU's slot table holds are kept as models by `cache`.
    bool init(const GlFunctions& gl, GlApi api, MeshCache& cache, std::string& error);
    void destroy(const GlFunctions& gl, MeshCache& cache);
    // Malformed meshes found this frame are appended to `errors`.
    void draw(const GlFunctions& gl, const RenderFrame& frame, const CameraMatrices& camera, MeshCache& cache,
              GlFramePacing& pacing, FrameStats& stats, std::vector<std::string>& errors);
    // Deletes the GPU objects of meshes the cache has let go.
    static void release(const GlFunctions& gl, const std::vector<GpuMesh>& meshes);

  private:
    void upload(const GlFunctions& gl, MeshCache::Entry& entry);

    GlProgram program_;
    GlSceneUniforms uniforms_;
    GlProgram pieceProgram_;
    GlSceneUniforms pieceUniforms_;
    GlProgram ownPieceProgram_;
    GlSceneUniforms ownPieceUniforms_;
    GlPiecePool pieces_;
    GLuint instanceBuffer_ = 0;
    MeshBatcher batcher_;
    MeshBatch batch_;
    std::vector<std::uint16_t> shortIndices_;
};

}  // namespace rb
