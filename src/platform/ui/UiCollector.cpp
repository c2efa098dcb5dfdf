/*
 * Turns the live graphics under the canvases into a flat list of draw commands. UiLayout::walk
 * supplies each object with its placement; lookOf() adds the tint and shrink of the buttons above
 * it, and each Image or non-empty Text then appends one command. Commands keep the walk's order
 * and, within an object, component order. Lengths given in reference units are multiplied by the
 * placement's scale and the look's scale.
 */
#include "platform/ui/UiCollector.h"

#include <algorithm>

#include "platform/scene/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiLayout.h"

namespace rb {

namespace {

// What the buttons at or above an object do to its look: their tints multiplied, and each pressed one
// shrinking everything below it about its own centre.
struct Look {
    glm::vec4 tint{1.0f};
    float scale = 1.0f;
    glm::vec2 centre{0.0f};
    bool scaled = false;
};

// Walks from the object up to the nearest canvas. Tints of all enabled buttons on the way
// multiply, but the scale and its centre come from the first button found whose scale is not 1.
Look lookOf(const GameObject& object) {
    Look look;
    for (const GameObject* o = &object; o; o = o->parent()) {
        if (const Button* b = o->getComponent<Button>(); b && b->isActiveAndEnabled()) {
            look.tint *= b->lookTint();
            if (b->lookScale() != 1.0f && !look.scaled) {
                // Without a placement there is no centre to shrink about, so the scale is not
                // taken from this button.
                if (auto placed = UiLayout::place(*o)) {
                    look.scale = b->lookScale();
                    look.centre = {placed->rect.x + placed->rect.w * 0.5f,
                                   placed->rect.y + placed->rect.h * 0.5f};
                    look.scaled = true;
                }
            }
        }
        // Tested after the button, so a button on the canvas object itself still counts.
        if (o->getComponent<Canvas>()) break;
    }
    return look;
}

// Scales the corner's distance from the centre and the size alike. Example: centre 100, scale 0.9,
// x 50 and width 100 give x 55 and width 90, still centred on 100.
UiRect apply(const Look& look, UiRect r) {
    if (!look.scaled) return r;
    r.x = look.centre.x + (r.x - look.centre.x) * look.scale;
    r.y = look.centre.y + (r.y - look.centre.y) * look.scale;
    r.w *= look.scale;
    r.h *= look.scale;
    return r;
}

// A Simple picture at its own aspect, centred in the rectangle.
UiRect fitted(UiRect r, glm::vec2 pictureSize) {
    // An empty picture or rectangle is returned as it is, which also avoids dividing by zero.
    if (pictureSize.x <= 0.0f || pictureSize.y <= 0.0f || r.w <= 0.0f || r.h <= 0.0f) return r;
    // The smaller ratio keeps the whole picture inside: 50 x 50 in 200 x 100 gives k = 2, so 100 x
    // 100 with 50 free on each side.
    const float k = std::min(r.w / pictureSize.x, r.h / pictureSize.y);
    const glm::vec2 size = pictureSize * k;
    return UiRect{r.x + (r.w - size.x) * 0.5f, r.y + (r.h - size.y) * 0.5f, size.x, size.y};
}

// Needs a resolved reference, as both pointers are dereferenced; collect() checks the sprite
// first.
UiSprite toUiSprite(const SpriteRef& ref, float borderScale) {
    UiSprite s;
    const glm::vec2 sheet = ref.sheet->size();
    const glm::vec4 r(ref.sprite->rect);
    // The sprite's rect is x, y, width, height, while uv holds two opposite corners as fractions
    // of the sheet.
    s.uv = glm::vec4(r.x / sheet.x, r.y / sheet.y, (r.x + r.z) / sheet.x, (r.y + r.w) / sheet.y);
    s.sizePx = glm::vec2(r.z, r.w);
    s.border = ref.sprite->border;
    s.borderScale = borderScale;
    return s;
}

}  // namespace

void UiCollector::collect(const Engine& engine, std::vector<UiCommand>& out) {
    UiLayout::walk(engine, [&out](GameObject& go, const UiPlacement& placed) {
        // The look is worked out at the first live graphic and shared by the object's others, so
        // objects that draw nothing skip the walk up.
        bool looked = false;
        Look look;
        for (const auto& c : go.components()) {
            const auto* graphic = dynamic_cast<const Graphic*>(c.get());
            if (graphic == nullptr || !graphic->isActiveAndEnabled()) continue;
            if (!looked) {
                look = lookOf(go);
                looked = true;
            }
            if (const auto* image = dynamic_cast<const Image*>(graphic)) {
                UiImage cmd;
                cmd.rect = apply(look, placed.rect);
                cmd.color = image->color() * look.tint;
                cmd.fillAmount = image->fillAmount();
                cmd.fillMethod = image->fillMethod();
                cmd.fillOrigin = image->fillOrigin();
                cmd.type = image->type();
                if (image->sprite().sprite != nullptr) {
                    cmd.sprite =
                        toUiSprite(image->sprite(), image->borderScale() * placed.scale.y * look.scale);
                    // Fitted after the button's shrink, so the picture stays centred in the
                    // shrunken rectangle.
                    if (image->preserveAspect() && cmd.type == ImageType::Simple)
                        cmd.rect = fitted(cmd.rect, cmd.sprite->sizePx);
                }
                out.emplace_back(cmd);
            } else if (const auto* text = dynamic_cast<const Text*>(graphic)) {
                if (text->text().empty()) continue;
                UiText cmd;
                cmd.rect = apply(look, placed.rect);
                cmd.utf8 = text->text();
                cmd.pixelSize = text->fontSize() * placed.scale.y * look.scale;
                cmd.color = text->color() * look.tint;
                cmd.align = toTextAlign(text->alignment());
                cmd.wrap = text->wrap();
                cmd.clip = text->clip();
                // Only the tint's alpha is applied: the shadow and outline fade with the button
                // but keep their own colour.
                cmd.shadowColor = text->shadowColor() * glm::vec4(1.0f, 1.0f, 1.0f, look.tint.w);
                cmd.outlineColor = text->outlineColor() * glm::vec4(1.0f, 1.0f, 1.0f, look.tint.w);
                cmd.outlineWidth = text->outlineWidth() * placed.scale.y * look.scale;
                out.emplace_back(std::move(cmd));
            }
        }
    });
}

}  // namespace rb
