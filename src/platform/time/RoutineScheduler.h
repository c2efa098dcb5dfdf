#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/time/Routine.h"

namespace rb {

class Behaviour;

// Runs the timed sequences of all behaviours. A sequence waiting on time or on the next frame resumes in
// the phase after the frame ticks; one waiting for the end of the frame resumes after rendering. A wait
// begun in a frame never ends in that same phase of that frame. Stopping a sequence destroys its frame
// at once, or, when it is the one running, as soon as it next suspends.
class RoutineScheduler {
  public:
    using Id = std::uint64_t;

    RoutineScheduler() = default;
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    Id start(Behaviour* owner, Routine routine, double now, std::uint64_t frame);
    void stop(Id id);
    void stopAll(const Behaviour* owner);
    void clear();

    void resumeTimed(double now, std::uint64_t frame);
    void resumeEndOfFrame(double now, std::uint64_t frame);

    std::size_t count(const Behaviour* owner) const;
    std::size_t count() const;

  private:
    enum class Pass { Other, Timed, EndOfFrame };

    struct Entry {
        Id id = 0;
        Behaviour* owner = nullptr;
        Routine::Handle handle;
        Routine::Wait wait = Routine::Wait::None;
        double resumeAt = 0.0;
        std::uint64_t yieldFrame = 0;
        Pass yieldPass = Pass::Other;
        bool running = false;
        bool done = false;
    };

    void run(Entry& e, double now, std::uint64_t frame);
    void finish(Entry& e);
    void resumeWhere(bool endOfFrame, double now, std::uint64_t frame);
    void sweep();

    std::vector<std::unique_ptr<Entry>> entries_;
    Id nextId_ = 0;
    Pass pass_ = Pass::Other;
    int depth_ = 0;  // > 0 while resuming: entries are only marked, then swept
};

}  // namespace rb
