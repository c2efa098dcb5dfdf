#pragma once

#include "platform/scene/FieldCodec.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"

namespace rb {

// The icon pair of one switch of the settings menu (a record inside GameSettingsUI, not a behaviour):
//   {"_onIcon": "path/On", "_offIcon": "path/Off"}
struct SettingButtonUI {
    Ref<GameObject> _onIcon;
    Ref<GameObject> _offIcon;

    // Shows the on icon and hides the off icon when true, the other way round when false.
    void SetState(bool state);
};

template <>
struct FieldCodec<SettingButtonUI> {
    static std::optional<std::string> read(const nlohmann::json& j, SettingButtonUI& out, LoadContext& ctx);
    static void copy(const SettingButtonUI& from, SettingButtonUI& to, const CloneMap& map);
    static bool isSet(const SettingButtonUI& s) { return s._onIcon && s._offIcon; }
};

}  // namespace rb
