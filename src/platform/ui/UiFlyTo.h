#pragma once

#include <optional>
#include <vector>

#include "platform/render/RenderFrame.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"
#include "platform/ui/SpriteRef.h"

namespace rb {

class GameObject;
class TypeRegistry;

// When its object is shown, sends `count` copies of `sprite` from the centre of its rectangle to the
// centre of `target`'s, one after another `stagger` seconds apart, each in `duration` real seconds along
// an arc: coins flying from an opened box to the coin counter. Only drawn, over the rest of the UI; it
// takes no pointer and changes nothing. With `watch` (a label: the balance the coins go to) they fly
// instead each time the number in that label rises while the object is shown: a claim paid into a panel
// that is already up.
//
// Scene fields: target (an object under the same canvas), sprite, size (reference units, default 90),
// count (1 to 12, default 5), duration (seconds, above 0 and at most 1.5, default 0.6), stagger (seconds,
// default 0.06), watch (a label, optional).
class UiFlyTo : public Behaviour {
  public:
    static void registerType(TypeRegistry& registry);

    // The pictures in flight at real time `now`, in screen pixels; none once the last has landed.
    void flying(double now, std::vector<UiCommand>& out) const;

  protected:
    void onEnable() override;
    void update() override;

  private:
    Ref<GameObject> target_;
    SpriteRef sprite_;
    float size_ = 90.0f;
    int count_ = 5;
    float duration_ = 0.6f;
    float stagger_ = 0.06f;
    Ref<GameObject> watch_;
    double startedAt_ = -1.0;
    std::optional<long long> watched_;  // the watched label's number as last seen
};

}  // namespace rb
