#pragma once

#include <cassert>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/ServiceKey.h"
#include "platform/store/ValueStore.h"
#include "platform/time/GameTime.h"

namespace rb {

class AudioSystem;
class Haptics;
class Behaviour;
class LocalClock;
class Pointer;
class Random;
class RoutineScheduler;
struct EngineOptions;
struct ProjectSettings;
struct RaisedEvent;
class HostBridge;
class MeshLibrary;
class PhysicsSystem;
class Renderer;
class SceneLibrary;
class SpriteLibrary;
class TypeRegistry;

// The world core: the scene tree and the objects' lifecycle, time, timed sequences, log, random generator,
// local clock, saved value store, scene files and the phase hooks. The facilities above it (physics,
// meshes and sprites, the host activity, sound) are owned by the runtime (runtime/Runtime.h), which makes
// the one concrete engine, runs its frames and provides those facilities as services; the accessors below
// find them there. Creating an engine resets every class-wide member of the game classes, as a new process
// would. One engine lives at a time (class-wide members and the event trace are process-wide): destroy the
// last one before making the next.
class Engine {
  public:
    // The one phase that facilities outside the engine plug into: the start of the frame, after the pointer
    // is sampled and host messages are delivered (finished slice results).
    enum class Phase { Input };
    using PhaseHook = std::function<void(Engine&)>;
    using HookId = std::uint64_t;

    virtual ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Runs one frame with the given real delta in seconds (the runtime composes it).
    virtual void step(float realDelta) = 0;

    Log& log() { return log_; }
    const GameTime& time() const { return time_; }
    float deltaTime() const { return time_.deltaTime(); }
    float timeScale() const { return time_.timeScale; }
    // This frame runs under the host activity's view: its game delta is 0 and the game sees no pointer.
    bool coveredByHost() const { return coveredByHost_; }
    void setTimeScale(float scale);
    Random& random() { return *random_; }
    LocalClock& clock() { return *clock_; }
    ValueStore& store() { return *store_; }
    // Opens a store group (ValueStore::beginGroup) that ends, in one transaction, with the first frame of
    // the scene whose load is pending when this frame ends (requested before or after the call): the
    // writes of a launch's start that belong together whichever behaviour makes them, as the level
    // sequence's first launch. With no load pending then, it ends with this frame (the next one, when
    // called between frames). Closing the engine ends it too.
    void groupStoreWritesUntilNextSceneRuns();
    RoutineScheduler& routines() { return *routines_; }
    const TypeRegistry& types() const { return types_; }
    SceneLibrary& scenes() { return *scenes_; }
    const ProjectSettings& settings() const { return *settings_; }
    // Facilities the runtime provides.
    PhysicsSystem& physics() { return service<PhysicsSystem>(); }
    MeshLibrary& meshes() { return service<MeshLibrary>(); }
    // The host activity: calls by name, and the messages it sends back.
    HostBridge& host() { return service<HostBridge>(); }
    SpriteLibrary& sprites() { return service<SpriteLibrary>(); }
    AudioSystem& audio() { return service<AudioSystem>(); }
    Haptics& haptics() { return service<Haptics>(); }

    // Services by type: one object of each type, not owned, provided by whoever makes it (the runtime for
    // its facilities, a facility for a helper of its own) and withdrawn (null) before it goes.
    template <class T>
    void provide(T* service) {
        provideService(&ServiceKey<T>::key, service);
    }
    template <class T>
    T* findService() const {
        return static_cast<T*>(findService(&ServiceKey<T>::key));
    }
    template <class T>
    T& service() const {
        T* s = findService<T>();
        assert(s && "the service is not provided: is the engine a runtime?");
        return *s;
    }
    const std::filesystem::path& assetDir() const { return assetDir_; }

    // The primary pointer, sampled at the start of each frame; the window and the driver feed it.
    Pointer& pointer() { return *pointer_; }
    // The screen in pixels (1080 x 1920 when headless); the UI is laid out for it.
    glm::ivec2 screenSize() const { return screenSize_; }
    void setScreenSize(glm::ivec2 size);

    // Hooks run in the order they were added; a hook may add or remove hooks (a removed one does not run
    // again, an added one runs from the next frame).
    HookId addPhaseHook(Phase phase, PhaseHook hook);
    void removePhaseHook(HookId id);

    // Draws every frame in its render phase (null: nothing is drawn, as when headless). The renderer is
    // not owned and must be detached before it goes; it draws at the engine's screen size.
    void setRenderer(Renderer* renderer) { renderer_ = renderer; }
    Renderer* renderer() const { return renderer_; }

    // Game events raised since the last take, with their payloads (kept only while capture is on).
    // (events/RaisedEvent.h)
    using RaisedEvent = rb::RaisedEvent;
    void setEventCapture(bool on) { captureEvents_ = on; }
    std::vector<RaisedEvent> takeEvents();

    // --- scene objects ---
    GameObject& createObject(std::string name, GameObject* parent = nullptr);
    // Copies a template object (with its children and components' scene fields) at a world pose.
    GameObject& instantiate(const GameObject& original, glm::vec3 position, const glm::quat& rotation,
                            GameObject* parent = nullptr);
    GameObject& instantiate(const GameObject& original, GameObject* parent = nullptr);
    // Removal at the end of this frame, or after `delay` seconds of game time.
    void destroy(GameObject& object, float delay = 0.0f);
    // A root object that survives scene loads, with its whole hierarchy.
    void keepOnLoad(GameObject& object);
    const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
    // Finds an object by a path of names from the scene root, e.g. "Canvas/Menu/Start".
    GameObject* find(std::string_view path) const;

    // The first live behaviour of a type, in scene order.
    template <class T>
    T* findFirst() const {
        for (const auto& r : roots_) {
            if (T* t = r->getComponentInChildren<T>(false)) {
                if (t->isActiveAndEnabled()) return t;
            }
        }
        return nullptr;
    }
    std::vector<Behaviour*> liveBehaviours() const;

    // --- scenes ---
    // Requests a load, carried out after the current frame. Unknown scenes are logged and ignored.
    void loadScene(int buildIndex);
    void loadScene(const std::string& name);
    bool hasPendingLoad() const { return pendingLoad_.has_value(); }
    // Why the last requested load (loadScene) failed, once: a front end ends the run or shows it. The
    // failure is logged too, and the scene that ran before goes on.
    std::optional<std::string> takeSceneLoadFault() { return std::exchange(loadFault_, std::nullopt); }
    // Loads at once (between frames). Returns the error text on failure; the current scene stays.
    std::optional<std::string> loadSceneNow(int buildIndex);
    std::optional<std::string> loadSceneNow(const std::string& name);
    int activeSceneIndex() const { return sceneIndex_; }
    const std::string& activeSceneName() const { return sceneName_; }

    // Attaches a finished tree as a new root of the running scene and runs its creation calls.
    GameObject& adoptRoot(std::unique_ptr<GameObject> root);

  protected:
    Engine(const TypeRegistry& types, EngineOptions& options);

    // The parts of a frame, for the runtime that composes it.
    // A frame under the host's view (coveredByHost) keeps game time still.
    void advanceTime(float realDelta, bool coveredByHost);
    void runPhaseHooks(Phase phase);
    void runFirstFrameCalls();
    // A physics tick is due (time has reached the next fixed step): starts it.
    bool beginFixedStep();
    void runFixedTicks();
    void endFixedStep();
    void runFrameTicks();
    void runTimedRoutines();
    void runEndOfFrameRoutines();
    void runDueDestroys();
    void endStoreGroup();
    void runPendingLoad();
    // Opens the saved value store from the options (an in-memory one when they name none).
    void openStore(EngineOptions& options);
    // The scene's destroy calls, then the objects, a pending store group and the scene files go: the
    // runtime closes the scene before its facilities go.
    void closeScene();

  private:
    friend class Component;
    friend class GameObject;
    friend class SceneTree;
    std::vector<std::unique_ptr<GameObject>>& rootsForTree() { return roots_; }
    // The live behaviours in scene order change only when one goes live or stops being live, or when an
    // object moves in the tree: those places say so, and the walks of a frame share one collection.
    void liveSetChanged() { ++liveVersion_; }

    struct LoadRequest {
        std::optional<int> index;
        std::string name;
    };
    enum class StoreGroup { None, UntilLoad, UntilFrameEnd };
    struct DelayedDestroy {
        Ref<GameObject> object;
        double at = 0.0;
    };

    struct Hook {
        HookId id = 0;
        Phase phase = Phase::Input;
        PhaseHook run;  // empty once removed; swept after the phase
    };

    void provideService(const void* key, void* service);
    void* findService(const void* key) const;

    // The live behaviours in scene order, copied into `out` (a walk's own list: calls made during the walk
    // may change the live set).
    void collectLive(std::vector<Behaviour*>& out) const;
    void flushDestroyed();
    std::optional<std::string> applyLoad(const LoadRequest& request);

    const TypeRegistry& types_;
    Log log_;
    GameTime time_;
    std::unique_ptr<Random> random_;
    std::unique_ptr<LocalClock> clock_;
    std::unique_ptr<ValueStore> store_;
    std::unique_ptr<RoutineScheduler> routines_;
    std::unique_ptr<SceneLibrary> scenes_;
    std::unique_ptr<ProjectSettings> settings_;
    std::vector<std::pair<const void*, void*>> services_;
    std::filesystem::path assetDir_;
    std::vector<std::unique_ptr<GameObject>> roots_;
    std::vector<Ref<GameObject>> pendingDestroy_;
    std::vector<DelayedDestroy> delayedDestroy_;
    std::optional<LoadRequest> pendingLoad_;
    std::optional<std::string> loadFault_;
    StoreGroup storeGroup_ = StoreGroup::None;
    int sceneIndex_ = -1;
    std::string sceneName_;
    std::vector<Hook> hooks_;
    HookId nextHookId_ = 0;
    Renderer* renderer_ = nullptr;
    std::unique_ptr<Pointer> pointer_;
    bool coveredByHost_ = false;  // sampled at the start of the frame
    glm::ivec2 screenSize_{1080, 1920};
    std::vector<Behaviour*> scratch_;
    mutable std::vector<Behaviour*> live_;  // the last collection, current while its version matches
    mutable std::uint64_t liveCollected_ = ~std::uint64_t{0};
    std::uint64_t liveVersion_ = 0;
    bool captureEvents_ = false;
    std::vector<RaisedEvent> events_;
};

}  // namespace rb
