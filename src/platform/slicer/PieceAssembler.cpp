#include "platform/slicer/PieceAssembler.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>

#include "platform/slicer/SliceTarget.h"
#include "platform/slicer/StreamStore.h"

namespace rb {

namespace {

constexpr SliceSide kSides[2] = {SliceSide::Below, SliceSide::Above};
// Local vertex indices stay below 2^31 (meshes have fewer than 2^30 vertices).
constexpr std::uint32_t kLocalMask = 0x7fffffffu;

// Signed volume (times six) of the tetrahedron from the origin, from the edge vectors: the cross product
// of two short edges keeps its precision where that of two long position vectors would not.
// from + (to - from) * t: exactly `from` when both ends are equal (glm::mix is not).
template <typename T>
T lerp(const T& from, const T& to, float t) {
    return from + (to - from) * t;
}

inline float tetraVolume(glm::vec3 a, glm::vec3 b, glm::vec3 c) {
    return glm::dot(a, glm::cross(b - a, c - a));
}

// Sizes array `array` (positions, normals, colours, UVs, indices) of a piece of `mesh` (which has no
// colours or UVs where the mesh has none): a job of its own, so that the arrays of the pieces can grow
// side by side.
void sizeArray(MeshData& m, const MeshData& mesh, std::size_t array, std::size_t vertices, std::size_t colors,
               std::size_t indices) {
    switch (array) {
        case 0:
            m.positions.resize(vertices);
            break;
        case 1:
            m.normals.resize(mesh.normals.empty() ? 0 : vertices);
            break;
        case 2:
            m.colors.resize(mesh.colors.empty() ? 0 : colors);
            break;
        case 3:
            m.uvs.resize(mesh.uvs.empty() ? 0 : vertices);
            break;
        default:
            m.indices.resize(indices);
            break;
    }
}

// Bytes of one vertex of a piece of this mesh.
std::size_t vertexBytes(const MeshData& mesh) {
    return sizeof(glm::vec3) * (mesh.normals.empty() ? 1 : 2) +
           (mesh.colors.empty() ? 0 : sizeof(glm::vec4)) + (mesh.uvs.empty() ? 0 : sizeof(glm::vec2));
}

}  // namespace

void PieceAssembler::countUniform(const CutState& state, const PartResolver& parts) {
    std::uint32_t up = 0, used = 0;
    for (std::size_t c = 0; c < state.chunkUp.size(); ++c) {
        up += state.chunkUp[c];
        used += state.chunkUsed[c];
    }
    std::size_t splitAbove = 0;
    for (const SplitTriangle& t : state.splitTriangles) splitAbove += static_cast<std::size_t>(t.side);
    const std::size_t split[2] = {state.splitTriangles.size() - splitAbove, splitAbove};
    const std::size_t caps = state.capTriangles.size() / 3;
    for (const std::uint8_t s : {std::uint8_t{0}, std::uint8_t{1}}) {
        const std::uint32_t p = parts.sidePart(s);
        if (p == kNoId) continue;
        fills_[p].vertexCount += s == 1 ? up : used - up;
        fills_[p].triangleCount +=
            static_cast<std::uint32_t>((s == 1 ? state.fullAbove : state.fullBelow) + split[s] + caps);
    }
}

void PieceAssembler::findBlocks(const CutState& state, const PartResolver& parts) {
    // With the target's component spans, a part that is one whole component is written as a block (its
    // vertices copied as they stand, its indices less the span's first vertex, its volume from the
    // component's sums); the other components are walked vertex by vertex within their spans.
    blockPart_.clear();
    if (state.componentSpans.empty()) return;
    blockPart_.assign(state.componentSpans.size(), kNoId);
    for (std::uint32_t p = 0; p < fills_.size(); ++p) {
        const std::uint32_t c = parts.wholeComponent(p);
        if (c != kNoId) blockPart_[c] = p;
    }
}

template <typename Walk>
void PieceAssembler::forEachSpan(const CutState& state, Walk&& walk) const {
    if (blockPart_.empty()) {
        walk(kNoId, std::uint32_t{0}, state.vertexCount(), std::size_t{0}, state.mesh->indices.size() / 3);
        return;
    }
    for (std::uint32_t c = 0; c < blockPart_.size(); ++c) {
        const SliceTarget::ComponentSpan& span = state.componentSpans[c];
        walk(blockPart_[c], span.firstVertex, span.vertexEnd, std::size_t{span.firstTriangle},
             std::size_t{span.triangleEnd});
    }
}

void PieceAssembler::countLabelled(const CutState& state, const PartResolver& parts) {
    const std::uint32_t* label = parts.vertexParts().data();
    const std::uint32_t* idx = state.mesh->indices.data();
    forEachSpan(state,
                [&](std::uint32_t block, std::uint32_t v0, std::uint32_t v1, std::size_t t0, std::size_t t1) {
                    if (block != kNoId) {
                        fills_[block].vertexCount += v1 - v0;
                        fills_[block].triangleCount += static_cast<std::uint32_t>(t1 - t0);
                        return;
                    }
                    for (std::uint32_t i = v0; i < v1; ++i) {
                        if (label[i] != kNoId) ++fills_[label[i]].vertexCount;
                    }
                    for (std::size_t t = 3 * t0; t < 3 * t1; t += 3) {
                        // A triangle wholly on one side has its three corners in one part; a crossing one
                        // never does.
                        const std::uint32_t p = label[idx[t]];
                        if (p == label[idx[t + 1]] && p == label[idx[t + 2]]) ++fills_[p].triangleCount;
                    }
                });
    const std::uint32_t count = state.vertexCount();
    for (const SplitTriangle& t : state.splitTriangles) {
        const std::uint32_t v = t.v[0];
        const std::uint32_t p =
            v < count ? label[v] : parts.pointPart(state.edgeCuts[v - count].geometric, t.side);
        ++fills_[p].triangleCount;
    }
    for (std::size_t t = 0; t < state.capTriangles.size(); t += 3) {
        for (const SliceSide side : kSides)
            ++fills_[parts.pointPart(state.capTriangles[t], side)].triangleCount;
    }
}

void PieceAssembler::matchStorage(SliceResult& result) {
    // The storage handed in (the last cut's pieces, or spent ones from a pool) goes to the parts by size,
    // largest to largest, so that no array has to grow while another piece's would have been long enough.
    const std::size_t count = fills_.size();
    if (count < 2) return;
    order_.resize(count);
    roomy_.resize(count);
    for (std::uint32_t i = 0; i < count; ++i) order_[i] = roomy_[i] = i;
    std::sort(order_.begin(), order_.end(), [&](std::uint32_t a, std::uint32_t b) {
        return fills_[a].vertexCount > fills_[b].vertexCount;
    });
    std::sort(roomy_.begin(), roomy_.end(), [&](std::uint32_t a, std::uint32_t b) {
        return result.pieces[a].mesh.positions.capacity() > result.pieces[b].mesh.positions.capacity();
    });
    spareMeshes_.resize(count);
    for (std::size_t i = 0; i < count; ++i)
        spareMeshes_[order_[i]] = std::move(result.pieces[roomy_[i]].mesh);
    for (std::size_t i = 0; i < count; ++i) result.pieces[i].mesh = std::move(spareMeshes_[i]);
}

void PieceAssembler::prepare(const CutState& state, const SliceOptions& options, SliceResult& result) {
    // Reuse whatever storage the result's pieces already hold: every element is written below, so a
    // reused array that is long enough is only cut to length. Only what the mesh has is written: no
    // colours or UVs for a mesh without them, and the cap takes one colour for its whole vertex range.
    result.pieces.resize(fills_.size());
    matchStorage(result);
    const MeshData& mesh = *state.mesh;
    // Arrays that must grow are filled (and, in fresh memory, faulted in) by the allocator: with helper
    // threads, the pieces' arrays grow side by side, one array per chunk.
    auto grow = [&](std::size_t job) {
        const Fill& f = fills_[job / 5];
        sizeArray(result.pieces[job / 5].mesh, mesh, job % 5, f.vertexCount, f.vertexCount - f.capVertices,
                  std::size_t{f.triangleCount} * 3);
    };
    state.pool->run(state.chunkBelow.size() > 1 ? 5 * fills_.size() : 0, grow);
    if (state.chunkBelow.size() <= 1) {
        for (std::size_t job = 0; job < 5 * fills_.size(); ++job) grow(job);
    }
    for (std::size_t p = 0; p < fills_.size(); ++p) attach(fills_[p], result.pieces[p].mesh, mesh, options);
}

void PieceAssembler::attach(Fill& f, MeshData& m, const MeshData& mesh, const SliceOptions& options) {
    m.materialColor = mesh.materialColor;
    m.capVertices = f.capVertices;
    m.capColor = options.capColor;
    f.positions = m.positions.data();
    f.normals = m.normals.data();
    f.colors = m.colors.data();
    f.uvs = m.uvs.data();
    f.index = m.indices.data();
}

namespace {

// Where one chunk of the two-way vertex pass reads and writes; every pointer a local, so that the loop
// keeps them in registers.
struct VertexStreams {
    const glm::vec3* positions;
    const glm::vec3* normals;
    const glm::vec4* colors;
    const glm::vec2* uvs;
    glm::vec3* positionsOut[2];
    glm::vec3* normalsOut[2];
    glm::vec4* colorsOut[2];
    glm::vec2* uvsOut[2];
};

// Copies one vertex attribute (plain, or past the caches); a full run of the target's as a fixed-size
// copy.
template <bool kStream, typename T>
inline void put(T* to, const T* from, std::size_t count) {
    if constexpr (kStream) {
        static_assert(sizeof(T) % sizeof(std::uint32_t) == 0);
        stream::copy(to, from, count * (sizeof(T) / sizeof(std::uint32_t)));
    } else if (count == SliceTarget::kBoundBlock) {
        std::memcpy(to, from, SliceTarget::kBoundBlock * sizeof(T));
    } else {
        std::copy(from, from + count, to);
    }
}

template <bool kStream, typename T>
inline void putOne(T* to, const T* from) {
    if constexpr (kStream) {
        stream::copy(to, from, sizeof(T) / sizeof(std::uint32_t));
    } else {
        *to = *from;
    }
}

// Writes vertices [begin, end) to their sides from the given offsets, for the attributes the mesh has. A
// run of vertices that lies clear of the plane goes to its side as a block copy. kStream: past the caches.
template <bool kNormals, bool kColors, bool kUvs, bool kStream>
void writeVertices(const VertexStreams& in, const std::uint8_t* above, const std::uint8_t* unused,
                   const std::uint8_t* runSide, std::uint32_t* local, std::size_t begin, std::size_t end,
                   std::uint32_t nb, std::uint32_t na) {
    glm::vec3* const pb = in.positionsOut[0];
    glm::vec3* const pa = in.positionsOut[1];
    glm::vec3* const nbOut = in.normalsOut[0];
    glm::vec3* const naOut = in.normalsOut[1];
    glm::vec4* const cb = in.colorsOut[0];
    glm::vec4* const ca = in.colorsOut[1];
    glm::vec2* const ub = in.uvsOut[0];
    glm::vec2* const ua = in.uvsOut[1];
    constexpr std::size_t kRun = SliceTarget::kBoundBlock;
    for (std::size_t from = begin; from < end; from += kRun) {
        const std::size_t to = std::min(end, from + kRun);
        std::uint8_t side = runSide == nullptr || unused != nullptr ? kMixedRun : runSide[from / kRun];
        if (side == kMixedRun && unused == nullptr && to - from == kRun) {
            // A full run near the plane whose vertices all ended up on one side goes as a block too.
            static_assert(kRun % 8 == 0);
            std::uint64_t first = 0;
            std::memcpy(&first, above + from, 8);
            bool same = first == 0 || first == 0x0101010101010101ull;
            for (std::size_t k = 8; same && k < kRun; k += 8) {
                std::uint64_t next = 0;
                std::memcpy(&next, above + from + k, 8);
                same = next == first;
            }
            if (same) side = above[from];
        }
        if (side != kMixedRun) {
            const std::uint32_t s = side;
            const std::uint32_t n = s != 0 ? na : nb;
            const std::size_t k = to - from;
            put<kStream>((s != 0 ? pa : pb) + n, in.positions + from, k);
            if constexpr (kNormals) put<kStream>((s != 0 ? naOut : nbOut) + n, in.normals + from, k);
            if constexpr (kColors) put<kStream>((s != 0 ? ca : cb) + n, in.colors + from, k);
            if constexpr (kUvs) put<kStream>((s != 0 ? ua : ub) + n, in.uvs + from, k);
            for (std::size_t i = 0; i < k; ++i)
                local[from + i] = (n + static_cast<std::uint32_t>(i)) | (s << 31);
            (s != 0 ? na : nb) += static_cast<std::uint32_t>(k);
            continue;
        }
        for (std::size_t i = from; i < to; ++i) {
            if (unused != nullptr && unused[i] != 0) continue;
            const std::uint32_t s = above[i];
            const std::uint32_t n = s != 0 ? na : nb;
            local[i] = n | (s << 31);  // the side rides along in the top bit for the triangle pass
            putOne<kStream>((s != 0 ? pa : pb) + n, in.positions + i);
            if constexpr (kNormals) putOne<kStream>((s != 0 ? naOut : nbOut) + n, in.normals + i);
            if constexpr (kColors) putOne<kStream>((s != 0 ? ca : cb) + n, in.colors + i);
            if constexpr (kUvs) putOne<kStream>((s != 0 ? ua : ub) + n, in.uvs + i);
            na += s;
            nb += 1 - s;
        }
    }
    if constexpr (kStream) stream::fence();
}

using WriteVertices = void (*)(const VertexStreams&, const std::uint8_t*, const std::uint8_t*,
                               const std::uint8_t*, std::uint32_t*, std::size_t, std::size_t, std::uint32_t,
                               std::uint32_t);

template <bool kStream>
WriteVertices vertexWriter(bool normals, bool colors, bool uvs) {
    static constexpr WriteVertices kWriters[8] = {
        writeVertices<false, false, false, kStream>, writeVertices<false, false, true, kStream>,
        writeVertices<false, true, false, kStream>,  writeVertices<false, true, true, kStream>,
        writeVertices<true, false, false, kStream>,  writeVertices<true, false, true, kStream>,
        writeVertices<true, true, false, kStream>,   writeVertices<true, true, true, kStream>};
    return kWriters[(normals ? 4 : 0) + (colors ? 2 : 0) + (uvs ? 1 : 0)];
}

}  // namespace

PieceAssembler::SideOut PieceAssembler::sideOut(const Fill* f) {
    if (f == nullptr) return SideOut{};
    return SideOut{f->positions, f->normals, f->colors, f->uvs, f->index};
}

void PieceAssembler::wholeVertices(const CutState& state, const SideOut (&out)[2], std::size_t chunk) {
    const MeshData& mesh = *state.mesh;
    const std::uint32_t count = state.vertexCount();
    const VertexStreams streams{mesh.positions.data(),
                                mesh.normals.data(),
                                mesh.colors.data(),
                                mesh.uvs.data(),
                                {out[0].positions, out[1].positions},
                                {out[0].normals, out[1].normals},
                                {out[0].colors, out[1].colors},
                                {out[0].uvs, out[1].uvs}};
    const bool normals = !mesh.normals.empty(), colors = !mesh.colors.empty(), uvs = !mesh.uvs.empty();
    const WriteVertices write =
        stream_ ? vertexWriter<true>(normals, colors, uvs) : vertexWriter<false>(normals, colors, uvs);
    // Runs of vertices are settled only where the target has balls for them (and every vertex is used).
    const std::uint8_t* runSide = state.vertexBounds.empty() ? nullptr : state.runSide.data();
    // Each chunk writes its vertices from where the chunks before it end on either side.
    std::uint32_t na = 0, nb = 0;
    for (std::size_t c = 0; c < chunk; ++c) {
        na += state.chunkUp[c];
        nb += state.chunkUsed[c] - state.chunkUp[c];
    }
    const std::size_t begin = chunk * state.vertexChunkSize;
    const std::size_t end = std::min<std::size_t>(count, begin + state.vertexChunkSize);
    write(streams, state.above.data(), state.unused.empty() ? nullptr : state.unused.data(), runSide,
          local_.data(), begin, end, nb, na);
}

void PieceAssembler::uniformVertices(const CutState& state, const PartResolver& parts) {
    local_.resize(state.vertexCount());
    const std::uint32_t pb = parts.sidePart(0), pa = parts.sidePart(1);
    const SideOut out[2] = {sideOut(pb == kNoId ? nullptr : &fills_[pb]),
                            sideOut(pa == kNoId ? nullptr : &fills_[pa])};
    state.pool->run(state.chunkUp.size(), [&](std::size_t chunk) { wholeVertices(state, out, chunk); });
    std::uint32_t na = 0, nb = 0;
    for (std::size_t c = 0; c < state.chunkUp.size(); ++c) {
        na += state.chunkUp[c];
        nb += state.chunkUsed[c] - state.chunkUp[c];
    }
    if (pb != kNoId) fills_[pb].vertices = nb;
    if (pa != kNoId) fills_[pa].vertices = na;
}

template <bool kStream>
void PieceAssembler::wholeTriangles(const CutState& state, const SideOut (&out)[2], std::size_t chunk) {
    auto put = [](std::uint32_t* to, std::uint32_t value) {
        if constexpr (kStream) {
            stream::store(to, value);
        } else {
            *to = value;
        }
    };
    const MeshData& mesh = *state.mesh;
    const glm::vec3 origin = state.plane.point;
    const glm::vec3* positions = mesh.positions.data();
    const std::uint32_t* idx = mesh.indices.data();
    const std::size_t triangles = mesh.indices.size() / 3;
    const std::uint32_t* local = local_.data();
    // A run of kSumBlock triangles wholly on one side adds the target's sums for it; only the runs the
    // cut passes through visit their corners. Without the target's sums every run does.
    const TriangleSums* blockSums = state.blockSums.empty() ? nullptr : state.blockSums.data();
    const std::uint8_t* runSide = state.triangleRunSide.empty() ? nullptr : state.triangleRunSide.data();
    // Bit s set: side s's volume terms are summed here (else they follow from the target's totals).
    const unsigned integrate = integrate_;
    // Each chunk writes its whole triangles from where the chunks before it end, and sums its own share.
    std::size_t start[2] = {0, 0};
    for (std::size_t c = 0; c < chunk; ++c) {
        start[0] += state.chunkBelow[c];
        start[1] += state.chunkAbove[c];
    }
    // Two cursors kept in registers (an array indexed by side would go through memory).
    std::uint32_t* outBelow = out[0].index == nullptr ? nullptr : out[0].index + 3 * start[0];
    std::uint32_t* outAbove = out[1].index == nullptr ? nullptr : out[1].index + 3 * start[1];
    ChunkSums& sums = chunkSums_[chunk];
    const std::size_t end = std::min(triangles, (chunk + 1) * state.chunkSize);
    for (std::size_t from = chunk * state.chunkSize; from < end; from += kSumBlock) {
        const std::size_t to = std::min(end, from + kSumBlock);
        // A run that lies clear of the plane is wholly on the side the sort found.
        if (runSide != nullptr && runSide[from / kSumBlock] != kMixedRun && blockSums != nullptr) {
            const std::uint32_t s = runSide[from / kSumBlock];
            std::uint32_t* const o = s != 0 ? outAbove : outBelow;
            const std::uint32_t* const corners = idx + 3 * from;
            const std::size_t n = 3 * (to - from);
            if (!kStream && n == 3 * kSumBlock) {
                // A full run: corners read and ids written two at a time (fewer loads and stores than
                // the gathers need one by one).
                static_assert(kSumBlock % 2 == 0);
                constexpr std::uint64_t kPairMask = (std::uint64_t{kLocalMask} << 32) | kLocalMask;
                for (std::size_t k = 0; k < 3 * kSumBlock; k += 2) {
                    std::uint64_t pair = 0;
                    std::memcpy(&pair, corners + k, sizeof pair);
                    const std::uint64_t ids =
                        (std::uint64_t{local[static_cast<std::uint32_t>(pair)]} |
                         (std::uint64_t{local[static_cast<std::uint32_t>(pair >> 32)]} << 32)) &
                        kPairMask;
                    std::memcpy(o + k, &ids, sizeof ids);
                }
            } else {
                for (std::size_t k = 0; k < n; ++k) put(o + k, local[corners[k]] & kLocalMask);
            }
            (s != 0 ? outAbove : outBelow) = o + n;
            if ((integrate >> s & 1u) != 0) sums.whole[s] += blockSums[from / kSumBlock];
            continue;
        }
        // A run's few terms add up in single precision (as their products were made), then once into the
        // double sums. They are made as the triangles are written; a run that turns out to lie wholly on
        // one side takes the target's sums for it instead.
        auto term = [&](std::uint32_t a, std::uint32_t b, std::uint32_t c) {
            const glm::vec3 pa3 = positions[a] - origin, pb3 = positions[b] - origin,
                            pc3 = positions[c] - origin;
            const float v = tetraVolume(pa3, pb3, pc3);
            return glm::vec4{v, v * (pa3 + pb3 + pc3)};
        };
        unsigned seen = 0;  // 1: a whole triangle below, 2: one above, 4: one crossing
        glm::vec4 run[2] = {glm::vec4{0.0f}, glm::vec4{0.0f}};
        // kOne: one side summed, its sum kept in a register.
        auto mixed = [&](auto oneSide) {
            constexpr bool kOne = decltype(oneSide)::value;
            const std::uint32_t side = integrate == 2 ? 1u : 0u;
            glm::vec4 one{0.0f};
            for (std::size_t t = from; t < to; ++t) {
                const std::uint32_t a = idx[3 * t], b = idx[3 * t + 1], c = idx[3 * t + 2];
                const std::uint32_t la = local[a], lb = local[b], lc = local[c];
                if (((la ^ lb) | (la ^ lc)) >> 31 != 0) {  // corners on both sides
                    seen |= 4;
                    continue;
                }
                const std::uint32_t s = la >> 31;
                seen |= 1u << s;
                std::uint32_t* o = s != 0 ? outAbove : outBelow;
                put(o, la & kLocalMask);
                put(o + 1, lb & kLocalMask);
                put(o + 2, lc & kLocalMask);
                outAbove += 3 * s;
                outBelow += 3 * (1 - s);
                if constexpr (kOne) {
                    if (s == side) one += term(a, b, c);
                } else {
                    run[s] += term(a, b, c);
                }
            }
            if constexpr (kOne) run[side] = one;
        };
        if (integrate != 3) {
            mixed(std::true_type{});
        } else {
            mixed(std::false_type{});
        }
        if (blockSums != nullptr && (seen == 1 || seen == 2)) {
            if ((integrate & seen) != 0) sums.whole[seen - 1] += blockSums[from / kSumBlock];
            continue;
        }
        sums.corners[0] += glm::dvec4{run[0]};
        sums.corners[1] += glm::dvec4{run[1]};
    }
    if constexpr (kStream) stream::fence();
}

void PieceAssembler::wholeTriangles(const CutState& state, const SideOut (&out)[2], std::size_t chunk) {
    if (stream_) {
        wholeTriangles<true>(state, out, chunk);
    } else {
        wholeTriangles<false>(state, out, chunk);
    }
}

void PieceAssembler::addWholeSums(const CutState& state, Fill* below, Fill* above) {
    const glm::dvec3 o{state.plane.point};
    Fill* sides[2] = {below, above};
    for (std::uint32_t s = 0; s < 2; ++s) {
        if (sides[s] == nullptr) continue;
        TriangleSums whole;
        glm::dvec4 corners{0.0};
        for (const ChunkSums& c : chunkSums_) {
            whole += c.whole[s];
            corners += c.corners[s];
        }
        sides[s]->volume += whole.volume6(o) + corners.x;
        sides[s]->moment += whole.moment24(o) + glm::dvec3{corners.y, corners.z, corners.w};
        sides[s]->indices = static_cast<std::uint32_t>(3 * (s == 0 ? state.fullBelow : state.fullAbove));
    }
}

void PieceAssembler::uniformTriangles(const CutState& state, const PartResolver& parts) {
    const std::uint32_t pb = parts.sidePart(0), pa = parts.sidePart(1);
    Fill* below = pb == kNoId ? nullptr : &fills_[pb];
    Fill* above = pa == kNoId ? nullptr : &fills_[pa];
    const SideOut out[2] = {sideOut(below), sideOut(above)};
    chunkSums_.assign(state.chunkBelow.size(), ChunkSums{});
    state.pool->run(state.chunkBelow.size(), [&](std::size_t chunk) { wholeTriangles(state, out, chunk); });
    addWholeSums(state, below, above);
}

void PieceAssembler::labelledVertices(const CutState& state, const PartResolver& parts) {
    const MeshData& mesh = *state.mesh;
    const std::uint32_t* label = parts.vertexParts().data();
    local_.resize(state.vertexCount());
    const bool hasNormals = !mesh.normals.empty(), hasColors = !mesh.colors.empty(),
               hasUvs = !mesh.uvs.empty();
    forEachSpan(state,
                [&](std::uint32_t block, std::uint32_t v0, std::uint32_t v1, std::size_t, std::size_t) {
                    if (block != kNoId) {
                        Fill& f = fills_[block];
                        const std::uint32_t n = f.vertices, k = v1 - v0;
                        std::copy_n(mesh.positions.data() + v0, k, f.positions + n);
                        if (hasNormals) std::copy_n(mesh.normals.data() + v0, k, f.normals + n);
                        if (hasColors) std::copy_n(mesh.colors.data() + v0, k, f.colors + n);
                        if (hasUvs) std::copy_n(mesh.uvs.data() + v0, k, f.uvs + n);
                        f.vertices += k;
                        return;
                    }
                    for (std::uint32_t i = v0; i < v1; ++i) {
                        if (label[i] == kNoId) continue;
                        Fill& f = fills_[label[i]];
                        const std::uint32_t n = f.vertices++;
                        local_[i] = n;
                        f.positions[n] = mesh.positions[i];
                        if (hasNormals) f.normals[n] = mesh.normals[i];
                        if (hasColors) f.colors[n] = mesh.colors[i];
                        if (hasUvs) f.uvs[n] = mesh.uvs[i];
                    }
                });
}

void PieceAssembler::labelledTriangles(const CutState& state, const PartResolver& parts) {
    const MeshData& mesh = *state.mesh;
    const glm::vec3 origin = state.plane.point;
    const glm::dvec3 o{origin};
    const std::uint32_t* label = parts.vertexParts().data();
    const std::uint32_t* idx = mesh.indices.data();
    std::uint32_t component = 0;
    forEachSpan(state, [&](std::uint32_t block, std::uint32_t v0, std::uint32_t, std::size_t t0,
                           std::size_t t1) {
        const std::uint32_t c = component++;
        if (block != kNoId) {
            // The block's vertices start the piece, in the span's order.
            Fill& f = fills_[block];
            if (state.componentSums.empty()) {
                for (std::size_t t = 3 * t0; t < 3 * t1; t += 3) {
                    const std::uint32_t a = idx[t], b = idx[t + 1], cc = idx[t + 2];
                    addTriangle(block, {a - v0, b - v0, cc - v0},
                                {mesh.positions[a] - origin, mesh.positions[b] - origin,
                                 mesh.positions[cc] - origin});
                }
                return;
            }
            std::uint32_t* out = f.index + f.indices;
            for (std::size_t k = 3 * t0; k < 3 * t1; ++k) out[k - 3 * t0] = idx[k] - v0;
            f.indices += static_cast<std::uint32_t>(3 * (t1 - t0));
            f.volume += state.componentSums[c].volume6(o);
            f.moment += state.componentSums[c].moment24(o);
            return;
        }
        // A crossed component's whole triangles go to one part per side (or a few, when its cut is not
        // one loop): two parts at a time keep their cursors and running sums in locals, whose terms add
        // up in single precision over a few triangles (as their products were made), then into the
        // fill's double sums.
        std::uint32_t slotPart[2] = {kNoId, kNoId};
        std::uint32_t* slotOut[2] = {nullptr, nullptr};
        glm::vec4 slotRun[2] = {glm::vec4{0.0f}, glm::vec4{0.0f}};
        std::uint32_t slotTerms[2] = {0, 0};
        std::uint32_t evict = 0;
        auto flush = [&](std::uint32_t k) {
            Fill& f = fills_[slotPart[k]];
            f.volume += static_cast<double>(slotRun[k].x);
            f.moment += glm::dvec3{slotRun[k].y, slotRun[k].z, slotRun[k].w};
            slotRun[k] = glm::vec4{0.0f};
            slotTerms[k] = 0;
        };
        auto release = [&](std::uint32_t k) {
            if (slotPart[k] == kNoId) return;
            flush(k);
            Fill& f = fills_[slotPart[k]];
            f.indices = static_cast<std::uint32_t>(slotOut[k] - f.index);
            slotPart[k] = kNoId;
        };
        // A run of kSumBlock triangles that the sort found wholly on one side, all in one part, takes the
        // target's sums for the run instead of its corners' terms.
        const TriangleSums* blockSums = state.blockSums.empty() ? nullptr : state.blockSums.data();
        const std::uint8_t* runSide = state.triangleRunSide.empty() ? nullptr : state.triangleRunSide.data();
        for (std::size_t from = t0; from < t1;) {
            const std::size_t run = from / kSumBlock;
            const std::size_t to = std::min(t1, (run + 1) * kSumBlock);
            if (blockSums != nullptr && runSide != nullptr && runSide[run] != kMixedRun &&
                from == run * kSumBlock && to - from == kSumBlock) {
                const std::uint32_t p = label[idx[3 * from]];
                bool one = true;
                for (std::size_t k = 3 * from; k < 3 * to; ++k) one = one && label[idx[k]] == p;
                if (one) {
                    release(0);
                    release(1);
                    Fill& f = fills_[p];
                    std::uint32_t* out = f.index + f.indices;
                    for (std::size_t k = 3 * from; k < 3 * to; ++k) out[k - 3 * from] = local_[idx[k]];
                    f.indices += static_cast<std::uint32_t>(3 * kSumBlock);
                    f.blocks += blockSums[run];
                    from = to;
                    continue;
                }
            }
            for (std::size_t t = 3 * from; t < 3 * to; t += 3) {
                const std::uint32_t a = idx[t], b = idx[t + 1], cc = idx[t + 2];
                const std::uint32_t p = label[a];
                if (p != label[b] || p != label[cc]) continue;
                std::uint32_t k = slotPart[1] == p ? 1u : 0u;
                if (slotPart[k] != p) {
                    k = evict;
                    evict ^= 1u;
                    release(k);
                    slotPart[k] = p;
                    slotOut[k] = fills_[p].index + fills_[p].indices;
                }
                std::uint32_t* ids = slotOut[k];
                ids[0] = local_[a];
                ids[1] = local_[b];
                ids[2] = local_[cc];
                slotOut[k] = ids + 3;
                const glm::vec3 pa = mesh.positions[a] - origin, pb = mesh.positions[b] - origin,
                                pc = mesh.positions[cc] - origin;
                const float v = tetraVolume(pa, pb, pc);
                slotRun[k] += glm::vec4{v, v * (pa + pb + pc)};
                if (++slotTerms[k] == kSumBlock) flush(k);
            }
            from = to;
        }
        release(0);
        release(1);
    });
    for (Fill& f : fills_) {
        f.volume += f.blocks.volume6(o);
        f.moment += f.blocks.moment24(o);
    }
}

void PieceAssembler::addTriangle(std::uint32_t part, const std::uint32_t (&ids)[3],
                                 const glm::vec3 (&at)[3]) {
    Fill& f = fills_[part];
    std::uint32_t* out = f.index + f.indices;
    out[0] = ids[0];
    out[1] = ids[1];
    out[2] = ids[2];
    f.indices += 3;
    const float v = tetraVolume(at[0], at[1], at[2]);
    f.volume += v;
    f.moment += static_cast<double>(v) * glm::dvec3{at[0] + at[1] + at[2]};
}

void PieceAssembler::cutVertices(const CutState& state, const PartResolver& parts,
                                 const SliceOptions& options) {
    const MeshData& mesh = *state.mesh;
    const bool hasNormals = !mesh.normals.empty(), hasColors = !mesh.colors.empty(),
               hasUvs = !mesh.uvs.empty();
    cutLocal_.resize(state.edgeCuts.size() * 2);
    for (std::size_t j = 0; j < state.edgeCuts.size(); ++j) {
        const EdgeCut& e = state.edgeCuts[j];
        // Both sides get the same blend, worked out once.
        glm::vec3 normal{0.0f};
        if (hasNormals) {
            const glm::vec3 blended = lerp(mesh.normals[e.from], mesh.normals[e.to], e.t);
            const float length = glm::length(blended);
            normal = length > 0.0f ? blended / length : mesh.normals[e.from];
        }
        const glm::vec4 color =
            hasColors ? lerp(mesh.colors[e.from], mesh.colors[e.to], e.t) : glm::vec4{0.0f};
        const glm::vec2 uv = hasUvs ? lerp(mesh.uvs[e.from], mesh.uvs[e.to], e.t) : glm::vec2{0.0f};
        for (const SliceSide side : kSides) {
            Fill& f = fills_[parts.pointPart(e.geometric, side)];
            const std::uint32_t n = f.vertices++;
            cutLocal_[2 * j + static_cast<std::size_t>(side)] = n;
            f.positions[n] = state.cutPoints[e.geometric];
            if (hasNormals) f.normals[n] = normal;
            if (hasColors) f.colors[n] = color;
            if (hasUvs) f.uvs[n] = uv;
        }
    }
    const glm::vec3 up = state.plane.normal;
    capLocal_.resize(state.cutPoints.size() * 2);
    for (std::uint32_t g = 0; g < state.cutPoints.size(); ++g) {
        if (state.capFace[g] == kNoId) continue;
        const glm::vec3 p = state.cutPoints[g];
        const glm::vec3 rel = p - state.plane.point;
        const glm::vec2 uv =
            glm::vec2{glm::dot(rel, state.axisU), glm::dot(rel, state.axisV)} * options.capUvScale;
        for (const SliceSide side : kSides) {
            Fill& f = fills_[parts.pointPart(g, side)];
            const std::uint32_t n = f.vertices++;
            capLocal_[2 * g + static_cast<std::size_t>(side)] = n;
            f.positions[n] = p;
            // The lower piece's cap faces up the normal, the upper piece's down.
            if (hasNormals) f.normals[n] = side == SliceSide::Below ? up : -up;
            if (hasUvs) f.uvs[n] = uv;
        }
    }
}

void PieceAssembler::cutTriangles(const CutState& state, const PartResolver& parts) {
    const MeshData& mesh = *state.mesh;
    const glm::vec3 origin = state.plane.point;
    const std::uint32_t base = state.vertexCount();
    for (const SplitTriangle& t : state.splitTriangles) {
        std::uint32_t ids[3] = {0, 0, 0};
        glm::vec3 at[3] = {glm::vec3{0.0f}, glm::vec3{0.0f}, glm::vec3{0.0f}};
        for (int k = 0; k < 3; ++k) {
            const std::uint32_t v = t.v[k];
            if (v < base) {
                ids[k] = local_[v] & kLocalMask;
                at[k] = mesh.positions[v] - origin;
            } else {
                ids[k] = cutLocal_[2 * (v - base) + static_cast<std::size_t>(t.side)];
                at[k] = state.cutPoints[state.edgeCuts[v - base].geometric] - origin;
            }
        }
        // Every split triangle has an edge cut (the lone vertex's or the quad's first corner).
        const std::uint32_t cutVertex = t.v[0] >= base ? t.v[0] : t.v[1];
        addTriangle(parts.pointPart(state.edgeCuts[cutVertex - base].geometric, t.side), ids, at);
    }
    const std::vector<std::uint32_t>& caps = state.capTriangles;
    for (std::size_t t = 0; t < caps.size(); t += 3) {
        const std::uint32_t g0 = caps[t], g1 = caps[t + 1], g2 = caps[t + 2];
        const glm::vec3 p0 = state.cutPoints[g0] - origin, p1 = state.cutPoints[g1] - origin,
                        p2 = state.cutPoints[g2] - origin;
        // The lower cap as given, the upper one turned over.
        addTriangle(parts.pointPart(g0, SliceSide::Below),
                    {capLocal_[2 * g0], capLocal_[2 * g1], capLocal_[2 * g2]}, {p0, p1, p2});
        addTriangle(parts.pointPart(g0, SliceSide::Above),
                    {capLocal_[2 * g0 + 1], capLocal_[2 * g2 + 1], capLocal_[2 * g1 + 1]}, {p0, p2, p1});
    }
}

void PieceAssembler::uniformCut(const CutState& state, const PartResolver& parts,
                                const SliceOptions& options) {
    // Each side is one part: the cut and cap vertices go to the two sides' fills in the same order, so a
    // vertex's index on a side is that side's first cut vertex plus its number, and no lookup per vertex
    // or triangle is needed.
    const MeshData& mesh = *state.mesh;
    Fill& below = fills_[parts.sidePart(0)];
    Fill& above = fills_[parts.sidePart(1)];
    const bool hasNormals = !mesh.normals.empty(), hasColors = !mesh.colors.empty(),
               hasUvs = !mesh.uvs.empty();
    const std::uint32_t cutBase[2] = {below.vertices, above.vertices};
    const std::size_t cuts = state.edgeCuts.size();
    // Each edge cut's point about the plane's point, for the split triangles' volume terms.
    cutAt_.resize(cuts);
    for (std::size_t j = 0; j < cuts; ++j) {
        const EdgeCut& e = state.edgeCuts[j];
        const glm::vec3 p = state.cutPoints[e.geometric];
        cutAt_[j] = p - state.plane.point;
        const std::uint32_t nb = cutBase[0] + static_cast<std::uint32_t>(j);
        const std::uint32_t na = cutBase[1] + static_cast<std::uint32_t>(j);
        below.positions[nb] = p;
        above.positions[na] = p;
        if (hasNormals) {
            const glm::vec3 blended = lerp(mesh.normals[e.from], mesh.normals[e.to], e.t);
            const float length = glm::length(blended);
            const glm::vec3 normal = length > 0.0f ? blended / length : mesh.normals[e.from];
            below.normals[nb] = normal;
            above.normals[na] = normal;
        }
        if (hasColors) {
            const glm::vec4 color = lerp(mesh.colors[e.from], mesh.colors[e.to], e.t);
            below.colors[nb] = color;
            above.colors[na] = color;
        }
        if (hasUvs) {
            const glm::vec2 uv = lerp(mesh.uvs[e.from], mesh.uvs[e.to], e.t);
            below.uvs[nb] = uv;
            above.uvs[na] = uv;
        }
    }
    const auto cutCount = static_cast<std::uint32_t>(cuts);
    const std::uint32_t capBase[2] = {cutBase[0] + cutCount, cutBase[1] + cutCount};
    const glm::vec3 up = state.plane.normal;
    const std::uint32_t points = static_cast<std::uint32_t>(state.cutPoints.size());
    capLocal_.resize(points);
    std::uint32_t capped = 0;
    for (std::uint32_t g = 0; g < points; ++g) {
        if (state.capFace[g] == kNoId) continue;
        capLocal_[g] = capped;
        const std::uint32_t nb = capBase[0] + capped, na = capBase[1] + capped;
        ++capped;
        const glm::vec3 p = state.cutPoints[g];
        below.positions[nb] = p;
        above.positions[na] = p;
        // The lower piece's cap faces up the normal, the upper piece's down.
        if (hasNormals) {
            below.normals[nb] = up;
            above.normals[na] = -up;
        }
        if (hasUvs) {
            const glm::vec3 rel = p - state.plane.point;
            const glm::vec2 uv =
                glm::vec2{glm::dot(rel, state.axisU), glm::dot(rel, state.axisV)} * options.capUvScale;
            below.uvs[nb] = uv;
            above.uvs[na] = uv;
        }
    }
    below.vertices = capBase[0] + capped;
    above.vertices = capBase[1] + capped;

    // Volume terms add up in single precision over a few triangles (as their products were made), then
    // into the double sums.
    const glm::vec3 origin = state.plane.point;
    const glm::vec3* positions = mesh.positions.data();
    const std::uint32_t base = state.vertexCount();
    const std::uint32_t* local = local_.data();
    std::uint32_t* out[2] = {below.index + below.indices, above.index + above.indices};
    glm::vec4 run[2] = {glm::vec4{0.0f}, glm::vec4{0.0f}};
    glm::dvec4 total[2] = {glm::dvec4{0.0}, glm::dvec4{0.0}};
    std::size_t inRun = 0;
    auto flush = [&] {
        total[0] += glm::dvec4{run[0]};
        total[1] += glm::dvec4{run[1]};
        run[0] = run[1] = glm::vec4{0.0f};
        inRun = 0;
    };
    // With one side summed (the usual), its running sum stays in a register.
    const std::uint32_t summed = integrate_ == 2 ? 1u : 0u;
    glm::vec4 one{0.0f};
    for (const SplitTriangle& t : state.splitTriangles) {
        const auto s = static_cast<std::uint32_t>(t.side);
        std::uint32_t* o = out[s];
        for (int k = 0; k < 3; ++k) {
            const std::uint32_t v = t.v[k];
            o[k] = v < base ? local[v] & kLocalMask : cutBase[s] + (v - base);
        }
        out[s] = o + 3;
        if ((integrate_ >> s & 1u) == 0) continue;
        glm::vec3 at[3];
        for (int k = 0; k < 3; ++k) {
            const std::uint32_t v = t.v[k];
            at[k] = v < base ? positions[v] - origin : cutAt_[v - base];
        }
        const float v = tetraVolume(at[0], at[1], at[2]);
        const glm::vec4 term{v, v * (at[0] + at[1] + at[2])};
        if (integrate_ != 3) {
            one += term;
        } else {
            run[s] += term;
        }
        if (++inRun == kSumBlock) {
            run[summed] += integrate_ != 3 ? one : glm::vec4{0.0f};
            one = glm::vec4{0.0f};
            flush();
        }
    }
    run[summed] += integrate_ != 3 ? one : glm::vec4{0.0f};
    const std::vector<std::uint32_t>& caps = state.capTriangles;
    for (std::size_t t = 0; t < caps.size(); t += 3) {
        const std::uint32_t c0 = capLocal_[caps[t]], c1 = capLocal_[caps[t + 1]], c2 = capLocal_[caps[t + 2]];
        // The lower cap as given, the upper one turned over: its terms are the lower one's negated.
        out[0][0] = capBase[0] + c0;
        out[0][1] = capBase[0] + c1;
        out[0][2] = capBase[0] + c2;
        out[1][0] = capBase[1] + c0;
        out[1][1] = capBase[1] + c2;
        out[1][2] = capBase[1] + c1;
        out[0] += 3;
        out[1] += 3;
        const glm::vec3 p0 = state.cutPoints[caps[t]] - origin, p1 = state.cutPoints[caps[t + 1]] - origin,
                        p2 = state.cutPoints[caps[t + 2]] - origin;
        const float v = tetraVolume(p0, p1, p2);
        const glm::vec4 term{v, v * (p0 + p1 + p2)};
        if ((integrate_ & 1u) != 0) run[0] += term;
        if ((integrate_ & 2u) != 0) run[1] -= term;
        if (++inRun == kSumBlock) flush();
    }
    flush();
    for (int k = 0; k < 2; ++k) {
        Fill& f = k == 0 ? below : above;
        f.indices = static_cast<std::uint32_t>(out[k] - f.index);
        f.volume += total[k].x;
        f.moment += glm::dvec3{total[k].y, total[k].z, total[k].w};
    }
}

void PieceAssembler::startWhole(const CutState& state, SliceResult& result) {
    const MeshData& mesh = *state.mesh;
    std::uint32_t up = 0, used = 0;
    for (std::size_t c = 0; c < state.chunkUp.size(); ++c) {
        up += state.chunkUp[c];
        used += state.chunkUsed[c];
    }
    const std::size_t sideVertices[2] = {used - up, up};
    const std::size_t sideTriangles[2] = {state.fullBelow, state.fullAbove};
    // Room for what the cut adds on a side: at most two edge cuts per crossing triangle and a cap vertex
    // per cut point; two split triangles per crossing triangle and fewer than two cap triangles per cap
    // vertex (holes bridged in). An array that still turns out short grows, keeping what it holds.
    const std::size_t crossing = state.crossing.size();
    const std::size_t vertexRoom[2] = {sideVertices[0] + 4 * crossing, sideVertices[1] + 4 * crossing};
    const std::size_t triangleRoom[2] = {sideTriangles[0] + 6 * crossing + 8,
                                         sideTriangles[1] + 6 * crossing + 8};
    // The roomiest two of the storage handed in go to the sides, the roomier to the larger side.
    if (result.pieces.size() < 2) result.pieces.resize(2);
    roomy_.resize(result.pieces.size());
    for (std::uint32_t i = 0; i < roomy_.size(); ++i) roomy_[i] = i;
    std::sort(roomy_.begin(), roomy_.end(), [&](std::uint32_t a, std::uint32_t b) {
        return result.pieces[a].mesh.positions.capacity() > result.pieces[b].mesh.positions.capacity();
    });
    const std::size_t larger = sideVertices[1] > sideVertices[0] ? 1 : 0;
    sideMesh_[larger] = std::move(result.pieces[roomy_[0]].mesh);
    sideMesh_[1 - larger] = std::move(result.pieces[roomy_[1]].mesh);
    sideSlot_[larger] = roomy_[0];
    sideSlot_[1 - larger] = roomy_[1];
    state.pool->run(10, [&](std::size_t job) {
        const std::size_t side = job / 5;
        sizeArray(sideMesh_[side], mesh, job % 5, vertexRoom[side], vertexRoom[side], 3 * triangleRoom[side]);
    });
    std::size_t bytes = 0;
    for (std::size_t side = 0; side < 2; ++side) {
        MeshData& m = sideMesh_[side];
        sideOut_[side] =
            SideOut{m.positions.data(), m.normals.data(), m.colors.data(), m.uvs.data(), m.indices.data()};
        bytes += vertexRoom[side] * vertexBytes(mesh) + triangleRoom[side] * 3 * sizeof(std::uint32_t);
    }
    stream_ = bytes >= streamFrom_;
    integrate_ = state.sums == nullptr ? 3u : (state.fullBelow <= state.fullAbove ? 1u : 2u);
    local_.resize(state.vertexCount());
    chunkSums_.assign(state.chunkBelow.size(), ChunkSums{});
    verticesDone_.store(0, std::memory_order_relaxed);
    const std::size_t vertexChunks = state.chunkUp.size();
    state.pool->start(vertexChunks + state.chunkBelow.size(),
                      [this, &state, vertexChunks](std::size_t chunk) {
                          if (chunk < vertexChunks) {
                              wholeVertices(state, sideOut_, chunk);
                              verticesDone_.fetch_add(1, std::memory_order_release);
                              verticesDone_.notify_all();
                              return;
                          }
                          // Triangles read the piece ids that every vertex chunk writes. Chunks are handed
                          // out in order, so the vertex chunks are all under way by now.
                          for (std::size_t done = verticesDone_.load(std::memory_order_acquire);
                               done < vertexChunks; done = verticesDone_.load(std::memory_order_acquire)) {
                              verticesDone_.wait(done, std::memory_order_acquire);
                          }
                          wholeTriangles(state, sideOut_, chunk - vertexChunks);
                      });
    early_ = true;
}

bool PieceAssembler::finishWhole(const CutState& state, const PartResolver& parts,
                                 const SliceOptions& options, SliceResult& result) {
    state.pool->finish();
    early_ = false;
    const std::uint32_t part[2] = {parts.sidePart(0), parts.sidePart(1)};
    if (!parts.uniform() || part[0] == kNoId || part[1] == kNoId) {
        // Not one part per side after all: the storage goes back for the general passes to write over.
        for (std::size_t side = 0; side < 2; ++side)
            result.pieces[sideSlot_[side]].mesh = std::move(sideMesh_[side]);
        return false;
    }
    const MeshData& mesh = *state.mesh;
    result.pieces.resize(fills_.size());
    for (std::size_t side = 0; side < 2; ++side) {
        MeshData& m = result.pieces[part[side]].mesh;
        std::swap(m, sideMesh_[side]);
        Fill& f = fills_[part[side]];
        for (std::size_t array = 0; array < 5; ++array)
            sizeArray(m, mesh, array, f.vertexCount, f.vertexCount - f.capVertices,
                      std::size_t{f.triangleCount} * 3);
        attach(f, m, mesh, options);
    }
    std::uint32_t up = 0, used = 0;
    for (std::size_t c = 0; c < state.chunkUp.size(); ++c) {
        up += state.chunkUp[c];
        used += state.chunkUsed[c];
    }
    fills_[part[0]].vertices = used - up;
    fills_[part[1]].vertices = up;
    addWholeSums(state, &fills_[part[0]], &fills_[part[1]]);
    return true;
}

void PieceAssembler::assemble(const CutState& state, const PartResolver& parts, const SliceOptions& options,
                              SliceResult& result) {
    fills_.assign(parts.partCount(), Fill{});
    if (parts.uniform()) {
        countUniform(state, parts);
    } else {
        findBlocks(state, parts);
        countLabelled(state, parts);
    }
    if (parts.uniform()) {
        // Every cut and cap vertex has a copy on either side, in that side's one part.
        const auto capped = static_cast<std::uint32_t>(
            state.cutPoints.size() -
            static_cast<std::size_t>(std::count(state.capFace.begin(), state.capFace.end(), kNoId)));
        for (const std::uint8_t s : {std::uint8_t{0}, std::uint8_t{1}}) {
            const std::uint32_t p = parts.sidePart(s);
            if (p == kNoId) continue;
            fills_[p].vertexCount += static_cast<std::uint32_t>(state.edgeCuts.size()) + capped;
            fills_[p].capVertices += capped;
        }
    } else {
        for (const EdgeCut& e : state.edgeCuts) {
            for (const SliceSide side : kSides) ++fills_[parts.pointPart(e.geometric, side)].vertexCount;
        }
        for (std::uint32_t g = 0; g < state.cutPoints.size(); ++g) {
            if (state.capFace[g] == kNoId) continue;
            for (const SliceSide side : kSides) {
                Fill& f = fills_[parts.pointPart(g, side)];
                ++f.vertexCount;
                ++f.capVertices;
            }
        }
    }
    if (!early_ || !finishWhole(state, parts, options, result)) {
        // Output far larger than the caches is written past them (see StreamStore.h).
        std::size_t bytes = 0;
        for (const Fill& f : fills_)
            bytes += f.vertexCount * vertexBytes(*state.mesh) +
                     std::size_t{f.triangleCount} * 3 * sizeof(std::uint32_t);
        stream_ = bytes >= streamFrom_;
        prepare(state, options, result);
        // With the target's totals, only the side with fewer whole triangles (the smaller, whose terms
        // then carry the rounding) is summed.
        integrate_ = 3;
        if (parts.uniform() && state.sums != nullptr && parts.sidePart(0) != kNoId &&
            parts.sidePart(1) != kNoId)
            integrate_ = state.fullBelow <= state.fullAbove ? 1u : 2u;
        if (parts.uniform()) {
            uniformVertices(state, parts);
            uniformTriangles(state, parts);
        } else {
            labelledVertices(state, parts);
            labelledTriangles(state, parts);
        }
    }
    if (parts.uniform()) {
        uniformCut(state, parts, options);
        if (integrate_ != 3) {
            // The two pieces' terms add up to the whole mesh's (the caps cancel, the split triangles make
            // up the crossing ones): the side not summed is the target's totals less the other.
            const std::uint32_t summed = integrate_ == 1 ? 0 : 1;
            const Fill& from = fills_[parts.sidePart(static_cast<std::uint8_t>(summed))];
            Fill& to = fills_[parts.sidePart(static_cast<std::uint8_t>(1 - summed))];
            const glm::dvec3 o{state.plane.point};
            to.volume = state.sums->volume6(o) - from.volume;
            to.moment = state.sums->moment24(o) - from.moment;
        }
    } else {
        cutVertices(state, parts, options);
        cutTriangles(state, parts);
    }

    const glm::vec3 origin = state.plane.point;
    for (std::size_t p = 0; p < fills_.size(); ++p) {
        SlicePiece& piece = result.pieces[p];
        const Fill& f = fills_[p];
        piece.side = parts.side(static_cast<std::uint32_t>(p));
        piece.volume = f.volume / 6.0;
        piece.awayFromPlane = piece.side == SliceSide::Above ? state.plane.normal : -state.plane.normal;
        if (std::abs(f.volume) > 1e-30) {
            piece.centroid = origin + glm::vec3{f.moment / (4.0 * f.volume)};
        } else {
            glm::dvec3 sum{0.0};
            for (const glm::vec3& v : piece.mesh.positions) sum += glm::dvec3{v};
            piece.centroid =
                glm::vec3{sum / static_cast<double>(std::max<std::size_t>(1, piece.mesh.positions.size()))};
        }
    }
    // Parts that ended up without triangles (none should) are not pieces.
    std::erase_if(result.pieces, [](const SlicePiece& piece) { return piece.mesh.indices.empty(); });
}

}  // namespace rb
