#include "platform/slicer/MeshSlicer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <utility>

#include "platform/slicer/PieceHull.h"

namespace rb {

namespace {

bool finite(glm::vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Two unit axes spanning the plane, with cross(u, v) == normal.
void planeAxes(glm::vec3 normal, glm::vec3& u, glm::vec3& v) {
    const glm::vec3 helper =
        std::abs(normal.y) < 0.9f ? glm::vec3{0.0f, 1.0f, 0.0f} : glm::vec3{1.0f, 0.0f, 0.0f};
    v = glm::normalize(glm::cross(normal, helper));
    u = glm::cross(v, normal);
}

}  // namespace

void MeshSlicer::classify(const SlicePlane& plane, const SliceOptions& options, SliceResult& result) {
    const MeshData& mesh = *state_.mesh;
    const std::size_t count = mesh.positions.size();
    const glm::vec3 n = state_.plane.normal;
    const float offset = glm::dot(n, plane.point);
    const float eps = options.planeEpsilon;
    // Vertices this close to the plane move it; the shift stays under eps so that nothing ends up more
    // than eps on the wrong side of the plane the caller asked for.
    const float near = eps * 0.25f;
    const float reach = eps * 1.25f;
    state_.distance.resize(count);
    state_.above.resize(count);
    float* d = state_.distance.data();
    std::uint8_t* above = state_.above.data();
    const glm::vec3* p = mesh.positions.data();
    // An integer "any vertex near" flag keeps this loop vectorisable (a float minimum would not be).
    int onPlane = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const float di = n.x * p[i].x + n.y * p[i].y + n.z * p[i].z - offset;
        d[i] = di;
        onPlane |= std::abs(di) < near ? 1 : 0;
    }
    for (std::size_t i = 0; i < count; ++i) above[i] = d[i] > 0.0f ? 1 : 0;
    close_.clear();
    float shift = 0.0f;
    if (onPlane != 0) {
        for (std::size_t i = 0; i < count; ++i) {
            if (std::abs(d[i]) < reach) close_.push_back(static_cast<std::uint32_t>(i));
        }
        // Try shifts inside (-eps, eps), nearest first, until one leaves every vertex clear.
        static constexpr std::array<float, 10> kShifts = {0.5f,    -0.5f,  0.75f,   -0.75f, 0.375f,
                                                          -0.375f, 0.625f, -0.625f, 0.875f, -0.875f};
        float bestClearance = -1.0f;
        for (const float k : kShifts) {
            float clearance = reach;
            for (const std::uint32_t i : close_) clearance = std::min(clearance, std::abs(d[i] - k * eps));
            if (clearance > bestClearance) {
                bestClearance = clearance;
                shift = k * eps;
            }
            if (clearance >= near) break;
        }
        for (std::size_t i = 0; i < count; ++i) {
            d[i] -= shift;
            above[i] = d[i] > 0.0f ? 1 : 0;
        }
        state_.plane.point += n * shift;
    }
    result.planeShift = shift;
    // Welded vertices take their corner's distance, so that no two copies of a corner disagree.
    const std::uint32_t* canonical = state_.canonical.data();
    if (!state_.canonical.empty()) {
        for (std::size_t i = 0; i < count; ++i) {
            d[i] = d[canonical[i]];
            above[i] = above[canonical[i]];
        }
    }
}

void MeshSlicer::sortTriangles() {
    const std::uint32_t* idx = state_.mesh->indices.data();
    const std::size_t count = state_.mesh->indices.size();
    const std::uint8_t* above = state_.above.data();
    std::size_t fullAbove = 0;
    for (std::size_t t = 0; t < count; t += 3) {
        const unsigned code = above[idx[t]] + above[idx[t + 1]] + above[idx[t + 2]];
        fullAbove += code == 3 ? 1 : 0;
        // Few triangles cross: the branch is well predicted.
        if (code == 1 || code == 2) state_.crossing.push_back(static_cast<std::uint32_t>(t / 3));
    }
    state_.fullAbove = fullAbove;
    state_.fullBelow = count / 3 - fullAbove - state_.crossing.size();
}

std::uint32_t MeshSlicer::edgeCut(std::uint32_t a, std::uint32_t b) {
    bool inserted = false;
    const std::uint32_t id =
        edgeIds_.findOrInsert(a, b, static_cast<std::uint32_t>(state_.edgeCuts.size()), inserted);
    if (!inserted) return id;
    const std::uint32_t ca = state_.corner(a), cb = state_.corner(b);
    const std::uint32_t lo = std::min(ca, cb), hi = std::max(ca, cb);
    const std::uint32_t point =
        pointIds_.findOrInsert(lo, hi, static_cast<std::uint32_t>(state_.cutPoints.size()), inserted);
    if (inserted) {
        // Computed once per welded edge, from the lower corner: every triangle on it gets this very point.
        const float dl = state_.distance[lo], dh = state_.distance[hi];
        const float t = dl / (dl - dh);
        const glm::vec3 pl = state_.mesh->positions[lo], ph = state_.mesh->positions[hi];
        state_.cutPoints.push_back(pl + t * (ph - pl));
        pointT_.push_back(t);
        state_.pointComponent.push_back(state_.components->ofVertex[lo]);
    }
    EdgeCut cut;
    cut.geometric = point;
    cut.from = std::min(a, b);
    cut.to = std::max(a, b);
    cut.t = state_.corner(cut.from) == lo ? pointT_[point] : 1.0f - pointT_[point];
    state_.edgeCuts.push_back(cut);
    return id;
}

void MeshSlicer::splitCrossing() {
    const std::uint32_t* idx = state_.mesh->indices.data();
    const std::uint32_t base = state_.vertexCount();
    edgeIds_.reset(state_.crossing.size() * 2);
    pointIds_.reset(state_.crossing.size() * 2);
    for (const std::uint32_t t : state_.crossing) {
        const std::array<std::uint32_t, 3> v = {idx[3 * t], idx[3 * t + 1], idx[3 * t + 2]};
        const std::array<std::uint8_t, 3> s = {state_.above[v[0]], state_.above[v[1]], state_.above[v[2]]};
        // Turn the triangle so that the vertex alone on its side comes first: (lone, p, q), same winding.
        const std::size_t k = s[0] == s[1] ? 2 : (s[0] == s[2] ? 1 : 0);
        const std::uint32_t lone = v[k], p = v[(k + 1) % 3], q = v[(k + 2) % 3];
        const auto loneSide = static_cast<SliceSide>(s[k]);
        const auto otherSide = static_cast<SliceSide>(1 - s[k]);
        const std::uint32_t e1 = edgeCut(lone, p), e2 = edgeCut(q, lone);
        state_.splitTriangles.push_back(SplitTriangle{{lone, base + e1, base + e2}, loneSide});
        state_.splitTriangles.push_back(SplitTriangle{{base + e1, p, q}, otherSide});
        state_.splitTriangles.push_back(SplitTriangle{{base + e1, q, base + e2}, otherSide});
        const std::uint32_t g1 = state_.edgeCuts[e1].geometric, g2 = state_.edgeCuts[e2].geometric;
        // The lower side's border runs from where the triangle's outline goes up to where it goes down;
        // its cap runs the other way.
        if (loneSide == SliceSide::Above) {
            state_.segments.insert(state_.segments.end(), {g1, g2});
        } else {
            state_.segments.insert(state_.segments.end(), {g2, g1});
        }
    }
}

SliceResult MeshSlicer::cut(const SliceTarget& target, const SlicePlane& plane, const SliceOptions& options) {
    SliceResult result;
    cut(target, plane, options, result);
    return result;
}

void MeshSlicer::cut(const SliceTarget& target, const SlicePlane& plane, const SliceOptions& options,
                     SliceResult& result) {
    result.status = SliceStatus::Missed;
    result.error.clear();
    result.planeShift = 0.0f;
    result.openChains = 0;
    result.fallbackCaps = 0;
    auto reject = [&](std::string error) {
        result.status = SliceStatus::Rejected;
        result.error = std::move(error);
        result.pieces.clear();
    };
    if (!target.error().empty()) return reject(target.error());
    const float length = glm::length(plane.normal);
    if (!finite(plane.point) || !finite(plane.normal) || !(length > 1e-20f)) {
        return reject("cutting plane is not finite or its normal is zero");
    }
    if (!(options.planeEpsilon > 0.0f) || !std::isfinite(options.planeEpsilon)) {
        return reject("plane epsilon must be positive and finite");
    }
    const MeshData& mesh = target.mesh();
    if (mesh.empty()) {
        result.pieces.clear();
        return;
    }

    state_.mesh = &mesh;
    state_.canonical = target.canonical();
    state_.unused = target.unused();
    state_.components = &target.components();
    state_.sums = target.sums();
    state_.plane.normal = plane.normal / length;
    state_.plane.point = plane.point;
    planeAxes(state_.plane.normal, state_.axisU, state_.axisV);
    state_.crossing.clear();
    state_.cutPoints.clear();
    state_.pointComponent.clear();
    state_.edgeCuts.clear();
    state_.splitTriangles.clear();
    state_.segments.clear();
    pointT_.clear();

    classify(plane, options, result);
    state_.connect = options.parts == PartSplit::Connected;
    sortTriangles();
    if (state_.crossing.empty() && (state_.fullAbove == 0 || state_.fullBelow == 0)) {
        result.planeShift = 0.0f;
        result.pieces.clear();
        return;  // missed: the caller leaves the mesh whole
    }
    splitCrossing();
    const CapBuilder::Report caps = caps_.build(state_);
    result.openChains = caps.openChains;
    result.fallbackCaps = caps.fallbackCaps;
    parts_.resolve(state_);
    assembler_.assemble(state_, parts_, options, result);
    for (SlicePiece& piece : result.pieces) {
        piece.hull.clear();
        if (options.hullPoints > 0)
            piece.hull = hullPoints(piece.mesh, std::max<std::size_t>(4, options.hullPoints));
    }
    result.status = SliceStatus::Cut;
}

SliceResult cut(const MeshData& mesh, const SlicePlane& plane, const SliceOptions& options) {
    MeshSlicer slicer;
    return slicer.cut(SliceTarget::borrow(mesh, SliceTarget::Welding::ByPosition, SliceTarget::Use::OneCut),
                      plane, options);
}

}  // namespace rb
