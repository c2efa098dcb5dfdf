#pragma once

#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "platform/scene/Object.h"

namespace rb {

class BoxUI;
class Button;
class CameraMovement;
class Engine;
class GameObject;

// Plays the screens around the levels the way a player would, only by clicking what is on screen: it
// claims the sign-in, opens the nine boxes and the chests, watches reward videos when the host activity
// lets them complete (a skin token's trial among them), claims and keeps skins, moves on to the next level
// (doubled when a video pays) and retries after a death. A click is a press and a release on the same spot
// over two frames. Call beforeFrame() before every frame; while it returns true it owns the pointer.
class MetaGameBot {
  public:
    explicit MetaGameBot(Engine& engine) : engine_(engine) {}

    bool beforeFrame();

  private:
    // The centre of a clickable button on screen bound to `method` of `component` (with these arguments,
    // when given), or nothing. Looks among the buttons nextClick() found live.
    std::optional<glm::vec2> button(const std::string& component, const std::string& method,
                                    const nlohmann::json& args = nullptr) const;
    // Where a click on this object would land on it, when nothing covers it.
    std::optional<glm::vec2> clickPoint(const GameObject& go) const;
    std::optional<glm::vec2> nextClick();
    bool videosComplete();
    void startClick(glm::vec2 at, int settleFrames);

    Engine& engine_;
    Ref<CameraMovement> rider_;  // the scene the per-scene choices below belong to
    bool trialTried_ = false;
    bool signTried_ = false;
    bool boxVideoTried_ = false;
    int keyRefills_ = 0;
    bool claimTried_ = false;
    bool keepTried_ = false;
    int step_ = 0;  // 0 idle; 1 press; 2 release
    glm::vec2 at_{0.0f};
    int wait_ = 0;  // frames to let the click's effect settle (a video play) before the next
    int pendingWait_ = 0;
    std::vector<Button*> buttons_;  // live on screen as the current choice is made
    std::vector<BoxUI*> boxes_;
};

}  // namespace rb
