/*
 * Puts a failed scene load's error text on screen, over whatever else is drawn. The first show()
 * builds a canvas with a backdrop, a title and a message, and keeps references to the root and the
 * message. Later calls reuse those objects and replace only the message text, while visible() and
 * text() read the same two references.
 */
#include "app/LoadErrorOverlay.h"

#include "platform/scene/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace rb {

namespace {

constexpr int kAboveTheHost = 2000;  // over the host's own overlay too

// The whole screen, or with `height` a band across it, 80 units in from the sides, `top` below the top.
GameObject& band(Engine& e, GameObject& parent, std::string name, float top = 0.0f, float height = 0.0f) {
    GameObject& go = e.createObject(std::move(name), &parent);
    auto& rt = go.addComponent<RectTransform>();
    rt.setAnchorMin(height > 0.0f ? glm::vec2(0.0f, 1.0f) : glm::vec2(0.0f));
    rt.setAnchorMax(glm::vec2(1.0f));
    if (height > 0.0f) {
        rt.setPivot({0.5f, 1.0f});
        // The anchors stretch across the parent's width, so the negative x delta narrows the band.
        // On a parent 1080 wide, it is 1080 - 160 = 920.
        rt.setSizeDelta({-160.0f, height});
        rt.setAnchoredPosition({0.0f, -top});
    }
    return go;
}

}  // namespace

void LoadErrorOverlay::show(const std::string& error) {
    Engine& e = engine_;
    if (!root_) {
        GameObject& root = e.createObject("LoadError");
        e.keepOnLoad(root);
        root.addComponent<Canvas>().setSortOrder(kAboveTheHost);
        root_ = &root;
        auto& backdrop = band(e, root, "Backdrop").addComponent<Image>();
        backdrop.setColor({0.06f, 0.03f, 0.04f, 0.97f});
        backdrop.setRaycastTarget(true);
        Text& title = band(e, root, "Title", 600.0f, 100.0f).addComponent<Text>();
        title.setText("The scene could not be loaded");
        title.setFontSize(60.0f);
        title.setColor({1.0f, 0.55f, 0.45f, 1.0f});
        title.setAlignment(TextAnchor::UpperCenter);
        title.setRaycastTarget(false);
        // The title covers 600 to 700 below the top, so this starts 30 units under it and ends at
        // 1630.
        Text& message = band(e, root, "Message", 730.0f, 900.0f).addComponent<Text>();
        message.setFontSize(34.0f);
        message.setColor({0.95f, 0.93f, 0.90f, 1.0f});
        message.setAlignment(TextAnchor::UpperLeft);
        message.setWrap(true);
        message.setRaycastTarget(false);
        message_ = &message;
    }
    root_->setActive(true);
    message_->setText(error);
}

bool LoadErrorOverlay::visible() const {
    return root_ && root_->activeSelf();
}

std::string LoadErrorOverlay::text() const {
    return message_ ? message_->text() : std::string();
}

}  // namespace rb
