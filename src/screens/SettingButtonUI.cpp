/*
 * Switches an on/off icon pair and teaches the field loader to read and clone that pair as one
 * value. Reading is strict: both references must be present and no other key is accepted.
 */
#include "screens/SettingButtonUI.h"

namespace rb {

void SettingButtonUI::SetState(bool state) {
    _onIcon->setActive(state);
    _offIcon->setActive(!state);
}

std::optional<std::string> FieldCodec<SettingButtonUI>::read(const nlohmann::json& j, SettingButtonUI& out,
                                                             LoadContext& ctx) {
    if (auto e = detail::expect(j, j.is_object(), "an object with \"_onIcon\" and \"_offIcon\"")) return e;
    // Unknown keys are refused before the required ones are looked for, so a misspelt name is
    // reported as itself and not as a missing reference.
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (it.key() != "_onIcon" && it.key() != "_offIcon") return "unknown key \"" + it.key() + "\"";
    }
    for (const char* key : {"_onIcon", "_offIcon"}) {
        if (!j.contains(key) || j[key].is_null()) return std::string("missing required reference ") + key;
        Ref<GameObject>& ref = std::string_view(key) == "_onIcon" ? out._onIcon : out._offIcon;
        // The key is put in front of the inner error to tell which of the two icons failed.
        if (auto e = FieldCodec<Ref<GameObject>>::read(j[key], ref, ctx)) return std::string(key) + ": " + *e;
    }
    return std::nullopt;
}

void FieldCodec<SettingButtonUI>::copy(const SettingButtonUI& from, SettingButtonUI& to,
                                       const CloneMap& map) {
    FieldCodec<Ref<GameObject>>::copy(from._onIcon, to._onIcon, map);
    FieldCodec<Ref<GameObject>>::copy(from._offIcon, to._offIcon, map);
}

}  // namespace rb
