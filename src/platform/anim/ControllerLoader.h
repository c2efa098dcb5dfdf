#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/anim/AnimatorController.h"

namespace rb {

// Reads animation controller files. Every fault is reported as one line naming the file, the part of it
// (parameter, state, transition, clip, track, key) and what is wrong; nothing is half-read.
//
// File: {"comment": "free text",
//        "parameters": [{"name": "Speed", "type": "float", "default": 1}, {"name": "Walk", "type":
//        "trigger"}], "defaultState": "Idle", "states": [{"name": "Idle", "clip": "idle", "loop": true,
//        "speed": 1, "speedParameter": "Speed"}], "transitions": [{"from": "Idle" | "Any", "trigger": "Walk",
//        "to": "Walk", "duration": 0.1}], "clips": {"idle": {"length": 1.0, "tracks": [
//            {"path": "Weapon", "property": "localPosition" | "localRotation" | "localScale" | "active",
//             "keys": [[0.0, [x, y, z]], [0.5, [x, y, z]]]}]}}}
// Paths are child paths from the animator's object ("" is the object itself); rotations are Euler angles in
// degrees; active keys hold true or false. Optional: comment, parameters, a state's clip, loop (false),
// speed (1) and speedParameter, transitions, a transition's duration (0), clips.
class ControllerLoader {
  public:
    struct Result {
        std::shared_ptr<const AnimatorController> controller;  // null on failure
        std::string error;                                     // empty on success
    };

    // assets/anim/<name>.json under an asset folder.
    static std::filesystem::path pathFor(const std::filesystem::path& assetDir, std::string_view name);
    static Result loadFile(const std::filesystem::path& file);
    // `label` names the source in messages.
    static Result parse(const std::string& label, std::string_view text);
};

}  // namespace rb
