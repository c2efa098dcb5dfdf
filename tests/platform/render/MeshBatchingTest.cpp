#include <memory>
#include <vector>

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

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

glm::vec3 unpackNormal(const PackedVertex& v) {
    return glm::vec3(v.normal[0], v.normal[1], v.normal[2]) / 127.0f;
}

TEST(PreparedMeshTest, FaceNormalsFollowTheWindingWhenTheMeshHasNone) {
    struct Case {
        glm::vec3 a, b, c, normal;
    };
    for (const Case& t : {Case{{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, 0, -1}},  // faces a camera looking +Z
                          Case{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
                          Case{{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}},     // ground-like, facing up
                          Case{{0, 0, 0}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}}}) {  // degenerate: up, not NaN
        const PreparedMesh prepared = PreparedMesh::from(*triangle(t.a, t.b, t.c));
        ASSERT_TRUE(prepared.error.empty()) << prepared.error;
        ASSERT_EQ(prepared.vertexCount(), 3u);
        for (const glm::vec3& n : prepared.normals) EXPECT_EQ(n, t.normal);
    }
}

TEST(PreparedMeshTest, UsesGivenNormalsAndMultipliesVertexAndMaterialColours) {
    auto mesh = std::make_shared<MeshData>();
    mesh->positions = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}};
    mesh->normals = {{0, 1, 0}, {0, 1, 0}, {1, 0, 0}, {1, 0, 0}};
    mesh->colors = {{1, 0.5f, 1, 1}, {1, 1, 1, 1}, {0, 1, 0, 1}, {1, 1, 1, 1}};
    mesh->materialColor = {0.5f, 1.0f, 1.0f, 1.0f};
    mesh->indices = {0, 1, 2, 2, 1, 3};
    const PreparedMesh prepared = PreparedMesh::from(*mesh);
    ASSERT_EQ(prepared.vertexCount(), 6u);
    EXPECT_EQ(prepared.positions[3], glm::vec3(1, 0, 0));  // corners unrolled in index order
    EXPECT_EQ(prepared.normals[2], glm::vec3(1, 0, 0));
    EXPECT_EQ(prepared.colors[0], glm::vec4(0.5f, 0.5f, 1, 1));
    EXPECT_EQ(prepared.colors[2], glm::vec4(0, 1, 0, 1));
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
    for (const Case& c : {Case{shortIndices, "multiple of 3"}, Case{outOfRange, "out of range"},
                          Case{fewNormals, "1 normals"}, Case{fewColours, "1 colours"}}) {
        const PreparedMesh prepared = PreparedMesh::from(c.mesh);
        EXPECT_NE(prepared.error.find(c.mentions), std::string::npos) << prepared.error;
        EXPECT_EQ(prepared.vertexCount(), 0u);
    }
}

TEST(MeshCacheTest, ForgetsReleasedMeshesAndNeverConfusesAReusedAddress) {
    MeshCache cache;
    auto keep = unitBox();
    auto piece = triangle({0, 0, 0}, {0, 1, 0}, {1, 0, 0});
    cache.get(keep).gpuBuffer = 11;
    cache.get(piece).gpuBuffer = 12;
    EXPECT_EQ(cache.size(), 2u);
    EXPECT_EQ(cache.get(keep).gpuBuffer, 11u) << "a live mesh keeps its entry";

    piece.reset();
    EXPECT_EQ(cache.collectExpired(), std::vector<std::uint32_t>{12});
    EXPECT_EQ(cache.size(), 1u);
    EXPECT_TRUE(cache.collectExpired().empty());

    // A new mesh at the address of one that died before the cache noticed gets fresh data.
    auto* storage = new MeshData(*triangle({0, 0, 0}, {0, 1, 0}, {1, 0, 0}));
    std::shared_ptr<const MeshData> first(storage, [](const MeshData*) {});  // does not free the storage
    cache.get(first).gpuBuffer = 13;
    first.reset();
    storage->positions[1] = {0, 0, 1};  // now a triangle facing +Y
    std::shared_ptr<const MeshData> second(storage);
    const MeshCache::Entry& entry = cache.get(second);
    EXPECT_EQ(entry.gpuBuffer, 0u);
    EXPECT_EQ(entry.prepared.normals[0], glm::vec3(0, 1, 0));
    EXPECT_EQ(cache.collectExpired(), std::vector<std::uint32_t>{13});
    EXPECT_EQ(cache.clear(), std::vector<std::uint32_t>{11});
}

TEST(MeshBatcherTest, SharedMeshesAreInstancedAndOneOffMeshesStreamed) {
    MeshCache cache;
    MeshBatcher batcher;
    MeshBatch batch;
    const auto enemy = unitBox();
    const auto prop = MeshBuilder().prism(glm::mat4(1.0f), 6, 1.0f, 1.0f, 2.0f, glm::vec4(1.0f)).build();
    std::vector<MeshInstance> meshes;
    for (int i = 0; i < 20; ++i) {
        meshes.push_back(
            {i % 2 ? enemy : prop, glm::translate(glm::mat4(1.0f), {i * 2.0f, 0, 10}), glm::vec4(1.0f)});
    }
    for (int i = 0; i < 100; ++i)
        meshes.push_back({unitBox(), glm::translate(glm::mat4(1.0f), {0, i * 1.0f, 5}), glm::vec4(1.0f)});
    meshes.push_back({nullptr, glm::mat4(1.0f), glm::vec4(1.0f)});  // nothing to draw: skipped

    batcher.build(meshes, cache, batch);
    ASSERT_EQ(batch.groups.size(), 2u);
    EXPECT_EQ(batch.groups[0].instanceCount + batch.groups[1].instanceCount, 20u);
    EXPECT_EQ(batch.instances.size(), 20u);
    EXPECT_EQ(batch.streamed.size(), 100u * 36u);
    EXPECT_EQ(batch.triangleCount(), 10u * 12u + 10u * prop->triangleCount() + 100u * 12u);

    // Instances keep their own transforms; streamed vertices are already in the world.
    const InstancedGroup& boxes =
        batch.groups[0].entry == &cache.get(enemy) ? batch.groups[0] : batch.groups[1];
    EXPECT_EQ(glm::vec3(batch.instances[boxes.firstInstance].model[3]), glm::vec3(2, 0, 10));
    for (const PackedVertex& v : batch.streamed) EXPECT_NEAR(v.position.z, 5.0f, 0.5001f);
}

TEST(MeshBatcherTest, MirroredInstancesAreStreamedWithTheirWindingFlipped) {
    MeshCache cache;
    MeshBatcher batcher;
    MeshBatch batch;
    const auto box = unitBox();
    const glm::mat4 mirror = glm::scale(glm::translate(glm::mat4(1.0f), {0, 0, 5}), {-1.0f, 2.0f, 1.0f});
    batcher.build({{box, mirror, glm::vec4(1.0f)}, {box, mirror, glm::vec4(1.0f)}}, cache, batch);
    EXPECT_TRUE(batch.groups.empty());
    ASSERT_EQ(batch.streamed.size(), 72u);
    const glm::vec3 centre(0, 0, 5);
    for (std::size_t t = 0; t < batch.streamed.size(); t += 3) {
        const glm::vec3 a = batch.streamed[t].position, b = batch.streamed[t + 1].position,
                        c = batch.streamed[t + 2].position;
        const glm::vec3 outward = (a + b + c) / 3.0f - centre;
        EXPECT_GT(glm::dot(glm::cross(b - a, c - a), outward), 0.0f)
            << "triangle " << t / 3 << " turned inward";
        EXPECT_GT(glm::dot(unpackNormal(batch.streamed[t]), outward), 0.0f);
    }
}

TEST(MeshBatcherTest, TintsStreamedColoursAndReportsBadMeshesOnce) {
    MeshCache cache;
    MeshBatcher batcher;
    MeshBatch batch;
    auto bad = std::make_shared<MeshData>();
    bad->positions = {{0, 0, 0}};
    bad->indices = {0, 0, 1};
    const std::vector<MeshInstance> meshes{
        {bad, glm::mat4(1.0f), glm::vec4(1.0f)},
        {triangle({0, 0, 0}, {0, 1, 0}, {1, 0, 0}), glm::mat4(1.0f), glm::vec4(0.5f, 1.0f, 0.0f, 1.0f)}};
    batcher.build(meshes, cache, batch);
    ASSERT_EQ(batch.errors.size(), 1u);
    ASSERT_EQ(batch.streamed.size(), 3u);
    EXPECT_EQ(batch.streamed[0].color[0], 128);
    EXPECT_EQ(batch.streamed[0].color[1], 255);
    EXPECT_EQ(batch.streamed[0].color[2], 0);
    batcher.build(meshes, cache, batch);
    EXPECT_TRUE(batch.errors.empty());
}

TEST(MeshBatcherTest, InstancedCallsAreCappedAndTheRestStreamed) {
    MeshCache cache;
    MeshBatcher batcher;
    MeshBatch batch;
    std::vector<MeshInstance> meshes;
    std::vector<std::shared_ptr<const MeshData>> shared;
    for (std::size_t i = 0; i < MeshBatcher::kMaxGroups + 8; ++i) {
        shared.push_back(unitBox());
        meshes.push_back({shared.back(), glm::mat4(1.0f), glm::vec4(1.0f)});
        meshes.push_back({shared.back(), glm::mat4(1.0f), glm::vec4(1.0f)});
    }
    batcher.build(meshes, cache, batch);
    EXPECT_EQ(batch.groups.size(), MeshBatcher::kMaxGroups);
    EXPECT_EQ(batch.streamed.size(), 8u * 2u * 36u);
}

}  // namespace
}  // namespace rb
