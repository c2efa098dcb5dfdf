/*
 * Routes primary pointer presses and releases to handler components found by walking up from the
 * raycast hit. A press remembers its click receiver in pressed_ and its position in
 * pressPosition_; the matching release reads both to decide whether it was a click. Press and
 * click receivers are looked up separately, so one press may reach two different objects.
 */
#include "platform/ui/PointerDispatch.h"

#include <vector>

#include "platform/input/Pointer.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Engine.h"
#include "platform/ui/PointerHandlers.h"
#include "platform/ui/UiRaycaster.h"

namespace rb {

namespace {

// Lists the enabled behaviours of one object that implement Handler, in component order. The
// handler interfaces are not derived from Behaviour, so the second dynamic_cast is a cross cast to
// a sibling base.
template <class Handler>
std::vector<Handler*> liveHandlers(const GameObject& go) {
    std::vector<Handler*> out;
    for (const auto& c : go.components()) {
        auto* b = dynamic_cast<Behaviour*>(c.get());
        if (!b || !b->isActiveAndEnabled()) continue;
        if (auto* h = dynamic_cast<Handler*>(b)) out.push_back(h);
    }
    return out;
}

template <class Handler>
GameObject* receiver(GameObject* hit) {
    for (GameObject* o = hit; o; o = o->parent()) {
        if (!liveHandlers<Handler>(*o).empty()) return o;
    }
    return nullptr;
}

// Calls each handler while its behaviour is still live (an earlier one may switch the object off).
template <class Handler, class Call>
void deliver(GameObject& to, Call call) {
    // References to all handlers are taken before the first call, so one destroyed by an earlier
    // handler shows up as null here and is skipped.
    std::vector<Ref<Behaviour>> live;
    std::vector<Handler*> handlers = liveHandlers<Handler>(to);
    for (Handler* h : handlers) live.emplace_back(dynamic_cast<Behaviour*>(h));
    for (std::size_t i = 0; i < handlers.size(); ++i) {
        if (live[i] && live[i]->isActiveAndEnabled()) call(*handlers[i]);
    }
}

}  // namespace

GameObject* PointerDispatch::downReceiver(GameObject* hit) {
    return receiver<PointerDownHandler>(hit);
}

GameObject* PointerDispatch::clickReceiver(GameObject* hit) {
    return receiver<PointerClickHandler>(hit);
}

bool PointerDispatch::acceptsClick(const GameObject& receiver) {
    for (const PointerClickHandler* h : liveHandlers<PointerClickHandler>(receiver)) {
        if (h->acceptsClick()) return true;
    }
    return false;
}

void PointerDispatch::dispatch(Engine& engine) {
    for (const Pointer::Transition& t : engine.pointer().transitions()) {
        if (t.kind == Pointer::Transition::Kind::Press) {
            press(engine, t.position);
        } else {
            release(engine, t.position);
        }
    }
}

void PointerDispatch::press(Engine& engine, glm::vec2 position) {
    GameObject* hit = UiRaycaster::topmost(engine, position);
    pressPosition_ = position;
    // A second press without a release in between first ends the old one, so its handlers still
    // get OnPressEnd.
    if (GameObject* previous = pressed_.get()) {
        deliver<PointerClickHandler>(*previous, [](PointerClickHandler& h) { h.OnPressEnd(); });
    }
    pressed_ = clickReceiver(hit);
    if (GameObject* took = pressed_.get()) {
        deliver<PointerClickHandler>(*took, [](PointerClickHandler& h) { h.OnPressBegin(); });
    }
    if (GameObject* to = downReceiver(hit)) {
        const PointerEvent event{position, position, hit};
        deliver<PointerDownHandler>(*to, [&](PointerDownHandler& h) { h.OnPointerDown(event); });
    }
}

void PointerDispatch::release(Engine& engine, glm::vec2 position) {
    GameObject* pressed = pressed_.get();
    // Cleared before any handler runs, so the press is already over if a handler dispatches again.
    pressed_ = nullptr;
    if (!pressed) return;
    deliver<PointerClickHandler>(*pressed, [](PointerClickHandler& h) { h.OnPressEnd(); });
    // Hit-tested after OnPressEnd, so changes made by those handlers count for the click.
    GameObject* hit = UiRaycaster::topmost(engine, position);
    // Receivers are compared, not hits: pressing one child of a button and releasing over another
    // still clicks. A release over nothing has a null receiver and ends here.
    if (clickReceiver(hit) != pressed) return;
    const PointerEvent event{position, pressPosition_, hit};
    deliver<PointerClickHandler>(*pressed, [&](PointerClickHandler& h) { h.OnPointerClick(event); });
}

}  // namespace rb
