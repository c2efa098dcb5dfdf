#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"

namespace rb {

class Behaviour;

// A node of the scene tree: name, tag, own active flag, ordered children and components.
// Children and components are owned; structural removal is deferred by the Engine to the end of the frame.
class GameObject : public Object {
  public:
    GameObject(Engine& engine, std::string name);
    ~GameObject() override;

    Engine& engine() const { return engine_; }
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    // Switching the flag runs the enable or disable calls of the behaviours whose state changes.
    void setActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    GameObject* parent() const { return parent_; }
    std::size_t childCount() const { return children_.size(); }
    GameObject& child(std::size_t index) const;
    GameObject* findChild(std::string_view name) const;
    // Finds a descendant by a path of names separated by '/', e.g. "Body/Sword". "" names this object.
    GameObject* findPath(std::string_view path) const;
    // The path of names from the scene root down to this object.
    std::string path() const;
    // Moves this object under `parent` (nullptr: to the scene root), keeping its world pose.
    void setParent(GameObject* parent);

    template <class T>
    T* getComponent() const {
        if constexpr (std::is_same_v<T, Transform>) {
            return const_cast<Transform*>(&transform_);
        } else {
            for (const auto& c : components_) {
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
            }
            return nullptr;
        }
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        }
        return out;
    }
    // Depth first, this object first; inactive objects are skipped unless asked for.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (T* t = getComponent<T>()) return t;
        for (const auto& c : children_) {
            if (T* t = c->getComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        collectInChildren(out, includeInactive);
        return out;
    }
    // getComponentsInChildren for several types in one walk: each list gets its type's components in the
    // order that call gives them (active objects only), appended.
    template <class... T>
    void collectComponentsInChildren(std::vector<T*>&... out) const {
        if (!activeInHierarchy()) return;
        for (const auto& c : components_) (appendIf(c.get(), out), ...);
        for (const auto& c : children_) c->collectComponentsInChildren(out...);
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    template <class T, class... A>
    T& addComponent(A&&... args) {
        auto owned = std::make_unique<T>(std::forward<A>(args)...);
        T& ref = *owned;
        attachComponent(std::move(owned));
        return ref;
    }
    // Takes ownership; runs creation and enable when the object is live in the scene.
    Component& attachComponent(std::unique_ptr<Component> component);

    // From the moment a destroy of this object or of one of its parents is requested (not one with a delay
    // still running) until it is gone at the end of the frame.
    bool isDestroyPending() const;
    bool inScene() const { return inScene_; }

  private:
    friend class Engine;
    friend class SceneTree;
    friend class SceneLibrary;
    friend class SceneReader;

    template <class T>
    static void appendIf(Component* c, std::vector<T*>& out) {
        if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
    }
    template <class T>
    void collectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        }
        for (const auto& c : children_) c->collectInChildren(out, includeInactive);
    }

    Engine& engine_;
    std::string name_;
    std::string tag_ = "Untagged";
    bool activeSelf_ = true;
    bool inScene_ = false;           // false for prefab templates and objects being built by the loader
    bool destroyRequested_ = false;  // set by Engine::destroy at once (or when a delay ran out)
    bool destroyPending_ = false;    // its destroy calls have run; removed at the end of the frame
    bool keepOnLoad_ = false;        // survives scene loads (root objects only)
    GameObject* parent_ = nullptr;
    Transform transform_;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace rb
