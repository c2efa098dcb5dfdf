#include "platform/slicer/PieceAssembler.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace rb {

namespace {
constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();
}  // namespace

std::uint32_t PieceAssembler::partOf(CutState& state, std::uint32_t element, SliceSide side) {
    std::uint32_t& slot =
        state.connect ? partOfRoot_[state.sets.find(element)] : sidePart_[static_cast<int>(side)];
    if (slot == kNone) {
        slot = static_cast<std::uint32_t>(parts_.size());
        Part part;
        part.side = side;
        parts_.push_back(part);
    }
    return slot;
}

void PieceAssembler::labelVertices(CutState& state) {
    const std::uint32_t count = state.vertexCount();
    parts_.clear();
    sidePart_[0] = sidePart_[1] = kNone;
    if (state.connect) partOfRoot_.assign(state.sets.size(), kNone);
    label_.resize(count);
    local_.resize(count);
    const std::uint8_t* unused = state.unused.empty() ? nullptr : state.unused.data();
    for (std::uint32_t i = 0; i < count; ++i) {
        if (unused != nullptr && unused[i] != 0) {
            label_[i] = kNone;
            continue;
        }
        const std::uint32_t c = state.corner(i);
        const std::uint32_t p = partOf(state, c, static_cast<SliceSide>(state.above[c]));
        label_[i] = p;
        local_[i] = parts_[p].vertices++;
    }
    // Cut vertices and cap vertices follow the part's own, in the order writeVertices appends them.
    cutLabel_.resize(state.edgeCuts.size() * 2);
    cutLocal_.resize(state.edgeCuts.size() * 2);
    for (std::size_t j = 0; j < state.edgeCuts.size(); ++j) {
        for (const SliceSide side : {SliceSide::Below, SliceSide::Above}) {
            const std::size_t k = 2 * j + static_cast<std::size_t>(side);
            const std::uint32_t p = partOf(state, state.cutCopy(state.edgeCuts[j].geometric, side), side);
            cutLabel_[k] = p;
            cutLocal_[k] = parts_[p].vertices++;
        }
    }
    capLabel_.assign(state.cutPoints.size() * 2, kNone);
    capLocal_.resize(state.cutPoints.size() * 2);
    for (std::uint32_t g = 0; g < state.cutPoints.size(); ++g) {
        if (state.capped[g] == 0) continue;
        for (const SliceSide side : {SliceSide::Below, SliceSide::Above}) {
            const std::size_t k = 2 * g + static_cast<std::size_t>(side);
            const std::uint32_t p = partOf(state, state.cutCopy(g, side), side);
            capLabel_[k] = p;
            capLocal_[k] = parts_[p].vertices++;
        }
    }
}

void PieceAssembler::countTriangles(const CutState& state) {
    const std::size_t capCount = state.capTriangles.size() / 3;
    std::size_t perSide[2] = {0, 0};
    for (const Part& part : parts_) ++perSide[static_cast<int>(part.side)];
    if (perSide[0] <= 1 && perSide[1] <= 1) {
        // One part a side: the counts are known without another pass over the mesh.
        std::size_t split[2] = {0, 0};
        for (const SplitTriangle& t : state.splitTriangles) ++split[static_cast<int>(t.side)];
        for (Part& part : parts_) {
            const int s = static_cast<int>(part.side);
            const std::size_t full = part.side == SliceSide::Above ? state.fullAbove : state.fullBelow;
            part.triangles = static_cast<std::uint32_t>(full + split[s] + capCount);
        }
        return;
    }
    const std::uint32_t* idx = state.mesh->indices.data();
    const std::size_t indexCount = state.mesh->indices.size();
    for (std::size_t t = 0; t < indexCount; t += 3) {
        // A triangle wholly on one side has its three corners in one part; a crossing one never does.
        const std::uint32_t p = label_[idx[t]];
        if (p == label_[idx[t + 1]] && p == label_[idx[t + 2]]) ++parts_[p].triangles;
    }
    const std::uint32_t base = state.vertexCount();
    for (const SplitTriangle& t : state.splitTriangles) {
        const std::uint32_t v = t.v[0];
        ++parts_[v < base ? label_[v] : cutLabel_[2 * (v - base) + static_cast<std::size_t>(t.side)]]
              .triangles;
    }
    for (std::size_t t = 0; t < state.capTriangles.size(); t += 3) {
        ++parts_[capLabel_[2 * state.capTriangles[t]]].triangles;
        ++parts_[capLabel_[2 * state.capTriangles[t] + 1]].triangles;
    }
}

void PieceAssembler::writeVertices(const CutState& state, const SliceOptions& options) {
    const MeshData& mesh = *state.mesh;
    const bool hasNormals = !mesh.normals.empty();
    const bool hasColors = !mesh.colors.empty();
    const bool hasUvs = !mesh.uvs.empty();
    const glm::vec4 white{1.0f};
    const glm::vec2 zero{0.0f};
    for (MeshData* m : meshes_) {
        if (m == nullptr) continue;
        const std::size_t n = m->positions.capacity();
        m->positions.clear();
        if (hasNormals) m->normals.reserve(n);
        m->colors.reserve(n);
        m->uvs.reserve(n);
    }
    const std::uint32_t count = state.vertexCount();
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint32_t p = label_[i];
        if (p == kNone) continue;
        MeshData& m = *meshes_[p];
        m.positions.push_back(mesh.positions[i]);
        if (hasNormals) m.normals.push_back(mesh.normals[i]);
        m.colors.push_back(hasColors ? mesh.colors[i] : white);
        m.uvs.push_back(hasUvs ? mesh.uvs[i] : zero);
    }
    for (std::size_t j = 0; j < state.edgeCuts.size(); ++j) {
        const EdgeCut& e = state.edgeCuts[j];
        const float t = e.t;
        for (std::size_t s = 0; s < 2; ++s) {
            MeshData& m = *meshes_[cutLabel_[2 * j + s]];
            m.positions.push_back(state.cutPoints[e.geometric]);
            if (hasNormals) {
                const glm::vec3 blended = glm::mix(mesh.normals[e.from], mesh.normals[e.to], t);
                const float length = glm::length(blended);
                m.normals.push_back(length > 0.0f ? blended / length : mesh.normals[e.from]);
            }
            m.colors.push_back(hasColors ? glm::mix(mesh.colors[e.from], mesh.colors[e.to], t) : white);
            m.uvs.push_back(hasUvs ? glm::mix(mesh.uvs[e.from], mesh.uvs[e.to], t) : zero);
        }
    }
    const glm::vec3 normal = state.plane.normal;
    for (std::uint32_t g = 0; g < state.cutPoints.size(); ++g) {
        if (state.capped[g] == 0) continue;
        const glm::vec3 p = state.cutPoints[g];
        const glm::vec3 rel = p - state.plane.point;
        const glm::vec2 uv =
            glm::vec2{glm::dot(rel, state.axisU), glm::dot(rel, state.axisV)} * options.capUvScale;
        for (std::size_t s = 0; s < 2; ++s) {
            MeshData& m = *meshes_[capLabel_[2 * g + s]];
            m.positions.push_back(p);
            // The lower piece's cap faces up the normal, the upper piece's down.
            if (hasNormals) m.normals.push_back(s == 0 ? normal : -normal);
            m.colors.push_back(options.capColor);
            m.uvs.push_back(uv);
        }
    }
}

void PieceAssembler::writeTriangles(const CutState& state) {
    const MeshData& mesh = *state.mesh;
    const glm::dvec3 origin{state.plane.point};
    const glm::vec3* positions = mesh.positions.data();
    auto add = [&](std::uint32_t part, std::uint32_t a, std::uint32_t b, std::uint32_t c, glm::vec3 pa,
                   glm::vec3 pb, glm::vec3 pc) {
        meshes_[part]->indices.insert(meshes_[part]->indices.end(), {a, b, c});
        // Signed volume of the tetrahedron with the plane's point, which keeps the numbers small.
        const glm::dvec3 da = glm::dvec3{pa} - origin, db = glm::dvec3{pb} - origin, dc = glm::dvec3{pc} - origin;
        const double v = glm::dot(da, glm::cross(db, dc));
        Part& p = parts_[part];
        p.volume += v;
        p.moment += v * (da + db + dc);
    };
    const std::uint32_t* idx = mesh.indices.data();
    const std::size_t indexCount = mesh.indices.size();
    for (std::size_t t = 0; t < indexCount; t += 3) {
        const std::uint32_t a = idx[t], b = idx[t + 1], c = idx[t + 2];
        const std::uint32_t p = label_[a];
        if (p != label_[b] || p != label_[c]) continue;
        add(p, local_[a], local_[b], local_[c], positions[a], positions[b], positions[c]);
    }
    const std::uint32_t base = state.vertexCount();
    for (const SplitTriangle& t : state.splitTriangles) {
        const std::size_t s = static_cast<std::size_t>(t.side);
        std::uint32_t local[3] = {0, 0, 0};
        glm::vec3 at[3] = {glm::vec3{0.0f}, glm::vec3{0.0f}, glm::vec3{0.0f}};
        std::uint32_t part = kNone;
        for (int k = 0; k < 3; ++k) {
            const std::uint32_t v = t.v[k];
            if (v < base) {
                local[k] = local_[v];
                at[k] = positions[v];
                part = label_[v];
            } else {
                local[k] = cutLocal_[2 * (v - base) + s];
                at[k] = state.cutPoints[state.edgeCuts[v - base].geometric];
            }
        }
        add(part, local[0], local[1], local[2], at[0], at[1], at[2]);
    }
    const std::vector<std::uint32_t>& caps = state.capTriangles;
    for (std::size_t t = 0; t < caps.size(); t += 3) {
        const glm::vec3 p0 = state.cutPoints[caps[t]], p1 = state.cutPoints[caps[t + 1]],
                        p2 = state.cutPoints[caps[t + 2]];
        add(capLabel_[2 * caps[t]], capLocal_[2 * caps[t]], capLocal_[2 * caps[t + 1]],
            capLocal_[2 * caps[t + 2]], p0, p1, p2);
        add(capLabel_[2 * caps[t] + 1], capLocal_[2 * caps[t] + 1], capLocal_[2 * caps[t + 2] + 1],
            capLocal_[2 * caps[t + 1] + 1], p0, p2, p1);
    }
}

void PieceAssembler::assemble(CutState& state, const SliceOptions& options, SliceResult& result) {
    labelVertices(state);
    countTriangles(state);
    result.pieces.clear();
    result.pieces.resize(parts_.size());
    meshes_.assign(parts_.size(), nullptr);
    for (std::size_t p = 0; p < parts_.size(); ++p) {
        MeshData& m = result.pieces[p].mesh;
        meshes_[p] = &m;
        m.positions.reserve(parts_[p].vertices);
        m.indices.reserve(std::size_t{parts_[p].triangles} * 3);
        m.materialColor = state.mesh->materialColor;
    }
    writeVertices(state, options);
    writeTriangles(state);
    const glm::vec3 origin = state.plane.point;
    for (std::size_t p = 0; p < parts_.size(); ++p) {
        SlicePiece& piece = result.pieces[p];
        const Part& part = parts_[p];
        piece.side = part.side;
        piece.volume = part.volume / 6.0;
        piece.awayFromPlane = part.side == SliceSide::Above ? state.plane.normal : -state.plane.normal;
        if (std::abs(part.volume) > 1e-30) {
            piece.centroid = origin + glm::vec3{part.moment / (4.0 * part.volume)};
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
