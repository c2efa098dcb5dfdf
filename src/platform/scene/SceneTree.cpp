/*
 * Moves behaviours through awake, enable, disable and destroy calls by comparing the state they
 * should have with the awoken_, live_ and destroyed_ flags, so refreshing again with nothing
 * changed makes no call. Each flag is set before the call it stands for, because that call may
 * re-enter this code. collectLive() reads the same live_ flag to list behaviours in tree order.
 * detach() only moves ownership: it makes no lifecycle call and leaves inScene_ as it was.
 */
#include "platform/scene/SceneTree.h"

#include <algorithm>
#include <cassert>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"

namespace rb {

void SceneTree::refresh(Behaviour& b) {
    GameObject& go = b.gameObject();
    if (!go.inScene_) return;
    const bool active = go.activeInHierarchy();
    if (active && !b.awoken_) {
        b.awoken_ = true;
        b.awake();
    }
    // enabled_ is read after awake(), so a behaviour whose awake() clears it gets no onEnable().
    const bool want = active && b.enabled_ && !b.destroyed_ && !go.destroyPending_;
    if (want && !b.live_) {
        b.live_ = true;
        b.engine().liveSetChanged();
        b.onEnable();
    } else if (!want && b.live_) {
        b.live_ = false;
        b.engine().liveSetChanged();
        b.engine().routines().stopAll(&b);
        b.onDisable();
    }
}

void SceneTree::refresh(GameObject& root) {
    if (!root.inScene_) return;
    // Components may be added by the calls themselves: walk by index.
    for (std::size_t i = 0; i < root.components_.size(); ++i) {
        if (auto* b = dynamic_cast<Behaviour*>(root.components_[i].get())) refresh(*b);
    }
    for (std::size_t i = 0; i < root.children_.size(); ++i) refresh(*root.children_[i]);
}

void SceneTree::setInScene(GameObject& root, bool inScene) {
    root.inScene_ = inScene;
    for (auto& c : root.children_) setInScene(*c, inScene);
}

void SceneTree::runDestroyCalls(GameObject& root) {
    // Set before the calls below, so a refresh made from inside them cannot make this object's
    // behaviours live again.
    root.destroyPending_ = true;
    for (std::size_t i = 0; i < root.components_.size(); ++i) {
        auto* b = dynamic_cast<Behaviour*>(root.components_[i].get());
        if (!b || b->destroyed_) continue;
        if (b->live_) {
            b->live_ = false;
            b->engine().liveSetChanged();
            b->engine().routines().stopAll(b);
            b->onDisable();
        }
        b->destroyed_ = true;
        // Needed again for routines that onDisable() started, and for a behaviour that was not
        // live.
        b->engine().routines().stopAll(b);
        // Without an earlier awake() there is no onDestroy() either.
        if (b->awoken_) b->onDestroy();
    }
    for (std::size_t i = 0; i < root.children_.size(); ++i) runDestroyCalls(*root.children_[i]);
}

void SceneTree::collectLive(GameObject& root, std::vector<Behaviour*>& out) {
    if (!root.inScene_ || !root.activeSelf_) return;
    for (auto& c : root.components_) {
        Behaviour* b = c->asBehaviour();
        if (b && b->live_) out.push_back(b);
    }
    for (auto& c : root.children_) collectLive(*c, out);
}

std::unique_ptr<GameObject> SceneTree::detach(GameObject& child,
                                              std::vector<std::unique_ptr<GameObject>>& roots) {
    // A null parent link means the object is a root.
    auto& list = child.parent_ ? child.parent_->children_ : roots;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &child; });
    assert(it != list.end() && "object is not where its parent link says");
    std::unique_ptr<GameObject> owned = std::move(*it);
    list.erase(it);
    child.engine().liveSetChanged();  // what it holds may be live and comes back elsewhere in the order
    owned->parent_ = nullptr;
    return owned;
}

}  // namespace rb
