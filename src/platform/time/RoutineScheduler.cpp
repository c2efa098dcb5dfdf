/*
 * Keeps started coroutines in a list and resumes each when its wait is over. start runs a routine
 * to its first wait; the two resume calls then go through resumeWhere, which picks the ready
 * entries and hands them to run, and run records the next wait. Coroutines may call back into the
 * scheduler, so depth_ delays removal from the list until the outermost call ends.
 */
#include "platform/time/RoutineScheduler.h"

#include <algorithm>

namespace rb {

RoutineScheduler::~RoutineScheduler() {
    clear();
}

RoutineScheduler::Id RoutineScheduler::start(Behaviour* owner, Routine routine, double now,
                                             std::uint64_t frame) {
    auto entry = std::make_unique<Entry>();
    entry->id = ++nextId_;
    entry->owner = owner;
    entry->handle = routine.release();
    // The entry lives on the heap, so this reference holds even if the routine starts others and
    // the vector grows.
    Entry& e = *entry;
    entries_.push_back(std::move(entry));
    // Copied now because sweep may free the entry if the routine has already ended.
    const Id id = e.id;
    ++depth_;
    run(e, now, frame);
    --depth_;
    if (depth_ == 0) sweep();
    return id;
}

void RoutineScheduler::run(Entry& e, double now, std::uint64_t frame) {
    e.running = true;
    // A routine that suspends without one of the Wait types stays at None, and resumeWhere never
    // picks it.
    e.handle.promise().wait = Routine::Wait::None;
    e.handle.resume();
    e.running = false;
    if (e.done || e.handle.done()) {
        finish(e);
        return;
    }
    const auto& p = e.handle.promise();
    e.wait = p.wait;
    e.resumeAt = now + static_cast<double>(p.seconds);
    e.yieldFrame = frame;
    e.yieldPass = pass_;
}

void RoutineScheduler::finish(Entry& e) {
    if (e.handle) {
        e.handle.destroy();
        e.handle = {};
    }
    e.done = true;
}

void RoutineScheduler::stop(Id id) {
    for (auto& e : entries_) {
        if (e->id != id || e->done) continue;
        // A coroutine must not be destroyed while it runs, so it is only marked; run finishes it
        // after resume returns.
        if (e->running) {
            e->done = true;  // destroyed once it suspends
        } else {
            finish(*e);
        }
    }
    if (depth_ == 0) sweep();
}

void RoutineScheduler::stopAll(const Behaviour* owner) {
    for (auto& e : entries_) {
        if (e->owner != owner || (e->done && !e->handle)) continue;
        if (e->running) {
            e->done = true;
        } else {
            finish(*e);
        }
    }
    if (depth_ == 0) sweep();
}

void RoutineScheduler::clear() {
    for (auto& e : entries_) {
        if (!e->running) finish(*e);
    }
    if (depth_ == 0) entries_.clear();
}

// WaitForFrame begun during the ticks of frame 7 skips that frame's timed pass and ends in frame
// 8's. WaitForEndOfFrame begun there ends at the end of frame 7, but one begun in the end-of-frame
// pass waits for frame 8.
void RoutineScheduler::resumeWhere(bool endOfFrame, double now, std::uint64_t frame) {
    ++depth_;
    const Pass outer = pass_;
    pass_ = endOfFrame ? Pass::EndOfFrame : Pass::Timed;
    // Sequences started during this pass run from their own start; the pass covers the ones waiting now.
    const std::size_t n = entries_.size();
    // Loops by index, since a resumed routine may append entries; none are removed while depth_ is
    // above zero, so the first n keep their places.
    for (std::size_t i = 0; i < n; ++i) {
        Entry& e = *entries_[i];
        if (e.done || e.running) continue;
        // Never resume in the pass in which the wait began.
        if (e.yieldFrame == frame && (!endOfFrame || e.yieldPass == Pass::EndOfFrame)) continue;
        bool ready = false;
        switch (e.wait) {
            case Routine::Wait::Seconds:
                ready = !endOfFrame && now >= e.resumeAt;
                break;
            case Routine::Wait::Frame:
                ready = !endOfFrame;
                break;
            case Routine::Wait::EndOfFrame:
                ready = endOfFrame;
                break;
            case Routine::Wait::None:
                ready = false;
                break;
        }
        if (ready) run(e, now, frame);
    }
    pass_ = outer;
    --depth_;
    if (depth_ == 0) sweep();
}

void RoutineScheduler::resumeTimed(double now, std::uint64_t frame) {
    resumeWhere(false, now, frame);
}

void RoutineScheduler::resumeEndOfFrame(double now, std::uint64_t frame) {
    resumeWhere(true, now, frame);
}

void RoutineScheduler::sweep() {
    for (auto& e : entries_) {
        if (e->done && e->handle && !e->running) finish(*e);
    }
    entries_.erase(
        std::remove_if(entries_.begin(), entries_.end(), [](const auto& e) { return e->done && !e->handle; }),
        entries_.end());
}

// Stopped entries still waiting for the sweep are not counted.
std::size_t RoutineScheduler::count(const Behaviour* owner) const {
    return static_cast<std::size_t>(std::count_if(
        entries_.begin(), entries_.end(), [owner](const auto& e) { return e->owner == owner && !e->done; }));
}

std::size_t RoutineScheduler::count() const {
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return !e->done; }));
}

}  // namespace rb
