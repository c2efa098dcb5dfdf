#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/scene/Behaviour.h"

namespace rb {

class GameObject;
class TypeRegistry;

// The kick of an impact on the picture a camera takes: for a moment the view turns a little about the
// camera (a shake that dies away) and its field of view narrows (a punch), decaying to nothing in real
// time, so slow motion does not drag it out and a frozen game still settles. Only the drawing moves: the
// camera's transform and field of view, which the game reads, stay as they are (SceneView applies it).
class ViewShake : public Behaviour {
  public:
    // Starts a shake of up to `degrees` and a punch of `fovDegrees` narrower, lasting `seconds`; one
    // still running that is stronger now is left as it is.
    void kick(float degrees, float fovDegrees, float seconds);
    // The turn to apply to the camera's rotation, and the change of its field of view, now.
    glm::quat turn() const;
    float fovChange() const;
    bool shaking() const { return age_ < seconds_; }

    // The shake of the camera on `camera`, added the first time it is asked for.
    static ViewShake& of(GameObject& camera);
    static void registerType(TypeRegistry& registry);

  protected:
    void update() override;

  private:
    float strength() const;  // 1 at the kick, falling to 0 at its end

    float degrees_ = 0.0f;
    float fovDegrees_ = 0.0f;
    float seconds_ = 0.0f;
    float age_ = 0.0f;
};

}  // namespace rb
