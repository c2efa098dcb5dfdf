#pragma once

#include <exception>
#include <utility>

#include "compat/StdCompat.h"

namespace rb {

// A timed sequence of a behaviour: a C++20 coroutine that waits with
//   co_await WaitForSeconds{s};   // game time (follows the time scale)
//   co_await WaitForEndOfFrame{}; // after this frame has been drawn
//   co_await WaitForFrame{};      // next frame, after the frame ticks
// Started with Behaviour::startRoutine; runs at once up to its first wait.
class Routine {
  public:
    enum class Wait { None, Seconds, Frame, EndOfFrame };

    struct promise_type {
        Wait wait = Wait::None;
        float seconds = 0.0f;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    // Hands the coroutine frame over to the scheduler, which destroys it.
    Handle release() { return std::exchange(handle_, {}); }

  private:
    Handle handle_;
};

namespace detail {
struct RoutineAwait {
    Routine::Wait kind;
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = kind;
        h.promise().seconds = seconds;
    }
    void await_resume() const noexcept {}
};
}  // namespace detail

struct WaitForSeconds : detail::RoutineAwait {
    explicit WaitForSeconds(float s) : RoutineAwait{Routine::Wait::Seconds, s} {}
};
struct WaitForFrame : detail::RoutineAwait {
    WaitForFrame() : RoutineAwait{Routine::Wait::Frame, 0.0f} {}
};
struct WaitForEndOfFrame : detail::RoutineAwait {
    WaitForEndOfFrame() : RoutineAwait{Routine::Wait::EndOfFrame, 0.0f} {}
};

}  // namespace rb
