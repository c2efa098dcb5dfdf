#pragma once

#include <array>
#include <optional>
#include <string>

#include "host/ADCallBack.h"
#include "host/ADName.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"

namespace rb {

class Engine;
class TypeRegistry;

// The one place that asks the host activity for ad placements. A request remembers its callback under the
// placement, makes the placement the current one and calls the host method of the placement's name; when
// the host reports a finished reward video (the message "Video_CallBack" to the object "ADManager"), the
// callback of the current placement runs. All state is class-wide: any instance receiving the message
// behaves the same.
class ADManager : public Behaviour {
  public:
    using CallBackMap = std::array<ADCallBack, kADNameCount>;

    // The only entry point screens use. A request without a callback empties the placement's entry.
    static void ShowAD(Engine& engine, ADName adName, ADCallBack callback = {});

    // The registered instance; else the first active one in the scene (registered); else a new one.
    static ADManager* Instance(Engine& engine);
    static ADName CurrentAD() { return currentAD; }
    static CallBackMap& CallBackDictionary();
    // A new root object "ADManager" that survives scene loads, registered, with an empty map.
    static void CreateInstance(Engine& engine);
    // Replaces the map by one empty entry per placement.
    static void InitCallBacks();

    // The target of the host's completion message.
    void Video_CallBack();

    static void registerType(TypeRegistry& registry);

  protected:
    void awake() override;
    void start() override;

  private:
    static void SetCallBack(ADName adName, ADCallBack callback);
    static void ShowAD(Engine& engine, const std::string& adName);
    static void resetStatics();

    static Ref<ADManager> instance;
    static ADName currentAD;
    static std::optional<CallBackMap> callBackDictionary;
};

}  // namespace rb
