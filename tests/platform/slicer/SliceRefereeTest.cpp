// An independent referee: CGAL's Polygon Mesh Processing judges every piece of seeded random cuts of the
// shipped meshes and of hard shapes, in both part modes. Every piece must be closed, outward (a cavity may
// face inward inside the shell around it), free of self-intersections within each of its closed parts,
// wholly on its side of the plane asked for (within the cut's epsilon), thicker than that epsilon, and
// the pieces' volumes must add up to the mesh's. RAILBLADE_REFEREE_PLANES sets the planes per mesh (a few
// by default; 300 for the full run). The only file that includes CGAL: its headers are slow to compile.
#include <gtest/gtest.h>

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_mesh_processing/connected_components.h>
#include <CGAL/Polygon_mesh_processing/measure.h>
#include <CGAL/Polygon_mesh_processing/orientation.h>
#include <CGAL/Polygon_mesh_processing/polygon_soup_to_polygon_mesh.h>
#include <CGAL/Polygon_mesh_processing/self_intersections.h>
#include <CGAL/Side_of_triangle_mesh.h>
#include <CGAL/Surface_mesh.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/mesh/MeshMeasure.h"
#include "platform/mesh/MeshPrimitives.h"
#include "platform/mesh/MeshWeld.h"
#include "platform/render/MeshLibrary.h"
#include "platform/slicer/MeshSlicer.h"

namespace rb {
namespace {

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using Surface = CGAL::Surface_mesh<Kernel::Point_3>;
namespace PMP = CGAL::Polygon_mesh_processing;

struct Verdict {
    bool open = false;
    bool insideOut = false;
    bool selfIntersecting = false;
    bool touching = false;
    double volume = 0.0;
};

// Builds the CGAL surface of a mesh, corners welded by position; degenerate triangles are slivers. Where
// two solids of one piece touch (overlapping parts of a model whose cut points meet, stacked parts sharing
// an edge), welding makes edges that a surface mesh cannot hold: such a piece is only counted as touching
// (its solids are judged one by one in the split mode, where each is a piece of its own).
Surface toSurface(const MeshData& mesh, Verdict& verdict) {
    const mesh::WeldMap weld = mesh::weldByPosition(mesh.positions);
    std::vector<Kernel::Point_3> points;
    std::vector<std::size_t> pointOf(mesh.positions.size());
    for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
        if (weld.canonical[i] != i) continue;
        const glm::vec3 p = mesh.positions[i];
        pointOf[i] = points.size();
        points.emplace_back(p.x, p.y, p.z);
    }
    std::vector<std::vector<std::size_t>> faces;
    for (std::size_t t = 0; t < mesh.indices.size(); t += 3) {
        const std::size_t a = pointOf[weld.canonical[mesh.indices[t]]];
        const std::size_t b = pointOf[weld.canonical[mesh.indices[t + 1]]];
        const std::size_t c = pointOf[weld.canonical[mesh.indices[t + 2]]];
        if (a == b || b == c || a == c) {
            verdict.selfIntersecting = true;
            continue;
        }
        faces.push_back({a, b, c});
    }
    Surface surface;
    if (!PMP::is_polygon_soup_a_polygon_mesh(faces)) {
        verdict.touching = true;
        return surface;
    }
    PMP::polygon_soup_to_polygon_mesh(points, faces, surface);
    return surface;
}

Verdict judge(const MeshData& mesh) {
    Verdict verdict;
    const Surface surface = toSurface(mesh, verdict);
    if (verdict.touching) return verdict;
    std::vector<Surface> parts;
    PMP::split_connected_components(surface, parts);
    std::vector<bool> outward(parts.size(), false);
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const Surface& part = parts[i];
        if (!CGAL::is_closed(part)) {
            verdict.open = true;

            continue;
        }
        // Separate parts of a model may overlap by design: intersections count within one part only.
        if (PMP::does_self_intersect(part)) verdict.selfIntersecting = true;
        verdict.volume += CGAL::to_double(PMP::volume(part));
        try {
            outward[i] = PMP::is_outward_oriented(part);
        } catch (const CGAL::Failure_exception&) {
            verdict.selfIntersecting = true;  // degenerate where the orientation is read: a sliver
        }
    }
    if (verdict.open) return verdict;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (outward[i]) continue;
        // Facing inward is right only for a cavity inside another part of the piece.
        const Kernel::Point_3 probe = parts[i].point(*parts[i].vertices().begin());
        bool held = false;
        for (std::size_t j = 0; j < parts.size() && !held; ++j) {
            if (j == i || !outward[j]) continue;
            const CGAL::Side_of_triangle_mesh<Surface, Kernel> inside(parts[j]);
            held = inside(probe) == CGAL::ON_BOUNDED_SIDE;
        }
        if (!held) verdict.insideOut = true;
    }
    return verdict;
}

struct Row {
    std::string mesh;
    std::size_t triangles = 0;
    std::size_t planes = 0;
    std::size_t pieces = 0;
    std::size_t open = 0;
    std::size_t insideOut = 0;
    std::size_t selfIntersecting = 0;
    std::size_t offSide = 0;
    std::size_t thin = 0;
    std::size_t touching = 0;
    std::size_t rejected = 0;
    double volumeError = 0.0;   // worst over the cuts, relative to the mesh's volume
    double volumeExcess = 0.0;  // worst error over what float positions allow (at most 1 is fine)
};

struct Shape {
    std::string name;
    MeshData mesh;
};

MeshData boxes(const std::vector<std::pair<glm::vec3, glm::vec3>>& outward,
               const std::vector<std::pair<glm::vec3, glm::vec3>>& cavities, int segments) {
    MeshData m;
    for (const auto& [lo, hi] : outward) mesh::appendBox(m, lo, hi, segments, mesh::Facing::Outward);
    for (const auto& [lo, hi] : cavities) mesh::appendBox(m, lo, hi, segments, mesh::Facing::Inward);
    return m;
}

std::vector<Shape> hardShapes() {
    const glm::vec3 one{1.0f};
    return {
        {"sphere", mesh::icosphere(3, 1.0f)},
        {"torus", mesh::torus(1.0f, 0.35f, 32, 16)},
        {"U", mesh::uShape()},
        {"hollow box", mesh::hollowBox(2.0f, 1.0f, 2)},
        {"two cavities", boxes({{-one * 2.0f, one * 2.0f}},
                               {{{-1.5f, -1, -1}, {-0.5f, 1, 1}}, {{0.5f, -1, -1}, {1.5f, 1, 1}}}, 2)},
        {"boxes sharing a face", boxes({{{-1, -1, -1}, {1, 0, 1}}, {{-1, 0, -1}, {1, 1, 1}}}, {}, 2)},
        {"1 mm plate", boxes({{{-0.5f, -0.0005f, -0.5f}, {0.5f, 0.0005f, 0.5f}}}, {}, 1)},
        {"40 um foil", boxes({{{-0.5f, -0.00002f, -0.5f}, {0.5f, 0.00002f, 0.5f}}}, {}, 1)},
        {"box split 4 x 4", boxes({{-one, one}}, {}, 4)},
    };
}

std::vector<Shape> shippedMeshes() {
    std::vector<Shape> out;
    MeshLibrary library{RAILBLADE_ASSET_DIR};
    std::vector<std::filesystem::path> files;
    for (const auto& entry :
         std::filesystem::directory_iterator{std::filesystem::path{RAILBLADE_ASSET_DIR} / "meshes"})
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        const std::string name = file.stem().string();
        const MeshLibrary::Result loaded = library.get(name);
        EXPECT_TRUE(loaded.mesh) << name << ": " << loaded.error;
        if (loaded.mesh) out.push_back({name, *loaded.mesh});
    }
    return out;
}

std::size_t planesPerMesh() {
    const char* env = std::getenv("RAILBLADE_REFEREE_PLANES");
    if (env == nullptr) return 6;
    const long n = std::strtol(env, nullptr, 10);
    return n > 0 ? static_cast<std::size_t>(n) : 6;
}

// A third of the planes are random; the others pass exactly through a vertex, along an axis (so lying on
// faces of boxes) or in a random direction.
SlicePlane randomPlane(const MeshData& mesh, std::mt19937& gen, std::size_t i) {
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    glm::vec3 normal{unit(gen), unit(gen), unit(gen)};
    if (glm::length(normal) < 0.1f) normal = {0.3f, 1.0f, 0.2f};
    normal = glm::normalize(normal);
    glm::vec3 lo{1e30f}, hi{-1e30f};
    for (const glm::vec3& p : mesh.positions) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    std::uniform_int_distribution<std::size_t> pick(0, mesh.positions.size() - 1);
    switch (i % 3) {
        case 0:
            return {(lo + hi) * 0.5f + glm::vec3{unit(gen), unit(gen), unit(gen)} * (hi - lo) * 0.3f, normal};
        case 1: {
            glm::vec3 axis{0.0f};
            axis[static_cast<int>(i / 3 % 3)] = unit(gen) < 0.0f ? -1.0f : 1.0f;
            return {mesh.positions[pick(gen)], axis};
        }
        default:
            return {mesh.positions[pick(gen)], normal};
    }
}

Row referee(const Shape& shape, PartSplit mode, std::size_t planes, std::uint32_t seed) {
    Row row;
    row.mesh = shape.name;
    row.triangles = shape.mesh.triangleCount();
    row.planes = planes;
    const SliceTarget target = SliceTarget::borrow(shape.mesh);
    const double scale = target.scale();
    EXPECT_TRUE(target.error().empty()) << shape.name << ": " << target.error();
    // Judged as the slicer takes it (faces that touching solids share are welded away).
    // A model of touching parts cannot be held as one CGAL surface: its volume is then the plain sum of
    // signed tetrahedra.
    const Verdict input = judge(target.mesh());
    const double whole = input.touching ? mesh::volumeMoments(target.mesh()).volume : input.volume;
    // Float positions move a cut point by up to half a unit in the last place: on thin shapes that is a
    // large share of the volume, so the bound has an absolute part in the mesh's size too.
    auto note = [&](Row& r, double error) {
        r.volumeError = std::max(r.volumeError, error / std::abs(whole));
        r.volumeExcess =
            std::max(r.volumeExcess, error / (1e-6 * std::abs(whole) + 1e-7 * scale * scale * scale));
    };
    MeshSlicer slicer;
    SliceOptions options;
    options.parts = mode;
    std::mt19937 gen(seed);
    for (std::size_t i = 0; i < planes; ++i) {
        const SlicePlane plane = randomPlane(shape.mesh, gen, i);
        const SliceResult result = slicer.cut(target, plane, options);
        if (result.status == SliceStatus::Rejected) ++row.rejected;
        if (result.status != SliceStatus::Cut) continue;
        const glm::dvec3 n = glm::normalize(glm::dvec3{plane.normal});
        const double eps = result.planeEpsilon;
        double sum = 0.0;
        bool judgedAll = true;
        for (const SlicePiece& piece : result.pieces) {
            ++row.pieces;
            const Verdict v = judge(piece.mesh);
            if (v.touching) {
                ++row.touching;
                judgedAll = false;
                continue;
            }
            row.open += v.open ? 1 : 0;
            row.insideOut += v.insideOut ? 1 : 0;
            row.selfIntersecting += v.selfIntersecting ? 1 : 0;
            sum += v.volume;
            note(row, std::abs(piece.volume - v.volume));
            const double sign = piece.side == SliceSide::Above ? 1.0 : -1.0;
            double worst = 0.0, deepest = 0.0;
            for (const glm::vec3& p : piece.mesh.positions) {
                const double d = sign * glm::dot(n, glm::dvec3{p} - glm::dvec3{plane.point});
                worst = std::min(worst, d);
                deepest = std::max(deepest, d);
            }
            row.offSide += worst < -eps ? 1 : 0;
            row.thin += deepest < eps ? 1 : 0;
        }
        if (judgedAll) note(row, std::abs(sum - whole));
    }
    return row;
}

void printRows(const char* title, const std::vector<Row>& rows) {
    std::printf("\n%s\n%-22s %9s %6s %6s %5s %10s %9s %8s %5s %8s %9s\n", title, "mesh", "triangles",
                "planes", "pieces", "open", "inside-out", "self-int", "off-side", "thin", "touching",
                "vol err");
    for (const Row& r : rows) {
        std::printf("%-22s %9zu %6zu %6zu %5zu %10zu %9zu %8zu %5zu %8zu %9.1e\n", r.mesh.c_str(),
                    r.triangles, r.planes, r.pieces, r.open, r.insideOut, r.selfIntersecting, r.offSide,
                    r.thin, r.touching, r.volumeError);
    }
}

TEST(SliceReferee, EveryPieceOfRandomCutsIsSoundInBothModes) {
    std::vector<Shape> shapes = shippedMeshes();
    for (Shape& s : hardShapes()) shapes.push_back(std::move(s));
    // RAILBLADE_REFEREE_MESH keeps only the meshes whose name holds it (to look into one).
    if (const char* only = std::getenv("RAILBLADE_REFEREE_MESH")) {
        std::erase_if(shapes, [&](const Shape& s) { return s.name.find(only) == std::string::npos; });
    }
    const std::size_t planes = planesPerMesh();
    for (const PartSplit mode : {PartSplit::Connected, PartSplit::WholeSide}) {
        std::vector<Row> rows;
        std::uint32_t seed = 1000;
        for (const Shape& shape : shapes) rows.push_back(referee(shape, mode, planes, seed++));
        printRows(mode == PartSplit::Connected ? "split into connected parts" : "one piece per side", rows);
        for (const Row& r : rows) {
            SCOPED_TRACE(r.mesh + (mode == PartSplit::Connected ? " (parts)" : " (sides)"));
            EXPECT_GT(r.pieces, 0u);
            EXPECT_EQ(r.rejected, 0u);
            EXPECT_EQ(r.open, 0u);
            EXPECT_EQ(r.insideOut, 0u);
            EXPECT_EQ(r.selfIntersecting, 0u);
            EXPECT_EQ(r.offSide, 0u);
            EXPECT_EQ(r.thin, 0u);
            if (mode == PartSplit::Connected) {
                EXPECT_EQ(r.touching, 0u);
            }
            EXPECT_LE(r.volumeExcess, 1.0) << "volume error " << r.volumeError;
        }
    }
}

}  // namespace
}  // namespace rb
