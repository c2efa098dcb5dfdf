#pragma once

#include <string>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"

namespace rb {

class Transform;
class TypeRegistry;

// How far a lost run got, on the failure card: at the rider's death it writes "本关进度 63%" (the share of
// the straight distance from the run's start to the route's last point that was covered, as the in-run
// bar measures it) into a label of its own on the card (`_card`, a path from the scene's root; made the
// first time). Lives beside Sounds for the whole process.
//
// Scene fields: _card, _fontSize, _offset (the label's centre below the card's top edge, reference units).
class RunProgressNote : public Behaviour {
  public:
    void OnStartGame();
    void OnPlayerDead();
    // The share of the last run at its death, 0..1 (-1 before any).
    float share() const { return share_; }

    static void registerType(TypeRegistry& registry);

  protected:
    void onEnable() override;
    void onDisable() override;

  private:
    void write(const std::string& text);

    std::string _card = "Canvas/Failed/Card";
    float _fontSize = 40.0f;
    float _offset = 104.0f;
    Ref<Transform> rider_;
    Ref<Transform> end_;
    float base_ = 0.0f;
    float share_ = -1.0f;
};

}  // namespace rb
