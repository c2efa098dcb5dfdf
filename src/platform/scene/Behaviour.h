#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "platform/scene/Component.h"
#include "platform/time/Routine.h"
#include "platform/time/RoutineScheduler.h"

namespace rb {

class Collider;

// A component with an enabled switch and the engine's lifecycle calls. Order for one behaviour:
// awake (once, when its object first becomes active in the scene) → onEnable → start (before its first
// frame tick) → fixedUpdate / update / onTriggerEnter while enabled → onDisable (switched off, and before
// destruction) → onDestroy. Disabling also stops its timed sequences.
class Behaviour : public Component {
  public:
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // Enabled and on an object that is active in the scene, with its enable call delivered.
    bool isActiveAndEnabled() const { return live_; }

    RoutineScheduler::Id startRoutine(Routine routine);
    void stopRoutine(RoutineScheduler::Id id);
    void stopAllRoutines();

    // The type name used by scene files and logs.
    virtual std::string typeName() const;

  protected:
    Behaviour() { behaviour_ = this; }

    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void fixedUpdate() {}
    virtual void update() {}
    virtual void onTriggerEnter(Collider& /*other*/) {}
    // The tags of the objects whose touches onTriggerEnter acts on (kAnyTag: every tag). The volumes of
    // two objects make contacts only when a behaviour of one lists the other's tag, so a behaviour that
    // hears touches lists what it hears; by default it lists none.
    virtual std::span<const std::string_view> triggerTags() const { return {}; }
    static constexpr std::string_view kAnyTag = "*";
    static constexpr std::array<std::string_view, 1> kAnyTags{kAnyTag};
    virtual void onDisable() {}
    virtual void onDestroy() {}

  private:
    friend class SceneTree;
    friend class Engine;
    friend class PhysicsSystem;

    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool live_ = false;
    bool destroyed_ = false;
};

}  // namespace rb
