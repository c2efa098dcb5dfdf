/*
 * Expands ribbons into an unindexed triangle list, where each kept pair of neighbouring
 * cross-sections gives four premultiplied corners and six vertices. A ribbon with fewer than two
 * points yields nothing.
 */
#include "platform/render/Ribbon.h"

#include <algorithm>

#include "platform/render/ColorBytes.h"

namespace rb {
namespace {

RibbonVertex vertex(glm::vec3 at, glm::vec4 color, bool additive) {
    RibbonVertex v;
    v.position = at;
    const float a = std::clamp(color.a, 0.0f, 1.0f);
    // Uses the clamped alpha: a red of 1.0 at alpha 0.5 is stored as unorm8(0.5).
    for (int k = 0; k < 3; ++k) v.color[k] = unorm8(color[k] * a);
    v.color[3] = additive ? 0 : unorm8(a);
    return v;
}

bool clear(const RibbonPoint& p) {
    return p.innerColor.a <= 0.0f && p.outerColor.a <= 0.0f;
}

}  // namespace

void buildRibbonTriangles(const std::vector<Ribbon>& ribbons, std::vector<RibbonVertex>& out) {
    out.clear();
    for (const Ribbon& ribbon : ribbons) {
        for (std::size_t i = 1; i < ribbon.points.size(); ++i) {
            const RibbonPoint& a = ribbon.points[i - 1];
            const RibbonPoint& b = ribbon.points[i];
            // One corner with some alpha keeps the strip, since the colour still fades across it.
            if (clear(a) && clear(b)) continue;
            const RibbonVertex ai = vertex(a.inner, a.innerColor, ribbon.additive);
            const RibbonVertex ao = vertex(a.outer, a.outerColor, ribbon.additive);
            const RibbonVertex bi = vertex(b.inner, b.innerColor, ribbon.additive);
            const RibbonVertex bo = vertex(b.outer, b.outerColor, ribbon.additive);
            out.insert(out.end(), {ai, ao, bo, ai, bo, bi});
        }
    }
}

}  // namespace rb
