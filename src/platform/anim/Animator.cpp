/*
 * Plays an AnimatorController on the objects below this one. Triggers and floats are written into
 * one array; each update then fires at most one transition, advances the state's clock and writes
 * the sampled pose to the targets. The playback data belongs to the controller in initialisedFor_,
 * so code that changes it calls ensureInitialised first. Entering a state or applying a pose also
 * needs targets_ resolved, because tracks index into it.
 */
#include "platform/anim/Animator.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/time/GameTime.h"

namespace rb {

namespace {
using Kind = AnimatorController::ParameterKind;

std::optional<std::string> nameArgument(const nlohmann::json& args, std::string& out) {
    // Takes the name bare or as the first array element; an empty array is kept as it is and fails
    // the string test below.
    const nlohmann::json& name = args.is_array() && !args.empty() ? args[0] : args;
    if (!name.is_string()) return "expected the parameter name";
    out = name.get<std::string>();
    return std::nullopt;
}
}  // namespace

void Animator::registerType(TypeRegistry& registry) {
    registry.add<Animator>("Animator")
        .field("controller", &Animator::controller, Need::Required)
        .field("applyOnEnable", &Animator::applyOnEnable)
        .method("setTrigger",
                [](Animator& a, const nlohmann::json& args) -> std::optional<std::string> {
                    std::string name;
                    if (auto e = nameArgument(args, name)) return e;
                    a.setTrigger(name);
                    return std::nullopt;
                })
        .method("setFloat",
                [](Animator& a, const nlohmann::json& args) -> std::optional<std::string> {
                    if (!args.is_array() || args.size() != 2 || !args[0].is_string() || !args[1].is_number())
                        return "expected [name, number]";
                    a.setFloat(args[0].get<std::string>(), args[1].get<float>());
                    return std::nullopt;
                })
        .method("stopPlayback", &Animator::stopPlayback);
}

void Animator::setController(std::shared_ptr<const AnimatorController> c) {
    controller = ControllerRef(c ? c->label : std::string(), std::move(c));
    ensureInitialised();
    // An enabled animator resolves the new targets at once and may show the first pose; a disabled
    // one does so on its next enable.
    if (isActiveAndEnabled()) onEnable();
}

void Animator::ensureInitialised() {
    // Setting the same controller again keeps its parameters, state and clock.
    if (initialisedFor_ == asset()) return;
    initialisedFor_ = asset();
    floats_.clear();
    targets_.clear();
    fade_ = Fade{};
    time_ = 0.0f;
    state_ = 0;
    if (!asset()) return;
    // Index for index with the controller's parameters. Triggers share the array with floats: 0 is
    // unset, anything else is set.
    for (const AnimatorController::Parameter& p : asset()->parameters) floats_.push_back(p.defaultValue);
    state_ = asset()->defaultState;
}

// Turns a name into an index for floats_. A missing controller, an unknown name or the wrong kind
// is logged and gives kNone, which callers must test before indexing.
int Animator::parameter(std::string_view name, Kind kind, const char* call) const {
    if (!asset()) {
        log().write("Animator on \"" + gameObject().path() + "\": " + call + "(\"" + std::string(name) +
                    "\") without a controller");
        return AnimatorController::kNone;
    }
    const int index = asset()->findParameter(name);
    if (index == AnimatorController::kNone ||
        asset()->parameters[static_cast<std::size_t>(index)].kind != kind) {
        log().write("Animator on \"" + gameObject().path() + "\": controller " + asset()->label + " has no " +
                    (kind == Kind::Float ? "float" : "trigger") + " parameter \"" + std::string(name) +
                    "\" (" + call + ")");
        return AnimatorController::kNone;
    }
    return index;
}

void Animator::setTrigger(std::string_view name) {
    ensureInitialised();
    const int i = parameter(name, Kind::Trigger, "setTrigger");
    if (i != AnimatorController::kNone) floats_[static_cast<std::size_t>(i)] = 1.0f;
}

void Animator::resetTrigger(std::string_view name) {
    ensureInitialised();
    const int i = parameter(name, Kind::Trigger, "resetTrigger");
    if (i != AnimatorController::kNone) floats_[static_cast<std::size_t>(i)] = 0.0f;
}

bool Animator::triggerSet(std::string_view name) const {
    // A const query cannot initialise, so before the controller is taken up the answer is false,
    // and nothing is logged.
    const int i =
        asset() && initialisedFor_ == asset() ? asset()->findParameter(name) : AnimatorController::kNone;
    return i != AnimatorController::kNone &&
           asset()->parameters[static_cast<std::size_t>(i)].kind == Kind::Trigger &&
           floats_[static_cast<std::size_t>(i)] != 0.0f;
}

void Animator::setFloat(std::string_view name, float value) {
    ensureInitialised();
    const int i = parameter(name, Kind::Float, "setFloat");
    if (i != AnimatorController::kNone) floats_[static_cast<std::size_t>(i)] = value;
}

float Animator::getFloat(std::string_view name) const {
    const int i = parameter(name, Kind::Float, "getFloat");
    if (i == AnimatorController::kNone) return 0.0f;
    // floats_ may still belong to another controller here; the default is the value
    // ensureInitialised will store.
    if (initialisedFor_ != asset()) return asset()->parameters[static_cast<std::size_t>(i)].defaultValue;
    return floats_[static_cast<std::size_t>(i)];
}

void Animator::stopPlayback() {
    // No code here clears the flag, not even a new controller. Updates and the pose on enable are
    // skipped from then on, though parameters can still be set.
    stopped_ = true;
}

const std::string& Animator::currentState() const {
    // Static, because the function returns a reference that must outlive the call.
    static const std::string kNoState;
    if (!asset() || initialisedFor_ != asset()) return kNoState;
    return asset()->states[static_cast<std::size_t>(state_)].name;
}

void Animator::awake() {
    ensureInitialised();
}

void Animator::onEnable() {
    ensureInitialised();
    resolveTargets();
    if (applyOnEnable && !stopped_ && asset()) applyPose();
}

void Animator::resolveTargets() {
    targets_.clear();
    if (!asset()) return;
    for (const std::string& path : asset()->targetPaths) {
        GameObject* target = gameObject().findPath(path);
        if (!target) {
            log().write("Animator on \"" + gameObject().path() + "\": controller " + asset()->label +
                        " animates \"" + path +
                        "\", which is not a child of this object; its tracks are left out");
        }
        // A missing object gets an empty entry too; skipping it would shift the later entries and
        // send tracks to the wrong objects.
        targets_.emplace_back(target);
    }
}

void Animator::update() {
    if (stopped_ || !asset()) return;
    ensureInitialised();
    // A controller change empties targets_, which shows up here as a size difference.
    if (targets_.size() != asset()->targetPaths.size()) resolveTargets();
    // The transition comes first, so a fade starts from the pose as it stands before this frame's
    // write, and the entered state already advances in this frame.
    fireTransition();
    advance(time().deltaTime() * stateSpeed());
    applyPose();
}

void Animator::fireTransition() {
    // List order is priority: the first transition that is triggered and leaves the current state
    // wins, and the others wait for a later frame.
    for (const AnimatorController::Transition& t : asset()->transitions) {
        float& trigger = floats_[static_cast<std::size_t>(t.trigger)];
        if (trigger == 0.0f) continue;
        // An any-state transition does not restart the state it leads to; one that names the
        // current state as its origin may.
        const bool fromHere = t.from == state_ || (t.from == AnimatorController::kAnyState && t.to != state_);
        // The trigger stays set, so it can still fire once a matching state is reached.
        if (!fromHere) continue;
        trigger = 0.0f;
        enterState(t.to, t.duration);
        return;
    }
}

void Animator::enterState(int state, float fadeDuration) {
    fade_ = Fade{};
    state_ = state;
    time_ = 0.0f;
    const int clip = asset()->states[static_cast<std::size_t>(state)].clip;
    // Without a duration or a clip there is nothing to blend, and the empty fade makes the switch
    // immediate.
    if (fadeDuration <= 0.0f || clip == AnimatorController::kNone) return;
    fade_.duration = fadeDuration;
    // Blend from where the targets are now, whatever put them there.
    for (const AnimationTrack& track : asset()->clips[static_cast<std::size_t>(clip)].tracks) {
        const GameObject* target = targets_[static_cast<std::size_t>(track.target)].get();
        const Transform* tf = target ? &target->transform() : nullptr;
        glm::vec3 v{0.0f};
        glm::quat q{1.0f, 0.0f, 0.0f, 0.0f};
        if (tf && track.property == TrackProperty::LocalPosition) v = tf->localPosition();
        if (tf && track.property == TrackProperty::LocalScale) v = tf->localScale();
        if (tf && track.property == TrackProperty::LocalRotation) q = tf->localRotation();
        // Both arrays get an entry for each track, whatever its property, so that applyPose can
        // index them by track number.
        fade_.vectors.push_back(v);
        fade_.rotations.push_back(q);
    }
}

float Animator::stateSpeed() const {
    const AnimatorController::State& s = asset()->states[static_cast<std::size_t>(state_)];
    const float param = s.speedParameter == AnimatorController::kNone
                            ? 1.0f
                            : floats_[static_cast<std::size_t>(s.speedParameter)];
    // A state speed of 2 with a parameter of 0.5 plays at normal speed; a negative product plays
    // backwards.
    return s.speed * param;
}

void Animator::advance(float seconds) {
    const AnimatorController::State& s = asset()->states[static_cast<std::size_t>(state_)];
    time_ += seconds;
    // The absolute value lets a fade finish during backward playback. Fades follow the scaled
    // clock: at speed 2, a 0.5 s fade takes 0.25 s.
    if (fade_.duration > 0.0f) fade_.elapsed += std::abs(seconds);
    if (s.clip == AnimatorController::kNone) return;
    const float length = asset()->clips[static_cast<std::size_t>(s.clip)].length;
    if (s.loop) {
        time_ = std::fmod(time_, length);
        // fmod keeps the sign: with length 2, stepping from 0.25 by -0.5 gives -0.25, which wraps
        // to 1.75.
        if (time_ < 0.0f) time_ += length;
    } else {
        // A clip that does not loop holds its last pose, or its first when played backwards.
        time_ = std::clamp(time_, 0.0f, length);
    }
}

void Animator::applyPose() {
    const int clipIndex = asset()->states[static_cast<std::size_t>(state_)].clip;
    // A state without a clip leaves the targets as they are.
    if (clipIndex == AnimatorController::kNone) return;
    const AnimationClip& clip = asset()->clips[static_cast<std::size_t>(clipIndex)];
    const bool fading = fade_.duration > 0.0f && fade_.elapsed < fade_.duration;
    // The weight of the new clip: 0.05 s into a 0.2 s fade it is 0.25, so three quarters still
    // come from the snapshot.
    const float w = fading ? fade_.elapsed / fade_.duration : 1.0f;
    if (!fading) fade_ = Fade{};
    for (std::size_t i = 0; i < clip.tracks.size(); ++i) {
        const AnimationTrack& track = clip.tracks[i];
        assert(static_cast<std::size_t>(track.target) < targets_.size() &&
               "targets resolved before the pose");
        GameObject* target = targets_[static_cast<std::size_t>(track.target)].get();
        if (!target) continue;
        Transform& tf = target->transform();
        switch (track.property) {
            case TrackProperty::LocalPosition: {
                const glm::vec3 v = track.sampleVector(time_);
                tf.setLocalPosition(fading ? glm::mix(fade_.vectors[i], v, w) : v);
                break;
            }
            case TrackProperty::LocalScale: {
                const glm::vec3 v = track.sampleVector(time_);
                tf.setLocalScale(fading ? glm::mix(fade_.vectors[i], v, w) : v);
                break;
            }
            case TrackProperty::LocalRotation: {
                const glm::quat q = track.sampleRotation(time_);
                tf.setLocalRotation(fading ? glm::normalize(glm::slerp(fade_.rotations[i], q, w)) : q);
                break;
            }
            case TrackProperty::Active: {
                const bool on = track.sampleFlag(time_);
                // Flags are not blended, so they switch at once even during a fade; setActive is
                // called only on a change.
                if (target->activeSelf() != on) target->setActive(on);
                break;
            }
        }
    }
}

}  // namespace rb
