#include "host/ADManager.h"

#include <cassert>

#include "platform/host/HostBridge.h"
#include "platform/scene/Engine.h"
#include "platform/scene/TypeRegistry.h"

namespace rb {

Ref<ADManager> ADManager::instance;
ADName ADManager::currentAD = ADName::None;
std::optional<ADManager::CallBackMap> ADManager::callBackDictionary;

void ADManager::resetStatics() {
    instance = nullptr;
    currentAD = ADName::None;
    callBackDictionary.reset();
}

void ADManager::registerType(TypeRegistry& registry) {
    registry.add<ADManager>("ADManager")
        .reset(&ADManager::resetStatics)
        .stat("currentAD", [] { return nlohmann::json(std::string(enumName(currentAD))); })
        .singleton("instance", [] { return instance.get(); })
        .method("Video_CallBack", &ADManager::Video_CallBack)
        .hostMethod("Video_CallBack", &ADManager::Video_CallBack);
}

void ADManager::ShowAD(Engine& engine, ADName adName, ADCallBack callback) {
    if (adName == ADName::None) return;
    assert(!enumName(adName).empty() && "an ADName outside the enumeration");
    if (!instance) CreateInstance(engine);
    currentAD = adName;
    SetCallBack(adName, std::move(callback));
    ShowAD(engine, std::string(enumName(adName)));
}

void ADManager::ShowAD(Engine& engine, const std::string& adName) {
    engine.log().write("ShowAD:" + adName);
    // Requests are fire-and-forget: a host that cannot show the placement leaves the request as made.
    (void)engine.host().call(adName);
}

ADManager* ADManager::Instance(Engine& engine) {
    if (instance) return instance.get();
    if (ADManager* found = engine.findFirst<ADManager>()) {
        instance = found;
        return found;
    }
    CreateInstance(engine);
    return instance.get();
}

ADManager::CallBackMap& ADManager::CallBackDictionary() {
    if (!callBackDictionary) InitCallBacks();
    return *callBackDictionary;
}

void ADManager::CreateInstance(Engine& engine) {
    GameObject& go = engine.createObject("ADManager");
    // Kept from the start, not only from its first frame: a scene load requested in the same frame as
    // the first ad request would otherwise take the object, and the completion message with it.
    engine.keepOnLoad(go);
    instance = &go.addComponent<ADManager>();
    InitCallBacks();
}

void ADManager::InitCallBacks() {
    callBackDictionary.emplace();
}

void ADManager::SetCallBack(ADName adName, ADCallBack callback) {
    CallBackDictionary()[static_cast<std::size_t>(adName)] = std::move(callback);
}

void ADManager::Video_CallBack() {
    log().write("视频回调");
    // A copy: the callback may make a new request for the same placement while it runs.
    const ADCallBack callback = CallBackDictionary()[static_cast<std::size_t>(currentAD)];
    callback();
}

void ADManager::awake() {
    if (!instance) instance = this;
}

void ADManager::start() {
    if (!callBackDictionary) InitCallBacks();
    engine().keepOnLoad(gameObject());
}

}  // namespace rb
