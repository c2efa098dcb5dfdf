#include "platform/ui/UiCountUp.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "platform/scene/Engine.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/ui/Text.h"

namespace rb {

namespace {

// A whole number inside a text, with the words before and after it.
struct Counted {
    std::string before;
    long long value = 0;
    std::string after;
};

std::optional<Counted> countedIn(const std::string& text) {
    const std::size_t first = text.find_first_of("0123456789");
    if (first == std::string::npos) return std::nullopt;
    std::size_t end = first;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
    if (end - first > 15) return std::nullopt;  // beyond what a double keeps whole
    // A fraction or a second number is not a counter's text.
    if (text.find_first_of("0123456789.", end) != std::string::npos) return std::nullopt;
    if (first > 0 && text[first - 1] == '.') return std::nullopt;
    Counted c;
    c.before = text.substr(0, first);
    c.value = std::strtoll(text.c_str() + first, nullptr, 10);
    c.after = text.substr(end);
    if (!c.before.empty() && c.before.back() == '-') {
        c.before.pop_back();
        c.value = -c.value;
    }
    return c;
}

}  // namespace

void UiCountUp::registerType(TypeRegistry& registry) {
    registry.add<UiCountUp>("UiCountUp")
        .field("duration", &UiCountUp::duration_)
        .check([](const UiCountUp& c) -> std::optional<std::string> {
            if (!(c.duration_ > 0.0f && c.duration_ <= 2.0f))
                return "duration: must be above 0 and at most 2 s";
            return std::nullopt;
        });
}

void UiCountUp::update() {
    const Text* label = gameObject().getComponent<Text>();
    if (label == nullptr) return;
    const std::string& text = label->text();
    if (!seenOnce_) {
        seenOnce_ = true;
        seen_ = text;
        return;
    }
    if (text == seen_) return;
    const double now = engine().time().unscaledTime;
    // From what is drawn now, so that a change during a roll carries on from there.
    const auto drawn = countedIn(shownAt(now, seen_));
    const auto next = countedIn(text);
    startedAt_ = -1.0;
    if (drawn && next && drawn->before == next->before && drawn->after == next->after) {
        from_ = static_cast<double>(drawn->value);
        to_ = static_cast<double>(next->value);
        before_ = next->before;
        after_ = next->after;
        startedAt_ = now;
    }
    seen_ = text;
}

std::string UiCountUp::shownAt(double now, const std::string& text) const {
    // Changed since this frame's update: the old text stays up until the roll starts next frame.
    if (seenOnce_ && text != seen_) return startedAt_ >= 0.0 ? shownAt(now, seen_) : seen_;
    if (startedAt_ < 0.0) return text;
    const double t = (now - startedAt_) / static_cast<double>(duration_);
    if (t >= 1.0) return text;
    const double u = 1.0 - std::clamp(t, 0.0, 1.0);
    const double value = from_ + (to_ - from_) * (1.0 - u * u * u);
    const long long shown = std::llround(value);
    std::string out = before_;
    if (shown < 0) out += '-';
    out += std::to_string(shown < 0 ? -shown : shown);
    return out + after_;
}

}  // namespace rb
