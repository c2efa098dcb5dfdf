/*
 * Runs mesh cuts on worker threads and hands the results back to the main thread. A submitted job
 * is held twice: by a node on the shared stack, which leads a worker to it, and by `inFlight_`,
 * which lets poll, wait and cancel find it by ticket. A worker takes the whole stack, runs each
 * job with its own slicer and marks it Done, and the next poll moves the result out. `signal_` is
 * the counter that idle workers sleep on.
 */
#include "platform/slicer/SlicerJobs.h"

#include <algorithm>
#include <cassert>
#include <utility>

#include "platform/slicer/MeshSlicer.h"

namespace rb {

SlicerJobs::SlicerJobs(int workers) {
    assert(workers >= 1 && "SlicerJobs: at least one worker");
    workers_.reserve(static_cast<std::size_t>(workers));
    // The threads start in the constructor's body, when every member they use is already
    // initialised.
    for (int i = 0; i < workers; ++i) workers_.emplace_back([this] { work(); });
}

SlicerJobs::~SlicerJobs() {
    stop_.store(true, std::memory_order_release);
    // Comes after the store to `stop_`: a worker woken by this bump, or one that reads the new
    // count, then also sees the stop flag.
    signal_.fetch_add(1, std::memory_order_release);
    signal_.notify_all();
    for (std::thread& t : workers_) t.join();
    // Whatever no worker took is dropped.
    Node* node = head_.exchange(nullptr, std::memory_order_acquire);
    // The workers are joined, so the nodes can be walked and freed without further
    // synchronisation.
    while (node != nullptr) {
        Node* next = node->next;
        delete node;
        node = next;
    }
}

SlicerJobs::Ticket SlicerJobs::submit(std::shared_ptr<const SliceTarget> target, const SlicePlane& plane,
                                      const SliceOptions& options, Finish finish) {
    assert(target && "SlicerJobs::submit: no target");
    auto job = std::make_shared<Job>();
    job->target = std::move(target);
    return push(std::move(job), plane, options, std::move(finish));
}

SlicerJobs::Ticket SlicerJobs::submit(std::shared_ptr<const LazyTarget> target, const SlicePlane& plane,
                                      const SliceOptions& options, Finish finish) {
    assert(target && "SlicerJobs::submit: no target");
    auto job = std::make_shared<Job>();
    job->lazy = std::move(target);
    return push(std::move(job), plane, options, std::move(finish));
}

SlicerJobs::Ticket SlicerJobs::push(std::shared_ptr<Job> job, const SlicePlane& plane,
                                    const SliceOptions& options, Finish finish) {
    job->plane = plane;
    job->options = options;
    job->finish = std::move(finish);
    // Tickets start at 1, so the 0 of a prepare() job matches no submitted one.
    job->ticket = nextTicket_++;
    inFlight_.push_back(job);
    enqueue(std::move(job));
    // `job` was moved from above, so the ticket is read through the copy kept in `inFlight_`.
    return inFlight_.back()->ticket;
}

void SlicerJobs::prepare(std::shared_ptr<const LazyTarget> target, std::size_t cuts) {
    // A count of 0 would make run() take the job for a cut.
    assert(target && cuts > 0 && "SlicerJobs::prepare: no target");
    auto job = std::make_shared<Job>();
    job->lazy = std::move(target);
    job->readyCuts = cuts;
    // Not entered in `inFlight_`, so poll, wait and cancel never see this job; its node alone
    // keeps it alive.
    enqueue(std::move(job));
}

void SlicerJobs::enqueue(std::shared_ptr<Job> job) {
    // Lock-free push; the release publishes the job's fields to the worker that takes it.
    auto* node = new Node{std::move(job), head_.load(std::memory_order_relaxed)};
    // A failed exchange writes the current head into `node->next`, so the loop needs no body to
    // retry.
    while (!head_.compare_exchange_weak(node->next, node, std::memory_order_release,
                                        std::memory_order_relaxed)) {
    }
    // Bumped after the push, so a worker that found the stack empty just before it does not sleep
    // through the submission.
    signal_.fetch_add(1, std::memory_order_release);
    signal_.notify_one();
}

void SlicerJobs::cancel(Ticket ticket) {
    const auto it = std::find_if(inFlight_.begin(), inFlight_.end(),
                                 [&](const std::shared_ptr<Job>& job) { return job->ticket == ticket; });
    if (it == inFlight_.end()) return;
    (*it)->cancelled.store(true, std::memory_order_relaxed);
    // A worker may still be cutting this job; the node's shared pointer keeps it alive until that
    // ends.
    inFlight_.erase(it);
}

std::vector<SlicerJobs::Finished> SlicerJobs::poll() {
    std::vector<Finished> out;
    for (std::shared_ptr<Job>& job : inFlight_) {
        if (job->state.load(std::memory_order_acquire) != State::Done) continue;
        out.push_back(Finished{job->ticket, std::move(job->result)});
        job.reset();
    }
    // Handed-out jobs were reset to null above; erasing them keeps the rest in submission order.
    if (!out.empty()) std::erase(inFlight_, nullptr);
    return out;
}

void SlicerJobs::wait(Ticket ticket) {
    const auto it = std::find_if(inFlight_.begin(), inFlight_.end(),
                                 [&](const std::shared_ptr<Job>& job) { return job->ticket == ticket; });
    if (it == inFlight_.end()) return;
    (*it)->state.wait(State::Queued, std::memory_order_acquire);
}

void SlicerJobs::run(Job& job, MeshSlicer& slicer) {
    if (job.readyCuts > 0) {
        slicer.reserveFor(job.lazy->get(), pool_, job.readyCuts);
    } else if (!job.cancelled.load(std::memory_order_relaxed)) {
        // A cut usually gives two pieces: they go into spent pieces' storage when there is some, each
        // into the spare that fits it best (see MeshSlicer::takeStorage).
        const SliceTarget& target = job.target ? *job.target : job.lazy->get();
        MeshSlicer::takeStorage(target, pool_, job.result);
        slicer.cut(target, job.plane, job.options, job.result);
        if (job.finish && job.result.status != SliceStatus::Rejected) job.finish(job.result);
    }
    // Let go before Done is published, so a finished job waiting for poll keeps neither its target
    // nor what `finish` captured alive.
    job.target.reset();
    job.lazy.reset();
    job.finish = nullptr;
    job.state.store(State::Done, std::memory_order_release);
    job.state.notify_all();
}

void SlicerJobs::work() {
    MeshSlicer slicer;
    while (true) {
        // Read before the stack is looked at. If this reads 5 and a push then raises it to 6, the
        // wait on 5 below returns at once and the loop finds the new node.
        const std::uint32_t seen = signal_.load(std::memory_order_acquire);
        Node* batch = head_.exchange(nullptr, std::memory_order_acquire);
        if (batch == nullptr) {
            if (stop_.load(std::memory_order_acquire)) return;
            signal_.wait(seen, std::memory_order_acquire);
            continue;
        }
        // The stack holds the newest first: turn it around to cut in submission order.
        Node* ordered = nullptr;
        // With cuts A, B, C submitted, the stack reads C, B, A; moving each node to the front of
        // `ordered` gives A, B, C.
        while (batch != nullptr) {
            Node* next = batch->next;
            batch->next = ordered;
            ordered = batch;
            batch = next;
        }
        while (ordered != nullptr) {
            Node* next = ordered->next;
            // Checked before each job, so at shutdown the rest of a batch is freed without being
            // cut.
            if (!stop_.load(std::memory_order_acquire)) run(*ordered->job, slicer);
            delete ordered;
            ordered = next;
        }
    }
}

}  // namespace rb
