#pragma once

#include <memory>
#include <vector>

namespace rb {

class Behaviour;
class GameObject;

// Lifecycle bookkeeping over object trees: who is live, who gets which call, and removal.
class SceneTree {
  public:
    // Brings every behaviour under `root` in line with its object's activity: creation when an object
    // first becomes active, enable or disable where the live state changes. Pre-order, components in order.
    static void refresh(GameObject& root);
    // Refresh for one behaviour (its own switch changed).
    static void refresh(Behaviour& b);
    // Marks the subtree as part of the scene (or not) so that lifecycle calls apply to it.
    static void setInScene(GameObject& root, bool inScene);
    // Disable and destroy calls for the whole subtree, children first among siblings' order preserved.
    static void runDestroyCalls(GameObject& root);
    // Appends every live behaviour under `root` in walk order.
    static void collectLive(GameObject& root, std::vector<Behaviour*>& out);
    // Removes `child` from its parent (or from `roots`) and returns ownership.
    static std::unique_ptr<GameObject> detach(GameObject& child,
                                              std::vector<std::unique_ptr<GameObject>>& roots);
};

}  // namespace rb
