#pragma once

#include "platform/scene/Behaviour.h"

namespace rb {

class HiddenEases;
class TypeRegistry;

// Eases a panel in when its object is shown and out when it is hidden, in real time (it runs while the
// game is frozen): it fades from clear and grows from `fromScale` about its own centre over `duration`
// seconds, and the reverse after it is hidden. Only the drawing moves: the object is shown or hidden at
// once, its rectangles and hit tests stay where they are, so a click during an ease lands as it would
// without one. A hidden panel still easing out is drawn over the live UI (see UiCollector) and takes no
// pointer.
//
// Scene fields: duration (seconds, above 0 and at most 0.25, default 0.18), fromScale (0.5 to 1,
// default 0.9).
class UiEase : public Behaviour {
  public:
    ~UiEase() override;
    static void registerType(TypeRegistry& registry);

    // How far the panel is shown at real time `now` (0 hidden, 1 fully shown), eased.
    float shownAt(double now) const;
    // The drawing's alpha factor and scale about the centre at `now`.
    float alphaAt(double now) const { return shownAt(now); }
    float scaleAt(double now) const { return fromScale_ + (1.0f - fromScale_) * shownAt(now); }
    // Hidden, and still easing out at `now`.
    bool closingAt(double now) const;

  protected:
    void onEnable() override;
    void onDisable() override;

  private:
    float duration_ = 0.18f;
    float fromScale_ = 0.9f;
    double changedAt_ = -1.0;  // real time of the last show or hide; below 0: never shown
    bool opening_ = false;
    HiddenEases* hiddenIn_ = nullptr;  // the engine's list, once hidden (see HiddenEases)
};

}  // namespace rb
