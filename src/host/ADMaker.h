#pragma once

#include <string_view>

#include "host/ADName.h"
#include "platform/scene/Behaviour.h"

namespace rb {

class TypeRegistry;

// Requests one placement, with no callback, at a set moment: its first frame, each enable, or each click
// on the button of its own object. With the defaults (OnEnable, None) it does nothing.
//
// Scene fields: ShowTime ("Start", "OnEnable", "OnClick"), AD (an ADName).
class ADMaker : public Behaviour {
  public:
    enum class ADShowPoint { Start = 0, OnEnable = 1, OnClick = 2 };

    ADShowPoint ShowTime = ADShowPoint::OnEnable;
    ADName AD = ADName::None;

    static void registerType(TypeRegistry& registry);

  protected:
    void awake() override;
    void onEnable() override;
    void start() override;
};

std::string_view enumName(ADMaker::ADShowPoint point);

}  // namespace rb
