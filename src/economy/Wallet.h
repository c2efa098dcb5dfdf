#pragma once

#include "platform/events/GameEvent.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"

namespace rb {

class TypeRegistry;

// The coin balance of the scene, kept in the saved value store under "Money". Every scene that shows,
// pays or spends coins holds one; the first one alive is `singleton`, a later one destroys its own
// object. Each reloads the balance when created, so the store carries it from scene to scene.
class Wallet : public Behaviour {
  public:
    static Ref<Wallet> singleton;
    // Raised after every change of `count`, before the store is written.
    static StaticEvent<Wallet> onChanged;

    float count() const { return count_; }
    // Pays in; amounts that are not above 0 are ignored.
    void Add(float value);
    // Pays out when 0 <= value <= count; false (and nothing changed) otherwise.
    bool Get(float value);

    static void registerType(TypeRegistry& registry);

  protected:
    void awake() override;

  private:
    void save();

    float count_ = 0.0f;
};

}  // namespace rb
