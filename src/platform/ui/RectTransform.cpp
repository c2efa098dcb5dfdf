/*
 * Places a rectangle within its parent from anchors, pivot, size and offset. rectIn() finds the
 * size, then steps back from the point pivotIn() gives; screenRect() leaves the whole parent chain
 * to UiLayout.
 */
#include "platform/ui/RectTransform.h"

#include "platform/scene/TypeRegistry.h"
#include "platform/ui/UiLayout.h"

namespace rb {

void RectTransform::registerType(TypeRegistry& registry) {
    registry.add<RectTransform>("RectTransform")
        .field("anchorMin", &RectTransform::anchorMin_)
        .field("anchorMax", &RectTransform::anchorMax_)
        .field("pivot", &RectTransform::pivot_)
        .field("sizeDelta", &RectTransform::sizeDelta_)
        .field("anchoredPosition", &RectTransform::anchoredPosition_);
}

glm::vec2 RectTransform::pivotIn(const UiRect& parent) const {
    const glm::vec2 origin{parent.x, parent.y};
    const glm::vec2 size{parent.w, parent.h};
    const glm::vec2 lo = origin + anchorMin_ * size;
    const glm::vec2 hi = origin + anchorMax_ * size;
    return lo + (hi - lo) * pivot_ + anchoredPosition_;
}

UiRect RectTransform::rectIn(const UiRect& parent) const {
    const glm::vec2 size = (anchorMax_ - anchorMin_) * glm::vec2(parent.w, parent.h) + sizeDelta_;
    // Example: a 1000 x 500 parent at the origin with default fields gives size 100 x 100, pivot
    // point (500, 250) and lower-left corner (450, 200).
    const glm::vec2 min = pivotIn(parent) - pivot_ * size;
    return UiRect{min.x, min.y, size.x, size.y};
}

std::optional<UiRect> RectTransform::screenRect() const {
    auto placed = UiLayout::place(gameObject());
    if (!placed) return std::nullopt;
    return placed->rect;
}

}  // namespace rb
