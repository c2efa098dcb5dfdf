#include "platform/runtime/Runtime.h"

#include "platform/audio/SilentAudioSystem.h"
#include "platform/fx/EffectRandom.h"
#include "platform/haptics/Haptics.h"
#include "platform/host/HostBridge.h"
#include "platform/input/Pointer.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/render/MeshLibrary.h"
#include "platform/render/RenderFrame.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/runtime/SceneView.h"
#include "platform/scene/EngineOptions.h"
#include "platform/scene/ProjectSettings.h"
#include "platform/time/RoutineScheduler.h"
#include "platform/ui/HiddenEases.h"
#include "platform/ui/PointerDispatch.h"

namespace rb {

Runtime::Runtime(const TypeRegistry& types, EngineOptions options)
    : Engine(types, options),
      physics_(std::make_unique<PhysicsSystem>(*this, settings().gravity)),
      meshes_(std::make_unique<MeshLibrary>(options.assetDir)),
      sprites_(std::make_unique<SpriteLibrary>(options.assetDir)),
      host_(std::make_unique<HostBridge>()),
      pointerDispatch_(std::make_unique<PointerDispatch>()),
      effectRandom_(std::make_unique<EffectRandom>()),
      hiddenEases_(std::make_unique<HiddenEases>()),
      frame_(std::make_unique<RenderFrame>()) {
    if (options.openAudio) audio_ = options.openAudio(log());
    if (!audio_) audio_ = std::make_unique<SilentAudioSystem>();
    if (options.openHaptics) haptics_ = options.openHaptics(log());
    if (!haptics_) haptics_ = std::make_unique<Haptics>();
    openStore(options);
    provide(physics_.get());
    provide(meshes_.get());
    provide(sprites_.get());
    provide(audio_.get());
    provide(haptics_.get());
    provide(host_.get());
    provide(effectRandom_.get());
    provide(hiddenEases_.get());
}

Runtime::~Runtime() {
    closeScene();
    physics_.reset();
    provide<PhysicsSystem>(nullptr);
    host_.reset();  // a backend may hold scene objects of its own
    provide<HostBridge>(nullptr);
    routines().clear();
}

void Runtime::step(float realDelta) {
    advanceTime(realDelta, host_->coversGame());
    runInputPhase();
    runFirstFrameCalls();
    runPhysicsTicks();
    pointerDispatch_->dispatch(*this);
    runFrameTicks();
    runTimedRoutines();
    render();
    runEndOfFrameRoutines();
    runDueDestroys();
    endStoreGroup();
    store().afterFrame();
    const bool loading = hasPendingLoad();
    runPendingLoad();
    if (loading) prepareFirstPicture();
}

// The pointer first, so that host messages and the hooks (finished slices) see this frame's input.
void Runtime::runInputPhase() {
    pointer().sample(coveredByHost());
    host_->deliverMessages(*this);
    runPhaseHooks(Phase::Input);
}

void Runtime::runPhysicsTicks() {
    while (beginFixedStep()) {
        runFixedTicks();
        physics_->tick();  // the physics step, then the contacts it found
        endFixedStep();
    }
}

// The new scene as it stands after its load, readied by the renderer now rather than in its first drawn
// frame (its meshes sent, its text laid out, the driver's first-use work done).
void Runtime::prepareFirstPicture() {
    if (!renderer()) return;
    SceneView::build(*this, *frame_);
    renderer()->prepare(*frame_, screenSize().x, screenSize().y);
}

void Runtime::render() {
    if (!renderer()) return;
    SceneView::build(*this, *frame_);
    renderer()->draw(*frame_, screenSize().x, screenSize().y);
}

}  // namespace rb
