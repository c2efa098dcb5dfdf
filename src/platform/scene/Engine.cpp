/*
 * Holds the running world: the tree of root objects, game time, and the queued requests (destroys,
 * a scene load, a store group) that a frame settles. The runtime composes a frame from the
 * protected parts: advanceTime sets the deltas, the tick walks call behaviours from a snapshot of
 * the live set, and later parts carry out what those calls queued. Two orders matter: openStore
 * must run before the store is used, and endStoreGroup must run before runPendingLoad, or a group
 * meant to last through the new scene's first frame would be committed before that frame.
 */
#include "platform/scene/Engine.h"

#include <algorithm>
#include <cassert>

#include "platform/events/ClassStatics.h"
#include "platform/events/EventTrace.h"
#include "platform/events/RaisedEvent.h"
#include "platform/input/Pointer.h"
#include "platform/random/Random.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/EngineOptions.h"
#include "platform/scene/ProjectSettings.h"
#include "platform/scene/SceneLibrary.h"
#include "platform/scene/SceneTree.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/store/MemoryStore.h"
#include "platform/time/DateTime.h"
#include "platform/time/RoutineScheduler.h"

namespace rb {

namespace {
// Class-wide members of the game and the event trace are process-wide: a second live engine would share
// them with the first, and destroying either would reset the other's.
const Engine* liveEngine = nullptr;
}  // namespace

Engine::Engine(const TypeRegistry& types, EngineOptions& options)
    : types_(types),
      log_(options.logEcho),
      random_(std::make_unique<Random>(options.seed)),
      clock_(std::make_unique<LocalClock>(options.clockStart)),
      routines_(std::make_unique<RoutineScheduler>()),
      scenes_(std::make_unique<SceneLibrary>(*this, options.assetDir)),
      settings_(std::make_unique<ProjectSettings>()),
      pointer_(std::make_unique<Pointer>()) {
    assert(!liveEngine &&
           "one Engine at a time: destroy the running engine before making a fresh one (in a test, reset "
           "the old unique_ptr first)");
    liveEngine = this;
    if (!options.assetDir.empty()) {
        std::string fault;
        *settings_ = ProjectSettings::load(options.assetDir / "project.json", fault);
        if (!fault.empty()) log_.write(fault);
    }
    assetDir_ = options.assetDir;
    // A fresh engine is a fresh process for the game's class-wide members.
    ClassStatics::resetAll();
    // The callback captures this engine, so the destructor has to uninstall it. Events raised
    // while capture is off are dropped, not kept for later.
    EventTrace::install([this](std::string_view name, const EventPayload& payload) {
        if (captureEvents_) events_.push_back({std::string(name), payload});
    });
}

void Engine::openStore(EngineOptions& options) {
    if (options.openStore) store_ = options.openStore(log_);
    // Also covers an opener that returns null, so store_ is set whichever way this goes.
    if (!store_) store_ = std::make_unique<MemoryStore>();
}

// Runs again from the destructor when the runtime has already closed the scene; by then roots_ is
// empty and scenes_ is null. Since scenes_ is gone afterwards, neither loads nor instantiate can
// be used once this has run.
void Engine::closeScene() {
    // Scene objects go first (their destroy calls may still use the engine), then the sequences.
    for (auto& r : roots_) SceneTree::runDestroyCalls(*r);
    roots_.clear();
    if (store_) store_->commitGroup();  // what the destroy calls wrote included
    scenes_.reset();                    // prefab templates hold components too
}

Engine::~Engine() {
    // The derived runtime's part is already destroyed when this body runs, so destroy calls that
    // need its facilities depend on the runtime calling closeScene earlier.
    closeScene();
    routines_->clear();
    EventTrace::uninstall();
    ClassStatics::resetAll();
    liveEngine = nullptr;
}

// A key has at most one entry: providing it again overwrites the pointer. Withdrawing with null
// keeps the entry, and findService then answers null just as it does for a key it has never seen.
void Engine::provideService(const void* key, void* service) {
    for (auto& [k, s] : services_) {
        if (k == key) {
            s = service;
            return;
        }
    }
    services_.emplace_back(key, service);
}

void* Engine::findService(const void* key) const {
    for (const auto& [k, s] : services_) {
        if (k == key) return s;
    }
    return nullptr;
}

std::vector<RaisedEvent> Engine::takeEvents() {
    return std::exchange(events_, {});
}

void Engine::setTimeScale(float scale) {
    // A negative scale would make game time run backwards. The frameDelta of the current frame is
    // already computed, so a new scale reaches it at the next advanceTime.
    time_.timeScale = scale < 0.0f ? 0.0f : scale;
}

void Engine::setScreenSize(glm::ivec2 size) {
    assert(size.x > 0 && size.y > 0 && "a screen size must be positive");
    screenSize_ = size;
}

Engine::HookId Engine::addPhaseHook(Phase phase, PhaseHook hook) {
    assert(hook && "a phase hook must be callable");
    // Ids are incremented before use, so the first is 1 and a HookId of 0 matches no hook.
    hooks_.push_back(Hook{++nextHookId_, phase, std::move(hook)});
    return nextHookId_;
}

void Engine::removePhaseHook(HookId id) {
    for (Hook& h : hooks_) {
        // Only empties the callable: erasing here would shift the entries under a runPhaseHooks
        // loop that is still going. An unknown id changes nothing.
        if (h.id == id) h.run = nullptr;
    }
}

void Engine::runPhaseHooks(Phase phase) {
    // By index and by id: a hook may add hooks (they wait for the next frame) or remove any hook.
    const std::size_t count = hooks_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (hooks_[i].phase != phase || !hooks_[i].run) continue;
        // The copy also covers a hook that adds another: the push may reallocate hooks_ and
        // destroy the stored callable in the middle of its own call.
        const PhaseHook run = hooks_[i].run;  // the hook may remove itself while it runs
        run(*this);
    }
    std::erase_if(hooks_, [](const Hook& h) { return !h.run; });
}

std::vector<Behaviour*> Engine::liveBehaviours() const {
    std::vector<Behaviour*> out;
    collectLive(out);
    return out;
}

void Engine::collectLive(std::vector<Behaviour*>& out) const {
    // liveCollected_ starts at the largest 64-bit value while liveVersion_ starts at 0, so the
    // first call walks the tree. It then stores 0, and later calls reuse live_ until
    // liveSetChanged makes the version 1.
    if (liveCollected_ != liveVersion_) {
        live_.clear();  // keeps its capacity: no allocation per frame once warmed up
        for (const auto& r : roots_) SceneTree::collectLive(*r, live_);
        liveCollected_ = liveVersion_;
    } else {
#ifndef NDEBUG
        std::vector<Behaviour*> fresh;
        for (const auto& r : roots_) SceneTree::collectLive(*r, fresh);
        assert(
            fresh == live_ &&
            "the live behaviours changed without Engine::liveSetChanged(): whatever switches a behaviour's "
            "live state or moves an object in the tree must call it");
#endif
    }
    out.assign(live_.begin(), live_.end());
}

void Engine::advanceTime(float realDelta, bool coveredByHost) {
    if (realDelta < 0.0f) realDelta = 0.0f;
    // The cap limits how far one slow frame can move the game. Given a cap of at least 0.01, a
    // realDelta of 0.01 at time scale 0.5 yields an unscaledDelta of 0.01 and a frameDelta of
    // 0.005.
    time_.unscaledDelta = std::min(realDelta, GameTime::kMaximumDelta);
    // A frame under the host's view keeps game time still; the time scale itself is left as it is.
    coveredByHost_ = coveredByHost;
    time_.frameDelta = coveredByHost_ ? 0.0f : time_.unscaledDelta * time_.timeScale;
    time_.time += time_.frameDelta;
    time_.unscaledTime += time_.unscaledDelta;
    ++time_.frameCount;
    // The local clock gets the uncapped delta, also in covered frames, so it keeps pace with real
    // time through a stall that game time mostly skips.
    clock_->advance(realDelta);
}

void Engine::runFirstFrameCalls() {
    collectLive(scratch_);
    for (Behaviour* b : scratch_) {
        // live_ is tested again because an earlier start() in this walk may have switched this
        // behaviour off. One switched on during the walk is not in scratch_ and gets its start
        // from a later walk.
        if (b->live_ && !b->started_) {
            b->started_ = true;
            b->start();
        }
    }
}

bool Engine::beginFixedStep() {
    constexpr double kEps = 1e-9;
    // Each true return moves fixedTime one step, so the caller can repeat until false. Were the
    // step 0.02, with fixedTime at 0.04 and time at 0.085, it would accept 0.06 and 0.08, then
    // refuse 0.10; the remaining 0.005 carries over. kEps keeps rounding in the summed times from
    // delaying a tick that is due.
    if (time_.fixedTime + GameTime::kFixedDeltaTime > time_.time + kEps) return false;
    time_.fixedTime += GameTime::kFixedDeltaTime;
    time_.inFixedStep = true;
    return true;
}

void Engine::runFixedTicks() {
    collectLive(scratch_);
    for (Behaviour* b : scratch_) {
        // A behaviour that has not started is passed over, so fixedUpdate does not come before
        // start.
        if (b->live_ && b->started_) b->fixedUpdate();
    }
}

void Engine::endFixedStep() {
    time_.inFixedStep = false;
}

// Behaviours switched on since the first-frame calls (by physics or the UI) get theirs just before
// their first frame tick.
void Engine::runFrameTicks() {
    collectLive(scratch_);
    for (Behaviour* b : scratch_) {
        if (!b->live_) continue;
        if (!b->started_) {
            b->started_ = true;
            b->start();
            // start() may switch its own behaviour off, in which case it gets no update this
            // frame.
            if (!b->live_) continue;
        }
        b->update();
    }
}

void Engine::runTimedRoutines() {
    // Waits are measured in scaled game time, so they stand still in a covered frame or at time
    // scale 0, while frameCount still goes up.
    routines_->resumeTimed(time_.time, time_.frameCount);
}

void Engine::runEndOfFrameRoutines() {
    routines_->resumeEndOfFrame(time_.time, time_.frameCount);
}

void Engine::runDueDestroys() {
    for (auto& d : delayedDestroy_) {
        // The Ref is empty if the object has gone by other means, and the entry is then just swept
        // below. A destroy asked for at time 3 with a delay of 2 falls due in the first frame
        // whose time reaches 5.
        if (d.object && time_.time >= d.at) {
            pendingDestroy_.push_back(d.object);
            d.object->destroyRequested_ = true;
            d.object = nullptr;
        }
    }
    std::erase_if(delayedDestroy_, [](const DelayedDestroy& d) { return !d.object; });
    flushDestroyed();
}

void Engine::groupStoreWritesUntilNextSceneRuns() {
    store_->beginGroup();
    storeGroup_ = StoreGroup::UntilLoad;
}

void Engine::endStoreGroup() {
    // An UntilLoad group stays open while a load is pending. applyLoad then turns it into
    // UntilFrameEnd, so this call commits it at the end of the next frame, the new scene's first.
    const bool ends =
        storeGroup_ == StoreGroup::UntilFrameEnd || (storeGroup_ == StoreGroup::UntilLoad && !pendingLoad_);
    if (!ends) return;
    storeGroup_ = StoreGroup::None;
    store_->commitGroup();
}

void Engine::runPendingLoad() {
    if (!pendingLoad_) return;
    const LoadRequest request = *pendingLoad_;
    // Cleared before the load runs: creation calls of the new scene may request another load, and
    // clearing afterwards would lose that request.
    pendingLoad_.reset();
    if (auto e = applyLoad(request)) {
        log_.write(*e);
        loadFault_ = std::move(e);
    }
}

GameObject& Engine::createObject(std::string name, GameObject* parent) {
    auto go = std::make_unique<GameObject>(*this, std::move(name));
    GameObject& ref = *go;
    if (parent) {
        go->parent_ = parent;
        // A child takes its parent's state, so one added under a template that is not in the scene
        // stays out of it too.
        go->inScene_ = parent->inScene_;
        parent->children_.push_back(std::move(go));
    } else {
        go->inScene_ = true;
        roots_.push_back(std::move(go));
    }
    return ref;
}

GameObject& Engine::instantiate(const GameObject& original, GameObject* parent) {
    return instantiate(original, original.transform().localPosition(), original.transform().localRotation(),
                       parent);
}

GameObject& Engine::instantiate(const GameObject& original, glm::vec3 position, const glm::quat& rotation,
                                GameObject* parent) {
    auto copy = scenes_->cloneTree(original);
    GameObject& ref = *copy;
    // The copy of an object kept on load is not itself kept; that takes its own keepOnLoad call.
    copy->keepOnLoad_ = false;
    if (parent) {
        copy->parent_ = parent;
        parent->children_.push_back(std::move(copy));
    } else {
        roots_.push_back(std::move(copy));
    }
    // The pose is set after the parent is linked, since it is a world pose, and before the
    // refresh, so that creation calls find the object in its final place.
    ref.transform().setPosition(position);
    ref.transform().setRotation(rotation);
    // Under a parent outside the scene the copy is only attached, and this step is skipped.
    if (!parent || parent->inScene_) {
        SceneTree::setInScene(ref, true);
        SceneTree::refresh(ref);
    }
    return ref;
}

GameObject& Engine::adoptRoot(std::unique_ptr<GameObject> root) {
    GameObject& ref = *root;
    roots_.push_back(std::move(root));
    SceneTree::setInScene(ref, true);
    SceneTree::refresh(ref);
    return ref;
}

void Engine::destroy(GameObject& object, float delay) {
    if (delay > 0.0f) {
        // The object is not marked until the delay has passed, and the delay counts game time, so
        // a paused game holds it back.
        delayedDestroy_.push_back({&object, time_.time + static_cast<double>(delay)});
    } else {
        // Marked at once: work finishing later in this frame (a slice result) must see it is going.
        object.destroyRequested_ = true;
        pendingDestroy_.emplace_back(&object);
    }
}

void Engine::keepOnLoad(GameObject& object) {
    if (object.parent_) {
        log_.write("keepOnLoad only works for root objects: \"" + object.path() + "\" has a parent");
        return;
    }
    object.keepOnLoad_ = true;
}

GameObject* Engine::find(std::string_view path) const {
    const auto slash = path.find('/');
    // Without a slash this is the whole path. Root names may repeat: when the rest of the path is
    // missing under one match, the search goes on to the next root of that name.
    const std::string_view first = path.substr(0, slash);
    for (const auto& r : roots_) {
        if (r->name() != first) continue;
        if (slash == std::string_view::npos) return r.get();
        if (GameObject* g = r->findPath(path.substr(slash + 1))) return g;
    }
    return nullptr;
}

void Engine::flushDestroyed() {
    // Destroy calls may destroy more objects: keep going until none is left.
    for (std::size_t i = 0; i < pendingDestroy_.size(); ++i) {
        GameObject* go = pendingDestroy_[i].get();
        if (!go || go->destroyPending_) continue;
        SceneTree::runDestroyCalls(*go);
    }
    for (std::size_t i = 0; i < pendingDestroy_.size(); ++i) {
        GameObject* go = pendingDestroy_[i].get();
        // Freeing a parent frees its children, and an object may be queued twice; such entries
        // have an empty Ref by now.
        if (!go) continue;
        if (!go->destroyPending_) SceneTree::runDestroyCalls(*go);
        auto owned = SceneTree::detach(*go, roots_);
        owned.reset();
    }
    pendingDestroy_.clear();
}

void Engine::loadScene(int buildIndex) {
    if (!scenes_->nameAt(buildIndex)) {
        log_.write("scene load ignored: no scene with build index " + std::to_string(buildIndex));
        return;
    }
    // Replaces a load requested earlier, so the last valid request of a frame wins; an invalid one
    // leaves the earlier request in place.
    pendingLoad_ = LoadRequest{buildIndex, {}};
}

void Engine::loadScene(const std::string& name) {
    if (!scenes_->indexOf(name)) {
        log_.write("scene load ignored: no scene named \"" + name + "\" in the build list");
        return;
    }
    pendingLoad_ = LoadRequest{std::nullopt, name};
}

// Leaves a load requested through loadScene pending, and hands an error to the caller without
// logging it.
std::optional<std::string> Engine::loadSceneNow(int buildIndex) {
    return applyLoad(LoadRequest{buildIndex, {}});
}

std::optional<std::string> Engine::loadSceneNow(const std::string& name) {
    return applyLoad(LoadRequest{std::nullopt, name});
}

std::optional<std::string> Engine::applyLoad(const LoadRequest& request) {
    // A group waiting for this load ends with the new scene's first frame, or the next frame should the load
    // fail; one that the new scene's own creation calls open starts from here.
    if (storeGroup_ == StoreGroup::UntilLoad) storeGroup_ = StoreGroup::UntilFrameEnd;
    if (!scenes_->buildListError().empty()) return "scene load failed: " + scenes_->buildListError();
    int index = -1;
    if (request.index) {
        auto name = scenes_->nameAt(*request.index);
        if (!name) return "scene load failed: no scene with build index " + std::to_string(*request.index);
        index = *request.index;
    } else {
        auto found = scenes_->indexOf(request.name);
        if (!found) return "scene load failed: no scene named \"" + request.name + "\" in the build list";
        index = *found;
    }
    const std::string name = *scenes_->nameAt(index);
    // The new scene is built in full before the old one is touched, so a failure up to this point
    // leaves the current scene running.
    SceneLibrary::Built built = scenes_->buildScene(name);
    if (!built.error.empty()) return "scene load failed: " + built.error;

    // The old scene goes: disable and destroy calls first, then removal; objects kept on load stay.
    for (std::size_t i = 0; i < roots_.size(); ++i) {
        if (!roots_[i]->keepOnLoad_) SceneTree::runDestroyCalls(*roots_[i]);
    }
    std::erase_if(roots_, [](const std::unique_ptr<GameObject>& r) { return !r->keepOnLoad_; });
    pendingDestroy_.clear();
    // Timers of objects that went with the old scene are swept; those of kept objects run on.
    std::erase_if(delayedDestroy_, [](const DelayedDestroy& d) { return !d.object; });

    // Set before the creation calls below, so that they see the new scene as the active one.
    sceneIndex_ = index;
    sceneName_ = name;
    // Separates kept roots from new ones: with 2 kept and 3 built, first is 2 and the refresh
    // starts at index 2.
    const std::size_t first = roots_.size();
    for (auto& r : built.roots) {
        SceneTree::setInScene(*r, true);
        roots_.push_back(std::move(r));
    }
    // Refreshing waits until all new roots are attached, so a creation call can find objects in
    // any of them. The size is read anew each time because such calls may add roots.
    for (std::size_t i = first; i < roots_.size(); ++i) SceneTree::refresh(*roots_[i]);
    return std::nullopt;
}

}  // namespace rb
