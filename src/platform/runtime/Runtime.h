#pragma once

#include <memory>

#include "platform/scene/Engine.h"

namespace rb {

class EffectRandom;
class HiddenEases;
class PointerDispatch;
struct RenderFrame;

// The engine that runs: the world core with the facilities above it, which it owns and provides as the
// engine's services (physics, meshes, sprites, the host activity, sound, vibration, the effects' random
// numbers, the UI's hidden eases), and the frame it composes from them. One frame (step), in this order:
//   input sampled, host messages delivered → first-frame calls → physics ticks (behaviour physics ticks,
//   physics step, contacts) → UI pointer dispatch → frame ticks → timed sequences on time / next frame →
//   render (through the attached renderer; none when headless) → timed sequences at the end of the frame →
//   deferred destruction → a store group that ends with this frame → the store's writer reports logged →
//   a pending scene load, whose first picture the renderer then readies (Renderer::prepare).
class Runtime final : public Engine {
  public:
    Runtime(const TypeRegistry& types, EngineOptions options);
    ~Runtime() override;

    void step(float realDelta) override;

  private:
    void runInputPhase();
    void runPhysicsTicks();
    void render();
    void prepareFirstPicture();

    std::unique_ptr<PhysicsSystem> physics_;
    std::unique_ptr<MeshLibrary> meshes_;
    std::unique_ptr<SpriteLibrary> sprites_;
    std::unique_ptr<AudioSystem> audio_;
    std::unique_ptr<Haptics> haptics_;
    std::unique_ptr<HostBridge> host_;
    std::unique_ptr<PointerDispatch> pointerDispatch_;
    std::unique_ptr<EffectRandom> effectRandom_;  // what only effects draw, apart from the game's numbers
    std::unique_ptr<HiddenEases> hiddenEases_;    // the UI's eases hidden once: they go with the scene
    std::unique_ptr<RenderFrame> frame_;
};

}  // namespace rb
