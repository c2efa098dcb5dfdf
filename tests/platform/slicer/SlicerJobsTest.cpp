// Cuts on worker threads: the same results as a cut on the spot, cancelled tickets never handed out, and
// a clean shutdown with work still queued.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <set>
#include <thread>
#include <vector>

#include "platform/mesh/MeshPrimitives.h"
#include "platform/slicer/MeshSlicer.h"
#include "platform/slicer/SlicerJobs.h"

namespace rb {
namespace {

std::shared_ptr<const SliceTarget> target(MeshData mesh) {
    return std::make_shared<const SliceTarget>(std::make_shared<const MeshData>(std::move(mesh)));
}

SlicePlane plane(int i) {
    const float a = 0.37f * static_cast<float>(i);
    return {{0.05f * static_cast<float>(i % 3), 0.02f, 0.0f}, {std::sin(a), 1.0f, std::cos(a)}};
}

// Polls (as a frame loop would) until `count` results came back or a generous deadline passed.
std::vector<SlicerJobs::Finished> collect(SlicerJobs& jobs, std::size_t count) {
    std::vector<SlicerJobs::Finished> all;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (all.size() < count && std::chrono::steady_clock::now() < deadline) {
        for (SlicerJobs::Finished& f : jobs.poll()) all.push_back(std::move(f));
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return all;
}

TEST(SlicerJobs, ResultsMatchCutsOnTheSpot) {
    const auto sphere = target(mesh::icosphere(3, 1.0f));
    const auto torus = target(mesh::torus(1.0f, 0.3f, 32, 16));
    for (const int workers : {1, 3}) {
        SlicerJobs jobs(workers);
        std::vector<SlicerJobs::Ticket> tickets;
        for (int i = 0; i < 8; ++i) tickets.push_back(jobs.submit(i % 2 == 0 ? sphere : torus, plane(i), {}));
        EXPECT_EQ(jobs.pending(), 8u);
        const std::vector<SlicerJobs::Finished> done = collect(jobs, 8);
        ASSERT_EQ(done.size(), 8u) << workers << " workers";
        EXPECT_EQ(jobs.pending(), 0u);
        MeshSlicer here;
        for (const SlicerJobs::Finished& f : done) {
            const auto i =
                static_cast<int>(std::find(tickets.begin(), tickets.end(), f.ticket) - tickets.begin());
            ASSERT_LT(i, 8);
            const SliceResult expected = here.cut(i % 2 == 0 ? *sphere : *torus, plane(i), {});
            EXPECT_EQ(f.result.status, SliceStatus::Cut);
            ASSERT_EQ(f.result.pieces.size(), expected.pieces.size());
            for (std::size_t p = 0; p < expected.pieces.size(); ++p) {
                EXPECT_EQ(f.result.pieces[p].volume, expected.pieces[p].volume);
                EXPECT_EQ(f.result.pieces[p].mesh.indices, expected.pieces[p].mesh.indices);
            }
        }
    }
}

TEST(SlicerJobs, CancelledTicketsAreNeverHandedOut) {
    const auto big = target(mesh::icosphere(5, 1.0f));
    SlicerJobs jobs;
    std::set<SlicerJobs::Ticket> kept, dropped;
    for (int i = 0; i < 12; ++i) {
        const SlicerJobs::Ticket t = jobs.submit(big, plane(i), {});
        (i % 3 == 0 ? dropped : kept).insert(t);
    }
    for (const SlicerJobs::Ticket t : dropped) jobs.cancel(t);
    jobs.cancel(9999);  // unknown tickets are ignored
    EXPECT_EQ(jobs.pending(), kept.size());
    const std::vector<SlicerJobs::Finished> done = collect(jobs, kept.size());
    std::set<SlicerJobs::Ticket> got;
    for (const SlicerJobs::Finished& f : done) got.insert(f.ticket);
    EXPECT_EQ(got, kept);
    // Nothing else turns up later either.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_TRUE(jobs.poll().empty());
}

TEST(SlicerJobs, ShutdownWithQueuedWorkReleasesEverything) {
    const auto big = target(mesh::icosphere(5, 1.0f));
    {
        SlicerJobs jobs(2);
        for (int i = 0; i < 20; ++i) jobs.submit(big, plane(i), {});
    }
    // Every job let go of the target: none leaked, none still running.
    EXPECT_EQ(big.use_count(), 1);
}

// Waiting for a ticket returns once its cut is done, so the next poll hands it out; the finishing step ran
// on the worker before that, on the result's pieces (or on a miss, which has none).
TEST(SlicerJobs, WaitReturnsWithTheCutDoneAndItsFinishingStepRun) {
    SlicerJobs jobs;
    const auto dense = target(mesh::icosphere(6, 1.0f));
    std::vector<std::size_t> seen;  // written on the worker, read after the wait
    const SlicerJobs::Ticket ticket =
        jobs.submit(dense, plane(1), {}, [&](SliceResult& r) { seen.push_back(r.pieces.size()); });
    const SlicerJobs::Ticket miss =
        jobs.submit(dense, {{0.0f, 5.0f, 0.0f}, {0.0f, 1.0f, 0.0f}}, {},
                    [&](SliceResult& r) { seen.push_back(99 + r.pieces.size()); });
    jobs.wait(ticket);
    jobs.wait(miss);
    const std::vector<SlicerJobs::Finished> done = jobs.poll();
    ASSERT_EQ(done.size(), 2u);
    EXPECT_EQ(done[0].result.status, SliceStatus::Cut);
    EXPECT_EQ(done[1].result.status, SliceStatus::Missed);
    EXPECT_EQ(seen, (std::vector<std::size_t>{2u, 99u}));
    jobs.wait(ticket);  // handed out already: returns at once
}

// Spent pieces hand their storage back: once the last owner of the pieces shared through the pool lets
// go, the next cut writes into those very arrays, and a pool full to its limit frees what comes back.
TEST(SlicerJobs, CutsLandInTheStorageOfSpentPieces) {
    SlicerJobs jobs;
    const auto sphere = target(mesh::icosphere(4, 1.0f));
    jobs.wait(jobs.submit(sphere, plane(2), {}));
    std::vector<SlicerJobs::Finished> first = jobs.poll();
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(first[0].result.pieces.size(), 2u);
    std::set<const glm::vec3*> spent;
    std::vector<std::shared_ptr<const MeshData>> shared;
    for (SlicePiece& piece : first[0].result.pieces) {
        spent.insert(piece.mesh.positions.data());
        shared.push_back(jobs.pool().share(std::move(piece.mesh)));
    }
    std::shared_ptr<const MeshData> keeper = shared[0];  // a second owner: nothing comes back yet
    shared.clear();
    EXPECT_EQ(jobs.pool().spares(), 1u);
    keeper.reset();
    EXPECT_EQ(jobs.pool().spares(), 2u);

    jobs.wait(jobs.submit(sphere, plane(2), {}));
    const std::vector<SlicerJobs::Finished> second = jobs.poll();
    ASSERT_EQ(second.size(), 1u);
    ASSERT_EQ(second[0].result.pieces.size(), 2u);
    for (const SlicePiece& piece : second[0].result.pieces)
        EXPECT_TRUE(spent.contains(piece.mesh.positions.data()));
    EXPECT_EQ(jobs.pool().spares(), 0u);

    MeshPool small(64);
    MeshData piece = mesh::icosphere(1, 1.0f);
    small.share(std::move(piece)).reset();
    EXPECT_EQ(small.spares(), 0u);
    EXPECT_EQ(small.spareBytes(), 0u);
}

// A target readied at a load (MeshSlicer::reserveFor, what SlicerJobs::prepare has the worker do) cuts
// into the storage written then: over varied planes, with the last two cuts' pieces still alive, no array of
// a piece is anywhere else (none had to grow), and a smaller mesh's pieces take its own smaller spares.
TEST(SlicerJobs, ReadiedTargetsCutIntoTheStorageWrittenAtTheLoad) {
    const auto sphere = target(mesh::icosphere(4, 1.0f));
    const auto small = target(mesh::icosphere(2, 0.5f));
    MeshSlicer slicer;
    MeshPool pool;
    slicer.reserveFor(*small, pool, 1);
    slicer.reserveFor(*sphere, pool, 3);
    std::set<const void*> readied;
    std::vector<MeshData> spares(pool.spares());
    for (MeshData& spare : spares) {
        ASSERT_TRUE(pool.take(spare));
        readied.insert(spare.positions.data());
        readied.insert(spare.normals.data());
        readied.insert(spare.indices.data());
    }
    ASSERT_EQ(spares.size(), 8u);
    for (MeshData& spare : spares) pool.share(std::move(spare));

    SliceOptions options;
    options.parts = PartSplit::WholeSide;
    std::vector<std::shared_ptr<const MeshData>> alive;
    for (int i = 0; i < 16; ++i) {
        const bool ofSmall = i % 4 == 3;
        const SliceTarget& t = ofSmall ? *small : *sphere;
        SliceResult result;
        MeshSlicer::takeStorage(t, pool, result);
        SlicePlane p = plane(i);
        p.point *= ofSmall ? 0.5f : 1.0f;
        slicer.cut(t, p, options, result);
        ASSERT_EQ(result.status, SliceStatus::Cut) << i;
        for (SlicePiece& piece : result.pieces) {
            EXPECT_TRUE(readied.contains(piece.mesh.positions.data())) << "cut " << i;
            EXPECT_TRUE(readied.contains(piece.mesh.normals.data())) << "cut " << i;
            EXPECT_TRUE(readied.contains(piece.mesh.indices.data())) << "cut " << i;
            if (ofSmall) {
                EXPECT_LT(piece.mesh.positions.capacity(), sphere->mesh().positions.size() / 2);
            }
            alive.push_back(pool.share(std::move(piece.mesh)));
        }
        // Debris lives a while: the pieces of the last two cuts are still about.
        if (alive.size() > 4) alive.erase(alive.begin(), alive.begin() + 2);
    }
}

// A target submitted unprepared is made ready by the worker with its first cut: the main thread does none
// of its checks, a mesh unfit for cutting comes back rejected with the reason, and later cuts share it.
TEST(SlicerJobs, UnpreparedTargetsAreMadeReadyOnTheWorker) {
    SlicerJobs jobs;
    const auto sphere =
        std::make_shared<const LazyTarget>(std::make_shared<const MeshData>(mesh::icosphere(3, 1.0f)));
    MeshData broken = mesh::icosphere(1, 1.0f);
    broken.indices.back() = 9999;
    const auto bad = std::make_shared<const LazyTarget>(std::make_shared<const MeshData>(std::move(broken)));
    EXPECT_EQ(sphere->ifReady(), nullptr);
    const SlicerJobs::Ticket good = jobs.submit(sphere, plane(1), {});
    const SlicerJobs::Ticket refused = jobs.submit(bad, plane(1), {});
    jobs.wait(good);
    jobs.wait(refused);
    const std::vector<SlicerJobs::Finished> done = jobs.poll();
    ASSERT_EQ(done.size(), 2u);
    EXPECT_EQ(done[0].result.status, SliceStatus::Cut);
    EXPECT_EQ(done[1].result.status, SliceStatus::Rejected);
    EXPECT_NE(done[1].result.error.find("9999"), std::string::npos) << done[1].result.error;
    ASSERT_NE(sphere->ifReady(), nullptr);
    ASSERT_NE(bad->ifReady(), nullptr);
    EXPECT_FALSE(bad->ifReady()->error().empty());
    const SliceResult here = MeshSlicer{}.cut(*sphere->ifReady(), plane(1), {});
    ASSERT_EQ(here.pieces.size(), done[0].result.pieces.size());
    EXPECT_EQ(here.pieces[0].mesh.indices, done[0].result.pieces[0].mesh.indices);
}

}  // namespace
}  // namespace rb
