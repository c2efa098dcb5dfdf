/*
 * Exposes the mesh, marked required, and the colour to scenes; only the constructor can set the
 * role.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/scene/TypeRegistry.h"

namespace rb {

void MeshRenderer::registerType(TypeRegistry& registry) {
    registry.add<MeshRenderer>("MeshRenderer")
        .field("mesh", &MeshRenderer::mesh_, Need::Required)
        .field("color", &MeshRenderer::color_);
}

}  // namespace rb
