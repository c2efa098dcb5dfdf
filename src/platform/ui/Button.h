#pragma once

#include <functional>
#include <vector>

#include "platform/scene/Behaviour.h"
#include "platform/ui/ButtonBinding.h"
#include "platform/ui/PointerHandlers.h"

namespace rb {

class TypeRegistry;

// Calls its listeners when clicked while interactable: first the ones bound in the scene file, in file
// order, then the ones added in code, in the order added. Its object needs a raycast target (an Image,
// usually) on itself or a child to be hit.
//
// Scene fields: interactable, onClick (a list of ButtonBinding entries).
class Button : public Behaviour, public PointerClickHandler {
  public:
    static void registerType(TypeRegistry& registry);

    bool interactable() const { return interactable_; }
    void setInteractable(bool on) { interactable_ = on; }

    void addListener(std::function<void()> listener);
    // Removes the listeners added in code; the scene-bound ones stay.
    void removeAllListeners();
    const std::vector<ButtonBinding>& sceneListeners() const { return bindings_; }

    // Calls every listener now, interactable or not (what a click does when it is).
    void invoke();

    void OnPointerClick(const PointerEvent& event) override;
    bool acceptsClick() const override { return interactable_; }

  private:
    bool interactable_ = true;
    std::vector<ButtonBinding> bindings_;
    std::vector<std::function<void()>> listeners_;
};

}  // namespace rb
