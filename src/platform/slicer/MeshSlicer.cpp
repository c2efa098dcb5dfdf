#include "platform/slicer/MeshSlicer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <thread>
#include <utility>

#include "platform/slicer/PieceHull.h"

namespace rb {

namespace {

bool finite(glm::vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The side (0 below, 1 above) of a ball (centre, radius) that lies farther than `clear` from the plane
// (n, offset), or kMixedRun when it comes closer.
std::uint8_t clearSide(glm::vec4 ball, glm::vec3 n, float offset, float clear) {
    const float dc = n.x * ball.x + n.y * ball.y + n.z * ball.z - offset;
    if (!(std::abs(dc) > ball.w + clear)) return kMixedRun;
    return dc > 0.0f ? 1 : 0;
}

// Two unit axes spanning the plane, with cross(u, v) == normal.
void planeAxes(glm::vec3 normal, glm::vec3& u, glm::vec3& v) {
    const glm::vec3 helper =
        std::abs(normal.y) < 0.9f ? glm::vec3{0.0f, 1.0f, 0.0f} : glm::vec3{1.0f, 0.0f, 0.0f};
    v = glm::normalize(glm::cross(normal, helper));
    u = glm::cross(v, normal);
}

}  // namespace

MeshSlicer::MeshSlicer(int helpers, std::size_t parallelFrom, std::size_t streamFrom)
    : pool_(helpers),
      threads_(static_cast<std::size_t>(std::max(0, helpers)) + 1),
      parallelFrom_(parallelFrom),
      assembler_(streamFrom) {}

int MeshSlicer::defaultHelpers(unsigned hardwareThreads) {
    return hardwareThreads <= 2 ? 0 : static_cast<int>(std::min(3u, hardwareThreads - 2));
}

int MeshSlicer::defaultHelpers() {
    static const int helpers = defaultHelpers(std::thread::hardware_concurrency());
    return helpers;
}

void MeshSlicer::countSides(std::size_t chunk) {
    const std::size_t count = state_.above.size();
    const std::size_t begin = chunk * state_.vertexChunkSize;
    const std::size_t end = std::min(count, begin + state_.vertexChunkSize);
    const std::uint8_t* above = state_.above.data();
    std::uint32_t up = 0, used = static_cast<std::uint32_t>(end - begin);
    if (state_.unused.empty()) {
        for (std::size_t i = begin; i < end; ++i) up += above[i];
    } else {
        const std::uint8_t* unused = state_.unused.data();
        for (std::size_t i = begin; i < end; ++i) {
            up += unused[i] == 0 ? std::uint32_t{above[i]} : 0u;
            used -= unused[i];
        }
    }
    state_.chunkUp[chunk] = up;
    state_.chunkUsed[chunk] = used;
}

void MeshSlicer::classify(const SlicePlane& plane, float eps, SliceResult& result) {
    const MeshData& mesh = *state_.mesh;
    const std::size_t count = mesh.positions.size();
    const glm::vec3 n = state_.plane.normal;
    const float offset = glm::dot(n, plane.point);
    // Vertices this close to the plane move it; the shift stays under eps so that nothing ends up more
    // than eps on the wrong side of the plane the caller asked for.
    const float near = eps * 0.25f;
    const float reach = eps * 1.25f;
    state_.distance.resize(count);
    state_.above.resize(count);
    normal_ = n;
    offset_ = offset;
    // Chunks start at multiples of the target's runs of vertices.
    constexpr std::size_t kRun = SliceTarget::kBoundBlock;
    state_.vertexChunkSize = ((count + chunks_ - 1) / chunks_ + kRun - 1) / kRun * kRun;
    const std::size_t chunks = (count + state_.vertexChunkSize - 1) / state_.vertexChunkSize;
    state_.chunkUp.assign(chunks, 0);
    state_.chunkUsed.assign(chunks, 0);
    chunkClose_.resize(chunks);
    chunkFlags_.assign(chunks, 0);
    float* d = state_.distance.data();
    std::uint8_t* above = state_.above.data();
    const glm::vec3* p = mesh.positions.data();
    const bool welded = !state_.canonical.empty();
    const glm::vec4* bounds = state_.vertexBounds.empty() ? nullptr : state_.vertexBounds.data();
    // A run whose ball lies farther than that from the plane holds no vertex within reach of it: all of
    // its vertices are on one side, and their distances are not needed.
    const float clear = reach + 1e-6f * state_.scale;
    clear_ = clear;
    state_.runSide.resize((count + kRun - 1) / kRun);
    std::uint8_t* runSide = state_.runSide.data();
    pool_.run(chunks,
              [&, d, above, p, n, offset, near, reach, count, welded, bounds, clear, runSide](std::size_t c) {
                  const std::size_t begin = c * state_.vertexChunkSize;
                  const std::size_t end = std::min(count, begin + state_.vertexChunkSize);
                  std::vector<std::uint32_t>& close = chunkClose_[c];
                  close.clear();
                  int onPlane = 0, within = 0;
                  for (std::size_t from = begin; from < end; from += kRun) {
                      const std::size_t to = std::min(end, from + kRun);
                      if (bounds != nullptr) {
                          const std::uint8_t side = clearSide(bounds[from / kRun], n, offset, clear);
                          runSide[from / kRun] = side;
                          if (side != kMixedRun) {
                              std::memset(above + from, side, to - from);
                              continue;
                          }
                      }
                      // Integer "any vertex near" flags keep this loop vectorisable (a float minimum would
                      // not be). Everything it reads is a local: the stores to the distances could
                      // otherwise alias the lambda's copies and have them read again per vertex.
                      const float nx = n.x, ny = n.y, nz = n.z, off = offset, onNear = near, nearEps = eps;
                      float* const dOut = d;
                      std::uint8_t* const sideOut = above;
                      const glm::vec3* const at = p;
                      int runWithin = 0, runOn = 0;
                      for (std::size_t i = from; i < to; ++i) {
                          const float di = nx * at[i].x + ny * at[i].y + nz * at[i].z - off;
                          dOut[i] = di;
                          sideOut[i] = di > 0.0f ? 1 : 0;
                          runOn |= std::abs(di) < onNear ? 1 : 0;
                          runWithin |= std::abs(di) < nearEps ? 1 : 0;
                      }
                      onPlane |= runOn;
                      if (runWithin != 0) {
                          for (std::size_t i = from; i < to; ++i) {
                              if (std::abs(d[i]) < reach) close.push_back(static_cast<std::uint32_t>(i));
                          }
                      }
                      within |= runWithin;
                  }
                  chunkFlags_[c] = static_cast<std::uint8_t>(onPlane | (within << 1));
                  if (!welded) countSides(c);
              });
    bool onPlane = false, within = false;
    for (const std::uint8_t f : chunkFlags_) {
        onPlane = onPlane || (f & 1) != 0;
        within = within || (f & 2) != 0;
    }
    close_.clear();
    float shift = 0.0f;
    if (within) {
        for (const std::vector<std::uint32_t>& part : chunkClose_)
            close_.insert(close_.end(), part.begin(), part.end());
        shift = chooseShift(eps, onPlane);
        if (shift != 0.0f) {
            // Distances stay those from the plane asked for (the cut points subtract the shift). Only
            // vertices within reach of the plane can change sides: the shift is less than eps.
            for (const std::uint32_t i : close_) {
                const std::uint8_t side = d[i] - shift > 0.0f ? 1 : 0;
                if (side == above[i]) continue;
                above[i] = side;
                if (!welded && (state_.unused.empty() || state_.unused[i] == 0)) {
                    std::uint32_t& up = state_.chunkUp[i / state_.vertexChunkSize];
                    up = side != 0 ? up + 1 : up - 1;
                }
            }
            state_.plane.point += n * shift;
        }
    }
    shift_ = shift;
    result.planeShift = shift;
    // Welded vertices take their corner's side, so that no two copies of a corner disagree (a corner is
    // its own canonical vertex, so no chunk writes what another reads). Their distances are equal: they
    // share the position.
    if (welded) {
        const std::uint32_t* canonical = state_.canonical.data();
        pool_.run(chunks, [&, above, canonical, count](std::size_t c) {
            const std::size_t begin = c * state_.vertexChunkSize;
            const std::size_t end = std::min(count, begin + state_.vertexChunkSize);
            for (std::size_t i = begin; i < end; ++i) {
                const std::uint32_t k = canonical[i];
                if (k != i) above[i] = above[k];
            }
            countSides(c);
        });
    }
    if (within) keepThinSidesWhole(eps);
}

float MeshSlicer::chooseShift(float eps, bool onPlane) {
    // Far vertices (at least eps from the plane) keep their side whatever the shift; per component that has
    // near vertices, note the sides they hold. A shift that leaves a part with only near vertices on one
    // side would cut a slab of no real thickness off it.
    const std::vector<std::uint32_t>& component = state_.components->ofVertex;
    const float* d = state_.distance.data();
    const std::size_t components = state_.components->count();
    farSides_.assign(components, 0);
    touched_.assign(components, 0);
    for (const std::uint32_t i : close_) {
        if (std::abs(d[i]) < eps) touched_[component[i]] = 1;
    }
    // A component's extreme vertices along the axes usually show both sides at once; scan the mesh only
    // for the components they leave undecided.
    bool undecided = false;
    for (std::size_t c = 0; c < components; ++c) {
        if (!touched_[c]) continue;
        for (std::size_t k = 0; k < 6; ++k) {
            const float dv = distanceOf(state_.extremes[6 * c + k]);
            if (std::abs(dv) >= eps) farSides_[c] |= dv > 0.0f ? 2 : 1;
        }
        undecided = undecided || farSides_[c] != 3;
    }
    if (undecided) {
        const std::uint32_t count = state_.vertexCount();
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::uint32_t c = component[i];
            if (!touched_[c]) continue;
            const float di = distanceOf(i);
            if (std::abs(di) >= eps) farSides_[c] |= di > 0.0f ? 2 : 1;
        }
    }
    auto thinParts = [&](float k) {
        std::size_t thin = 0;
        nearSides_.assign(components, 0);
        for (const std::uint32_t i : close_) {
            if (std::abs(d[i]) < eps) nearSides_[component[i]] |= d[i] - k > 0.0f ? 2 : 1;
        }
        for (std::size_t c = 0; c < components; ++c) {
            const unsigned sides = farSides_[c] | nearSides_[c];
            // Both sides held, and one of them by near vertices only.
            if (sides == 3 && (nearSides_[c] & ~farSides_[c]) != 0) ++thin;
        }
        return thin;
    };
    const float near = eps * 0.25f;
    // Try no shift (if no vertex is on the plane), then shifts inside (-eps, eps), nearest first, until
    // one leaves every vertex clear and cuts no slab.
    static constexpr std::array<float, 11> kShifts = {0.0f,    0.5f,   -0.5f,   0.75f,  -0.75f, 0.375f,
                                                      -0.375f, 0.625f, -0.625f, 0.875f, -0.875f};
    float best = 0.0f, bestClearance = -1.0f;
    std::size_t bestThin = std::numeric_limits<std::size_t>::max();
    for (const float k : kShifts) {
        if (k == 0.0f && onPlane) continue;
        float clearance = eps * 1.25f;
        for (const std::uint32_t i : close_) clearance = std::min(clearance, std::abs(d[i] - k * eps));
        const std::size_t thin = thinParts(k * eps);
        const bool clear = clearance >= near;
        const bool bestClear = bestClearance >= near;
        if (bestClearance < 0.0f || (clear && !bestClear) ||
            (clear == bestClear && (thin < bestThin || (thin == bestThin && clearance > bestClearance)))) {
            best = k * eps;
            bestClearance = clearance;
            bestThin = thin;
        }
        if (clear && thin == 0) break;
    }
    return best;
}

void MeshSlicer::keepThinSidesWhole(float eps) {
    // A part whose vertices on one side all lie within eps of the asked-for plane would leave a slab of
    // no real thickness there (when every shift does): those vertices join the other side instead. They
    // are all near the plane, so all in close_. Distances are from the plane asked for.
    const std::vector<std::uint32_t>& component = state_.components->ofVertex;
    const float* d = state_.distance.data();
    std::uint8_t* above = state_.above.data();
    nearSides_.assign(farSides_.size(), 0);
    for (const std::uint32_t i : close_) {
        if (std::abs(d[i]) < eps) nearSides_[component[i]] |= above[i] ? 2 : 1;
    }
    bool any = false;
    flip_.assign(farSides_.size(), 0);
    for (std::size_t c = 0; c < farSides_.size(); ++c) {
        if ((farSides_[c] | nearSides_[c]) != 3) continue;
        // 1: the thin upper side goes below; 2: the thin lower side goes above.
        const unsigned thin = nearSides_[c] & ~farSides_[c];
        flip_[c] = (thin & 2) != 0 ? 1 : ((thin & 1) != 0 ? 2 : 0);
        any = any || flip_[c] != 0;
    }
    if (!any) return;
    for (const std::uint32_t i : close_) {
        if (!(std::abs(d[i]) < eps)) continue;
        const std::uint8_t f = flip_[component[i]];
        const std::uint8_t side = f == 1 ? 0 : (f == 2 ? 1 : above[i]);
        if (side == above[i]) continue;
        above[i] = side;
        // The chunk's count of vertices above follows (unused ones are not counted).
        if (state_.unused.empty() || state_.unused[i] == 0) {
            std::uint32_t& up = state_.chunkUp[i / state_.vertexChunkSize];
            up = side != 0 ? up + 1 : up - 1;
        }
    }
}

void MeshSlicer::sortTriangles() {
    const std::uint32_t* idx = state_.mesh->indices.data();
    const std::size_t triangles = state_.mesh->indices.size() / 3;
    const std::uint8_t* above = state_.above.data();
    // Large meshes are sorted in chunks on the pass pool; each chunk counts its whole triangles per side
    // (the assembler writes each chunk's at its own offset) and lists its crossing ones, joined in order.
    // Chunks start at multiples of kSumBlock, so that the target's block sums fall within one chunk.
    state_.chunkSize = chunks_ == 1
                           ? triangles
                           : ((triangles + chunks_ - 1) / chunks_ + kSumBlock - 1) / kSumBlock * kSumBlock;
    const std::size_t chunks =
        std::max<std::size_t>(1, (triangles + state_.chunkSize - 1) / state_.chunkSize);
    state_.chunkAbove.assign(chunks, 0);
    state_.chunkBelow.assign(chunks, 0);
    chunkCrossing_.resize(chunks);
    // A run of triangles whose ball lies clear of the plane (as for the vertices) is wholly on one side.
    const glm::vec4* bounds = state_.triangleBounds.empty() ? nullptr : state_.triangleBounds.data();
    const float clear = clear_;
    const glm::vec3 n = normal_;
    // Measured from the plane asked for, like the vertices' runs: beyond reach of it, no vertex moved
    // sides with the shift or joined the other side of a thin part.
    const float offset = offset_;
    state_.triangleRunSide.resize(bounds == nullptr ? 0 : (triangles + kSumBlock - 1) / kSumBlock);
    std::uint8_t* triangleRunSide = state_.triangleRunSide.data();
    auto sortChunk = [&, idx, above, triangles, chunks, bounds, clear, n, offset,
                      triangleRunSide](std::size_t c) {
        const std::size_t begin = c * state_.chunkSize, end = std::min(triangles, begin + state_.chunkSize);
        std::vector<std::uint32_t>& crossing = chunks == 1 ? state_.crossing : chunkCrossing_[c];
        crossing.clear();
        std::size_t fullAbove = 0;
        for (std::size_t from = begin; from < end; from += kSumBlock) {
            const std::size_t to = std::min(end, from + kSumBlock);
            if (bounds != nullptr) {
                const std::uint8_t side = clearSide(bounds[from / kSumBlock], n, offset, clear);
                triangleRunSide[from / kSumBlock] = side;
                if (side != kMixedRun) {
                    fullAbove += side != 0 ? to - from : 0;
                    continue;
                }
            }
            const std::size_t crossed = crossing.size();
            std::size_t runAbove = 0;
            for (std::size_t t = from; t < to; ++t) {
                const unsigned code = unsigned{above[idx[3 * t]]} + unsigned{above[idx[3 * t + 1]]} +
                                      unsigned{above[idx[3 * t + 2]]};
                runAbove += code == 3 ? 1 : 0;
                // Few triangles cross: the branch is well predicted.
                if (code == 1 || code == 2) crossing.push_back(static_cast<std::uint32_t>(t));
            }
            fullAbove += runAbove;
            // A run near the plane whose triangles all lie wholly on one side is written as one.
            if (bounds != nullptr && crossing.size() == crossed && (runAbove == 0 || runAbove == to - from))
                triangleRunSide[from / kSumBlock] = runAbove == 0 ? 0 : 1;
        }
        state_.chunkAbove[c] = fullAbove;
        state_.chunkBelow[c] = end - begin - fullAbove - crossing.size();
    };
    pool_.run(chunks, sortChunk);
    if (chunks > 1) {
        for (const std::vector<std::uint32_t>& part : chunkCrossing_)
            state_.crossing.insert(state_.crossing.end(), part.begin(), part.end());
    }
    state_.fullAbove = 0;
    state_.fullBelow = 0;
    for (std::size_t c = 0; c < chunks; ++c) {
        state_.fullAbove += state_.chunkAbove[c];
        state_.fullBelow += state_.chunkBelow[c];
    }
}

std::uint32_t MeshSlicer::edgeCut(std::uint32_t a, std::uint32_t b, std::uint32_t slot) {
    const auto fresh = static_cast<std::uint32_t>(state_.edgeCuts.size());
    std::uint32_t edge = 0;
    bool inserted = false;
    if (slot != kNoId) {
        // The target numbers its edges: the number finds the edge's cut without a lookup.
        edge = edges_[slot];
        const std::uint32_t known = edgeCutOf_[edge];
        if (known != kNoId) return known;
        edgeCutOf_[edge] = fresh;
        touchedEdges_.push_back(edge);
    } else {
        const std::uint32_t id = edgeIds_.findOrInsert(a, b, fresh, inserted);
        if (!inserted) return id;
    }
    const std::uint32_t ca = state_.corner(a), cb = state_.corner(b);
    const std::uint32_t lo = std::min(ca, cb), hi = std::max(ca, cb);
    // Without welded corners each mesh edge is its own corner pair: its point is numbered with it.
    const auto nextPoint = static_cast<std::uint32_t>(state_.cutPoints.size());
    std::uint32_t point = nextPoint;
    inserted = true;
    if (!state_.canonical.empty() && slot != kNoId) {
        std::uint32_t& known = pointOf_[weldedEdges_[edge]];
        inserted = known == kNoId;
        if (inserted) {
            known = nextPoint;
            touchedPoints_.push_back(weldedEdges_[edge]);
        }
        point = known;
    } else if (!state_.canonical.empty()) {
        point = pointIds_.findOrInsert(lo, hi, nextPoint, inserted);
    }
    if (inserted) {
        // Computed once per welded edge, from the lower corner: every triangle on it gets this very point.
        const float dl = distanceOf(lo) - shift_, dh = distanceOf(hi) - shift_;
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
    return fresh;
}

void MeshSlicer::splitCrossing() {
    const std::uint32_t* idx = state_.mesh->indices.data();
    const std::uint32_t base = state_.vertexCount();
    // The last cut's marks are cleared first (they stay set if it ended early).
    for (const std::uint32_t e : touchedEdges_) edgeCutOf_[e] = kNoId;
    for (const std::uint32_t w : touchedPoints_) pointOf_[w] = kNoId;
    touchedEdges_.clear();
    touchedPoints_.clear();
    const bool numbered = !edges_.empty();
    if (numbered) {
        if (edgeCutOf_.size() < edgeCount_) edgeCutOf_.resize(edgeCount_, kNoId);
        if (pointOf_.size() < weldedEdgeCount_) pointOf_.resize(weldedEdgeCount_, kNoId);
    } else {
        edgeIds_.reset(state_.crossing.size() * 2);
        if (!state_.canonical.empty()) pointIds_.reset(state_.crossing.size() * 2);
    }
    for (const std::uint32_t t : state_.crossing) {
        const std::array<std::uint32_t, 3> v = {idx[3 * t], idx[3 * t + 1], idx[3 * t + 2]};
        const std::array<std::uint8_t, 3> s = {state_.above[v[0]], state_.above[v[1]], state_.above[v[2]]};
        // Turn the triangle so that the vertex alone on its side comes first: (lone, p, q), same winding.
        const std::size_t k = s[0] == s[1] ? 2 : (s[0] == s[2] ? 1 : 0);
        const std::uint32_t lone = v[k], p = v[(k + 1) % 3], q = v[(k + 2) % 3];
        const auto loneSide = static_cast<SliceSide>(s[k]);
        const auto otherSide = static_cast<SliceSide>(1 - s[k]);
        // Corner slot 3t + k starts the edge from corner k to the next one.
        const std::uint32_t e1 = edgeCut(lone, p, numbered ? 3 * t + static_cast<std::uint32_t>(k) : kNoId);
        const std::uint32_t e2 =
            edgeCut(q, lone, numbered ? 3 * t + static_cast<std::uint32_t>((k + 2) % 3) : kNoId);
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

void MeshSlicer::dropThinPieces(const SlicePlane& asked, float eps, SliceResult& result) {
    // A part of a side can lie within eps of the plane that was asked for although its component reaches
    // farther on that side elsewhere: the tip of a corner the plane passes through, split off as a piece of
    // its own. Such a piece has no real thickness (nor volume worth a body); its neighbour across the cut
    // keeps the cap and stays closed. One part per side (uniform) never is one: the component rule keeps
    // a whole side from being thin.
    const glm::vec3 n = state_.plane.normal;
    std::erase_if(result.pieces, [&](const SlicePiece& piece) {
        const float sign = piece.side == SliceSide::Above ? 1.0f : -1.0f;
        for (const glm::vec3& p : piece.mesh.positions) {
            if (sign * glm::dot(n, p - asked.point) >= eps) return false;
        }
        return true;
    });
}

void MeshSlicer::takeStorage(const SliceTarget& target, MeshPool& pool, SliceResult& result,
                             std::size_t pieces) {
    result.pieces.resize(pieces);
    const std::size_t vertices = target.mesh().positions.size();
    for (std::size_t i = 0; i < pieces; ++i)
        pool.take(result.pieces[i].mesh, i == 0 ? vertices : vertices / 2);
}

void MeshSlicer::reserveFor(const SliceTarget& target, MeshPool& pool, std::size_t cuts) {
    const MeshData& mesh = target.mesh();
    if (!target.error().empty() || mesh.empty()) return;
    glm::vec3 lo{mesh.positions[0]}, hi{mesh.positions[0]};
    for (const glm::vec3& p : mesh.positions) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    const SlicePlane planes[3] = {{0.5f * (lo + hi), {1.0f, 0.0f, 0.0f}},
                                  {0.5f * (lo + hi), {0.0f, 1.0f, 0.0f}},
                                  {0.5f * (lo + hi), {0.0f, 0.0f, 1.0f}}};
    SliceResult result;
    std::size_t crossing = 0;
    for (const SlicePlane& plane : planes) {
        cut(target, plane, {}, result);
        crossing = std::max(crossing, state_.crossing.size());
    }
    // A side adds at most two cut and one cap vertex, and three split and one cap triangle, per
    // crossing triangle (see PieceAssembler::startWhole).
    const std::size_t room = 2 * crossing;
    const std::size_t vertices = mesh.positions.size(), triangles = mesh.indices.size() / 3;
    for (std::size_t k = 0; k < cuts; ++k) {
        pool.reserve(mesh, vertices + 4 * room, triangles + 6 * room + 8);
        pool.reserve(mesh, vertices / 2 + vertices / 16 + 4 * room,
                     triangles / 2 + triangles / 16 + 6 * room + 8);
    }
    // One more cut into them, as the game's cuts go, hands two back to the pool with their room.
    takeStorage(target, pool, result);
    cut(target, planes[1], {}, result);
    for (SlicePiece& piece : result.pieces) pool.share(std::move(piece.mesh));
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
    result.planeEpsilon = 0.0f;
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
    const float eps = options.planeEpsilon * target.scale();
    const MeshData& mesh = target.mesh();
    if (mesh.empty()) {
        result.pieces.clear();
        return;
    }

    state_.mesh = &mesh;
    state_.canonical = target.canonical();
    state_.unused = target.unused();
    state_.components = &target.components();
    state_.enclosing = target.enclosing();
    state_.extremes = target.extremes();
    state_.pool = &pool_;
    state_.sums = target.sums();
    state_.blockSums = target.blockSums();
    state_.vertexBounds = target.vertexBounds();
    state_.triangleBounds = target.triangleBounds();
    state_.componentSpans = target.componentSpans();
    state_.componentSums = target.componentSums();
    edges_ = target.edges();
    weldedEdges_ = target.weldedEdges();
    edgeCount_ = target.edgeCount();
    weldedEdgeCount_ = target.weldedEdgeCount();
    state_.scale = target.scale();
    chunks_ = threads_ > 1 && mesh.triangleCount() >= parallelFrom_ ? threads_ * kChunksPerThread : 1;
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

    result.planeEpsilon = eps;
    classify(plane, eps, result);
    state_.connect = options.parts == PartSplit::Connected;
    sortTriangles();
    if (state_.crossing.empty() && (state_.fullAbove == 0 || state_.fullBelow == 0)) {
        result.planeShift = 0.0f;
        result.pieces.clear();
        return;  // missed: the caller leaves the mesh whole
    }
    // Large meshes write their whole vertices and triangles on the helpers while this thread splits the
    // crossing triangles and caps the cut (finished and taken by the assembler, or dropped on the way
    // out if anything throws).
    struct Joined {
        PassPool& pool;
        PieceAssembler& assembler;
        ~Joined() {
            pool.finish();
            assembler.dropWhole();
        }
    } joined{pool_, assembler_};
    if (chunks_ > 1) assembler_.startWhole(state_, result);
    splitCrossing();
    merger_.merge(state_, eps);
    const CapBuilder::Report caps = caps_.build(state_);
    result.openChains = caps.openChains;
    result.fallbackCaps = caps.fallbackCaps;
    parts_.resolve(state_);
    assembler_.assemble(state_, parts_, options, result);
    if (!parts_.uniform()) dropThinPieces(plane, eps, result);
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
