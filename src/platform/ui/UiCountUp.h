#pragma once

#include <string>

#include "platform/scene/Behaviour.h"

namespace rb {

class TypeRegistry;

// Rolls the number its label shows to a new value over `duration` real seconds (it runs while the game
// is frozen) when the label's text changes from one number to another with the same words around it
// ("420" to "490", "+0" to "+70", "25%" to "50%"). Only the drawing rolls: the label's text is the new
// value at once, for whoever reads it. Other changes are drawn at once.
//
// Scene field: duration (seconds, above 0 and at most 2, default 0.6).
class UiCountUp : public Behaviour {
  public:
    static void registerType(TypeRegistry& registry);

    // What to draw at real time `now` for the label's text `text`.
    std::string shownAt(double now, const std::string& text) const;

  protected:
    void update() override;

  private:
    float duration_ = 0.6f;
    bool seenOnce_ = false;
    std::string seen_;    // the text as last noticed
    std::string before_;  // the words around the number: before it ...
    std::string after_;   // ... and after it
    double from_ = 0.0;
    double to_ = 0.0;
    double startedAt_ = -1.0;  // below 0: not rolling
};

}  // namespace rb
