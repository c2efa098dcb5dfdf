#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/CameraMatrices.h"
#include "platform/render/MeshBatcher.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshCache.h"

namespace rb {
namespace {

std::shared_ptr<const MeshData> triangle(glm::vec3 a, glm::vec3 b, glm::vec3 c) {
    auto mesh = std::make_shared<MeshData>();
    mesh->positions = {a, b, c};
    mesh->indices = {0, 1, 2};
    return mesh;
}

std::shared_ptr<const MeshData> unitBox() {
    return MeshBuilder().box(glm::mat4(1.0f), glm::vec3(0.5f), glm::vec4(1.0f)).build();
}

TEST(PreparedMeshTest, KeepsSharedVerticesAndMultipliesVertexAndMaterialColours) {
    auto mesh = std::make_shared<MeshData>();
    mesh->positions = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}};
    mesh->normals = {{0, 1, 0}, {0, 1, 0}, {1, 0, 0}, {1, 0, 0}};  // checked, then left out: faces are flat
    mesh->colors = {{1, 0.5f, 1, 1}, {1, 1, 1, 1}, {0, 1, 0, 1}, {2, 1, 1, 1}};
    mesh->materialColor = {0.5f, 1.0f, 1.0f, 1.0f};
    mesh->indices = {0, 1, 2, 2, 1, 3};
    const PreparedMesh prepared = PreparedMesh::from(*mesh);
    ASSERT_TRUE(prepared.error.empty()) << prepared.error;
    ASSERT_EQ(prepared.vertices.size(), 4u);  // two triangles share an edge: four vertices, not six
    EXPECT_EQ(prepared.indices, std::vector<std::uint32_t>(mesh->indices.begin(), mesh->indices.end()));
    EXPECT_EQ(prepared.triangleCount(), 2u);
    EXPECT_EQ(prepared.vertices[2].position, glm::vec3(1, 0, 0));
    const auto color = [&](std::size_t i) {
        const auto& c = prepared.vertices[i].color;
        return std::vector<int>{c[0], c[1], c[2], c[3]};
    };
    EXPECT_EQ(color(0), (std::vector<int>{128, 128, 255, 255}));
    EXPECT_EQ(color(2), (std::vector<int>{0, 255, 0, 255}));
    EXPECT_EQ(color(3), (std::vector<int>{255, 255, 255, 255})) << "colours are clamped to 0..1";

    MeshData plain;  // no colours: white times the material colour
    plain.positions = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}};
    plain.indices = {0, 1, 2};
    plain.materialColor = {1.0f, 0.0f, 0.0f, 1.0f};
    const PreparedMesh red = PreparedMesh::from(plain);
    ASSERT_EQ(red.vertices.size(), 3u);
    EXPECT_EQ(red.vertices[1].color[0], 255);
    EXPECT_EQ(red.vertices[1].color[1], 0);

    // A cut piece: colours for the vertices before its cut faces, one colour for the cut faces' range.
    MeshData piece = plain;
    piece.materialColor = glm::vec4(1.0f);
    piece.colors = {{1, 0, 0, 1}, {0, 0, 1, 1}};
    piece.capVertices = 1;
    piece.capColor = {0, 1, 0, 1};
    const PreparedMesh cut = PreparedMesh::from(piece);
    ASSERT_TRUE(cut.error.empty()) << cut.error;
    EXPECT_EQ(cut.vertices[1].color[2], 255);
    EXPECT_EQ(cut.vertices[2].color[0], 0);
    EXPECT_EQ(cut.vertices[2].color[1], 255);
}

TEST(PreparedMeshTest, MalformedMeshesAreRefusedWithTheReason) {
    struct Case {
        MeshData mesh;
        const char* mentions;
    };
    MeshData shortIndices;
    shortIndices.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    shortIndices.indices = {0, 1};
    MeshData outOfRange = shortIndices;
    outOfRange.indices = {0, 1, 3};
    MeshData fewNormals = shortIndices;
    fewNormals.indices = {0, 1, 2};
    fewNormals.normals = {{0, 1, 0}};
    MeshData fewColours = fewNormals;
    fewColours.normals.clear();
    fewColours.colors = {glm::vec4(1.0f)};
    MeshData colouredCaps = fewColours;  // colours for every vertex although the last is a cut face
    colouredCaps.colors.assign(3, glm::vec4(1.0f));
    colouredCaps.capVertices = 1;
    MeshData tooManyCaps = colouredCaps;
    tooManyCaps.colors.clear();
    tooManyCaps.capVertices = 4;
    for (const Case& c : {Case{shortIndices, "multiple of 3"}, Case{outOfRange, "out of range"},
                          Case{fewNormals, "1 normals"}, Case{fewColours, "1 colours"},
                          Case{colouredCaps, "3 colours for 2"}, Case{tooManyCaps, "4 cut-face vertices"}}) {
        const PreparedMesh prepared = PreparedMesh::from(c.mesh);
        EXPECT_NE(prepared.error.find(c.mentions), std::string::npos) << prepared.error;
        EXPECT_TRUE(prepared.empty());
        EXPECT_TRUE(prepared.vertices.empty());
    }
}

GpuMesh gpu(std::uint32_t name) {
    return GpuMesh{name + 100, name + 200, name, false};
}

std::vector<std::uint32_t> arrays(const std::vector<GpuMesh>& meshes) {
    std::vector<std::uint32_t> out;
    for (const GpuMesh& m : meshes) {
        EXPECT_EQ(m.vertexBuffer, m.vertexArray + 100);
        EXPECT_EQ(m.indexBuffer, m.vertexArray + 200);
        out.push_back(m.vertexArray);
    }
    return out;
}

TEST(MeshCacheTest, ForgetsReleasedMeshesAndNeverConfusesAReusedAddress) {
    MeshCache cache;
    auto keep = unitBox();
    auto piece = triangle({0, 0, 0}, {0, 1, 0}, {1, 0, 0});
    cache.get(keep).gpu = gpu(11);
    cache.get(piece).gpu = gpu(12);
    EXPECT_EQ(cache.size(), 2u);
    EXPECT_EQ(cache.get(keep).gpu.vertexArray, 11u) << "a live mesh keeps its entry";

    piece.reset();
    EXPECT_EQ(arrays(cache.collectExpired()), std::vector<std::uint32_t>{12});
    EXPECT_EQ(cache.size(), 1u);
    EXPECT_TRUE(cache.collectExpired().empty());

    // A new mesh at the address of one that died before the cache noticed gets fresh data.
    auto* storage = new MeshData(*triangle({0, 0, 0}, {0, 1, 0}, {1, 0, 0}));
    std::shared_ptr<const MeshData> first(storage, [](const MeshData*) {});  // does not free the storage
    cache.get(first).gpu = gpu(13);
    first.reset();
    storage->positions[1] = {0, 0, 1};  // now a triangle facing +Y
    std::shared_ptr<const MeshData> second(storage);
    const MeshCache::Entry& entry = cache.get(second);
    EXPECT_FALSE(entry.gpu.uploaded());
    EXPECT_EQ(entry.prepared.vertices[1].position, glm::vec3(0, 0, 1));
    EXPECT_EQ(arrays(cache.collectExpired()), std::vector<std::uint32_t>{13});
    EXPECT_EQ(arrays(cache.clear()), std::vector<std::uint32_t>{11});
}

const InstancedGroup* groupOf(const MeshBatch& batch, MeshCache& cache,
                              const std::shared_ptr<const MeshData>& mesh, bool mirrored = false) {
    for (const InstancedGroup& g : batch.groups) {
        if (g.entry == &cache.get(mesh) && g.mirrored == mirrored) return &g;
    }
    return nullptr;
}

// A level's worth: shared props and enemies drawn many times, a hundred sliced pieces once each. Every
// mesh is one call with all its instances; nothing is transformed on the CPU.
TEST(MeshBatcherTest, EveryMeshIsOneCallWithTheMatricesAndTintsOfItsInstances) {
    MeshCache cache;
    MeshBatcher batcher;
    MeshBatch batch;
    const auto enemy = unitBox();
    const auto prop = MeshBuilder().prism(glm::mat4(1.0f), 6, 1.0f, 1.0f, 2.0f, glm::vec4(1.0f)).build();
    std::vector<MeshInstance> meshes;
    for (int i = 0; i < 20; ++i) {
        meshes.push_back({i % 2 ? enemy : prop,
                          glm::translate(glm::mat4(1.0f), {static_cast<float>(i) * 2.0f, 0, 10}),
                          glm::vec4(1.0f, 1.0f, 1.0f - 0.01f * static_cast<float>(i), 1.0f)});
    }
    std::vector<std::shared_ptr<const MeshData>> pieces;
    for (int i = 0; i < 100; ++i) {
        pieces.push_back(unitBox());
        meshes.push_back(
            {pieces.back(), glm::translate(glm::mat4(1.0f), {0, static_cast<float>(i), 5}), glm::vec4(1.0f)});
    }
    meshes.push_back({nullptr, glm::mat4(1.0f), glm::vec4(1.0f)});  // nothing to draw: skipped

    batcher.build(meshes, cache, glm::vec3(0.0f), batch);
    ASSERT_EQ(batch.groups.size(), 102u);
    EXPECT_EQ(batch.instances.size(), 120u);
    EXPECT_EQ(batch.triangleCount(), 10u * 12u + 10u * prop->triangleCount() + 100u * 12u);
    const InstancedGroup* boxes = groupOf(batch, cache, enemy);
    ASSERT_NE(boxes, nullptr);
    ASSERT_EQ(boxes->instanceCount, 10u);
    for (std::size_t k = 0; k < boxes->instanceCount; ++k) {
        const InstanceAttributes& a = batch.instances[boxes->firstInstance + k];
        const float i = static_cast<float>(2 * k + 1);  // the boxes were the odd instances, in order
        EXPECT_EQ(glm::vec3(a.model[3]), glm::vec3(i * 2.0f, 0, 10));
        EXPECT_FLOAT_EQ(a.tint.z, 1.0f - 0.01f * i);
    }
    const InstancedGroup* last = groupOf(batch, cache, pieces.back());
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->instanceCount, 1u);
    EXPECT_EQ(glm::vec3(batch.instances[last->firstInstance].model[3]), glm::vec3(0, 99, 5));

    // The next frame reuses the prepared meshes: the same entries, the same groups.
    const MeshCache::Entry* enemyEntry = &cache.get(enemy);
    batcher.build(meshes, cache, glm::vec3(0.0f), batch);
    EXPECT_EQ(batch.groups.size(), 102u);
    EXPECT_EQ(groupOf(batch, cache, enemy)->entry, enemyEntry);
}

// A mirroring matrix turns the winding over: those instances are drawn apart from the others.
TEST(MeshBatcherTest, MirroredInstancesFormTheirOwnGroup) {
    MeshCache cache;
    MeshBatcher batcher;
    MeshBatch batch;
    const auto box = unitBox();
    const glm::mat4 mirror = glm::scale(glm::translate(glm::mat4(1.0f), {0, 0, 5}), {-1.0f, 2.0f, 1.0f});
    batcher.build({{box, mirror, glm::vec4(1.0f)},
                   {box, glm::mat4(1.0f), glm::vec4(1.0f)},
                   {box, mirror, glm::vec4(1.0f)}},
                  cache, glm::vec3(0.0f), batch);
    ASSERT_EQ(batch.groups.size(), 2u);
    ASSERT_NE(groupOf(batch, cache, box, true), nullptr);
    EXPECT_EQ(groupOf(batch, cache, box, true)->instanceCount, 2u);
    EXPECT_EQ(groupOf(batch, cache, box, false)->instanceCount, 1u);
}

// Drawn nearest first, so that near meshes hide far ones before those are shaded: groups by their
// nearest instance, and the instances of a group by their distance too.
TEST(MeshBatcherTest, GroupsAndInstancesComeNearestFirst) {
    MeshCache cache;
    MeshBatcher batcher;
    MeshBatch batch;
    const auto shared = unitBox(), near = unitBox(), far = unitBox();
    const glm::vec3 eye(0, 1, -5);
    auto at = [](glm::vec3 p) { return glm::translate(glm::mat4(1.0f), p); };
    batcher.build({{far, at({0, 1, 40}), glm::vec4(1.0f)},
                   {shared, at({0, 1, 30}), glm::vec4(1.0f)},
                   {near, at({0, 1, 5}), glm::vec4(1.0f)},
                   {shared, at({0, 1, 10}), glm::vec4(1.0f)},
                   {shared, at({0, 1, 20}), glm::vec4(1.0f)}},
                  cache, eye, batch);
    ASSERT_EQ(batch.groups.size(), 3u);
    EXPECT_EQ(batch.groups[0].entry, &cache.get(near));
    EXPECT_EQ(batch.groups[1].entry, &cache.get(shared));
    EXPECT_EQ(batch.groups[2].entry, &cache.get(far));
    const InstancedGroup& g = batch.groups[1];
    ASSERT_EQ(g.instanceCount, 3u);
    for (std::size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(batch.instances[g.firstInstance + k].model[3].z, 10.0f * static_cast<float>(k + 1));
    }
}

// Instances whose bounding sphere (scaled with the instance) lies wholly outside the view are left out;
// one that reaches into it, or around the eye, is drawn. A camera at the origin looking along +Z, 60
// degrees both ways: at z = 10 the view's side lies at x = 5.77, and a unit box reaches 0.87 around its
// centre.
TEST(MeshBatcherTest, InstancesWhollyOutsideTheViewAreLeftOut) {
    struct Row {
        glm::vec3 at;
        float scale;
        MeshRole role;
        bool drawn;
    };
    const Row rows[] = {
        {{0, 0, 10}, 1, MeshRole::Model, true},      {{0, 0, 10}, 1, MeshRole::Piece, true},
        {{0, 0, -3}, 1, MeshRole::Model, false},     {{0, 0, -3}, 1, MeshRole::Piece, false},
        {{0, 0, -0.5f}, 1, MeshRole::Model, true},  // around the eye
        {{6.4f, 0, 10}, 1, MeshRole::Model, true},  // its centre outside, a corner inside
        {{7.5f, 0, 10}, 1, MeshRole::Model, false},  {{7.5f, 0, 10}, -1, MeshRole::Piece, false},
        {{0, -7.5f, 10}, 1, MeshRole::Piece, false}, {{8, 0, 10}, 3, MeshRole::Model, true},
        {{0, 0, 299.5f}, 1, MeshRole::Model, true},  {{0, 0, 302}, 1, MeshRole::Model, false},
    };
    RenderCamera eye;
    const ViewFrustum view = ViewFrustum::from(CameraMatrices::from(eye, 1.0f).viewProjection);
    for (const Row& r : rows) {
        MeshCache cache;
        MeshBatcher batcher;
        MeshBatch batch;
        const auto box = unitBox();
        cache.get(box, r.role);
        const glm::mat4 m = glm::scale(glm::translate(glm::mat4(1.0f), r.at),
                                       glm::vec3(r.scale, std::abs(r.scale), std::abs(r.scale)));
        batcher.build({{box, m, glm::vec4(1.0f)}}, cache, eye.position, batch, &view);
        const std::size_t drawn = batch.groups.size() + batch.pieces.size() + batch.pieceExtras.size();
        EXPECT_EQ(drawn, r.drawn ? 1u : 0u) << r.at.x << " " << r.at.y << " " << r.at.z << " x" << r.scale;
        EXPECT_EQ(batch.culled, r.drawn ? 0u : 1u);
        batcher.build({{box, m, glm::vec4(1.0f)}}, cache, eye.position, batch);  // no view: everything
        EXPECT_EQ(batch.groups.size() + batch.pieces.size(), 1u);
    }
}

TEST(MeshBatcherTest, BadMeshesAreReportedOnceAndSkipped) {
    MeshCache cache;
    MeshBatcher batcher;
    MeshBatch batch;
    auto bad = std::make_shared<MeshData>();
    bad->positions = {{0, 0, 0}};
    bad->indices = {0, 0, 1};
    const std::vector<MeshInstance> meshes{
        {bad, glm::mat4(1.0f), glm::vec4(1.0f)},
        {triangle({0, 0, 0}, {0, 1, 0}, {1, 0, 0}), glm::mat4(1.0f), glm::vec4(0.5f, 1.0f, 0.0f, 1.0f)}};
    batcher.build(meshes, cache, glm::vec3(0.0f), batch);
    ASSERT_EQ(batch.errors.size(), 1u);
    ASSERT_EQ(batch.groups.size(), 1u);
    EXPECT_EQ(batch.instances[0].tint, glm::vec4(0.5f, 1.0f, 0.0f, 1.0f));
    batcher.build(meshes, cache, glm::vec3(0.0f), batch);
    EXPECT_TRUE(batch.errors.empty());
}

}  // namespace
}  // namespace rb
