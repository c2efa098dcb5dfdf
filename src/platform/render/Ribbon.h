#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace rb {

// One cross-section of a ribbon: its two edges (a blade's inner and outer point at one moment) and the
// colour, alpha included, at each edge.
struct RibbonPoint {
    glm::vec3 inner{0.0f};
    glm::vec3 outer{0.0f};
    glm::vec4 innerColor{1.0f};
    glm::vec4 outerColor{1.0f};
};

// A strip swept through its cross-sections in order (a blade's trail), drawn after the opaque surfaces,
// tested against their depth and writing none. Colours blend linearly between the cross-sections and
// across the strip. `additive`: the colour times its alpha is added to what lies behind (it glows and
// never darkens); otherwise it covers what lies behind by its alpha.
struct Ribbon {
    std::vector<RibbonPoint> points;
    bool additive = false;
};

// A ribbon's vertex as the GPU gets it: the colour premultiplied by its alpha, and the alpha 0 where
// the ribbon adds light, so that one blend (source times one, destination times one minus source alpha)
// draws covering and glowing ribbons alike.
struct RibbonVertex {
    glm::vec3 position{0.0f};
    std::uint8_t color[4] = {0, 0, 0, 0};
};
static_assert(sizeof(RibbonVertex) == 16, "vertex layout is shared with the shaders");

// Two triangles for each pair of successive cross-sections of every ribbon, in the ribbons' order;
// a pair whose four corners are all clear is left out.
void buildRibbonTriangles(const std::vector<Ribbon>& ribbons, std::vector<RibbonVertex>& out);

}  // namespace rb
