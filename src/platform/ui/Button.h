#pragma once

#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "platform/scene/Behaviour.h"
#include "platform/ui/ButtonBinding.h"
#include "platform/ui/PointerHandlers.h"

namespace rb {

class TypeRegistry;

// Calls its listeners when clicked (pressed and released over it) while interactable: first the ones
// bound in the scene file, in file order, then the ones added in code, in the order added. Its object
// needs a raycast target (an Image, usually) on itself or a child to be hit.
//
// Its look follows its state: while pressed its graphics (and those below it) are tinted by
// pressedColor and drawn scaled by pressedScale about its centre; while not interactable they are
// tinted by disabledColor.
//
// Scene fields: interactable, onClick (a list of ButtonBinding entries), pressedColor, disabledColor,
// pressedScale.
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

    // Told of every click a pointer makes on an interactable button (not of invoke() from code), before
    // its listeners run: where the game hooks one tap sound for every button. One observer at a time;
    // a fresh engine clears it with the other class-wide members.
    using ClickObserver = std::function<void(Button&)>;
    static void setClickObserver(ClickObserver observer);

    void OnPointerClick(const PointerEvent& event) override;
    bool acceptsClick() const override { return interactable_; }
    void OnPressBegin() override { pressed_ = true; }
    void OnPressEnd() override { pressed_ = false; }

    // Held down now (by a press that began on it and has not ended).
    bool pressed() const { return pressed_ && interactable_; }
    // The tint its look adds now, and the scale it draws at.
    glm::vec4 lookTint() const;
    float lookScale() const { return pressed() ? pressedScale_ : 1.0f; }

  protected:
    void onDisable() override { pressed_ = false; }

  private:
    bool interactable_ = true;
    bool pressed_ = false;
    glm::vec4 pressedColor_{0.78f, 0.78f, 0.78f, 1.0f};
    glm::vec4 disabledColor_{0.62f, 0.62f, 0.66f, 0.8f};
    float pressedScale_ = 0.95f;
    std::vector<ButtonBinding> bindings_;
    std::vector<std::function<void()>> listeners_;
};

}  // namespace rb
