#pragma once

#include <optional>

#include <glm/glm.hpp>

namespace rb {

class Engine;
class GameObject;

// Plays a level the way a player would: it looks at the scene, taps the start area, then holds a finger
// on the screen and drags it so that the sword sweeps through whatever comes next (keys, skin tokens,
// enemies, bullets, rockets, shurikens), and turns down a trial-skin offer that stops the run. It only ever
// moves the primary pointer; it calls nothing of the game. Call beforeFrame() before every frame.
class AutoplayBot {
  public:
    explicit AutoplayBot(Engine& engine) : engine_(engine) {}

    void beforeFrame();

  private:
    enum class Stage { FindStart, Tapped, Steering };

    // The nearest thing ahead worth cutting, in world space.
    std::optional<glm::vec3> nextTarget() const;
    bool tapStartArea();
    // While a trial-skin offer freezes the run, taps its close button (release, press, release over
    // three frames). True while it is busy with that.
    bool declineOffer();
    void steer();
    // A touch-down at `at`: the drag from here is what turns the sword.
    void press(glm::vec2 at);
    void release();

    Engine& engine_;
    Stage stage_ = Stage::FindStart;
    bool down_ = false;
    glm::vec2 anchor_{0.0f};        // where the finger went down
    glm::vec2 anchorAngles_{0.0f};  // the pivot's pitch and yaw at that moment
    glm::vec2 finger_{0.0f};
    float sweepPhase_ = 0.0f;
    int liftFrames_ = 0;
    int offerStep_ = 0;
    glm::vec2 offerButton_{0.0f};
};

}  // namespace rb
