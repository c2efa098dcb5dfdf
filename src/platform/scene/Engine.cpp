#include "platform/scene/Engine.h"

#include <algorithm>
#include <cassert>

#include "platform/events/ClassStatics.h"
#include "platform/events/EventTrace.h"
#include "platform/host/HostBridge.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/render/MeshLibrary.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/SceneLibrary.h"
#include "platform/scene/SceneTree.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/store/MemoryStore.h"
#include "platform/ui/PointerDispatch.h"

namespace rb {

Engine::Engine(const TypeRegistry& types, EngineOptions options)
    : types_(types),
      log_(options.logEcho),
      random_(options.seed),
      clock_(options.clockStart),
      scenes_(std::make_unique<SceneLibrary>(*this, options.assetDir)),
      host_(std::make_unique<HostBridge>()) {
    if (!options.assetDir.empty()) {
        std::string fault;
        settings_ = ProjectSettings::load(options.assetDir / "project.json", fault);
        if (!fault.empty()) log_.write(fault);
    }
    physics_ = std::make_unique<PhysicsSystem>(*this, settings_.gravity);
    meshes_ = std::make_unique<MeshLibrary>(options.assetDir);
    addPhaseHook(Phase::PhysicsStep, [](Engine& e) { e.physics_->tick(); });
    addPhaseHook(Phase::UiDispatch, PointerDispatch{});
    if (options.openStore) store_ = options.openStore(log_);
    if (!store_) store_ = std::make_unique<MemoryStore>();
    // A fresh engine is a fresh process for the game's class-wide members.
    ClassStatics::resetAll();
    types_.resetStatics();
    EventTrace::install([this](std::string_view name, const nlohmann::json& payload) {
        if (captureEvents_) events_.push_back({std::string(name), payload});
    });
}

Engine::~Engine() {
    // Scene objects go first (their destroy calls may still use the engine), then the sequences.
    for (auto& r : roots_) SceneTree::runDestroyCalls(*r);
    roots_.clear();
    scenes_.reset();  // prefab templates hold components too
    physics_.reset();
    host_.reset();  // a backend may hold scene objects of its own
    routines_.clear();
    EventTrace::uninstall();
    ClassStatics::resetAll();
    types_.resetStatics();
}

void Engine::setTimeScale(float scale) {
    time_.timeScale = scale < 0.0f ? 0.0f : scale;
}

void Engine::setScreenSize(glm::ivec2 size) {
    assert(size.x > 0 && size.y > 0 && "a screen size must be positive");
    screenSize_ = size;
}

void Engine::addPhaseHook(Phase phase, PhaseHook hook) {
    hooks_.emplace_back(phase, std::move(hook));
}

void Engine::runPhaseHooks(Phase phase) {
    for (std::size_t i = 0; i < hooks_.size(); ++i) {
        if (hooks_[i].first == phase) hooks_[i].second(*this);
    }
}

std::vector<Behaviour*> Engine::liveBehaviours() const {
    std::vector<Behaviour*> out;
    collectLive(out);
    return out;
}

void Engine::collectLive(std::vector<Behaviour*>& out) const {
    out.clear();  // keeps its capacity: no allocation per frame once warmed up
    for (const auto& r : roots_) SceneTree::collectLive(*r, out);
}

void Engine::step(float realDelta) {
    if (realDelta < 0.0f) realDelta = 0.0f;
    time_.unscaledDelta = std::min(realDelta, GameTime::kMaximumDelta);
    time_.frameDelta = time_.unscaledDelta * time_.timeScale;
    time_.time += time_.frameDelta;
    time_.unscaledTime += time_.unscaledDelta;
    ++time_.frameCount;
    clock_.advance(realDelta);

    pointer_.sample();
    host_->deliverMessages(*this);
    runPhaseHooks(Phase::Input);

    collectLive(scratch_);
    for (Behaviour* b : scratch_) {
        if (b->live_ && !b->started_) {
            b->started_ = true;
            b->start();
        }
    }

    runFixedSteps();
    runPhaseHooks(Phase::UiDispatch);

    collectLive(scratch_);
    for (Behaviour* b : scratch_) {
        if (!b->live_) continue;
        if (!b->started_) {
            b->started_ = true;
            b->start();
            if (!b->live_) continue;
        }
        b->update();
    }

    routines_.resumeTimed(time_.time, time_.frameCount);
    runPhaseHooks(Phase::Render);
    routines_.resumeEndOfFrame(time_.time, time_.frameCount);

    for (auto& d : delayedDestroy_) {
        if (d.object && time_.time >= d.at) {
            pendingDestroy_.push_back(d.object);
            d.object = nullptr;
        }
    }
    std::erase_if(delayedDestroy_, [](const DelayedDestroy& d) { return !d.object; });
    flushDestroyed();

    if (pendingLoad_) {
        const LoadRequest request = *pendingLoad_;
        pendingLoad_.reset();
        if (auto e = applyLoad(request)) log_.write(*e);
    }
}

void Engine::runFixedSteps() {
    constexpr double kEps = 1e-9;
    while (time_.fixedTime + GameTime::kFixedDeltaTime <= time_.time + kEps) {
        time_.fixedTime += GameTime::kFixedDeltaTime;
        time_.inFixedStep = true;
        collectLive(scratch_);
        for (Behaviour* b : scratch_) {
            if (b->live_ && b->started_) b->fixedUpdate();
        }
        runPhaseHooks(Phase::PhysicsStep);
        time_.inFixedStep = false;
    }
}

GameObject& Engine::createObject(std::string name, GameObject* parent) {
    auto go = std::make_unique<GameObject>(*this, std::move(name));
    GameObject& ref = *go;
    if (parent) {
        go->parent_ = parent;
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
    copy->keepOnLoad_ = false;
    if (parent) {
        copy->parent_ = parent;
        parent->children_.push_back(std::move(copy));
    } else {
        roots_.push_back(std::move(copy));
    }
    ref.transform().setPosition(position);
    ref.transform().setRotation(rotation);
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
        delayedDestroy_.push_back({&object, time_.time + static_cast<double>(delay)});
    } else {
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
    pendingLoad_ = LoadRequest{buildIndex, {}};
}

void Engine::loadScene(const std::string& name) {
    if (!scenes_->indexOf(name)) {
        log_.write("scene load ignored: no scene named \"" + name + "\" in the build list");
        return;
    }
    pendingLoad_ = LoadRequest{std::nullopt, name};
}

std::optional<std::string> Engine::loadSceneNow(int buildIndex) {
    return applyLoad(LoadRequest{buildIndex, {}});
}

std::optional<std::string> Engine::loadSceneNow(const std::string& name) {
    return applyLoad(LoadRequest{std::nullopt, name});
}

std::optional<std::string> Engine::applyLoad(const LoadRequest& request) {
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
    SceneLibrary::Built built = scenes_->buildScene(name);
    if (!built.error.empty()) return "scene load failed: " + built.error;

    // The old scene goes: disable and destroy calls first, then removal; objects kept on load stay.
    for (std::size_t i = 0; i < roots_.size(); ++i) {
        if (!roots_[i]->keepOnLoad_) SceneTree::runDestroyCalls(*roots_[i]);
    }
    std::erase_if(roots_, [](const std::unique_ptr<GameObject>& r) { return !r->keepOnLoad_; });
    pendingDestroy_.clear();
    std::erase_if(delayedDestroy_, [](const DelayedDestroy& d) { return !d.object; });

    sceneIndex_ = index;
    sceneName_ = name;
    const std::size_t first = roots_.size();
    for (auto& r : built.roots) {
        SceneTree::setInScene(*r, true);
        roots_.push_back(std::move(r));
    }
    for (std::size_t i = first; i < roots_.size(); ++i) SceneTree::refresh(*roots_[i]);
    return std::nullopt;
}

}  // namespace rb
