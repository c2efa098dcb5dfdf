#include <algorithm>
#include <map>
#include <memory>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "platform/render/MeshCache.h"
#include "platform/render/PiecePool.h"
#include "platform/render/RangeAllocator.h"

namespace rb {
namespace {

// Random allocations and frees against a plain list of what is handed out: no two live ranges overlap,
// every range lies inside the capacity, a freed range is handed out again before the allocator grows,
// and growing leaves every live range where it was.
TEST(RangeAllocatorTest, LiveRangesNeverOverlapAndFreedSpaceIsReused) {
    RangeAllocator allocator(64);
    std::map<std::size_t, std::size_t> live;  // offset -> size
    std::mt19937 random(7);
    for (int step = 0; step < 4000; ++step) {
        if (live.size() < 40 || random() % 2 == 0) {
            const std::size_t size = 1 + random() % 40;
            auto offset = allocator.allocate(size);
            if (!offset) {
                const auto before = live;
                allocator.grow(allocator.capacity() * 2);
                EXPECT_EQ(live, before);
                offset = allocator.allocate(size);
            }
            ASSERT_TRUE(offset) << "nothing fits after doubling";
            ASSERT_LE(*offset + size, allocator.capacity());
            auto next = live.lower_bound(*offset);
            if (next != live.end()) {
                ASSERT_LE(*offset + size, next->first) << "overlaps the next range";
            }
            if (next != live.begin()) {
                const auto previous = std::prev(next);
                ASSERT_LE(previous->first + previous->second, *offset) << "overlaps the previous range";
            }
            live.emplace(*offset, size);
        } else {
            auto it = live.begin();
            std::advance(it, static_cast<long>(random() % live.size()));
            allocator.free(it->first, it->second);
            // The same size fits where it was at the latest: first fit never looks past it.
            const auto again = allocator.allocate(it->second);
            ASSERT_TRUE(again);
            EXPECT_LE(*again, it->first);
            allocator.free(*again, it->second);
            live.erase(it);
        }
        std::size_t used = 0;
        for (const auto& [offset, size] : live) used += size;
        ASSERT_EQ(allocator.used(), used);
    }
    // About 2,000 ranges of 20 on average were handed out, never more than a hundred or so at once.
    EXPECT_LE(allocator.capacity(), 16384u) << "freed space is not being reused";
    for (const auto& [offset, size] : live) allocator.free(offset, size);
    EXPECT_EQ(allocator.used(), 0u);
    EXPECT_EQ(allocator.allocate(allocator.capacity()), std::optional<std::size_t>(0))
        << "freed neighbours were not merged back into one range";
}

TEST(RangeAllocatorTest, EndAndHolesFollowTheHighestRangeInUse) {
    RangeAllocator allocator(100);
    EXPECT_EQ(allocator.end(), 0u);
    const std::size_t a = *allocator.allocate(10);
    const std::size_t b = *allocator.allocate(10);
    const std::size_t c = *allocator.allocate(10);
    EXPECT_EQ(allocator.end(), 30u);
    EXPECT_EQ(allocator.holes(), 0u);
    allocator.free(b, 10);
    EXPECT_EQ(allocator.end(), 30u);
    EXPECT_EQ(allocator.holes(), 1u);
    allocator.free(c, 10);
    EXPECT_EQ(allocator.end(), 10u);
    EXPECT_EQ(allocator.holes(), 0u);
    allocator.free(a, 10);
    EXPECT_EQ(allocator.end(), 0u);
}

TEST(PiecePoolTest, GrowsWhenFullAndReturnsToItsFirstSizeWhenEmpty) {
    PiecePool pool({.vertices = 100, .indices = 300, .slots = 2});
    std::vector<PieceRange> pieces;
    for (int i = 0; i < 5; ++i) pieces.push_back(pool.allocate(60, 150));
    EXPECT_GE(pool.vertexCapacity(), 300u);
    EXPECT_GE(pool.indexCapacity(), 750u);
    EXPECT_GE(pool.slotCapacity(), 5u);
    std::vector<std::uint32_t> slots;
    for (const PieceRange& p : pieces) slots.push_back(p.slot);
    std::sort(slots.begin(), slots.end());
    EXPECT_EQ(std::adjacent_find(slots.begin(), slots.end()), slots.end()) << "two pieces share a slot";
    EXPECT_EQ(pieces[0].vertexOffset, 0u) << "growing moved a piece";

    // A freed piece's ranges and slot go to the next piece of the same size.
    pool.free(pieces[2]);
    const std::uint64_t generation = pool.generation();
    const PieceRange again = pool.allocate(60, 150);
    EXPECT_EQ(again.vertexOffset, pieces[2].vertexOffset);
    EXPECT_EQ(again.indexOffset, pieces[2].indexOffset);
    EXPECT_EQ(again.slot, pieces[2].slot);
    pieces[2] = again;

    for (const PieceRange& p : pieces) pool.free(p);
    EXPECT_EQ(pool.pieceCount(), 0u);
    EXPECT_EQ(pool.generation(), generation + 1);
    EXPECT_EQ(pool.vertexCapacity(), 100u);
    EXPECT_EQ(pool.indexCapacity(), 300u);
    EXPECT_EQ(pool.slotCapacity(), 2u);
}

// The GPU's slot table holds so many pieces; the cache keeps the pieces beyond them as models, and a
// freed slot takes a piece again.
TEST(PiecePoolTest, PiecesBeyondTheSlotsAreKeptAsModels) {
    MeshCache cache(PiecePoolSettings{.vertices = 64, .indices = 64, .slots = 1});
    cache.pieces().limitSlots(3);
    std::vector<std::shared_ptr<const MeshData>> meshes;
    std::vector<MeshRole> roles;
    for (int i = 0; i < 4; ++i) {
        auto mesh = std::make_shared<MeshData>();
        mesh->positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
        mesh->indices = {0, 1, 2};
        meshes.push_back(mesh);
        roles.push_back(cache.get(mesh, MeshRole::Piece).role);
    }
    EXPECT_EQ(roles,
              (std::vector<MeshRole>{MeshRole::Piece, MeshRole::Piece, MeshRole::Piece, MeshRole::Model}));
    EXPECT_EQ(cache.pieces().slotCapacity(), 3u);
    meshes.erase(meshes.begin());
    cache.collectExpired();
    auto next = std::make_shared<MeshData>(*meshes.front());
    EXPECT_EQ(cache.get(next, MeshRole::Piece).role, MeshRole::Piece);

    MeshCache noPool(PiecePoolSettings{.maxSlots = 0});
    noPool.pieces().limitSlots(512);  // the backend's limit does not raise the setting
    EXPECT_EQ(noPool.get(next, MeshRole::Piece).role, MeshRole::Model);
}

TEST(PiecePoolTest, CompactionPacksTheLivePiecesInTheirOrder) {
    PiecePool pool({.vertices = 1000, .indices = 1000, .slots = 8});
    std::vector<PieceRange> pieces;
    for (std::size_t size : {30u, 60u, 90u, 120u, 150u}) pieces.push_back(pool.allocate(size / 3, size));
    pool.free(pieces[1]);
    pool.free(pieces[3]);
    ASSERT_EQ(pool.indexHoles(), 2u);
    std::vector<PieceRange*> live = {&pieces[4], &pieces[0], &pieces[2]};
    const std::vector<IndexMove> moves = pool.compactIndices(live);
    EXPECT_EQ(pool.indexHoles(), 0u);
    ASSERT_EQ(moves.size(), 3u);
    EXPECT_EQ(moves[0].from, 0u);
    EXPECT_EQ(moves[0].to, 0u);
    EXPECT_EQ(moves[1].from, 90u);  // the 90-index piece came after 30 + 60
    EXPECT_EQ(moves[1].to, 30u);
    EXPECT_EQ(moves[2].from, 300u);
    EXPECT_EQ(moves[2].to, 120u);
    EXPECT_EQ(pieces[4].indexOffset, 120u);
    EXPECT_EQ(pieces[0].vertexOffset, 0u) << "compaction leaves vertices where they are";
    // A new piece goes after the packed ones.
    EXPECT_EQ(pool.allocate(10, 30).indexOffset, 270u);
}

TEST(PieceRunsTest, NeighboursMergeAndGapsOrHandednessSplit) {
    const auto piece = [](std::size_t index, std::size_t count, std::size_t vertex, bool mirrored) {
        return PieceSpan{{vertex, 10, index, count, 0}, mirrored};
    };
    std::vector<PieceSpan> pieces = {piece(60, 30, 50, false), piece(0, 30, 0, false),
                                     piece(30, 30, 90, true), piece(90, 30, 20, false),
                                     piece(200, 30, 40, false)};
    std::vector<PieceRun> runs;
    buildPieceRuns(pieces, runs);
    ASSERT_EQ(runs.size(), 4u);
    // 0 alone (its neighbour at 30 is mirrored), 60 + 90 together, 200 after a gap, then the mirrored one.
    EXPECT_EQ(runs[0].firstIndex, 0u);
    EXPECT_EQ(runs[0].indexCount, 30u);
    EXPECT_EQ(runs[1].firstIndex, 60u);
    EXPECT_EQ(runs[1].indexCount, 60u);
    EXPECT_EQ(runs[1].minVertex, 20u);
    EXPECT_EQ(runs[1].maxVertex, 59u);
    EXPECT_EQ(runs[2].firstIndex, 200u);
    EXPECT_FALSE(runs[2].mirrored);
    EXPECT_TRUE(runs[3].mirrored);
    EXPECT_EQ(runs[3].firstIndex, 30u);
}

// Runs joined across their smallest gaps until few enough are left; mirrored runs stay as they are.
TEST(PieceRunsTest, PlainRunsJoinAcrossTheSmallestGaps) {
    const auto run = [](std::size_t first, std::size_t count, std::size_t lowVertex, bool mirrored) {
        return PieceRun{first, count, lowVertex, lowVertex + 9, mirrored};
    };
    std::vector<PieceRun> runs = {run(0, 30, 40, false), run(40, 30, 0, false), run(200, 30, 60, false),
                                  run(235, 30, 20, false), run(90, 30, 90, true)};
    EXPECT_EQ(joinPlainRuns(runs, 4), 4u);
    ASSERT_EQ(runs.size(), 5u);
    EXPECT_EQ(joinPlainRuns(runs, 2), 2u);  // gaps of 5 (200-230 | 235) and 10 (0-30 | 40) close
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].firstIndex, 0u);
    EXPECT_EQ(runs[0].indexCount, 70u);
    EXPECT_EQ(runs[0].minVertex, 0u);
    EXPECT_EQ(runs[0].maxVertex, 49u);
    EXPECT_EQ(runs[1].firstIndex, 200u);
    EXPECT_EQ(runs[1].indexCount, 65u);
    EXPECT_EQ(runs[1].minVertex, 20u);
    EXPECT_EQ(runs[1].maxVertex, 69u);
    EXPECT_TRUE(runs[2].mirrored);
    EXPECT_EQ(runs[2].indexCount, 30u);
    EXPECT_EQ(joinPlainRuns(runs, 1), 1u);
    EXPECT_EQ(runs[0].indexCount, 265u);
}

// However few the runs, those closer than a small gap become one; wider gaps stay.
TEST(PieceRunsTest, PlainRunsJoinAcrossSmallGapsWhateverTheirNumber) {
    const auto run = [](std::size_t first, std::size_t count) { return PieceRun{first, count, 0, 9, false}; };
    std::vector<PieceRun> runs = {run(0, 30), run(36, 30), run(72, 30), run(300, 30),
                                  PieceRun{110, 30, 0, 9, true}};
    EXPECT_EQ(joinPlainRuns(runs, 8, 6), 2u);
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].firstIndex, 0u);
    EXPECT_EQ(runs[0].indexCount, 102u);
    EXPECT_EQ(runs[1].firstIndex, 300u);
    EXPECT_TRUE(runs[2].mirrored);
    EXPECT_EQ(joinPlainRuns(runs, 8, 5), 2u);
}

}  // namespace
}  // namespace rb
