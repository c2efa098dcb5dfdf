/*
 * Turns JSON text into an AnimatorController in which clips, states, parameters and target paths
 * that the file refers to by name have become indices into the controller's vectors. loadFile
 * reads the bytes and passes them to parse, which builds the JSON tree and has a Reader fill a new
 * controller from it. The Reader's steps share that controller, and later steps look up what
 * earlier ones stored, so their order matters. An Error holding a string means failure. The first
 * one ends the load, and callers put their location in front of it on its way out, as in: clip
 * "walk": track 0 (Weapon localScale), key 2: and then the reason.
 */
#include "platform/anim/ControllerLoader.h"

#include <cmath>
#include <initializer_list>
#include <limits>
#include <optional>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/files/AssetFile.h"
#include "platform/math/MathUtil.h"

namespace rb {

namespace {

using nlohmann::json;
using Error = std::optional<std::string>;

std::string inQuotes(std::string_view s) {
    return "\"" + std::string(s) + "\"";
}

// Refuses fields outside the list, so a misspelt optional field such as "lop" is reported instead
// of leaving "loop" at its default without a word. Callers check that j is an object first.
Error onlyKeys(const json& j, std::initializer_list<std::string_view> allowed) {
    for (const auto& [key, value] : j.items()) {
        bool known = false;
        for (std::string_view a : allowed) known = known || key == a;
        if (!known) return "unknown field " + inQuotes(key);
    }
    return std::nullopt;
}

// For required names: missing, of another type and empty are all errors, and out is written only
// on success.
Error readName(const json& j, const char* field, std::string& out) {
    const auto it = j.find(field);
    if (it == j.end()) return std::string("missing field \"") + field + "\"";
    // The type test has to come first, because get<std::string>() throws on another type and parse
    // catches exceptions only around json::parse.
    if (!it->is_string() || it->get<std::string>().empty())
        return std::string("\"") + field + "\" must be a non-empty string";
    out = it->get<std::string>();
    return std::nullopt;
}

// A JSON number as a float, false when it is not one or lies beyond the float range (a plain conversion
// of such a double is undefined).
bool floatOf(const json& j, float& out) {
    if (!j.is_number()) return false;
    const double d = j.get<double>();
    // 1e39 is a finite double but lies above the largest float, about 3.4e38, so it is refused
    // here before the cast.
    if (!std::isfinite(d) || std::abs(d) > static_cast<double>(std::numeric_limits<float>::max()))
        return false;
    out = static_cast<float>(d);
    return true;
}

// For optional numbers: a missing field is a success that leaves out untouched, so the default is
// whatever the caller's variable already holds, such as 1 for a state's speed. A caller that
// requires the field must test for it separately.
Error readNumber(const json& j, const char* field, float& out) {
    const auto it = j.find(field);
    if (it == j.end()) return std::nullopt;
    if (!it->is_number()) return std::string("\"") + field + "\" must be a number";
    if (!floatOf(*it, out)) return std::string("\"") + field + "\" must be finite and within the float range";
    return std::nullopt;
}

// A missing field and one of another type both give "", which matches none of the words the
// callers compare with, so one error message covers both cases.
std::string stringOr(const json& j, const char* field) {
    const auto it = j.find(field);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Stream formatting drops trailing zeros: 1.5 is printed as 1.5, where std::to_string would give
// 1.500000.
std::string number(float v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

// A failure at the second or third element leaves the earlier ones written, so out is usable only
// when no error is returned.
Error readVector(const json& j, glm::vec3& out) {
    if (!j.is_array() || j.size() != 3) return "value must be an array of 3 numbers";
    for (int i = 0; i < 3; ++i) {
        if (!floatOf(j[static_cast<std::size_t>(i)], out[i]))
            return "value must be an array of 3 finite numbers";
    }
    return std::nullopt;
}

// Fills the controller it is given, in place. After an error that controller is only partly filled
// and must be thrown away, as parse does.
class Reader {
  public:
    explicit Reader(AnimatorController& c) : c_(c) {}

    Error read(const json& root) {
        if (!root.is_object()) return "the file must hold a JSON object";
        if (auto e =
                onlyKeys(root, {"comment", "parameters", "defaultState", "states", "transitions", "clips"}))
            return e;
        // Parameters and clips come before states, which look up both, and states come before
        // defaultState and the transitions, which look up states. Moving a step ahead of what it
        // refers to would make valid names fail as unknown.
        if (auto e = readParameters(root)) return e;
        if (auto e = readClips(root)) return e;
        if (auto e = readStates(root)) return e;
        std::string def;
        if (auto e = readName(root, "defaultState", def)) return e;
        c_.defaultState = c_.findState(def);
        if (c_.defaultState == AnimatorController::kNone)
            return "defaultState " + inQuotes(def) + " is not one of the states";
        return readTransitions(root);
    }

  private:
    Error readParameters(const json& root) {
        const auto it = root.find("parameters");
        if (it == root.end()) return std::nullopt;
        if (!it->is_array()) return "\"parameters\" must be an array";
        for (std::size_t i = 0; i < it->size(); ++i) {
            const json& p = (*it)[i];
            // Messages use the position in the array until the name has been read, and the name
            // from then on.
            const std::string where = "parameter " + std::to_string(i) + ": ";
            if (!p.is_object()) return where + "must be an object";
            if (auto e = onlyKeys(p, {"name", "type", "default"})) return where + *e;
            AnimatorController::Parameter out;
            if (auto e = readName(p, "name", out.name)) return where + *e;
            // The new parameter is not in the list yet, so a match is an earlier one. Floats and
            // triggers share one set of names: a trigger "Speed" after a float "Speed" is refused.
            if (c_.findParameter(out.name) != AnimatorController::kNone)
                return "parameter " + inQuotes(out.name) + " is declared twice";
            const std::string type = stringOr(p, "type");
            if (type == "float") {
                out.kind = AnimatorController::ParameterKind::Float;
                if (auto e = readNumber(p, "default", out.defaultValue))
                    return "parameter " + inQuotes(out.name) + ": " + *e;
            } else if (type == "trigger") {
                out.kind = AnimatorController::ParameterKind::Trigger;
                if (p.contains("default"))
                    return "parameter " + inQuotes(out.name) + ": a trigger has no default";
            } else {
                return "parameter " + inQuotes(out.name) + ": \"type\" must be \"float\" or \"trigger\"";
            }
            c_.parameters.push_back(std::move(out));
        }
        return std::nullopt;
    }

    Error readClips(const json& root) {
        const auto it = root.find("clips");
        if (it == root.end()) return std::nullopt;
        if (!it->is_object()) return "\"clips\" must be an object of clips by name";
        // The JSON library keeps object members sorted by key, so clip indices follow name order,
        // not file order. Keys are unique within the parsed object, which is why there is no test
        // for a clip declared twice.
        for (const auto& [name, body] : it->items()) {
            const std::string where = "clip " + inQuotes(name) + ": ";
            if (!body.is_object()) return where + "must be an object";
            if (auto e = onlyKeys(body, {"length", "tracks"})) return where + *e;
            AnimationClip clip;
            clip.name = name;
            // readNumber accepts a missing field, so the required length needs its own test.
            if (!body.contains("length")) return where + "missing field \"length\"";
            if (auto e = readNumber(body, "length", clip.length)) return where + *e;
            // This tests the value after conversion to float, so a tiny positive length such as
            // 1e-50, which becomes 0, is refused too.
            if (clip.length <= 0.0f) return where + "\"length\" must be above 0";
            const auto tracks = body.find("tracks");
            if (tracks == body.end() || !tracks->is_array()) return where + "\"tracks\" must be an array";
            for (std::size_t t = 0; t < tracks->size(); ++t) {
                AnimationTrack track;
                // The clip is passed for its length, which bounds the key times, so the length
                // must be read before the tracks.
                if (auto e = readTrack((*tracks)[t], clip, track))
                    return where + "track " + std::to_string(t) + *e;
                // Two tracks of a clip may share a target or a property but not both: Weapon
                // localPosition beside Weapon localRotation is fine, a second Weapon localPosition
                // is not. Comparing target indices is enough, since equal paths get equal indices.
                for (const AnimationTrack& other : clip.tracks) {
                    if (other.target == track.target && other.property == track.property)
                        return where + "track " + std::to_string(t) + ": a second " +
                               enumName(track.property) + " track for " +
                               inQuotes(c_.targetPaths[static_cast<std::size_t>(track.target)]);
                }
                clip.tracks.push_back(std::move(track));
            }
            c_.clips.push_back(std::move(clip));
        }
        return std::nullopt;
    }

    // Errors start with the track's description, e.g. " (Weapon localRotation), key 2: ...".
    Error readTrack(const json& j, const AnimationClip& clip, AnimationTrack& out) {
        if (!j.is_object()) return std::string(": must be an object");
        if (auto e = onlyKeys(j, {"path", "property", "keys"})) return ": " + *e;
        const auto path = j.find("path");
        if (path == j.end() || !path->is_string()) return std::string(": \"path\" must be a string");
        const std::string pathText = path->get<std::string>();
        const std::string propertyText = stringOr(j, "property");
        bool found = false;
        // Matching against enumName keeps the accepted spellings the same as those used in
        // messages.
        for (TrackProperty p : {TrackProperty::LocalPosition, TrackProperty::LocalRotation,
                                TrackProperty::LocalScale, TrackProperty::Active}) {
            if (propertyText == enumName(p)) {
                out.property = p;
                found = true;
            }
        }
        const std::string desc =
            " (" + (pathText.empty() ? std::string("<self>") : pathText) + " " + propertyText + ")";
        if (!found) return desc + ": \"property\" must be localPosition, localRotation, localScale or active";
        // This may add the path to the controller before the keys are checked. If they fail, the
        // whole controller is dropped, so no stray path survives.
        out.target = targetIndex(pathText);

        const auto keys = j.find("keys");
        if (keys == j.end() || !keys->is_array() || keys->empty())
            return desc + ": \"keys\" must be a non-empty array of [time, value]";
        // Holds the angles as written in the file, because a quaternion cannot tell 0 degrees from
        // 360. The zero is only a start value: the first key is not compared with it and may hold
        // any angles.
        glm::vec3 previousEuler{0.0f};
        for (std::size_t k = 0; k < keys->size(); ++k) {
            const json& key = (*keys)[k];
            const std::string kw = desc + ", key " + std::to_string(k) + ": ";
            float time = 0.0f;
            if (!key.is_array() || key.size() != 2 || !floatOf(key[0], time))
                return kw + "must be [time, value] with a finite time";
            // Both ends are allowed, so a clip of length 1 can have keys at 0 and at 1. Time and
            // length go through the same rounding to float, so a key written with the same number
            // as the length passes.
            if (!(time >= 0.0f && time <= clip.length))
                return kw + "time " + key[0].dump() + " is outside the clip's 0.." + number(clip.length);
            // Times must rise strictly as floats. 0.5 followed by 0.50000001 is refused, since
            // both round to the same float.
            if (!out.times.empty() && time <= out.times.back())
                return kw + "time " + key[0].dump() + " does not come after the previous key";
            // Entry k of times belongs to entry k of flags, rotations or vectors, whichever the
            // property selects. Each accepted key adds one entry to times and one to that list,
            // which keeps them in step.
            out.times.push_back(time);
            const json& value = key[1];
            if (out.property == TrackProperty::Active) {
                if (!value.is_boolean()) return kw + "value must be true or false";
                out.flags.push_back(value.get<bool>() ? 1 : 0);
                continue;
            }
            glm::vec3 v{0.0f};
            if (auto e = readVector(value, v)) return kw + *e;
            if (out.property == TrackProperty::LocalRotation) {
                // Keys are blended on the short path: a step of 180 degrees or more would turn the wrong way.
                if (k > 0) {
                    // Each axis is compared on its own and without wrapping. A full turn written
                    // as 0 then 360 is a step of 360 and is refused; written as 0, 120, 240, 360
                    // it has steps of 120 and passes.
                    const glm::vec3 step = glm::abs(v - previousEuler);
                    if (step.x >= 180.0f || step.y >= 180.0f || step.z >= 180.0f)
                        return kw + "turns 180 degrees or more from the previous key; add a key in between";
                }
                previousEuler = v;
                out.rotations.push_back(math::fromEuler(v));
            } else {
                out.vectors.push_back(v);
            }
        }
        return std::nullopt;
    }

    // Returns the index of the path, adding it on first use. The list is shared by all clips and
    // only grows, so indices already handed out stay valid: "", "Weapon", "" in turn give 0, 1, 0.
    int targetIndex(const std::string& path) {
        for (std::size_t i = 0; i < c_.targetPaths.size(); ++i) {
            if (c_.targetPaths[i] == path) return static_cast<int>(i);
        }
        c_.targetPaths.push_back(path);
        return static_cast<int>(c_.targetPaths.size()) - 1;
    }

    Error readStates(const json& root) {
        const auto it = root.find("states");
        // States are required, unlike parameters, clips and transitions, because defaultState has
        // to name one of them.
        if (it == root.end() || !it->is_array() || it->empty()) return "\"states\" must be a non-empty array";
        for (std::size_t i = 0; i < it->size(); ++i) {
            const json& s = (*it)[i];
            std::string where = "state " + std::to_string(i) + ": ";
            if (!s.is_object()) return where + "must be an object";
            AnimatorController::State out;
            // The name is read before the field check so that an unknown field is reported under
            // the state's name.
            if (auto e = readName(s, "name", out.name)) return where + *e;
            where = "state " + inQuotes(out.name) + ": ";
            if (auto e = onlyKeys(s, {"name", "clip", "loop", "speed", "speedParameter"})) return where + *e;
            if (out.name == "Any") return where + "\"Any\" is reserved for transitions from any state";
            if (c_.findState(out.name) != AnimatorController::kNone) return where + "declared twice";
            // Without the field, clip stays kNone. A clip that is present but empty or unknown is
            // an error, not a state without a clip.
            if (s.contains("clip")) {
                std::string clip;
                if (auto e = readName(s, "clip", clip)) return where + *e;
                out.clip = c_.findClip(clip);
                if (out.clip == AnimatorController::kNone)
                    return where + "clip " + inQuotes(clip) + " is not in clips";
            }
            if (s.contains("loop")) {
                // Indexing a const JSON object requires the key to exist, which the contains test
                // above ensures.
                if (!s["loop"].is_boolean()) return where + "\"loop\" must be true or false";
                out.loop = s["loop"].get<bool>();
            }
            if (auto e = readNumber(s, "speed", out.speed)) return where + *e;
            if (s.contains("speedParameter")) {
                std::string param;
                if (auto e = readName(s, "speedParameter", param)) return where + *e;
                out.speedParameter = c_.findParameter(param);
                // The kNone test must stay first: kNone is -1, and cast to size_t it would index
                // far outside parameters.
                if (out.speedParameter == AnimatorController::kNone ||
                    c_.parameters[static_cast<std::size_t>(out.speedParameter)].kind !=
                        AnimatorController::ParameterKind::Float)
                    return where + "speedParameter " + inQuotes(param) + " is not a float parameter";
            }
            c_.states.push_back(std::move(out));
        }
        return std::nullopt;
    }

    Error readTransitions(const json& root) {
        const auto it = root.find("transitions");
        if (it == root.end()) return std::nullopt;
        if (!it->is_array()) return "\"transitions\" must be an array";
        // Transitions are stored in array order, which decides the one that fires when several
        // match.
        for (std::size_t i = 0; i < it->size(); ++i) {
            const json& t = (*it)[i];
            const std::string where = "transition " + std::to_string(i) + ": ";
            if (!t.is_object()) return where + "must be an object";
            if (auto e = onlyKeys(t, {"from", "trigger", "to", "duration"})) return where + *e;
            AnimatorController::Transition out;
            std::string from;
            std::string trigger;
            std::string to;
            if (auto e = readName(t, "from", from)) return where + *e;
            if (auto e = readName(t, "trigger", trigger)) return where + *e;
            if (auto e = readName(t, "to", to)) return where + *e;
            // "Any" leaves from at its initial kAnyState. kAnyState and kNone are both -1, so a
            // failed lookup has to end in an error here; otherwise a misspelt state name would
            // turn into a transition from any state.
            if (from != "Any") {
                out.from = c_.findState(from);
                if (out.from == AnimatorController::kNone)
                    return where + "from " + inQuotes(from) + " is neither a state nor \"Any\"";
            }
            out.to = c_.findState(to);
            if (out.to == AnimatorController::kNone) return where + "to " + inQuotes(to) + " is not a state";
            out.trigger = c_.findParameter(trigger);
            // As with speedParameter, the kNone test guards the index that follows it.
            if (out.trigger == AnimatorController::kNone ||
                c_.parameters[static_cast<std::size_t>(out.trigger)].kind !=
                    AnimatorController::ParameterKind::Trigger)
                return where + "trigger " + inQuotes(trigger) + " is not a trigger parameter";
            if (auto e = readNumber(t, "duration", out.duration)) return where + *e;
            if (out.duration < 0.0f) return where + "\"duration\" must not be negative";
            c_.transitions.push_back(out);
        }
        return std::nullopt;
    }

    // Borrowed from parse, which keeps the controller alive for as long as the Reader is used.
    AnimatorController& c_;
};

}  // namespace

std::filesystem::path ControllerLoader::pathFor(const std::filesystem::path& assetDir,
                                                std::string_view name) {
    // The extension is appended to the text of the name, so a dot in the name is kept: "door.big"
    // gives door.big.json.
    return assetDir / "anim" / (std::string(name) + ".json");
}

ControllerLoader::Result ControllerLoader::loadFile(const std::filesystem::path& file) {
    const AssetRead read = readAssetFile(file);
    if (!read.ok()) return {nullptr, file.string() + ": cannot be read"};
    // The path serves as the label, so it starts the message of every parse error.
    return parse(file.string(), read.bytes);
}

ControllerLoader::Result ControllerLoader::parse(const std::string& label, std::string_view text) {
    json root;
    // Only the parsing is guarded. The Reader tests a value's type before converting it and
    // reports faults through its return value.
    try {
        root = json::parse(text);
    } catch (const json::parse_error& e) {
        // parse_error derives from json::exception, so its handler has to stand before the general
        // one to be reached.
        return {nullptr, label + ": not valid JSON (" + e.what() + ")"};
    } catch (const json::exception& e) {
        // out_of_range.406: a number beyond the range of a double.
        return {nullptr, label + ": a number is out of range (" + e.what() + ")"};
    }
    auto controller = std::make_shared<AnimatorController>();
    controller->label = label;
    Reader reader(*controller);
    // Returning here releases the partly filled controller, so the caller gets a null pointer
    // together with the message.
    if (auto e = reader.read(root)) return {nullptr, label + ": " + *e};
    // The controller becomes a pointer to const on the way out, so callers can share it but not
    // change it through the result.
    return {std::move(controller), {}};
}

}  // namespace rb
