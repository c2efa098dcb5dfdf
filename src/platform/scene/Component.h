#pragma once

#include "platform/scene/Object.h"
#include "platform/scene/ServiceKey.h"

namespace rb {

class Behaviour;
class Engine;
class GameObject;
class LocalClock;
class Log;
class Random;
class Transform;
class ValueStore;
struct GameTime;

// Something attached to a scene object. Every object has a Transform; other components are added by the
// scene file or by code.
class Component : public Object {
  public:
    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    Engine& engine() const;

    // The parts of the engine's world core that most components use, each a class with a header of its
    // own: a file includes the headers of the parts it calls (log/Log.h, store/ValueStore.h,
    // time/GameTime.h, random/Random.h, time/DateTime.h) and needs scene/Engine.h only for the rest of
    // the engine.
    Log& log() const;
    ValueStore& store() const;
    const GameTime& time() const;
    Random& random() const;
    LocalClock& clock() const;
    // Removes an object at the end of this frame, or after `delay` seconds of game time (Engine::destroy).
    void destroy(GameObject& object, float delay = 0.0f) const;
    // A facility or helper provided to the engine (Engine::provide), by its type: the physics world, the
    // host activity, sound, vibration, sprites, meshes (include the facility's header). It must be there.
    template <class T>
    T& service() const {
        return *static_cast<T*>(requireService(&ServiceKey<T>::key));
    }

    // This component as a behaviour, or null. The walks that run every frame ask this instead of a
    // dynamic_cast (which compares type names, and showed as a third of a busy level's frame).
    Behaviour* asBehaviour() const { return behaviour_; }

  protected:
    Component() = default;
    Behaviour* behaviour_ = nullptr;  // set by Behaviour's constructor

  private:
    friend class GameObject;
    void* requireService(const void* key) const;
    GameObject* owner_ = nullptr;
};

}  // namespace rb
