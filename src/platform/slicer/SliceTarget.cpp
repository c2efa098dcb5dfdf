/*
 * Checks a mesh once and derives the tables that later cuts read, all inside one private
 * constructor that both public ways in lead to. The order of its steps matters: validation comes
 * first because the rest indexes without bounds checks, and the components are found only once
 * welding and the surface check have settled corners and indices. The mesh may be replaced by an
 * adjusted copy on the way, so the helpers read it through `mesh_`. On a failure `error_` is set
 * and construction stops early, leaving later tables empty.
 */
#include "platform/slicer/SliceTarget.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>
#include <string>
#include <utility>

#include "platform/mesh/MeshWeld.h"
#include "platform/slicer/TargetTopology.h"

namespace rb {

namespace {
// Stands for "no vertex" or "no enclosing shell"; as the largest value it also serves as the start
// of a running minimum.
constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();
}  // namespace

// `mesh` must not be null, since it is dereferenced here. It is copied rather than moved because
// arguments have no fixed evaluation order, and a move could empty it before `*mesh` is read.
SliceTarget::SliceTarget(std::shared_ptr<const MeshData> mesh, Welding welding, Use use)
    : SliceTarget(*mesh, mesh, welding, use) {}

SliceTarget SliceTarget::borrow(const MeshData& mesh, Welding welding, Use use) {
    // Without an owner only the address is held, yet a later step may still swap in a copy that
    // the target does own.
    return SliceTarget(mesh, nullptr, welding, use);
}

SliceTarget::SliceTarget(const MeshData& mesh, std::shared_ptr<const MeshData> owner, Welding welding,
                         Use use)
    : owner_(std::move(owner)), mesh_(&mesh) {
    validate();
    // Runs before the weld and the surface check, so that they already see the flattened copy.
    if (error_.empty() && mesh_->capVertices > 0) uncap();
    if (!error_.empty()) return;
    if (welding == Welding::ByPosition) {
        mesh::WeldMap weld = mesh::weldByPosition(mesh_->positions);
        // An identity weld is left as an empty list, which findEdges() takes to mean that nothing
        // is welded.
        if (!weld.isIdentity()) canonical_ = std::move(weld.canonical);
    }
    SurfaceCheck surface = checkSurface(*mesh_, canonical_);
    if (!surface.error.empty()) {
        error_ = std::move(surface.error);
        return;
    }
    if (!surface.canonical.empty()) canonical_ = std::move(surface.canonical);
    // New indices go into a copy because the given mesh is const and may be shared. `mesh_` has to
    // follow `owner_`, whose previous mesh may be freed by the assignment. Dropped triangles can
    // leave vertices without a user, hence the second findUnused().
    if (!surface.indices.empty()) {
        auto welded = std::make_shared<MeshData>(*mesh_);
        welded->indices = std::move(surface.indices);
        owner_ = std::move(welded);
        mesh_ = owner_.get();
        findUnused();
    }
    components_ = mesh::findComponents(*mesh_, canonical_);
    if (components_.count() > 1) {
        // Marks the components that have a border corner, so that the shell search can tell open
        // parts from closed ones. A single component has no other part around it and skips this.
        std::vector<std::uint8_t> open(components_.count(), 0);
        for (const std::uint32_t c : surface.borderCorners) open[components_.ofVertex[c]] = 1;
        enclosing_ = findEnclosingShells(*mesh_, components_, open);
        if (std::all_of(enclosing_.begin(), enclosing_.end(), [](std::uint32_t e) { return e == kNone; }))
            enclosing_.clear();
    }
    // Slot 6c + 2 * axis holds the lowest vertex and the next slot the highest: for component 2
    // along y these are 14 and 15. Each slot starts at a vertex of its own component, as a foreign
    // one could lie farther out and never be replaced.
    extremes_.assign(components_.count() * 6, 0);
    for (std::size_t c = 0; c < components_.count(); ++c) {
        const std::uint32_t first = components_.firstVertex[c];
        for (std::size_t k = 0; k < 6; ++k) extremes_[6 * c + k] = first == kNone ? 0 : first;
    }
    for (std::uint32_t i = 0; i < mesh_->positions.size(); ++i) {
        const std::size_t c = components_.ofVertex[i];
        const glm::vec3 p = mesh_->positions[i];
        for (int axis = 0; axis < 3; ++axis) {
            std::uint32_t& lowest = extremes_[6 * c + 2 * static_cast<std::size_t>(axis)];
            std::uint32_t& highest = extremes_[6 * c + 2 * static_cast<std::size_t>(axis) + 1];
            if (p[axis] < mesh_->positions[lowest][axis]) lowest = i;
            if (p[axis] > mesh_->positions[highest][axis]) highest = i;
        }
    }
    glm::vec3 lo{std::numeric_limits<float>::max()}, hi{-std::numeric_limits<float>::max()};
    for (const glm::vec3& p : mesh_->positions) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    if (!mesh_->positions.empty()) {
        const glm::vec3 extent = hi - lo;
        const glm::vec3 far = glm::max(glm::abs(lo), glm::abs(hi));
        // A unit cube spanning 99 to 100 on each axis has an extent of 1 but a scale of 100. A
        // lone point at the origin would give 0, so 1 is used instead.
        scale_ = std::max({extent.x, extent.y, extent.z, far.x, far.y, far.z});
        if (!(scale_ > 0.0f)) scale_ = 1.0f;
    }
    if (use == Use::ManyCuts) {
        blockSums_ = sumTriangleBlocks(*mesh_);
        for (const TriangleSums& block : blockSums_) sums_ += block;
        hasSums_ = true;
        findBounds();
        findEdges();
    }
    findComponentSpans();
    // Needs both `hasSums_` and the spans, so it comes after the two steps that set them. A
    // component without triangles has the span 0 to 0 and keeps a zero sum.
    if (hasSums_ && !componentSpans_.empty()) {
        componentSums_.assign(componentSpans_.size(), TriangleSums{});
        const MeshData& m = *mesh_;
        for (std::size_t c = 0; c < componentSpans_.size(); ++c) {
            for (std::uint32_t t = componentSpans_[c].firstTriangle; t < componentSpans_[c].triangleEnd;
                 ++t) {
                componentSums_[c].add(glm::dvec3{m.positions[m.indices[3 * t]]},
                                      glm::dvec3{m.positions[m.indices[3 * t + 1]]},
                                      glm::dvec3{m.positions[m.indices[3 * t + 2]]});
            }
        }
    }
}

namespace {

// Numbers the undirected pairs (lo << 32 | hi) in `keys`: equal pairs get one number. Returns how many.
std::uint32_t numberPairs(const std::vector<std::uint64_t>& keys, std::vector<std::uint32_t>& ids) {
    // Sorting brings equal keys together while each remembers its slot. Keys {7, 3, 7} sort to (3,
    // 1), (7, 0), (7, 2), giving the numbers {1, 0, 1} and a count of 2.
    std::vector<std::pair<std::uint64_t, std::uint32_t>> sorted(keys.size());
    for (std::uint32_t i = 0; i < keys.size(); ++i) sorted[i] = {keys[i], i};
    std::sort(sorted.begin(), sorted.end());
    ids.assign(keys.size(), 0);
    std::uint32_t next = 0;
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        if (i > 0 && sorted[i].first != sorted[i - 1].first) ++next;
        ids[sorted[i].second] = next;
    }
    return sorted.empty() ? 0 : next + 1;
}

// The smaller number goes in the upper half, so (5, 2) and (2, 5) give the same key.
std::uint64_t pairKey(std::uint32_t a, std::uint32_t b) {
    return a < b ? (std::uint64_t{a} << 32) | b : (std::uint64_t{b} << 32) | a;
}

}  // namespace

void SliceTarget::findEdges() {
    // A cut's split triangles find the cut vertex of an edge by its number instead of looking the pair
    // up; welded meshes also number the pairs of welded corners (the cut point that every mesh edge
    // between them shares).
    const MeshArray<std::uint32_t>& idx = mesh_->indices;
    std::vector<std::uint64_t> keys(idx.size());
    for (std::size_t t = 0; t + 2 < idx.size(); t += 3) {
        // The modulo closes the triangle: slot t + 2 holds the edge from the third corner back to
        // the first.
        for (std::size_t k = 0; k < 3; ++k) keys[t + k] = pairKey(idx[t + k], idx[t + (k + 1) % 3]);
    }
    edgeCount_ = numberPairs(keys, edges_);
    weldedEdges_.clear();
    weldedEdgeCount_ = edgeCount_;
    if (canonical_.empty()) return;
    // One entry per mesh edge. Slots that share an edge write the same value, so overwriting does
    // no harm. If vertices 3 and 8 are welded to 3, the mesh edges 3-5 and 8-5 become one welded
    // edge.
    std::vector<std::uint64_t> welded(edgeCount_);
    for (std::size_t s = 0; s < keys.size(); ++s) {
        const auto a = static_cast<std::uint32_t>(keys[s] >> 32), b = static_cast<std::uint32_t>(keys[s]);
        welded[edges_[s]] = pairKey(canonical_[a], canonical_[b]);
    }
    weldedEdgeCount_ = numberPairs(welded, weldedEdges_);
}

void SliceTarget::findComponentSpans() {
    // Each component's lowest and highest vertex and triangle, and how many it has: a run of its own when
    // the count fills the range (nothing else can lie inside it then).
    const std::size_t count = components_.count();
    // `hi` is one past the last index. Indices 4, 5, 6 give 7 - 4 = 3 with n = 3, a run; 4 and 6
    // give 3 with n = 2, a gap. This relies on each index being added once.
    struct Range {
        std::uint32_t lo = kNone;
        std::uint32_t hi = 0;
        std::uint32_t n = 0;
        void add(std::uint32_t i) {
            lo = std::min(lo, i);
            hi = std::max(hi, i + 1);
            ++n;
        }
        bool run() const { return n == 0 || hi - lo == n; }
    };
    std::vector<Range> vertices(count), triangles(count);
    for (std::uint32_t i = 0; i < mesh_->positions.size(); ++i) vertices[components_.ofVertex[i]].add(i);
    const std::uint32_t triangleCount = static_cast<std::uint32_t>(mesh_->indices.size() / 3);
    for (std::uint32_t t = 0; t < triangleCount; ++t)
        triangles[components_.ofVertex[mesh_->indices[3 * t]]].add(t);
    componentSpans_.clear();
    for (std::size_t c = 0; c < count; ++c) {
        // In mesh order too, so that pieces written component by component keep their vertices in it.
        const bool ordered = c == 0 || vertices[c].lo > vertices[c - 1].lo;
        // All or nothing: one scattered or out-of-order component clears the whole list, so a
        // filled list has an entry for every component.
        if (!vertices[c].run() || !triangles[c].run() || !ordered) {
            componentSpans_.clear();
            return;
        }
        // Without triangles `lo` would still be kNone, so an empty range at 0 is stored.
        const bool noTriangles = triangles[c].n == 0;
        componentSpans_.push_back(ComponentSpan{vertices[c].lo, vertices[c].hi,
                                                noTriangles ? 0 : triangles[c].lo,
                                                noTriangles ? 0 : triangles[c].hi});
    }
}

namespace {

// Centre and radius of a ball around the points: the middle of their box, and the farthest of them
// from it, a hair larger so that rounding never leaves a point outside.
glm::vec4 ballAround(const glm::vec3* points, const std::uint32_t* ids, std::size_t count) {
    // A null `ids` reads the points in sequence, otherwise through the index list. `count` must be
    // at least 1, because the box starts from the first point.
    auto at = [&](std::size_t k) { return ids == nullptr ? points[k] : points[ids[k]]; };
    glm::vec3 lo = at(0), hi = at(0);
    for (std::size_t k = 1; k < count; ++k) {
        lo = glm::min(lo, at(k));
        hi = glm::max(hi, at(k));
    }
    const glm::vec3 centre = (lo + hi) * 0.5f;
    float radius = 0.0f;
    for (std::size_t k = 0; k < count; ++k) radius = std::max(radius, glm::distance(at(k), centre));
    return {centre, radius * (1.0f + 1e-5f)};
}

}  // namespace

void SliceTarget::findBounds() {
    const glm::vec3* points = mesh_->positions.data();
    const std::size_t vertices = mesh_->positions.size();
    // Rounds up: 33 vertices in blocks of 16 make 3 blocks, the last holding one vertex. No block
    // is ever empty, as ballAround() requires.
    vertexBounds_.resize((vertices + kBoundBlock - 1) / kBoundBlock);
    for (std::size_t b = 0; b < vertexBounds_.size(); ++b) {
        const std::size_t first = b * kBoundBlock;
        vertexBounds_[b] = ballAround(points + first, nullptr, std::min(kBoundBlock, vertices - first));
    }
    const std::size_t corners = mesh_->indices.size();
    const std::size_t perBlock = 3 * kSumBlock;
    triangleBounds_.resize((corners + perBlock - 1) / perBlock);
    for (std::size_t b = 0; b < triangleBounds_.size(); ++b) {
        const std::size_t first = b * perBlock;
        triangleBounds_[b] =
            ballAround(points, mesh_->indices.data() + first, std::min(perBlock, corners - first));
    }
}

void SliceTarget::validate() {
    const MeshData& m = *mesh_;
    const std::size_t count = m.positions.size();
    // Cut vertices are numbered after the mesh's own, twice over (one per side), in 32 bits.
    if (count >= (std::size_t{1} << 30)) {
        error_ = "mesh has " + std::to_string(count) + " vertices; the slicer takes fewer than 2^30";
        return;
    }
    if (m.indices.size() % 3 != 0) {
        error_ = "mesh has " + std::to_string(m.indices.size()) + " indices, not a multiple of 3";
        return;
    }
    // An empty attribute list is accepted as absent, and an error already found is kept.
    auto checkSize = [&](std::size_t size, const char* what) {
        if (error_.empty() && size != 0 && size != count) {
            error_ = std::string("mesh has ") + std::to_string(size) + " " + what + " for " +
                     std::to_string(count) + " positions";
        }
    };
    if (m.capVertices > count) {
        error_ = "mesh has " + std::to_string(m.capVertices) + " cut-face vertices for " +
                 std::to_string(count) + " positions";
        return;
    }
    checkSize(m.normals.size(), "normals");
    if (!m.colors.empty() && m.colors.size() != m.colouredVertices()) {
        error_ = "mesh has " + std::to_string(m.colors.size()) + " colours for " +
                 std::to_string(m.colouredVertices()) + " coloured positions";
        return;
    }
    checkSize(m.uvs.size(), "UVs");
    if (!error_.empty()) return;
    // NaN compares false with everything, so it would slip unnoticed through the later searches
    // for extremes.
    for (std::size_t i = 0; i < count; ++i) {
        const glm::vec3& p = m.positions[i];
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) {
            error_ = "mesh position " + std::to_string(i) + " is not finite";
            return;
        }
    }
    for (std::size_t k = 0; k < m.indices.size(); ++k) {
        const std::uint32_t index = m.indices[k];
        if (index >= count) {
            error_ = "mesh index " + std::to_string(k) + " is " + std::to_string(index) + ", past the " +
                     std::to_string(count) + " vertices";
            return;
        }
    }
    // Comes last because it uses every index as a subscript unchecked.
    findUnused();
}

void SliceTarget::uncap() {
    // A piece cut again: its cut faces become ordinary surface, so their colour moves into the vertex
    // colours (none are needed when they and the rest are white).
    auto flat = std::make_shared<MeshData>(*mesh_);
    flat->capVertices = 0;
    if (!mesh_->colors.empty() || mesh_->capColor != glm::vec4{1.0f}) {
        flat->colors.resize(mesh_->positions.size());
        // Reads from the old mesh, as the copy has already lost its cap count and had its colours
        // resized.
        for (std::size_t i = 0; i < flat->colors.size(); ++i) flat->colors[i] = mesh_->vertexColor(i);
    }
    owner_ = std::move(flat);
    mesh_ = owner_.get();
}

void SliceTarget::findUnused() {
    const std::size_t count = mesh_->positions.size();
    std::vector<std::uint8_t> unused(count, 1);
    std::size_t used = 0;
    for (const std::uint32_t index : mesh_->indices) {
        // Adds 1 on a vertex's first use and 0 afterwards, so indices 0, 1, 2, 0, 2, 3 count 4
        // vertices.
        used += unused[index];
        unused[index] = 0;
    }
    unused_.clear();
    if (used != count) unused_ = std::move(unused);
}

}  // namespace rb
