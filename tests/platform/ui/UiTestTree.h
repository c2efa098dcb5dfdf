#pragma once

#include <string>
#include <vector>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Engine.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerHandlers.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTypes.h"

namespace rb::test {

// Writes "<object>.down" / "<object>.click" into a journal the test owns.
class DownRecorder : public Behaviour, public PointerDownHandler {
  public:
    std::vector<std::string>* journal = nullptr;
    void OnPointerDown(const PointerEvent&) override { journal->push_back(gameObject().name() + ".down"); }
};
class ClickRecorder : public Behaviour, public PointerClickHandler {
  public:
    std::vector<std::string>* journal = nullptr;
    void OnPointerClick(const PointerEvent&) override { journal->push_back(gameObject().name() + ".click"); }
};

// A behaviour with an operation that buttons can be bound to in a scene file.
class Counter : public Behaviour {
  public:
    int bumps = 0;
    int added = 0;
    void bump() { ++bumps; }
    static void registerType(TypeRegistry& r) {
        r.add<Counter>("Counter")
            .method("Bump", &Counter::bump)
            .method("Add", [](Counter& c, const nlohmann::json& args) -> std::optional<std::string> {
                if (!args.is_array() || args.size() != 1 || !args[0].is_number_integer())
                    return "Add takes one integer";
                c.added += args[0].get<int>();
                return std::nullopt;
            });
    }
};

inline TypeRegistry uiTestTypes() {
    TypeRegistry r;
    registerUiTypes(r);
    Counter::registerType(r);
    return r;
}

// Builds UI trees in code. Boxes are placed by their bottom-left corner in the parent's reference units.
struct UiTree {
    Engine& engine;

    GameObject& canvas(const std::string& name, int sortOrder = 0) {
        GameObject& go = engine.createObject(name);
        go.addComponent<Canvas>().setSortOrder(sortOrder);
        return go;
    }
    GameObject& box(GameObject& parent, const std::string& name, glm::vec2 corner, glm::vec2 size) {
        GameObject& go = engine.createObject(name, &parent);
        auto& rt = go.addComponent<RectTransform>();
        rt.setAnchorMin({0, 0});
        rt.setAnchorMax({0, 0});
        rt.setPivot({0, 0});
        rt.setAnchoredPosition(corner);
        rt.setSizeDelta(size);
        return go;
    }
    // A box with an image (a raycast target).
    GameObject& area(GameObject& parent, const std::string& name, glm::vec2 corner, glm::vec2 size) {
        GameObject& go = box(parent, name, corner, size);
        go.addComponent<Image>();
        return go;
    }
};

}  // namespace rb::test
