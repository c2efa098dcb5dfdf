#pragma once

#include <glm/glm.hpp>

// Colours of the benchmark's own scenery and UI (the game's meshes bring their own colours).
namespace rb::palette {

// Sky, fog and ground: azure overhead fading to a warm haze at the horizon; the fog is the haze, so far
// things and the ground's edge melt into the sky.
inline constexpr glm::vec3 kSkyTop{0.16f, 0.45f, 0.93f};
inline constexpr glm::vec3 kSkyHorizon{0.99f, 0.84f, 0.74f};
inline constexpr glm::vec3 kFog = kSkyHorizon;
inline constexpr glm::vec3 kGround{0.30f, 0.64f, 0.33f};
inline constexpr glm::vec3 kSunDirection{-0.45f, -1.0f, 0.55f};  // from behind the rider's right shoulder
inline constexpr glm::vec3 kSunColor{1.0f, 0.95f, 0.86f};
inline constexpr glm::vec3 kAmbient{0.42f, 0.45f, 0.58f};

// Enemies, one hue each.
inline constexpr glm::vec4 kSwordsman{0.90f, 0.17f, 0.20f, 1.0f};
inline constexpr glm::vec4 kShieldBearer{0.18f, 0.40f, 0.95f, 1.0f};
inline constexpr glm::vec4 kShield{0.80f, 0.83f, 0.90f, 1.0f};
inline constexpr glm::vec4 kGunman{0.60f, 0.24f, 0.88f, 1.0f};
inline constexpr glm::vec4 kBazooka{0.02f, 0.60f, 0.58f, 1.0f};
inline constexpr glm::vec4 kShurikenThrower{0.18f, 0.17f, 0.25f, 1.0f};
inline constexpr glm::vec4 kNinjaBand{0.98f, 0.22f, 0.62f, 1.0f};
inline constexpr glm::vec4 kSkin{1.0f, 0.80f, 0.62f, 1.0f};
inline constexpr glm::vec4 kWeapon{0.25f, 0.25f, 0.30f, 1.0f};

// The inside of anything sliced.
inline constexpr glm::vec4 kCutFace{1.0f, 0.90f, 0.18f, 1.0f};

// Projectiles and pick-ups.
inline constexpr glm::vec4 kBullet{1.0f, 0.62f, 0.08f, 1.0f};
inline constexpr glm::vec4 kRocket{0.92f, 0.33f, 0.12f, 1.0f};
inline constexpr glm::vec4 kShuriken{0.82f, 0.87f, 0.94f, 1.0f};
inline constexpr glm::vec4 kKey{1.0f, 0.77f, 0.08f, 1.0f};
inline constexpr glm::vec4 kSkinToken{0.15f, 0.88f, 1.0f, 1.0f};

// Route props.
inline constexpr glm::vec4 kRail{0.55f, 0.34f, 0.22f, 1.0f};
inline constexpr glm::vec4 kPillar{0.97f, 0.95f, 0.91f, 1.0f};
inline constexpr glm::vec4 kCrate{0.93f, 0.62f, 0.28f, 1.0f};
inline constexpr glm::vec4 kFoliage{0.13f, 0.66f, 0.35f, 1.0f};
inline constexpr glm::vec4 kTrunk{0.50f, 0.32f, 0.20f, 1.0f};
inline constexpr glm::vec4 kRock{0.62f, 0.62f, 0.72f, 1.0f};

// Particles.
inline constexpr glm::vec4 kSpark{1.0f, 0.95f, 0.55f, 1.0f};
inline constexpr glm::vec4 kHitFlash{1.0f, 1.0f, 1.0f, 0.9f};

// UI: dark translucent panels, white text with a warm accent, green and orange buttons.
inline constexpr glm::vec4 kUiText{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr glm::vec4 kUiTextDark{0.12f, 0.12f, 0.18f, 1.0f};
inline constexpr glm::vec4 kUiAccent{1.0f, 0.82f, 0.15f, 1.0f};
inline constexpr glm::vec4 kUiPanel{0.08f, 0.09f, 0.16f, 0.78f};
inline constexpr glm::vec4 kUiBarBack{0.0f, 0.0f, 0.0f, 0.35f};
inline constexpr glm::vec4 kUiBarFill{0.35f, 0.92f, 0.45f, 1.0f};
inline constexpr glm::vec4 kUiButton{0.20f, 0.78f, 0.40f, 1.0f};
inline constexpr glm::vec4 kUiButtonAlt{1.0f, 0.56f, 0.12f, 1.0f};
inline constexpr glm::vec4 kUiButtonDisabled{0.55f, 0.55f, 0.60f, 1.0f};

}  // namespace rb::palette
