#include "app/PlayRecording.h"

#include <bit>
#include <cstdint>

#include <nlohmann/json.hpp>

#include "platform/store/ValueStore.h"

namespace rb {

namespace {

using Json = nlohmann::json;

constexpr int kVersion = 1;

std::uint32_t bits(float f) {
    return std::bit_cast<std::uint32_t>(f);
}

std::optional<StoredValue> valueOf(const Json& j) {
    if (!j.is_object() || j.size() != 1) return std::nullopt;
    if (j.contains("int") && j["int"].is_number_integer()) return StoredValue{j["int"].get<int>()};
    if (j.contains("float") && j["float"].is_number_unsigned())
        return StoredValue{std::bit_cast<float>(j["float"].get<std::uint32_t>())};
    if (j.contains("text") && j["text"].is_string()) return StoredValue{j["text"].get<std::string>()};
    return std::nullopt;
}

}  // namespace

Json exactJson(const StoredValue& v) {
    if (const int* i = std::get_if<int>(&v)) return Json{{"int", *i}};
    if (const float* f = std::get_if<float>(&v)) return Json{{"float", bits(*f)}};
    return Json{{"text", std::get<std::string>(v)}};
}

std::vector<std::pair<std::string, StoredValue>> storeContents(const ValueStore& store) {
    std::vector<std::pair<std::string, StoredValue>> out;
    for (const std::string& key : store.keys()) {
        if (auto v = readValue(store, key)) out.emplace_back(key, std::move(*v));
    }
    return out;
}

std::unique_ptr<PlayRecorder> PlayRecorder::create(const std::filesystem::path& file,
                                                   const PlayHeader& header, std::string& error) {
    std::unique_ptr<PlayRecorder> r(new PlayRecorder());
    r->out_.open(file, std::ios::binary | std::ios::trunc);
    if (!r->out_) {
        error = "cannot write the recording " + file.string();
        return nullptr;
    }
    Json store = Json::array();
    for (const auto& [key, value] : header.store) store.push_back(Json{key, exactJson(value)});
    const Json head{{"railblade-recording", kVersion},
                    {"seed", header.seed},
                    {"clock", header.clock.toString()},
                    {"store", store}};
    r->out_ << head.dump(-1, ' ', false, Json::error_handler_t::replace) << "\n" << std::flush;
    return r;
}

void PlayRecorder::frame(float dt, const Pointer& pointer) {
    // Positions as bits too: a replay must sample the very same floats.
    Json line{{"dt", bits(dt)},
              {"at", {bits(pointer.rawPosition().x), bits(pointer.rawPosition().y)}},
              {"down", pointer.rawDown()}};
    if (!pointer.pending().empty()) {
        Json events = Json::array();
        for (const Pointer::Transition& t : pointer.pending()) {
            events.push_back(Json{t.kind == Pointer::Transition::Kind::Press ? "press" : "release",
                                  bits(t.position.x), bits(t.position.y)});
        }
        line["events"] = events;
    }
    out_ << line.dump() << "\n" << std::flush;
}

std::unique_ptr<PlayReplayer> PlayReplayer::load(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot read the recording " + file.string();
        return nullptr;
    }
    std::unique_ptr<PlayReplayer> r(new PlayReplayer());
    std::string line;
    int number = 0;
    auto fault = [&](const std::string& what) {
        error = file.string() + ": line " + std::to_string(number) + ": " + what;
        return nullptr;
    };
    while (std::getline(in, line)) {
        ++number;
        const Json j = Json::parse(line, nullptr, false);
        if (!j.is_object()) return fault("not a JSON object");
        if (number == 1) {
            if (!j.contains("railblade-recording") || j["railblade-recording"] != kVersion)
                return fault("not a railblade recording of version " + std::to_string(kVersion));
            if (!j.contains("seed") || !j["seed"].is_number_unsigned()) return fault("\"seed\" missing");
            r->header_.seed = j["seed"].get<std::uint64_t>();
            const auto clock = j.contains("clock") && j["clock"].is_string()
                                   ? DateTime::parse(j["clock"].get<std::string>())
                                   : std::nullopt;
            if (!clock) return fault("\"clock\" missing");
            r->header_.clock = *clock;
            if (!j.contains("store") || !j["store"].is_array()) return fault("\"store\" missing");
            for (const Json& e : j["store"]) {
                const auto value =
                    e.is_array() && e.size() == 2 && e[0].is_string() ? valueOf(e[1]) : std::nullopt;
                if (!value) return fault("a saved value that cannot be read");
                r->header_.store.emplace_back(e[0].get<std::string>(), *value);
            }
            continue;
        }
        PlayFrame f;
        if (!j.contains("dt") || !j["dt"].is_number_unsigned() || !j.contains("at") || !j["at"].is_array() ||
            j["at"].size() != 2 || !j.contains("down") || !j["down"].is_boolean())
            return fault("a frame needs \"dt\", \"at\" and \"down\"");
        f.dt = std::bit_cast<float>(j["dt"].get<std::uint32_t>());
        f.at = {std::bit_cast<float>(j["at"][0].get<std::uint32_t>()),
                std::bit_cast<float>(j["at"][1].get<std::uint32_t>())};
        f.down = j["down"].get<bool>();
        if (j.contains("events")) {
            for (const Json& e : j["events"]) {
                if (!e.is_array() || e.size() != 3 || !e[0].is_string() || !e[1].is_number_unsigned() ||
                    !e[2].is_number_unsigned())
                    return fault("a pointer event needs [kind, x, y]");
                Pointer::Transition t;
                t.kind =
                    e[0] == "press" ? Pointer::Transition::Kind::Press : Pointer::Transition::Kind::Release;
                t.position = {std::bit_cast<float>(e[1].get<std::uint32_t>()),
                              std::bit_cast<float>(e[2].get<std::uint32_t>())};
                f.transitions.push_back(t);
            }
        }
        r->frames_.push_back(std::move(f));
    }
    if (number == 0) return fault("empty");
    return r;
}

std::optional<PlayFrame> PlayReplayer::next() {
    if (next_ >= frames_.size()) return std::nullopt;
    return frames_[next_++];
}

void PlayReplayer::apply(const PlayFrame& frame, Pointer& pointer) {
    // A press while up and a release while down are transitions; the last event puts the pointer where
    // it ended (an event in the state it is already in only moves it).
    for (const Pointer::Transition& t : frame.transitions)
        pointer.pointerEvent(t.position.x, t.position.y, t.kind == Pointer::Transition::Kind::Press);
    pointer.pointerEvent(frame.at.x, frame.at.y, frame.down);
}

}  // namespace rb
