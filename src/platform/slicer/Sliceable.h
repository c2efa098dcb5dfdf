#pragma once

#include <glm/glm.hpp>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"

namespace rb {

class MeshRenderer;
class Transform;
class TypeRegistry;

// Scene component that cuts its target mesh into physical debris.
//
// Cut(planeTransform): the plane passes through that transform's world position with its up direction as
// normal. The target's mesh (and, with `withChildren`, the meshes of the target object's active
// descendants, which go away with it) is split on the slicer's worker thread, which also makes the
// pieces' collision hulls. At the start of the next frame (a cut while the frame counter reads N is applied
// at the start of frame N + 1, in normal play and in replays alike; only then does the main thread wait if
// the worker is not done) each side of each cut mesh (all of its parts on that side together) becomes a
// root object of its own with a MeshRenderer and a Rigidbody (rough convex hull of the piece, mass from
// its volume), placed where the target is then, moved `separation` along the side it lies on and
// given a speed of `impulse` away from the plane and a turn of `spin` degrees per second about the
// cutting transform's forward axis (the blade), one side one way and the other the other way, so that
// the halves tumble apart; meshes the plane missed fall whole. The target's object
// is removed, and the pieces are removed `debrisLifetime` (project settings) seconds later. A plane that
// misses every mesh leaves them whole; if the target was destroyed meanwhile the result is dropped. A Cut
// while another is pending is ignored.
//
// Each side of each mesh falls as one piece unless `splitParts` is on: then every connected part of a
// side is a piece of its own (a U cut through its posts falls as three). Models built from many
// separate closed parts leave it off, or they would burst into a shower of overlapping bodies.
//
// Scene fields: target (required), impulse, separation, spin, capColor, withChildren, splitParts.
class Sliceable : public Behaviour {
  public:
    void Cut(const Transform& planeTransform);
    bool cutPending() const { return _pending; }

    MeshRenderer* target() const { return target_.get(); }
    void setSplitParts(bool on) { splitParts_ = on; }

    static void registerType(TypeRegistry& registry);

  private:
    friend class SliceWorkshop;
    // Has the slicer's worker ready the target's meshes for cutting (at the level load, off the frame).
    void start() override;

    Ref<MeshRenderer> target_;
    float impulse_ = 2.0f;      // world units per second away from the plane
    float separation_ = 0.02f;  // world units along the piece's side of the plane
    float spin_ = 0.0f;         // degrees per second about the blade's axis
    glm::vec4 capColor_{1.0f};  // vertex colour of the cut faces
    bool withChildren_ = true;
    bool splitParts_ = false;
    bool _pending = false;
};

}  // namespace rb
