#pragma once

#include <string>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"

namespace rb {

class GameObject;
class TypeRegistry;

// Rolls the number its label shows to a new value over `duration` real seconds (it runs while the game
// is frozen) when the label's text changes from one number to another with the same words around it
// ("420" to "490", "+0" to "+70", "25%" to "50%"). Only the drawing rolls: the label's text is the new
// value at once, for whoever reads it. Other changes are drawn at once.
//
// A label whose first number already holds an amount added just before its panel showed names that
// amount: the label that shows it in `arrivesWith` (the level end's reward in the balance) or the number
// in `arrivesBy` (a won level's skin progress points); the first number then rolls up from before it.
//
// Scene fields: duration (seconds, above 0 and at most 2, default 0.6), arrivesWith (a label, optional),
// arrivesBy (a whole number from 0, default 0).
class UiCountUp : public Behaviour {
  public:
    static void registerType(TypeRegistry& registry);

    // What to draw at real time `now` for the label's text `text`.
    std::string shownAt(double now, const std::string& text) const;

    void setArrivesWith(GameObject* label) { arrivesWith_ = label; }

  protected:
    void update() override;

  private:
    void startRoll(double from, double to, const std::string& before, const std::string& after);

    float duration_ = 0.6f;
    Ref<GameObject> arrivesWith_;
    int arrivesBy_ = 0;
    bool seenOnce_ = false;
    bool numberSeen_ = false;  // a number has been shown once
    std::string seen_;         // the text as last noticed
    std::string before_;       // the words around the number: before it ...
    std::string after_;        // ... and after it
    double from_ = 0.0;
    double to_ = 0.0;
    double startedAt_ = -1.0;  // below 0: not rolling
};

}  // namespace rb
