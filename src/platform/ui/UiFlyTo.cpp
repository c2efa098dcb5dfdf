/*
 * Draws a burst of sprites between two laid-out rectangles without keeping any state per sprite.
 * Everything hangs on one start time: onEnable sets it when no label is watched, update sets it
 * when the watched number rises, and flying works out each picture from it and the caller's clock.
 * That clock must be the unscaled one, or the ages come out wrong. A new rise during a burst
 * restarts it.
 */
#include "platform/ui/UiFlyTo.h"

#include <algorithm>

#include "platform/scene/GameObject.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/time/GameTime.h"
#include "platform/ui/CountedText.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiLayout.h"

namespace rb {

void UiFlyTo::registerType(TypeRegistry& registry) {
    registry.add<UiFlyTo>("UiFlyTo")
        .field("target", &UiFlyTo::target_, Need::Required)
        .field("sprite", &UiFlyTo::sprite_)
        .field("size", &UiFlyTo::size_)
        .field("count", &UiFlyTo::count_)
        .field("duration", &UiFlyTo::duration_)
        .field("stagger", &UiFlyTo::stagger_)
        .field("watch", &UiFlyTo::watch_)
        .check([](const UiFlyTo& f) -> std::optional<std::string> {
            if (f.count_ < 1 || f.count_ > 12) return "count: must be from 1 to 12";
            // Written as a negated range so that NaN is refused too; the duration is a divisor in
            // flying.
            if (!(f.duration_ > 0.0f && f.duration_ <= 1.5f))
                return "duration: must be above 0 and at most 1.5 s";
            if (!(f.stagger_ >= 0.0f && f.stagger_ <= 0.5f)) return "stagger: must be from 0 to 0.5 s";
            if (!(f.size_ > 0.0f)) return "size: must be above 0";
            return std::nullopt;
        });
}

namespace {

std::optional<long long> numberIn(const Ref<GameObject>& label) {
    const Text* text = label ? label->getComponent<Text>() : nullptr;
    if (text == nullptr) return std::nullopt;
    const auto counted = CountedText::of(text->text());
    return counted ? std::optional<long long>(counted->value) : std::nullopt;
}

}  // namespace

void UiFlyTo::onEnable() {
    if (watch_) {
        watched_ = numberIn(watch_);  // a rise while hidden went unseen
        startedAt_ = -1.0;
    } else {
        startedAt_ = time().unscaledTime;
    }
}

void UiFlyTo::update() {
    if (!watch_) return;
    const auto now = numberIn(watch_);
    // The first readable number has nothing to compare with and is only recorded; a fall is
    // recorded without a burst.
    if (now && watched_ && *now > *watched_) startedAt_ = time().unscaledTime;
    // Unreadable text keeps the last number, so 120, then blank, then 150 still counts as a rise.
    if (now) watched_ = now;
}

void UiFlyTo::flying(double now, std::vector<UiCommand>& out) const {
    if (startedAt_ < 0.0 || !target_ || sprite_.sprite == nullptr) return;
    const auto from = UiLayout::place(gameObject());
    const auto to = UiLayout::place(*target_);
    if (!from || !to) return;
    const glm::vec2 a{from->rect.x + from->rect.w * 0.5f, from->rect.y + from->rect.h * 0.5f};
    const glm::vec2 b{to->rect.x + to->rect.w * 0.5f, to->rect.y + to->rect.h * 0.5f};
    for (int i = 0; i < count_; ++i) {
        // With the defaults, 0.3 s after the start copy 0 is at t = 0.5 and copy 4, which left at
        // 0.24 s, at t = 0.1.
        const double t =
            (now - startedAt_ - static_cast<double>(i) * stagger_) / static_cast<double>(duration_);
        if (t <= 0.0 || t >= 1.0) continue;
        const float k = static_cast<float>(t);
        const float eased = k * k * (3.0f - 2.0f * k);
        // Up and over: the arc bows to the side the coins fan out to, a little more for each.
        const float bow = (0.18f + 0.05f * static_cast<float>(i % 3)) * (i % 2 == 0 ? 1.0f : -1.0f);
        const glm::vec2 side{-(b.y - a.y), b.x - a.x};
        // `side` is as long as the whole way, and the last factor is 0 at both ends, so the path
        // still meets both centres; a bow of 0.18 strays at most 9% of the distance.
        const glm::vec2 p = a + (b - a) * eased + side * (bow * 2.0f * eased * (1.0f - eased));
        const float s = size_ * from->scale.y * (1.0f - 0.35f * eased);
        UiImage img;
        img.rect = UiRect{p.x - s * 0.5f, p.y - s * 0.5f, s, s};
        img.color = glm::vec4(1.0f);
        img.sprite = uiSprite(sprite_, 1.0f);
        out.emplace_back(img);
    }
}

}  // namespace rb
