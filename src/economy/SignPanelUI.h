#pragma once

#include <string_view>
#include <vector>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"
#include "platform/time/DateTime.h"

namespace rb {

class GameObject;
class SignItem;
class TypeRegistry;

// The seven-day sign-in calendar: one claim per calendar day pays the next day's amount, doubled by a
// video; the seventh claim starts the cycle again. Opens by itself in the scene after the first level a
// launch moves on from.
//
// "LastDay" is written as "YYYY-MM-DD HH:MM:SS", whatever the device's locale. A stored text that does not
// read back in that form counts as no claim made (logged once), so the player can claim again.
class SignPanelUI : public Behaviour {
  public:
    static constexpr std::string_view SignNumPrefs = "SignNum";
    static constexpr std::string_view SignDataPrefs = "LastDay";

    void ShowSignPanel();
    void CloseSignPanel();
    void OnSignClick(bool isDouble);
    bool IsOneDay() const;
    void GetSignReward(bool isDouble);
    void GetSignCallBack();
    void ResetLastDay();
    void InitTimeData();
    void UpdateSignItem();

    int signNum() const { return _signNum; }
    int currentReword() const { return _currentReword; }

    static void registerType(TypeRegistry& registry);

  protected:
    void onEnable() override;

  private:
    void recordClaim();
    // Shows the looks of a day already claimed (greyed claim buttons) while no claim is open.
    void showClaimState();

    std::vector<Ref<SignItem>> _signItems;
    Ref<GameObject> _signPanel;
    std::vector<Ref<GameObject>> _claimedLooks;  // optional: shown while today's claim is done
    int _signNum = 0;
    DateTime _today;
    DateTime _lastDay;
    int _currentReword = 0;
};

}  // namespace rb
