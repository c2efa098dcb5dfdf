/*
 * Shows a full-screen colour at a kill or the rider's death and fades it out. The handlers call
 * flash(), which stores the colour and the time left and shows the image; update() then lowers the
 * alpha each frame and hides the image at the end. The overlay is built on first use, and a single
 * timer serves both kinds of flash.
 */
#include "run/ScreenFlash.h"

#include "enemies/Enemy.h"
#include "platform/scene/Engine.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiBuild.h"
#include "run/CameraMovement.h"

namespace rb {

namespace {
constexpr int kAboveTheScreens = 900;  // the host's view draws at 1000
}

void ScreenFlash::registerType(TypeRegistry& registry) {
    registry.add<ScreenFlash>("ScreenFlash")
        .field("_killColor", &ScreenFlash::_killColor)
        .field("_killSeconds", &ScreenFlash::_killSeconds)
        .field("_deathColor", &ScreenFlash::_deathColor)
        .field("_deathSeconds", &ScreenFlash::_deathSeconds);
}

void ScreenFlash::onEnable() {
    Enemy::onDeath.add<&ScreenFlash::OnKill>(this);
    CameraMovement::onDeath.add<&ScreenFlash::OnDeath>(this);
}

void ScreenFlash::onDisable() {
    Enemy::onDeath.remove<&ScreenFlash::OnKill>(this);
    CameraMovement::onDeath.remove<&ScreenFlash::OnDeath>(this);
}

void ScreenFlash::OnKill() {
    // A death's flash is not cut short by the killer dying just after.
    if (left_ > 0.0f && color_ == _deathColor) return;
    // Restarts the fade instead of adding to it: a second kill 0.1 s after the first sets the time
    // left back to the full 0.18 s.
    flash(_killColor, _killSeconds);
}

void ScreenFlash::OnDeath() {
    flash(_deathColor, _deathSeconds);
}

// A linear fade from the colour's own alpha: 0.38 over 0.18 s is down to 0.19 after 0.09 s. The
// test of seconds_ keeps a zero length from dividing.
float ScreenFlash::alpha() const {
    return left_ > 0.0f && seconds_ > 0.0f ? color_.a * left_ / seconds_ : 0.0f;
}

void ScreenFlash::flash(glm::vec4 color, float seconds) {
    color_ = color;
    seconds_ = seconds;
    left_ = seconds;
    if (Image* im = image()) {
        im->gameObject().setActive(true);
        im->setColor(color);
    }
}

// Creates the overlay only when no live image is held. The veil starts inactive, so it is flash()
// that makes it visible.
Image* ScreenFlash::image() {
    if (Image* im = image_.get()) return im;
    GameObject& root = engine().createObject("FeelOverlay");
    engine().keepOnLoad(root);
    root.addComponent<Canvas>().setSortOrder(kAboveTheScreens);
    const UiPlace screen{{0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}, {0.5f, 0.5f}};
    GameObject& veil = uiBox(engine(), root, "Flash", screen);
    image_ = &uiFill(veil, glm::vec4(0.0f));
    veil.setActive(false);
    return image_.get();
}

void ScreenFlash::update() {
    if (left_ <= 0.0f) return;
    // Unscaled time, so slow motion does not stretch the flash.
    left_ -= time().unscaledDelta;
    // Reads the reference directly, not through image(), so that fading never builds an overlay.
    Image* im = image_.get();
    if (!im) return;
    if (left_ <= 0.0f) {
        left_ = 0.0f;
        im->gameObject().setActive(false);
        return;
    }
    im->setColor({color_.r, color_.g, color_.b, alpha()});
}

}  // namespace rb
