/*
 * Groups the output of one cut into numbered parts and answers which part a vertex or cut point
 * belongs to. resolve() drives it: it first classes the components as missed, simply crossed or
 * complex, then takes the cheapest path that fits. The general path joins cut point copies and
 * corners in a union-find and turns each root into a part on first lookup, so all joining must be
 * over before the first lookup. Cavities are placed next, once their shells have parts. finish()
 * comes last and labels single vertices only where the side alone does not settle the part.
 */
#include "platform/slicer/PartResolver.h"

#include <algorithm>
#include <cstddef>

#include "platform/slicer/TargetTopology.h"

namespace rb {

// A part's number is its index in sides_ and partWhole_, so both must grow together. partWhole_
// starts as kNoId, and only addWholePart() sets it to a component.
std::uint32_t PartResolver::newPart(SliceSide side) {
    sides_.push_back(side);
    partWhole_.push_back(kNoId);
    return static_cast<std::uint32_t>(sides_.size() - 1);
}

// Numbers a set the first time it is asked for, so the order of the calls fixes the part numbers.
// `side` counts only on that first call, which relies on a set never mixing sides. The reference
// stays valid across newPart(), which does not touch partOfRoot_.
std::uint32_t PartResolver::partOfRoot(std::uint32_t root, SliceSide side) {
    std::uint32_t& slot = partOfRoot_[root];
    if (slot == kNoId) slot = newPart(side);
    return slot;
}

std::uint32_t PartResolver::element(const CutState& state, std::uint32_t vertex, SliceSide side) const {
    const std::uint32_t base = state.vertexCount();
    // Ids from vertexCount() up name edge cuts, and edge cuts with the same geometric point share
    // one element per side. With 100 mesh vertices, id 103 is edge cut 3; if its point is 7, its
    // element is 14 below and 15 above.
    if (vertex >= base) return 2 * state.edgeCuts[vertex - base].geometric + static_cast<std::uint32_t>(side);
    const std::uint32_t c = state.components->ofVertex[vertex];
    if (complex_[c]) return cornerBase_ + state.corner(vertex);
    // A simply crossed component is one part per side: its first cut point's copy stands for it.
    return 2 * firstPoint_[c] + static_cast<std::uint32_t>(side);
}

void PartResolver::joinSplitTriangles(const CutState& state) {
    // A simply crossed component is one part per side: its cut points join its first one directly. Only
    // the split triangles of the other components join along their corners.
    const std::uint32_t points = static_cast<std::uint32_t>(state.cutPoints.size());
    for (std::uint32_t g = 0; g < points; ++g) {
        const std::uint32_t c = state.pointComponent[g];
        if (complex_[c]) continue;
        sets_.unite(2 * g, 2 * firstPoint_[c]);
        sets_.unite(2 * g + 1, 2 * firstPoint_[c] + 1);
    }
    if (!anyComplex_) return;
    const std::uint32_t base = state.vertexCount();
    for (const SplitTriangle& t : state.splitTriangles) {
        // Only the first two slots are looked at, so the splitting step must leave a mesh corner
        // in one of them: ofVertex has no entry for a cut vertex.
        const std::uint32_t v = t.v[0] < base ? t.v[0] : t.v[1];  // every split triangle has a mesh corner
        if (!complex_[state.components->ofVertex[v]]) continue;
        const std::uint32_t a = element(state, t.v[0], t.side);
        sets_.unite(a, element(state, t.v[1], t.side));
        sets_.unite(a, element(state, t.v[2], t.side));
    }
}

// Joins the triangles the plane leaves whole. Those with corners on both sides are skipped here,
// since joining their corners would fuse the two sides; their pieces are joined by
// joinSplitTriangles(). Testing one corner's component is enough because a triangle lies within
// one component.
void PartResolver::joinComplexTriangles(const CutState& state) {
    const std::uint32_t* idx = state.mesh->indices.data();
    const std::size_t count = state.mesh->indices.size();
    const std::uint8_t* above = state.above.data();
    const std::uint32_t* component = state.components->ofVertex.data();
    for (std::size_t t = 0; t < count; t += 3) {
        const std::uint32_t a = idx[t], b = idx[t + 1], c = idx[t + 2];
        if (!complex_[component[a]] || above[a] != above[b] || above[a] != above[c]) continue;
        const std::uint32_t ea = cornerBase_ + state.corner(a);
        sets_.unite(ea, cornerBase_ + state.corner(b));
        sets_.unite(ea, cornerBase_ + state.corner(c));
    }
}

void PartResolver::labelVertices(const CutState& state) {
    const std::uint32_t count = state.vertexCount();
    vertexPart_.resize(count);
    const std::uint8_t* unused = state.unused.empty() ? nullptr : state.unused.data();
    const std::uint32_t* component = state.components->ofVertex.data();
    // A component the plane misses, in a run of its own, takes its part as a block.
    const std::span<const SliceTarget::ComponentSpan> spans = state.componentSpans;
    for (std::uint32_t c = 0; c < spans.size(); ++c) {
        if (crossed_[c]) continue;
        const std::uint32_t part = cavityPart_[c] != kNoId ? cavityPart_[c] : wholePart_[c];
        std::fill(vertexPart_.begin() + static_cast<std::ptrdiff_t>(spans[c].firstVertex),
                  vertexPart_.begin() + static_cast<std::ptrdiff_t>(spans[c].vertexEnd), part);
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        if (!spans.empty() && !crossed_[component[i]]) {
            // Jumps to the end of a run that was filled above. For vertices 100 to 149, vertexEnd
            // is 150, so i becomes 149 and the loop's increment moves on to 150.
            i = spans[component[i]].vertexEnd - 1;
            continue;
        }
        // This has to precede the part lookup: in a complex component, a corner joined to nothing
        // is its own root, and partOfRoot() would create a part for it.
        if (unused != nullptr && unused[i] != 0) {
            vertexPart_[i] = kNoId;
            continue;
        }
        const std::uint32_t c = component[i];
        const auto side = static_cast<SliceSide>(state.above[i]);
        if (!crossed_[c]) {
            vertexPart_[i] = cavityPart_[c] != kNoId ? cavityPart_[c] : wholePart_[c];
        } else if (complex_[c]) {
            vertexPart_[i] = partOfRoot(sets_.find(cornerBase_ + state.corner(i)), side);
        } else {
            vertexPart_[i] = sideParts_[2 * c + static_cast<std::uint32_t>(side)];
        }
    }
}

// addWholePart() and placeCavities() both rely on this test: the first gives such a component no
// part of its own, the second then finds it one. It reads crossed_, which must be filled for this
// cut beforehand.
bool PartResolver::heldCavity(const CutState& state, std::uint32_t component) const {
    return !state.enclosing.empty() && state.enclosing[component] != kNoId && !crossed_[component];
}

void PartResolver::placeCavities(const CutState& state) {
    // A cavity the plane misses lies inside one part of its shell on its side: the one whose surface a
    // ray from the cavity, running parallel to the plane (so never leaving that side), reaches first.
    const mesh::Components& comps = *state.components;
    // Reset even when there are no enclosing shells, because labelVertices() reads an entry for
    // each uncrossed component.
    cavityPart_.assign(comps.count(), kNoId);
    if (state.enclosing.empty()) return;
    const glm::dvec3 along = glm::normalize(glm::dvec3{state.axisU} + 0.001237 * glm::dvec3{state.axisV});
    const std::uint32_t* idx = state.mesh->indices.data();
    for (std::uint32_t c = 0; c < comps.count(); ++c) {
        if (!heldCavity(state, c) || comps.firstVertex[c] == kNoId) continue;
        const std::uint32_t shell = state.enclosing[c];
        const std::uint32_t v = comps.firstVertex[c];
        const auto side = static_cast<SliceSide>(state.above[v]);
        if (!crossed_[shell]) {
            cavityPart_[c] = wholePart_[shell];
            if (cavityPart_[c] != kNoId) partWhole_[cavityPart_[c]] = kNoId;  // it holds the cavity too
            continue;
        }
        const std::uint32_t hit =
            firstHit(*state.mesh, comps, shell, glm::dvec3{state.mesh->positions[v]}, along);
        if (hit == kNoId) {
            cavityPart_[c] = newPart(side);  // cannot be placed: falls on its own
            continue;
        }
        // The triangle hit may itself be crossed, so a corner on the cavity's side is needed; one
        // from the other side would lead to the wrong set. With corners above, below, below and a
        // cavity below, the loop ends on the third corner.
        std::uint32_t corner = idx[3 * hit];
        for (std::uint32_t k = 0; k < 3; ++k) {
            if (state.above[idx[3 * hit + k]] == state.above[v]) corner = idx[3 * hit + k];
        }
        const auto s = static_cast<std::uint32_t>(side);
        // A complex shell can have several parts on this side, so the corner's set decides. A
        // simply crossed shell has just one.
        cavityPart_[c] = complex_[shell] ? partOfRoot(sets_.find(cornerBase_ + state.corner(corner)), side)
                                         : sideParts_[2 * shell + s];
    }
}

void PartResolver::resolve(const CutState& state) {
    sides_.clear();
    partWhole_.clear();
    sidePart_[0] = sidePart_[1] = kNoId;
    const std::size_t points = state.cutPoints.size();
    pointPart_.resize(points * 2);
    if (!state.connect) {
        // One part per side that holds any triangle.
        std::size_t split[2] = {0, 0};
        // A side can consist of split triangles alone, so these count along with the whole ones. A
        // side with neither gets no part and keeps kNoId.
        for (const SplitTriangle& t : state.splitTriangles) ++split[static_cast<int>(t.side)];
        if (state.fullBelow + split[0] > 0) sidePart_[0] = newPart(SliceSide::Below);
        if (state.fullAbove + split[1] > 0) sidePart_[1] = newPart(SliceSide::Above);
        // Even entries are the copies below, odd ones the copies above. vertexPart_ is not
        // refilled on this path, so callers have to check uniform() before reading it.
        for (std::size_t k = 0; k < pointPart_.size(); ++k) pointPart_[k] = sidePart_[k % 2];
        uniform_ = true;
        return;
    }

    const mesh::Components& comps = *state.components;
    const std::size_t componentCount = comps.count();
    crossed_.assign(componentCount, 0);
    complex_.assign(componentCount, 0);
    firstPoint_.assign(componentCount, kNoId);
    loops_.assign(componentCount, 0);
    open_.assign(componentCount, 0);
    for (std::uint32_t g = 0; g < points; ++g) {
        const std::uint32_t c = state.pointComponent[g];
        crossed_[c] = 1;
        if (firstPoint_[c] == kNoId) firstPoint_[c] = g;
    }
    for (const std::uint32_t g : state.loopPoints) ++loops_[state.pointComponent[g]];
    for (const std::uint32_t g : state.openPoints) ++open_[state.pointComponent[g]];
    anyComplex_ = false;
    for (std::size_t c = 0; c < componentCount; ++c) {
        // One loop and no open line is simple; two loops, or one loop and one open line, are
        // complex. A crossed component with no loop counted is complex too.
        complex_[c] = crossed_[c] && (loops_[c] != 1 || open_[c] != 0) ? 1 : 0;
        anyComplex_ = anyComplex_ || complex_[c];
    }

    if (!anyComplex_ && withinComponents(state)) {
        resolveSimple(state);
        return;
    }
    // With 10 cut points, elements 0 to 19 are their copies and corner 5 is element 25. Corners
    // get room only if some component is complex, so nothing may touch those elements otherwise.
    cornerBase_ = static_cast<std::uint32_t>(points * 2);
    sets_.reset(points * 2 + (anyComplex_ ? state.vertexCount() : 0));
    joinSplitTriangles(state);
    if (anyComplex_) joinComplexTriangles(state);
    // mergedPoints is a flat list of pairs. Both copies are joined, each with its counterpart on
    // the same side, so the sides stay apart.
    for (std::size_t k = 0; k < state.mergedPoints.size(); k += 2) {
        const std::uint32_t from = state.mergedPoints[k], into = state.mergedPoints[k + 1];
        sets_.unite(2 * from, 2 * into);
        sets_.unite(2 * from + 1, 2 * into + 1);
    }
    for (std::uint32_t g = 0; g < points; ++g) {
        const std::uint32_t face = state.capFace[g];
        if (face == kNoId) continue;
        sets_.unite(2 * g, 2 * face);
        sets_.unite(2 * g + 1, 2 * face + 1);
    }
    // Must follow the last unite(): a later join could change a root and leave its part number
    // filed under the old one.
    partOfRoot_.assign(sets_.size(), kNoId);

    // Parts of whole components and of simply crossed ones, in component order.
    wholePart_.assign(componentCount, kNoId);
    sideParts_.assign(componentCount * 2, kNoId);
    for (std::size_t c = 0; c < componentCount; ++c) {
        if (!crossed_[c]) {
            addWholePart(state, c);
        } else if (!complex_[c]) {
            for (const SliceSide side : {SliceSide::Below, SliceSide::Above}) {
                const auto s = static_cast<std::uint32_t>(side);
                sideParts_[2 * c + s] = partOfRoot(sets_.find(2 * firstPoint_[c] + s), side);
            }
        }
    }
    // Parts of complex components are first numbered here, in cut point order. Points of simply
    // crossed components find the parts made above.
    for (std::uint32_t g = 0; g < points; ++g) {
        for (const SliceSide side : {SliceSide::Below, SliceSide::Above}) {
            const auto s = static_cast<std::uint32_t>(side);
            pointPart_[2 * g + s] = partOfRoot(sets_.find(2 * g + s), side);
        }
    }
    // Needs the whole and side parts from above, and must run before finish(), which counts the
    // parts: a cavity that cannot be placed adds one.
    placeCavities(state);
    finish(state);
}

void PartResolver::addWholePart(const CutState& state, std::size_t component) {
    // A component the plane misses is one part (a cavity, if it is one, joins its shell's later).
    const std::uint32_t first = state.components->firstVertex[component];
    // A component without vertices gets no part. For the others the first vertex gives the side,
    // since no cut point means the component lies on one side.
    if (first != kNoId && !heldCavity(state, static_cast<std::uint32_t>(component))) {
        wholePart_[component] = newPart(static_cast<SliceSide>(state.above[first]));
        partWhole_[wholePart_[component]] = static_cast<std::uint32_t>(component);
    }
}

bool PartResolver::withinComponents(const CutState& state) const {
    // Merged points and cap faces usually stay within one component (a ring-shaped cap joining an inner
    // and an outer shell does not).
    const std::uint32_t* component = state.pointComponent.data();
    for (std::size_t k = 0; k < state.mergedPoints.size(); k += 2) {
        if (component[state.mergedPoints[k]] != component[state.mergedPoints[k + 1]]) return false;
    }
    for (std::uint32_t g = 0; g < state.capFace.size(); ++g) {
        const std::uint32_t face = state.capFace[g];
        if (face != kNoId && component[face] != component[g]) return false;
    }
    return true;
}

void PartResolver::resolveSimple(const CutState& state) {
    // Every crossed component is one part per side and nothing joins two components: the parts follow
    // from the components alone, in the order the general case gives them.
    const mesh::Components& comps = *state.components;
    const std::size_t componentCount = comps.count();
    wholePart_.assign(componentCount, kNoId);
    sideParts_.assign(componentCount * 2, kNoId);
    for (std::size_t c = 0; c < componentCount; ++c) {
        if (!crossed_[c]) {
            addWholePart(state, c);
        } else {
            // Below comes before Above, as in the general path, so both number alike. If component
            // 0 is missed and component 1 crossed, the parts are 0, then 1 below and 2 above.
            sideParts_[2 * c] = newPart(SliceSide::Below);
            sideParts_[2 * c + 1] = newPart(SliceSide::Above);
        }
    }
    const std::uint32_t* component = state.pointComponent.data();
    for (std::uint32_t g = 0; g < state.cutPoints.size(); ++g) {
        pointPart_[2 * g] = sideParts_[2 * component[g]];
        pointPart_[2 * g + 1] = sideParts_[2 * component[g] + 1];
    }
    placeCavities(state);
    finish(state);
}

// Decides whether the side alone identifies a part. With complex components that shortcut is not
// tried, as labelVertices() may still create parts through partOfRoot(), so the count is not final
// before it has run.
void PartResolver::finish(const CutState& state) {
    if (!anyComplex_) {
        std::size_t perSide[2] = {0, 0};
        for (const SliceSide side : sides_) ++perSide[static_cast<int>(side)];
        uniform_ = perSide[0] <= 1 && perSide[1] <= 1;
        if (uniform_) {
            // Inverts sides_: if part 0 is above and part 1 below, sidePart_ becomes {1, 0}. A
            // side without a part keeps the kNoId set in resolve().
            for (std::uint32_t p = 0; p < sides_.size(); ++p) sidePart_[static_cast<int>(sides_[p])] = p;
            return;
        }
    }
    uniform_ = false;
    labelVertices(state);
}

}  // namespace rb
