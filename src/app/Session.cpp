#include "app/Session.h"

#include "app/GameTypes.h"
#include "platform/audio/sdl/SdlAudioSystem.h"
#include "platform/host/HostBridge.h"
#include "platform/host/sim/SimHost.h"
#include "platform/store/StorePath.h"
#include "platform/store/sqlite/SqliteStore.h"

namespace rb {

Session::Session(const Options& options) : options_(options) {
    EngineOptions eo;
    eo.assetDir = options.assets.empty() ? std::filesystem::path(RAILBLADE_ASSET_DIR) : options.assets;
    eo.seed = options.seed;
    eo.clockStart = options.clock;
    if (options.store.empty()) {
        eo.openStore = [](Log& log) -> std::unique_ptr<ValueStore> {
            return SqliteStore::open(defaultStorePath(), log);
        };
    } else {
        eo.openStore = [this](Log& log) -> std::unique_ptr<ValueStore> {
            return SqliteStore::openNamed(options_.store, log, storeRefusal_);
        };
    }
    if (!options.headless) {
        // The window plays through the sound device (or SDL's dummy driver when there is none); headless
        // runs count their sounds without a mixer.
        eo.openAudio = [](Log& log) -> std::unique_ptr<AudioSystem> {
            return std::make_unique<SdlAudioSystem>(log, AudioOutput::Speaker);
        };
    }
    engine_ = std::make_unique<Engine>(gameTypes(), std::move(eo));
    // No phone here: a simulated activity stands in. The window draws what it shows and the player
    // watches or closes; headless, reward videos complete unseen unless the driver says otherwise.
    SimPolicy policy;
    if (!options.headless) policy.video = SimPolicy::Video::Show;
    engine_->host().setActivity(std::make_unique<SimHost>(*engine_, std::move(policy)));
}

std::optional<std::string> Session::storeFault() const {
    if (storeRefusal_.empty()) return std::nullopt;
    return "--store: " + storeRefusal_;
}

std::optional<std::string> Session::start() {
    if (auto fault = storeFault()) return fault;
    return engine_->loadSceneNow(0);
}

void Session::frame(std::optional<float> dt) {
    engine_->step(dt ? *dt : 1.0f / static_cast<float>(options_.fps));
}

}  // namespace rb
