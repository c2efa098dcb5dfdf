#pragma once

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "platform/events/ClassStatics.h"
#include "platform/events/EventTrace.h"

namespace rb {

// An ordered list of handlers, each a receiver and one of its operations. Only `Owner` raises it.
//  - add appends (the same handler added twice runs twice);
//  - remove deletes the most recently added occurrence, and does nothing when absent;
//  - raise calls the list as it stood when the raise began, in order; an empty list does nothing.
// Usage: `Enemy::onDeath.add<&CameraMovement::OnKillEnemy>(this);`
template <class Owner, class... Args>
class GameEvent {
  public:
    explicit GameEvent(std::string name) : name_(std::move(name)) {}
    GameEvent(const GameEvent&) = delete;
    GameEvent& operator=(const GameEvent&) = delete;

    template <auto Op, class R>
    void add(R* receiver) {
        handlers_.push_back(Handler{receiver, &thunk<Op, R>});
    }

    template <auto Op, class R>
    void remove(R* receiver) {
        const Handler h{receiver, &thunk<Op, R>};
        auto it = std::find(handlers_.rbegin(), handlers_.rend(), h);
        if (it != handlers_.rend()) handlers_.erase(std::next(it).base());
    }

    bool empty() const { return handlers_.empty(); }
    std::size_t size() const { return handlers_.size(); }
    const std::string& name() const { return name_; }
    void clear() { handlers_.clear(); }

  private:
    friend Owner;

    // The trace sees every raise site reached, also with no handler listening.
    void raise(Args... args) {
        if (EventTrace::active()) {
            if constexpr (sizeof...(Args) == 0) {
                EventTrace::record(name_, EventPayload{});
            } else {
                EventTrace::record(name_, tracePayload(args...));
            }
        }
        if (handlers_.empty()) return;
        const std::vector<Handler> snapshot = handlers_;
        for (const Handler& h : snapshot) h.call(h.receiver, args...);
    }

    struct Handler {
        void* receiver;
        void (*call)(void*, Args...);
        bool operator==(const Handler&) const = default;
    };

    template <auto Op, class R>
    static void thunk(void* receiver, Args... args) {
        (static_cast<R*>(receiver)->*Op)(args...);
    }

    std::string name_;
    std::vector<Handler> handlers_;
};

// A class-wide event: one list for the whole process, emptied when a fresh Engine starts.
template <class Owner, class... Args>
class StaticEvent : public GameEvent<Owner, Args...> {
  public:
    explicit StaticEvent(std::string name)
        : GameEvent<Owner, Args...>(std::move(name)), token_(ClassStatics::add([this] { this->clear(); })) {}
    ~StaticEvent() { ClassStatics::remove(token_); }

  private:
    int token_;
};

}  // namespace rb
