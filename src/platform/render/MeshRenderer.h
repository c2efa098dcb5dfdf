#pragma once

#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "platform/render/MeshAsset.h"
#include "platform/render/RenderFrame.h"
#include "platform/scene/Behaviour.h"

namespace rb {

class TypeRegistry;

// Draws a mesh at its object's transform with a material colour. The mesh comes from the mesh library by
// name (scene field "mesh") or is set by code (sliced pieces).
class MeshRenderer : public Behaviour {
  public:
    MeshRenderer() = default;
    MeshRenderer(std::shared_ptr<const MeshData> mesh, glm::vec4 color, MeshRole role = MeshRole::Model)
        : mesh_{"", std::move(mesh)}, color_(color), role_(role) {}

    const std::shared_ptr<const MeshData>& mesh() const { return mesh_.mesh; }
    void setMesh(std::shared_ptr<const MeshData> mesh) { mesh_ = {"", std::move(mesh)}; }
    glm::vec4 color() const { return color_; }
    void setColor(glm::vec4 c) { color_ = c; }
    const std::string& meshName() const { return mesh_.name; }
    MeshRole role() const { return role_; }

    static void registerType(TypeRegistry& registry);

  private:
    MeshAsset mesh_;
    glm::vec4 color_{1.0f};
    MeshRole role_ = MeshRole::Model;
};

}  // namespace rb
