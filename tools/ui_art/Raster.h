#pragma once

#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/RgbaImage.h"

namespace art {

// A signed distance in pixels from a point to a shape's edge: negative inside.
using Shape = std::function<float(glm::vec2)>;

// A picture being drawn: straight-alpha colour per pixel, y up (0 at the bottom row), 1 unit = 1 pixel.
class Picture {
  public:
    // `bleed` is the colour fully transparent pixels keep, so filtering at the edges does not darken.
    Picture(int width, int height, glm::vec3 bleed = glm::vec3(1.0f));

    int width() const { return w_; }
    int height() const { return h_; }

    // Paints the shape over what is there, antialiased over one pixel (4x4 samples per pixel).
    void fill(const Shape& shape, glm::vec4 color);
    // Paints with a colour that varies over the picture.
    void fill(const Shape& shape, const std::function<glm::vec4(glm::vec2)>& color);
    // A blurred shape: coverage falls off over `softness` pixels outside (and inside) the edge.
    void soft(const Shape& shape, glm::vec4 color, float softness);

    rb::RgbaImage toImage() const;  // rows from the top

  private:
    void blend(int x, int y, glm::vec4 src);

    int w_;
    int h_;
    std::vector<glm::vec4> px_;
};

// Shapes, centred where given; sizes are half extents.
Shape box(glm::vec2 centre, glm::vec2 half, float radius);
Shape circle(glm::vec2 centre, float radius);
Shape ring(glm::vec2 centre, float radius, float halfWidth);
Shape segment(glm::vec2 a, glm::vec2 b, float halfWidth);
// A closed polygon, corners in either winding.
Shape polygon(std::vector<glm::vec2> corners);
// The part of a ring between two angles (degrees, counter-clockwise from +x), with round ends.
Shape arc(glm::vec2 centre, float radius, float halfWidth, float fromDeg, float toDeg);

Shape unite(Shape a, Shape b);
Shape subtract(Shape a, Shape b);
Shape intersect(Shape a, Shape b);
Shape rotate(Shape s, glm::vec2 about, float degrees);

}  // namespace art
