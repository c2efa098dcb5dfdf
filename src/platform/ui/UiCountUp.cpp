/*
 * Draws a changed number in a label as a count from the old value to the new one. The update
 * compares the label's text with the last one noticed and records the roll's ends, surrounding
 * words and start time; shownAt works out the text to draw from that record and the given time,
 * changing nothing. The label itself keeps its new text throughout.
 */
#include "platform/ui/UiCountUp.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/scene/GameObject.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/time/GameTime.h"
#include "platform/ui/CountedText.h"
#include "platform/ui/Text.h"

namespace rb {

void UiCountUp::registerType(TypeRegistry& registry) {
    registry.add<UiCountUp>("UiCountUp")
        .field("duration", &UiCountUp::duration_)
        .field("arrivesWith", &UiCountUp::arrivesWith_)
        .field("arrivesBy", &UiCountUp::arrivesBy_)
        .check([](const UiCountUp& c) -> std::optional<std::string> {
            // The negated form also rejects NaN; shownAt divides by the duration, so zero must not
            // pass.
            if (!(c.duration_ > 0.0f && c.duration_ <= 2.0f))
                return "duration: must be above 0 and at most 2 s";
            if (c.arrivesBy_ < 0) return "arrivesBy: must not be below 0";
            return std::nullopt;
        });
}

void UiCountUp::update() {
    const Text* label = gameObject().getComponent<Text>();
    if (label == nullptr) return;
    const std::string& text = label->text();
    if (seenOnce_ && text == seen_) return;
    const auto next = CountedText::of(text);
    if (!numberSeen_ && next) {
        // The first number: rolled up from before the pay it already holds, or drawn at once.
        numberSeen_ = true;
        seenOnce_ = true;
        seen_ = text;
        const Text* paid = arrivesWith_ ? arrivesWith_->getComponent<Text>() : nullptr;
        const auto shown = paid != nullptr ? CountedText::of(paid->text()) : std::nullopt;
        // A named label that shows no number falls back to arrivesBy.
        const long long amount = shown ? shown->value : arrivesBy_;
        // A balance of 490 with an amount of 70 rolls from 420 to 490; an amount above the new
        // value would start below zero, so that number is drawn at once.
        if (amount > 0 && amount <= next->value) {
            startRoll(static_cast<double>(next->value - amount), static_cast<double>(next->value),
                      next->before, next->after);
        }
        return;
    }
    if (!seenOnce_) {
        seenOnce_ = true;
        seen_ = text;
        return;
    }
    const double now = time().unscaledTime;
    // From what is drawn now, so that a change during a roll carries on from there.
    const auto drawn = CountedText::of(shownAt(now, seen_));
    // Cleared only after shownAt has read the running roll. It stays cleared when the words differ
    // or either text has no number, so the new text is drawn at once.
    startedAt_ = -1.0;
    if (drawn && next && drawn->before == next->before && drawn->after == next->after)
        startRoll(static_cast<double>(drawn->value), static_cast<double>(next->value), next->before,
                  next->after);
    seen_ = text;
}

void UiCountUp::startRoll(double from, double to, const std::string& before, const std::string& after) {
    from_ = from;
    to_ = to;
    before_ = before;
    after_ = after;
    startedAt_ = time().unscaledTime;
}

std::string UiCountUp::shownAt(double now, const std::string& text) const {
    // Changed since this frame's update: the old text stays up until the roll starts next frame.
    if (seenOnce_ && text != seen_) return startedAt_ >= 0.0 ? shownAt(now, seen_) : seen_;
    if (startedAt_ < 0.0) return text;
    const double t = (now - startedAt_) / static_cast<double>(duration_);
    if (t >= 1.0) return text;
    const double u = 1.0 - std::clamp(t, 0.0, 1.0);
    // Fast at first, slow at the end: halfway from 420 to 490, u is 0.5 and the value 420 + 70 *
    // 0.875 = 481.25, drawn as 481.
    const double value = from_ + (to_ - from_) * (1.0 - u * u * u);
    const long long shown = std::llround(value);
    std::string out = before_;
    if (shown < 0) out += '-';
    out += std::to_string(shown < 0 ? -shown : shown);
    return out + after_;
}

}  // namespace rb
