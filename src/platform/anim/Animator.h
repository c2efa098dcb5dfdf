#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/anim/AnimatorController.h"
#include "platform/anim/ControllerRef.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"

namespace rb {

class GameObject;
class TypeRegistry;

// Plays an animation controller on its object and the object's children, in game time.
//
// Each frame tick: the first transition (in file order) whose trigger is set and whose source is the
// playing state (or "Any") fires and consumes its trigger (one transition per tick); then the state's time
// advances by the frame delta × the state's speed × its speed parameter, and the clip's keys are written
// to the targets' local position, rotation, scale and active flag. A looping state wraps, another one holds
// its last pose. Triggers stay set until a transition consumes them; floats keep the last value written.
//
// A disabled animator does not advance and writes nothing; enabling it again carries on where it stopped,
// with its state and parameters kept. stopPlayback() freezes it for good: no transitions, no time, no writes.
// Targets are looked up by child path when the animator is enabled; a path that names no object is
// logged and its tracks are left out. With `applyOnEnable`, enabling writes the current pose at once.
class Animator : public Behaviour {
  public:
    // Scene fields.
    ControllerRef controller;
    bool applyOnEnable = true;

    // Replaces the controller (for code-built objects); parameters and state restart from its defaults.
    void setController(std::shared_ptr<const AnimatorController> controller);

    // Unknown names, or names of the other kind, are logged and ignored (getFloat then returns 0).
    void setTrigger(std::string_view name);
    void resetTrigger(std::string_view name);
    void setFloat(std::string_view name, float value);
    float getFloat(std::string_view name) const;
    void stopPlayback();

    bool playbackStopped() const { return stopped_; }
    bool triggerSet(std::string_view name) const;
    // The playing state's name ("" without a controller) and its playback time in seconds.
    const std::string& currentState() const;
    float stateTime() const { return time_; }

    static void registerType(TypeRegistry& registry);

  protected:
    void awake() override;
    void onEnable() override;
    void update() override;

  private:
    struct Fade {
        float duration = 0.0f;
        float elapsed = 0.0f;
        std::vector<glm::vec3> vectors;    // per track of the new clip: its target's value at the cut
        std::vector<glm::quat> rotations;  // per track of the new clip
    };

    const AnimatorController* asset() const { return controller.get(); }
    void ensureInitialised();
    int parameter(std::string_view name, AnimatorController::ParameterKind kind, const char* call) const;
    void resolveTargets();
    void fireTransition();
    void enterState(int state, float fadeDuration);
    float stateSpeed() const;
    void advance(float seconds);
    void applyPose();

    const AnimatorController* initialisedFor_ = nullptr;
    std::vector<float> floats_;             // per parameter; triggers use 0 / 1
    std::vector<Ref<GameObject>> targets_;  // per target path
    int state_ = 0;
    float time_ = 0.0f;
    bool stopped_ = false;
    Fade fade_;
};

}  // namespace rb
