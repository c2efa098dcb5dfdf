#pragma once

#include <glm/glm.hpp>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"

namespace rb {

class Image;
class TypeRegistry;

// The impact beat of a kill and the moment of death, drawn and nothing else: a full-screen flash over the
// game (a canvas of its own, above the level's screens and below the host's view, kept across scene loads,
// never taking the pointer) that fades out in real time. A kill gives a short pale flash, the rider's death
// a longer red one. Game time, the time scale and every event stay as they are.
//
// Scene fields: _killColor, _killSeconds, _deathColor, _deathSeconds (the colour's alpha is the flash's
// start).
class ScreenFlash : public Behaviour {
  public:
    void OnKill();
    void OnDeath();
    // The flash's alpha now (0 when none shows).
    float alpha() const;

    static void registerType(TypeRegistry& registry);

  protected:
    void onEnable() override;
    void onDisable() override;
    void update() override;

  private:
    void flash(glm::vec4 color, float seconds);
    Image* image();

    glm::vec4 _killColor{1.0f, 0.97f, 0.88f, 0.38f};
    float _killSeconds = 0.18f;
    glm::vec4 _deathColor{0.85f, 0.05f, 0.05f, 0.62f};
    float _deathSeconds = 0.75f;

    Ref<Image> image_;
    glm::vec4 color_{0.0f};
    float seconds_ = 0.0f;
    float left_ = 0.0f;
};

}  // namespace rb
