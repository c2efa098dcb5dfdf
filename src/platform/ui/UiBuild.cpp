/*
 * Builds UI objects from code: a child with a placed RectTransform, a coloured Image on an
 * existing object, or a Text label on a new child of its own.
 */
#include "platform/ui/UiBuild.h"

#include "platform/scene/Engine.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace rb {

GameObject& uiBox(Engine& engine, GameObject& parent, std::string name, const UiPlace& place) {
    GameObject& go = engine.createObject(std::move(name), &parent);
    auto& rt = go.addComponent<RectTransform>();
    rt.setAnchorMin(place.anchorMin);
    rt.setAnchorMax(place.anchorMax);
    rt.setPivot(place.pivot);
    // The size is added to the span between the anchors: with anchors 0 and 1 in a parent 200
    // wide, -20 gives a width of 180, and 0 fills the parent.
    rt.setSizeDelta(place.size);
    rt.setAnchoredPosition(place.position);
    return go;
}

Image& uiFill(GameObject& go, glm::vec4 color, bool catchesPointer) {
    auto& image = go.addComponent<Image>();
    image.setColor(color);
    image.setRaycastTarget(catchesPointer);
    return image;
}

Text& uiLabel(Engine& engine, GameObject& parent, std::string name, const UiPlace& place, std::string text,
              float size, glm::vec4 color, TextAnchor align) {
    auto& t = uiBox(engine, parent, std::move(name), place).addComponent<Text>();
    t.setText(std::move(text));
    t.setFontSize(size);
    t.setColor(color);
    t.setAlignment(align);
    // A label that caught the pointer could become the hit in place of a raycast target beneath
    // it.
    t.setRaycastTarget(false);
    return t;
}

}  // namespace rb
