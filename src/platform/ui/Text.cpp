/*
 * Registers the label's scene fields and converts its nine-way anchor into separate horizontal and
 * vertical alignment. A scene can store a number that is no anchor; alignment() replaces it on
 * reading, which makes its result fit for toTextAlign().
 */
#include "platform/ui/Text.h"

#include <cassert>

#include "platform/scene/TypeRegistry.h"

namespace rb {

std::string_view enumName(TextAnchor anchor) {
    switch (anchor) {
        case TextAnchor::UpperLeft:
            return "UpperLeft";
        case TextAnchor::UpperCenter:
            return "UpperCenter";
        case TextAnchor::UpperRight:
            return "UpperRight";
        case TextAnchor::MiddleLeft:
            return "MiddleLeft";
        case TextAnchor::MiddleCenter:
            return "MiddleCenter";
        case TextAnchor::MiddleRight:
            return "MiddleRight";
        case TextAnchor::LowerLeft:
            return "LowerLeft";
        case TextAnchor::LowerCenter:
            return "LowerCenter";
        case TextAnchor::LowerRight:
            return "LowerRight";
    }
    return "";
}

// Relies on the enumerators running row by row from the top, three to a row; reordering TextAnchor
// would break the table lookup.
TextAlign toTextAlign(TextAnchor anchor) {
    const int i = static_cast<int>(anchor);
    // Callers must pass a real enumerator, since any other value could index outside the tables.
    assert(!enumName(anchor).empty() && "text anchor out of range");
    static constexpr HorizontalAlign kColumns[] = {HorizontalAlign::Left, HorizontalAlign::Center,
                                                   HorizontalAlign::Right};
    static constexpr VerticalAlign kRows[] = {VerticalAlign::Top, VerticalAlign::Middle,
                                              VerticalAlign::Bottom};
    // Example: MiddleRight is 5, so 5 % 3 = 2 picks Right and 5 / 3 = 1 picks Middle.
    return TextAlign{kColumns[i % 3], kRows[i / 3]};
}

void Text::registerType(TypeRegistry& registry) {
    auto builder = registry.add<Text>("Text");
    addGraphicFields(builder);
    builder.field("text", &Text::text_)
        .field("fontSize", &Text::fontSize_)
        .field("alignment", &Text::alignment_)
        .field("wrap", &Text::wrap_)
        .field("clip", &Text::clip_)
        .field("shadowColor", &Text::shadowColor_)
        .field("outlineColor", &Text::outlineColor_)
        .field("outlineWidth", &Text::outlineWidth_);
}

TextAnchor Text::alignment() const {
    // The stored number stays as the scene gave it; only the value handed out is corrected.
    return enumName(alignment_).empty() ? TextAnchor::UpperLeft : alignment_;
}

}  // namespace rb
