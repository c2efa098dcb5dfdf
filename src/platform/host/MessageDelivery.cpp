/*
 * Finds the object a host message is meant for and calls its handlers. The search first gathers
 * the targets, and the calls start only when it is over, so a handler that changes the scene
 * cannot disturb the walk.
 */
#include "platform/host/MessageDelivery.h"

#include <vector>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Engine.h"
#include "platform/scene/TypeRegistry.h"

namespace rb {

namespace {

using Handler = std::function<void(Component&, const std::string&)>;

// The handler pointer refers to the entry inside the type's hostMethods map, so that entry must
// stay in place until delivery ends.
struct Target {
    Ref<Behaviour> behaviour;
    const Handler* handler;
};

// The handlers of `method` on one object's enabled behaviours.
std::vector<Target> handlersOn(const Engine& engine, const GameObject& go, const std::string& method) {
    std::vector<Target> out;
    for (const auto& c : go.components()) {
        auto* b = dynamic_cast<Behaviour*>(c.get());
        if (!b || !b->isActiveAndEnabled()) continue;
        // typeid(*b) gives the object's run-time type, not Behaviour.
        const TypeInfo* t = engine.types().find(typeid(*b));
        if (!t) continue;
        auto it = t->hostMethods.find(method);
        if (it != t->hostMethods.end()) out.push_back({b, &it->second});
    }
    return out;
}

// Depth first, a parent before its children. An inactive object rules out its whole branch, while
// a namesake without a handler does not end the search: its children and later objects are still
// tried.
bool findTargets(const Engine& engine, const GameObject& go, const HostMessage& m, std::vector<Target>& out) {
    if (!go.activeInHierarchy()) return false;
    if (go.name() == m.object && !go.isDestroyPending()) {
        out = handlersOn(engine, go, m.method);
        if (!out.empty()) return true;
    }
    for (std::size_t i = 0; i < go.childCount(); ++i) {
        if (findTargets(engine, go.child(i), m, out)) return true;
    }
    return false;
}

}  // namespace

bool deliverHostMessage(Engine& engine, const HostMessage& message) {
    std::vector<Target> targets;
    bool found = false;
    for (std::size_t i = 0; i < engine.roots().size() && !found; ++i) {
        found = findTargets(engine, *engine.roots()[i], message, targets);
    }
    if (!found) {
        engine.log().write("host message " + message.method + " dropped: no active object \"" +
                           message.object + "\" handles it");
        return false;
    }
    // A handler may switch off or destroy what comes after it on the object.
    for (const Target& t : targets) {
        Behaviour* b = t.behaviour.get();
        if (b && b->isActiveAndEnabled()) (*t.handler)(*b, message.value);
    }
    return true;
}

}  // namespace rb
