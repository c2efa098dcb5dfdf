#pragma once

#include "platform/scene/Behaviour.h"

namespace rb {

class TypeRegistry;

// Glides the fill its image draws to a new fill amount over `duration` real seconds (it runs while the
// game is frozen) instead of jumping there: a progress bar that fills. Only the drawing glides: the
// image's fill amount is the new value at once, for whoever reads it. A step smaller than `minStep` is
// drawn at once, so a bar that follows a moving value every frame does not lag behind it.
//
// A bar whose first fill already holds a rise made just before its panel showed (a won level's skin
// progress) gives that rise in `arrivesBy`: the first fill glides up from below by it.
//
// Scene fields: duration (seconds, above 0 and at most 0.25, default 0.25), minStep (0 to 1, default 0.02),
// arrivesBy (0 to 1, default 0).
class UiFillEase : public Behaviour {
  public:
    static void registerType(TypeRegistry& registry);

    // The fill to draw at real time `now` for the image's fill amount `fill`.
    float shownAt(double now, float fill) const;

  protected:
    void update() override;

  private:
    float duration_ = 0.25f;
    float minStep_ = 0.02f;
    float arrivesBy_ = 0.0f;
    bool seenOnce_ = false;
    float seen_ = 0.0f;  // the fill as last noticed
    float from_ = 0.0f;
    double startedAt_ = -1.0;  // below 0: not gliding
};

}  // namespace rb
