/*
 * Keeps one music loop in step with the active scene, the music setting and the host's cover. Each
 * update compares the wanted loop with the playing one and acts only on a difference, so no event
 * is needed.
 */
#include "run/GameMusic.h"

#include "platform/host/HostBridge.h"
#include "platform/scene/Engine.h"
#include "platform/scene/TypeRegistry.h"
#include "screens/GameSettings.h"

namespace rb {

namespace {
constexpr int kLevelsPerWorld = 10;
}

void GameMusic::registerType(TypeRegistry& registry) {
    registry.add<GameMusic>("GameMusic")
        .field("_volume", &GameMusic::_volume)
        .field("_worldLoops", &GameMusic::_worldLoops);
}

// Scenes 1 to 10 give loop 0 and 11 to 20 loop 1; worlds beyond the list keep its last loop. -1
// means silence.
int GameMusic::wanted() const {
    const int scene = engine().activeSceneIndex();
    if (!GameSettings::music() || service<HostBridge>().coversGame() || scene < 1 || _worldLoops.empty())
        return -1;
    const int world = (scene - 1) / kLevelsPerWorld;
    return std::min(world, static_cast<int>(_worldLoops.size()) - 1);
}

void GameMusic::update() {
    const int loop = wanted();
    if (loop == playing_) return;
    stop();
    if (loop < 0) return;
    playing_ = loop;
    voice_ = service<AudioSystem>().playLoop(_worldLoops[static_cast<std::size_t>(loop)].clip, _volume);
}

void GameMusic::onDisable() {
    stop();
}

void GameMusic::stop() {
    // voice_ belongs to a started loop only while playing_ is not negative.
    if (playing_ >= 0) service<AudioSystem>().stopVoice(voice_);
    playing_ = -1;
    voice_ = VoiceId{};
}

}  // namespace rb
