#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationClip.h"

namespace rb {

// An animation controller asset (assets/anim/<name>.json), read by ControllerLoader and shared, constant,
// by every Animator that plays it.
//
// States play a clip (or none: a state without a clip leaves every object alone). Transitions fire on a
// named trigger, from one state or from any state, and cut to their target state at its start; with a
// duration they blend from the pose at the moment of the cut into the new clip over that many seconds of
// the new state's playback time. A transition from any state never fires into the state already playing.
struct AnimatorController {
    static constexpr int kAnyState = -1;
    static constexpr int kNone = -1;

    enum class ParameterKind { Float, Trigger };
    struct Parameter {
        std::string name;
        ParameterKind kind = ParameterKind::Float;
        float defaultValue = 0.0f;  // floats only
    };
    struct State {
        std::string name;
        int clip = kNone;  // index into clips
        bool loop = false;
        float speed = 1.0f;
        int speedParameter = kNone;  // a float parameter multiplying the speed
    };
    struct Transition {
        int from = kAnyState;
        int trigger = kNone;  // a trigger parameter
        int to = 0;
        float duration = 0.0f;  // crossfade seconds; 0 is a plain cut
    };

    std::string label;  // the file, for messages
    std::vector<Parameter> parameters;
    std::vector<State> states;
    std::vector<Transition> transitions;  // checked in file order; the first that matches fires
    std::vector<AnimationClip> clips;
    std::vector<std::string> targetPaths;  // child paths the tracks animate, "" being the animator's object
    int defaultState = 0;

    int findParameter(std::string_view name) const;
    int findState(std::string_view name) const;
    int findClip(std::string_view name) const;
};

}  // namespace rb
