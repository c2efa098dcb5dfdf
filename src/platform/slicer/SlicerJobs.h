#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "platform/slicer/LazyTarget.h"
#include "platform/slicer/MeshPool.h"
#include "platform/slicer/SlicePlane.h"
#include "platform/slicer/SliceTarget.h"
#include "platform/slicer/SliceTypes.h"

namespace rb {

class MeshSlicer;

// Cuts computed off the main thread. The main thread submits cuts and polls for finished ones once a
// frame; it waits for a worker only when it asks to (wait) and takes no lock: submissions go onto a lock-free
// stack that a worker empties in one exchange, and each job hands its result back through an atomic state. A
// cancelled ticket (its target destroyed meanwhile) is skipped if still queued and its result dropped
// otherwise. The destructor lets running cuts finish, drops queued ones and joins the workers.
class SlicerJobs {
  public:
    using Ticket = std::uint64_t;
    struct Finished {
        Ticket ticket = 0;
        SliceResult result;
    };
    // Runs on the worker after a cut that cut or missed, not one rejected or cancelled (work on the result
    // that the main thread should not do, such as the pieces' collision shapes, or the whole mesh's when
    // the plane missed it); what it writes is visible to the main thread once the job is done.
    using Finish = std::function<void(SliceResult&)>;

    explicit SlicerJobs(int workers = 1);
    ~SlicerJobs();
    SlicerJobs(const SlicerJobs&) = delete;
    SlicerJobs& operator=(const SlicerJobs&) = delete;

    // Main thread. The target stays alive until the job is done with it.
    Ticket submit(std::shared_ptr<const SliceTarget> target, const SlicePlane& plane,
                  const SliceOptions& options, Finish finish = {});
    // The same for a target that the worker prepares if no cut has yet (a refused mesh comes back
    // SliceStatus::Rejected with the reason).
    Ticket submit(std::shared_ptr<const LazyTarget> target, const SlicePlane& plane,
                  const SliceOptions& options, Finish finish = {});
    // Main thread: has a worker ready `target` for cutting ahead of its first cut (at a level load): the
    // target prepared, the worker's buffers sized and the pool given storage written through for its
    // pieces (MeshSlicer::reserveFor), so that its cuts fault in no memory. Nothing comes back from it.
    // `cuts`: cuts of it whose pieces may live at once.
    void prepare(std::shared_ptr<const LazyTarget> target, std::size_t cuts);
    // Main thread: blocks until the ticket's job is done (at once if it is, or if the ticket is unknown).
    void wait(Ticket ticket);
    // Main thread. The ticket's result will not be handed out.
    void cancel(Ticket ticket);
    // Main thread, once a frame: the cuts finished since the last call, in the order they were submitted.
    std::vector<Finished> poll();
    // Main thread: submitted and neither polled nor cancelled yet.
    std::size_t pending() const { return inFlight_.size(); }
    // Where spent pieces hand their storage back: share a piece's mesh through it, and the cuts after
    // its last owner lets go write into that storage (any thread may release a shared mesh).
    MeshPool& pool() { return pool_; }

  private:
    enum class State : std::uint8_t { Queued, Done };
    struct Job {
        Ticket ticket = 0;
        std::shared_ptr<const SliceTarget> target;
        std::shared_ptr<const LazyTarget> lazy;  // when `target` is null
        SlicePlane plane;
        SliceOptions options;
        Finish finish;
        SliceResult result;
        std::atomic<State> state{State::Queued};
        std::atomic<bool> cancelled{false};
        std::size_t readyCuts = 0;  // prepare(): ready the target for that many cuts, cut nothing
    };
    struct Node {
        std::shared_ptr<Job> job;
        Node* next = nullptr;
    };

    Ticket push(std::shared_ptr<Job> job, const SlicePlane& plane, const SliceOptions& options,
                Finish finish);
    void enqueue(std::shared_ptr<Job> job);
    void work();
    void run(Job& job, MeshSlicer& slicer);

    MeshPool pool_;
    std::atomic<Node*> head_{nullptr};
    std::atomic<std::uint32_t> signal_{0};  // bumped on every submission and at shutdown
    std::atomic<bool> stop_{false};
    std::vector<std::thread> workers_;
    std::vector<std::shared_ptr<Job>> inFlight_;  // main thread only
    Ticket nextTicket_ = 1;
};

}  // namespace rb
