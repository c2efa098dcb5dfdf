#include "platform/ui/UiCollector.h"

#include <algorithm>

#include "platform/scene/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/HiddenEases.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiCountUp.h"
#include "platform/ui/UiEase.h"
#include "platform/ui/UiFillEase.h"
#include "platform/ui/UiFlyTo.h"
#include "platform/ui/UiLayout.h"

namespace rb {

namespace {

// What the buttons and eases at or above an object do to its look: their tints multiplied, each pressed
// button shrinking everything below it about its own centre, and the nearest ease fading and scaling it
// about the ease's centre.
struct Look {
    glm::vec4 tint{1.0f};
    float scale = 1.0f;
    glm::vec2 centre{0.0f};
    bool scaled = false;
    float easeScale = 1.0f;
    glm::vec2 easeCentre{0.0f};
};

glm::vec2 centreOf(const UiRect& r) {
    return {r.x + r.w * 0.5f, r.y + r.h * 0.5f};
}

Look lookOf(const GameObject& object, double now) {
    Look look;
    bool eased = false;
    for (const GameObject* o = &object; o; o = o->parent()) {
        if (const Button* b = o->getComponent<Button>(); b && b->isActiveAndEnabled()) {
            look.tint *= b->lookTint();
            if (b->lookScale() != 1.0f && !look.scaled) {
                if (auto placed = UiLayout::place(*o)) {
                    look.scale = b->lookScale();
                    look.centre = centreOf(placed->rect);
                    look.scaled = true;
                }
            }
        }
        // An ease counts while its panel is shown or easing out (a panel drawn while hidden is one).
        if (const UiEase* e = o->getComponent<UiEase>(); e && e->enabled() && !eased) {
            if (auto placed = UiLayout::place(*o)) {
                look.tint.w *= e->alphaAt(now);
                look.easeScale = e->scaleAt(now);
                look.easeCentre = centreOf(placed->rect);
                eased = true;
            }
        }
        if (o->getComponent<Canvas>()) break;
    }
    return look;
}

UiRect scaledAbout(UiRect r, glm::vec2 centre, float k) {
    r.x = centre.x + (r.x - centre.x) * k;
    r.y = centre.y + (r.y - centre.y) * k;
    r.w *= k;
    r.h *= k;
    return r;
}

UiRect apply(const Look& look, UiRect r) {
    if (look.scaled) r = scaledAbout(r, look.centre, look.scale);
    if (look.easeScale != 1.0f) r = scaledAbout(r, look.easeCentre, look.easeScale);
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

// The draw commands of one object's graphics. `hidden`: the object is drawn while hidden (a panel
// easing out), so its graphics count when they are switched on, whatever their object's state.
void emit(GameObject& go, const UiPlacement& placed, double now, bool hidden, std::vector<UiCommand>& out) {
    bool looked = false;
    Look look;
    for (const auto& c : go.components()) {
        const auto* graphic = dynamic_cast<const Graphic*>(c.get());
        if (graphic == nullptr || !(hidden ? graphic->enabled() : graphic->isActiveAndEnabled())) continue;
        if (!looked) {
            look = lookOf(go, now);
            looked = true;
        }
        const float k = placed.scale.y * look.scale * look.easeScale;
        if (const auto* image = dynamic_cast<const Image*>(graphic)) {
            UiImage cmd;
            cmd.rect = apply(look, placed.rect);
            cmd.color = image->color() * look.tint;
            const UiFillEase* glide = go.getComponent<UiFillEase>();
            cmd.fillAmount = glide != nullptr && glide->enabled() ? glide->shownAt(now, image->fillAmount())
                                                                  : image->fillAmount();
            cmd.fillMethod = image->fillMethod();
            cmd.fillOrigin = image->fillOrigin();
            cmd.type = image->type();
            if (image->sprite().sprite != nullptr) {
                cmd.sprite = uiSprite(image->sprite(), image->borderScale() * k);
                if (image->preserveAspect() && cmd.type == ImageType::Simple)
                    cmd.rect = fitted(cmd.rect, cmd.sprite->sizePx);
            }
            out.emplace_back(cmd);
        } else if (const auto* text = dynamic_cast<const Text*>(graphic)) {
            if (text->text().empty()) continue;
            UiText cmd;
            cmd.rect = apply(look, placed.rect);
            const UiCountUp* counter = go.getComponent<UiCountUp>();
            cmd.utf8 =
                counter != nullptr && counter->enabled() ? counter->shownAt(now, text->text()) : text->text();
            cmd.pixelSize = text->fontSize() * k;
            cmd.color = text->color() * look.tint;
            cmd.align = toTextAlign(text->alignment());
            cmd.wrap = text->wrap();
            cmd.clip = text->clip();
            cmd.shadowColor = text->shadowColor() * glm::vec4(1.0f, 1.0f, 1.0f, look.tint.w);
            cmd.outlineColor = text->outlineColor() * glm::vec4(1.0f, 1.0f, 1.0f, look.tint.w);
            cmd.outlineWidth = text->outlineWidth() * k;
            out.emplace_back(std::move(cmd));
        }
    }
}

// A hidden panel easing out, with its shown children, as it would be drawn when shown.
void emitHidden(GameObject& go, double now, std::vector<UiCommand>& out) {
    if (auto placed = UiLayout::place(go)) emit(go, *placed, now, true, out);
    for (std::size_t i = 0; i < go.childCount(); ++i) {
        if (go.child(i).activeSelf()) emitHidden(go.child(i), now, out);
    }
}

}  // namespace

void UiCollector::collect(const Engine& engine, std::vector<UiCommand>& out) {
    const double now = engine.time().unscaledTime;
    std::vector<const UiFlyTo*> flights;
    UiLayout::walk(engine, [&out, &flights, now](GameObject& go, const UiPlacement& placed) {
        emit(go, placed, now, false, out);
        if (const UiFlyTo* f = go.getComponent<UiFlyTo>(); f && f->isActiveAndEnabled()) flights.push_back(f);
    });
    // Panels easing out, over the live UI; only those whose parent is still shown (a panel inside a
    // hidden screen has gone with it).
    const HiddenEases* hidden = engine.findService<HiddenEases>();
    for (const UiEase* ease : hidden ? hidden->closingAt(now) : std::vector<const UiEase*>{}) {
        GameObject& go = ease->gameObject();
        if (go.activeSelf() || (go.parent() != nullptr && !go.parent()->activeInHierarchy())) continue;
        emitHidden(go, now, out);
    }
    // Pictures in flight, over everything.
    for (const UiFlyTo* f : flights) f->flying(now, out);
}

}  // namespace rb
