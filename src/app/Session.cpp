#include "app/Session.h"

#include "app/GameTypes.h"
#include "app/InstalledFiles.h"
#include "app/JavaHost.h"
#include "app/SceneCommands.h"
#include "platform/audio/sdl/SdlAudioSystem.h"
#include "platform/haptics/sdl/SdlHaptics.h"
#include "platform/host/HostBridge.h"
#include "platform/host/sim/SimHost.h"
#include "platform/random/Random.h"
#include "platform/runtime/Runtime.h"
#include "platform/scene/EngineOptions.h"
#include "platform/store/StoreBatch.h"
#include "platform/store/StorePath.h"
#include "platform/store/sqlite/SqliteStore.h"

namespace rb {
namespace {

SqliteStore::WriteMode storeWrites(const Options& options) {
    return options.storeWriterThread ? SqliteStore::kDefaultWriteMode : SqliteStore::WriteMode::Inline;
}

}  // namespace

Session::Session(const Options& options) : options_(options), files_(options) {
    EngineOptions eo;
    eo.assetDir = options.assets.empty() ? defaultAssetDir() : options.assets;
    if (eo.assetDir.empty())
        setupFault_ =
            "no \"assets\" folder beside the program or in its ../share/railblade: name one with --assets";
    eo.seed = options.seed;
    eo.clockStart = options.clock;
    // An output that would overwrite the store, the recording played or another output refuses the run
    // before any file is opened: the game then starts on a memory store and opens nothing else.
    const std::optional<std::string> fileFault = files_.commandLineFault();
    if (fileFault) {
        setupFault_ = *fileFault;
    } else if (!options.replay.empty()) {
        replayer_ = PlayReplayer::load(options.replay, setupFault_);
        if (replayer_) {
            eo.seed = replayer_->header().seed;
            eo.clockStart = replayer_->header().clock;
        }
    }
    if (fileFault || ((options.headless || !options.replay.empty()) && options.store.empty())) {
        // Only the window plays on the player's own store: a headless run (the bot, the driver) and a
        // replay keep their values in memory unless --store names a file.
    } else if (options.store.empty()) {
        eo.openStore = [this](Log& log) -> std::unique_ptr<ValueStore> {
            return SqliteStore::open(defaultStorePath(), log, storeWrites(options_));
        };
    } else {
        eo.openStore = [this](Log& log) -> std::unique_ptr<ValueStore> {
            return SqliteStore::openNamed(options_.store, log, storeRefusal_, storeWrites(options_));
        };
    }
    if (!options.headless) {
        // The window plays through the sound device (or SDL's dummy driver when there is none); headless
        // runs count their sounds without a mixer.
        eo.openAudio = [](Log& log) -> std::unique_ptr<AudioSystem> {
            return std::make_unique<SdlAudioSystem>(log, AudioOutput::Speaker);
        };
        // Headless runs note their vibrations without a device.
        eo.openHaptics = [](Log& log) -> std::unique_ptr<Haptics> {
            return std::make_unique<SdlHaptics>(log);
        };
    }
    engine_ = std::make_unique<Runtime>(gameTypes(), std::move(eo));
#ifdef __ANDROID__
    const bool javaHost = true;  // the phone's activity, in the VM the game runs in
#else
    const bool javaHost = options.host == Options::Host::Jni;
#endif
    if (javaHost) {
        JavaHostStart java = installJavaHost(*engine_);
        javaVm_ = std::move(java.keep);
        if (!java.error.empty()) setupFault_ = "--host jni: " + java.error;
    } else {
        installSimHost();
    }
    if (replayer_ && storeRefusal_.empty()) {
        ValueStore& store = engine_->store();
        if (!store.keys().empty()) {
            setupFault_ = "--replay: the store must be new (" + options.store.string() + " holds values)";
        } else {
            StoreBatch start;
            for (const auto& [key, value] : replayer_->header().store) {
                if (const int* i = std::get_if<int>(&value)) {
                    start.setInt(key, *i);
                } else if (const float* f = std::get_if<float>(&value)) {
                    start.setFloat(key, *f);
                } else {
                    start.setString(key, std::get<std::string>(value));
                }
            }
            store.commit(start);
        }
    }
    if (!options.trace.empty() && !fileFault) {
        trace_.open(options.trace, std::ios::binary | std::ios::trunc);
        if (!trace_) setupFault_ = "--trace: cannot write " + options.trace.string();
        engine_->setEventCapture(true);
    }
}

void Session::installSimHost() {
    // No phone here: a simulated activity stands in. The window draws what it shows and the player
    // watches or closes; headless, reward videos complete unseen unless the driver says otherwise.
    SimPolicy policy;
    if (!options_.headless) policy.video = SimPolicy::Video::Show;
    if (replayer_) {
        // The host shows videos as it did in the play, whichever front end plays it back.
        bool known = false;
        for (auto mode : {SimPolicy::Video::Show, SimPolicy::Video::Complete, SimPolicy::Video::Never,
                          SimPolicy::Video::Close}) {
            if (enumName(mode) == replayer_->header().video) {
                policy.video = mode;
                known = true;
            }
        }
        if (!known)
            setupFault_ = "--replay: the recording's host video policy \"" + replayer_->header().video +
                          "\" is unknown";
    }
    engine_->host().setActivity(std::make_unique<SimHost>(*engine_, std::move(policy)));
}

// Runs while the members still exist, so the engine can hand over its last events and its store.
// The events go out first, which makes the saved values the last line of the trace, such as
// {"store":[["k",{"int":5}]]}.
Session::~Session() {
    if (recorder_) recorder_->finish();
    flushEvents();
    if (!trace_.is_open()) return;
    nlohmann::json store = nlohmann::json::array();
    for (const auto& [key, value] : storeContents(engine_->store())) store.push_back({key, exactJson(value)});
    // With replace, bytes that are not UTF-8 become a replacement character. The default would
    // throw, and an exception leaving a destructor ends the program.
    trace_ << nlohmann::json{{"store", store}}.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)
           << "\n";
}

std::size_t Session::replayFrames() const {
    return replayer_ ? replayer_->frameCount() : 0;
}

std::optional<glm::ivec2> Session::replayScreen() const {
    if (!replayer_) return std::nullopt;
    return replayer_->header().screen;
}

std::optional<std::string> Session::storeFault() const {
    if (storeRefusal_.empty()) return std::nullopt;
    return "--store: " + storeRefusal_;
}

// The order matters: faults come first, then the replayed screen size, so that a recording made
// during a replay has it in its header, and the scene last.
std::optional<std::string> Session::start() {
    if (auto fault = storeFault()) return fault;
    if (!setupFault_.empty()) return setupFault_;
    if (replayer_) engine_->setScreenSize(replayer_->header().screen);
    if (!options_.record.empty()) {
        // Filled before the scene loads, so that the header describes the state the run started
        // from and not what the start scene has changed.
        PlayHeader header;
        header.seed = engine_->random().seed();
        header.clock = engine_->clock().now();
        header.screen = engine_->screenSize();
        const SimHost* sim = engine_->host().activityAs<SimHost>();
        header.video = sim ? std::string(enumName(sim->policy().video)) : std::string();
        header.store = storeContents(engine_->store());
        recorder_ = PlayRecorder::create(options_.record, header, setupFault_);
        if (!recorder_) return "--record: " + setupFault_;
    }
    return engine_->loadSceneNow(0);
}

void Session::recordCommand(const nlohmann::json& request, bool ok) {
    if (recorder_) recorder_->command(request, ok);
}

std::optional<std::string> Session::replayFault() const {
    if (replayFault_.empty()) return std::nullopt;
    return replayFault_;
}

void Session::keepEventsForDriver() {
    if (!options_.driver) return;  // a replay's driver only plays the recorded commands
    keepEvents_ = true;
    engine_->setEventCapture(true);
}

// Flushes first, so that events raised since the last frame are included. The exchange leaves
// kept_ empty, and each event is handed out once.
std::vector<Engine::RaisedEvent> Session::takeEvents() {
    flushEvents();
    return std::exchange(kept_, {});
}

void Session::flushEvents() {
    if (!trace_.is_open() && !keepEvents_) return;
    std::vector<Engine::RaisedEvent> events = engine_->takeEvents();
    if (trace_.is_open()) {
        // One number serves the whole batch, which is why frame() flushes before the step as well
        // as after it.
        const long frame = static_cast<long>(engine_->time().frameCount);
        for (const auto& ev : events) {
            nlohmann::json payload;  // null, a number or a name, as the driver shows it
            if (const int* n = std::get_if<int>(&ev.payload)) payload = *n;
            if (const std::string* name = std::get_if<std::string>(&ev.payload)) payload = *name;
            trace_ << nlohmann::json{{"frame", frame}, {"event", ev.name}, {"payload", payload}}.dump(
                          -1, ' ', false, nlohmann::json::error_handler_t::replace)
                   << "\n";
        }
    }
    // Moves the events out, so this has to follow the trace loop, which still reads their names
    // and payloads.
    if (keepEvents_)
        kept_.insert(kept_.end(), std::make_move_iterator(events.begin()),
                     std::make_move_iterator(events.end()));
}

bool Session::playCommands(const std::vector<RecordedCommand>& commands) {
    for (const RecordedCommand& c : commands) {
        const nlohmann::json answer =
            player_ ? player_(c.request) : nlohmann::json{{"ok", false}, {"error", "no driver to run it"}};
        const bool ok = answer.value("ok", false);
        if (ok == c.ok) continue;
        replayFault_ = "--replay " + options_.replay.string() + ": line " + std::to_string(c.line) +
                       ": the recorded command " +
                       c.request.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) +
                       (c.ok ? " failed: " + answer.value("error", std::string("(no reason given)"))
                             : " succeeded, but it failed in the play");
        engine_->log().write(replayFault_);
        replayOver_ = true;
        return false;
    }
    return true;
}

void Session::frame(std::optional<float> dt) {
    float seconds = dt ? *dt : 1.0f / static_cast<float>(options_.fps);
    if (replayer_) {
        if (replayOver_) return;
        const std::optional<PlayFrame> next = replayer_->next();
        if (!next) {
            playCommands(replayer_->trailingCommands());
            replayOver_ = true;
            return;
        }
        if (!playCommands(next->commandsBefore)) return;
        if (next->screen) engine_->setScreenSize(*next->screen);
        PlayReplayer::apply(*next, engine_->pointer());
        seconds = next->dt;
    }
    // Events raised between frames (by driver commands) carry the number of the frame before them.
    flushEvents();
    // A recorded frame keeps to the times a replay takes (a window woken from a long sleep): the play
    // runs the very time the file holds.
    if (recorder_ && seconds > kMaxStepDt) seconds = static_cast<float>(kMaxStepDt);
    if (recorder_) recorder_->frame(seconds, engine_->pointer(), engine_->screenSize());
    engine_->step(seconds);
    flushEvents();
}

}  // namespace rb
