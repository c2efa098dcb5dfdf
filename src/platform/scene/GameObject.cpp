/*
 * Keeps the tree of scene objects. Each object owns its children and components and holds a plain
 * pointer to its parent, so activeInHierarchy and isDestroyPending are worked out by climbing that
 * chain instead of being stored. setActive, setParent and, for a behaviour, attachComponent change
 * the tree first and then call SceneTree::refresh, which has to see the finished change.
 */
#include "platform/scene/GameObject.h"

#include <cassert>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneTree.h"

namespace rb {

GameObject::GameObject(Engine& engine, std::string name) : engine_(engine), name_(std::move(name)) {
    transform_.owner_ = this;
}

// Left to the implicit order, components_ would go before children_, because members are destroyed
// in reverse order of declaration.
GameObject::~GameObject() {
    // Children first, then components in reverse order of addition.
    children_.clear();
    while (!components_.empty()) components_.pop_back();
}

bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parent_) {
        if (!o->activeSelf_) return false;
    }
    return true;
}

bool GameObject::isDestroyPending() const {
    for (const GameObject* o = this; o; o = o->parent_) {
        if (o->destroyRequested_ || o->destroyPending_) return true;
    }
    return false;
}

void GameObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    SceneTree::refresh(*this);
}

GameObject& GameObject::child(std::size_t index) const {
    assert(index < children_.size() && "child index out of range");
    return *children_[index];
}

GameObject* GameObject::findChild(std::string_view name) const {
    for (const auto& c : children_) {
        if (c->name_ == name) return c.get();
    }
    return nullptr;
}

GameObject* GameObject::findPath(std::string_view path) const {
    const GameObject* at = this;
    while (!path.empty() && at) {
        // "Body/Sword" gives the part "Body" and leaves "Sword"; the next pass finds no slash and
        // leaves an empty path, which ends the loop. A name that is not found makes `at` null and
        // ends it early.
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        at = at->findChild(part);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<GameObject*>(at);
}

std::string GameObject::path() const {
    return parent_ ? parent_->path() + "/" + name_ : name_;
}

void GameObject::setParent(GameObject* newParent) {
    if (newParent == parent_) return;
    for (const GameObject* p = newParent; p; p = p->parent_) {
        assert(p != this && "an object cannot become its own descendant");
    }
    // The world pose is read while the old parent still applies and written back once the new link
    // stands, so that the local values are worked out against the new parent.
    const glm::vec3 pos = transform_.position();
    const glm::quat rot = transform_.rotation();
    auto owned = SceneTree::detach(*this, engine_.rootsForTree());
    if (newParent) {
        owned->parent_ = newParent;
        newParent->children_.push_back(std::move(owned));
    } else {
        engine_.rootsForTree().push_back(std::move(owned));
    }
    transform_.setPosition(pos);
    transform_.setRotation(rot);
    SceneTree::refresh(*this);
}

Component& GameObject::attachComponent(std::unique_ptr<Component> component) {
    assert(component && "attaching a null component");
    component->owner_ = this;
    // Taken before the move; the component itself stays at the same address.
    Component& ref = *component;
    components_.push_back(std::move(component));
    if (auto* b = dynamic_cast<Behaviour*>(&ref)) SceneTree::refresh(*b);
    return ref;
}

}  // namespace rb
