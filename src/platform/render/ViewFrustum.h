#pragma once

#include <array>

#include <glm/glm.hpp>

namespace rb {

// The six planes of a view-projection's clip volume, in world space, to tell which bounding spheres lie
// wholly outside the view (and need not be drawn).
class ViewFrustum {
  public:
    static ViewFrustum from(const glm::mat4& viewProjection);

    // Whether a sphere lies entirely outside one of the planes. A sphere that merely straddles the
    // volume's corner may be called inside: the test errs toward drawing.
    bool excludes(glm::vec3 center, float radius) const;

  private:
    std::array<glm::vec4, 6> planes_{};  // xyz the inward normal (unit length), w the offset
};

}  // namespace rb
