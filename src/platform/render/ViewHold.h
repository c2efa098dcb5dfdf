#pragma once

#include <cstdint>
#include <memory>

#include "platform/render/RenderFrame.h"
#include "platform/scene/Behaviour.h"

namespace rb {

class GameObject;
class TypeRegistry;

// The hit-stop of an impact, in the picture only: until `seconds` of real time after hold(), the world a
// camera shows stays as it is first drawn in a later frame than the call's (a cut made in one frame
// falls apart at the start of the next: the picture holds the cut made), its meshes, particles, trails,
// sky and the camera's place, while the game runs on underneath and the screens on top stay live; then
// the picture catches up with the game at once. Game time, the time scale and every event are untouched.
// SceneView keeps and replays the picture.
class ViewHold : public Behaviour {
  public:
    void hold(float seconds);
    bool holding() const { return left_ > 0.0f; }
    // The picture kept for this hold, or null until one was kept.
    const RenderFrame* held() const { return held_.get(); }
    // Keeps the world part of `frame` (not its UI) for the rest of the hold, when drawn in a later frame
    // than the hold's.
    void keep(const RenderFrame& frame);

    static ViewHold& of(GameObject& camera);
    static void registerType(TypeRegistry& registry);

  protected:
    void update() override;
    void onDisable() override;

  private:
    float left_ = 0.0f;
    std::uint64_t frame_ = 0;  // the frame hold() was called in
    std::unique_ptr<RenderFrame> held_;
};

}  // namespace rb
