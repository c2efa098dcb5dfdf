#pragma once

#include <optional>
#include <unordered_map>

#include <glm/glm.hpp>

#include "app/MetaGameBot.h"

namespace rb {

class Engine;
class GameObject;

// Plays a level the way a player would: it looks at the scene, taps the home page's start button and the
// start area, then holds a finger on the screen and drags it so that the blade meets whatever comes: it holds
// the blade on an incoming bullet, rocket or shuriken (cutting it or knocking it back), stabs in and out of
// the enemy in reach (again and again for a shield bearer) and through keys and skin tokens, and turns down a
// trial-skin offer that stops the run. It only ever moves the primary pointer; it calls nothing of the game.
// Call beforeFrame() before every frame.
class AutoplayBot {
  public:
    explicit AutoplayBot(Engine& engine) : engine_(engine), meta_(engine) {}

    // Frames to wait in front of each start area before tapping it (a player who looks first).
    void setStartDelay(int frames) { startDelay_ = frames; }

    void beforeFrame();
    // True from the tap that starts a run (until a new level scene shows its start area).
    bool steering() const { return stage_ == Stage::Steering; }

  private:
    enum class Stage { FindStart, Steering };
    enum class Kind { Projectile, Enemy, Collectable };

    struct Target {
        glm::vec3 point{0.0f};  // where to put the blade, in world space
        Kind kind = Kind::Enemy;
        float urgency = 0.0f;  // seconds until it reaches the rider (smaller first)
        bool inReach = false;
    };

    std::optional<Target> pickTarget();
    bool tapStartArea();
    // Taps the start button of the home page while one is up; true when it did.
    bool pressHomeStart();
    // While a trial-skin offer freezes the run, taps its close button (release, press, release over
    // three frames). True while it is busy with that.
    bool declineOffer();
    void steer();
    void press(glm::vec2 at);
    void release();
    void moveFinger(glm::vec2 at);

    Engine& engine_;
    MetaGameBot meta_;  // the screens around the level: boxes, chests, sign-in, level end, retry
    Stage stage_ = Stage::FindStart;
    int startDelay_ = 0;
    int waited_ = 0;
    bool down_ = false;
    glm::vec2 anchor_{0.0f};        // where the finger went down
    glm::vec2 anchorAngles_{0.0f};  // the pivot's pitch and yaw at that moment
    glm::vec2 finger_{0.0f};
    int offerStep_ = 0;
    glm::vec2 offerButton_{0.0f};
    float phase_ = 0.0f;
    // Where each projectile was on the last frame, for its velocity relative to the rider.
    std::unordered_map<const GameObject*, glm::vec3> lastSeen_;
    glm::vec3 lastRider_{0.0f};
};

}  // namespace rb
