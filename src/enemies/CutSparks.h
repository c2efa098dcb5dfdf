#pragma once

#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"

namespace rb {

class ParticleEffect;
class Sliceable;
class TypeRegistry;

// Sparks where a projectile is cut. When `_slicer` takes a cut, the effect `_sparks` (a child of the
// projectile, which the cut's pieces replace) moves to the scene root where it stands, plays, and is
// removed once its particles have lived their lifetime. Once per projectile.
class CutSparks : public Behaviour {
  public:
    static void registerType(TypeRegistry& registry);

  protected:
    void update() override;

  private:
    Ref<Sliceable> _slicer;
    Ref<ParticleEffect> _sparks;
    bool _played = false;
};

}  // namespace rb
