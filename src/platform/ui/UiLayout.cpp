/*
 * Computes screen rectangles for UI objects by carrying a Frame down the hierarchy: the root frame
 * comes from the canvas scale, and every child frame follows from its parent's frame and the child
 * alone. The full walk and the single-object query run the same steps, so both give an object the
 * same rectangle. No frame is kept between calls.
 */
#include "platform/ui/UiLayout.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace rb {

namespace {

glm::vec2 screenOf(const Engine& engine) {
    return glm::vec2(engine.screenSize());
}

void findCanvases(GameObject& object, std::vector<Canvas*>& out) {
    if (!object.activeInHierarchy()) return;
    if (Canvas* c = object.getComponent<Canvas>()) {
        // Everything below belongs to this tree, nested canvases included.
        if (c->isActiveAndEnabled()) out.push_back(c);
        // This return is taken for a disabled canvas too, so its whole tree is left out and a
        // canvas nested in it is not promoted to a root.
        return;
    }
    for (std::size_t i = 0; i < object.childCount(); ++i) findCanvases(object.child(i), out);
}

}  // namespace

std::vector<Canvas*> UiLayout::canvases(const Engine& engine) {
    std::vector<Canvas*> out;
    for (const auto& root : engine.roots()) findCanvases(*root, out);
    std::stable_sort(out.begin(), out.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder() < b->sortOrder(); });
    return out;
}

UiLayout::Frame UiLayout::rootFrame(const Canvas& canvas, glm::vec2 screen) {
    Frame f;
    const float s = canvas.scaleFor(screen);
    // The root rectangle covers the screen in reference units: 1920x1080 at scale 2 gives 960x540.
    // The scale must not be zero.
    const glm::vec2 size = screen / s;
    f.scale = glm::vec2(s);
    f.local = UiRect{0.0f, 0.0f, size.x, size.y};
    return f;
}

UiLayout::Frame UiLayout::childFrame(const Frame& parent, const GameObject& child) {
    Frame f;
    // A child without a RectTransform takes over its parent's rectangle and scales about the
    // centre of it.
    glm::vec2 pivot{parent.local.x + parent.local.w * 0.5f, parent.local.y + parent.local.h * 0.5f};
    f.local = parent.local;
    if (const RectTransform* rt = child.getComponent<RectTransform>()) {
        f.local = rt->rectIn(parent.local);
        pivot = rt->pivotIn(parent.local);
    }
    // Scaling about the pivot: p -> pivot + k (p - pivot), then the parent's mapping.
    const glm::vec2 k{child.transform().localScale()};
    // The pivot must land where the parent's mapping puts it. With parent offset 0 and scale 2,
    // pivot 100 and k 0.5, the offset is 2 * (100 - 50) = 100 and the scale 1, so the pivot maps
    // to 200, just as 2 * 100 does.
    f.offset = parent.offset + parent.scale * (pivot - k * pivot);
    f.scale = parent.scale * k;
    return f;
}

UiPlacement UiLayout::toPlacement(const Frame& frame) {
    UiPlacement p;
    float x = frame.offset.x + frame.scale.x * frame.local.x;
    float y = frame.offset.y + frame.scale.y * frame.local.y;
    float w = frame.scale.x * frame.local.w;
    float h = frame.scale.y * frame.local.h;
    // A negative scale mirrors the rectangle, so its origin moves to the other edge: x 100 with w
    // -40 becomes x 60 with w 40.
    if (w < 0.0f) {
        x += w;
        w = -w;
    }
    if (h < 0.0f) {
        y += h;
        h = -h;
    }
    p.rect = UiRect{x, y, w, h};
    p.scale = glm::abs(frame.scale);
    return p;
}

void UiLayout::walkTree(GameObject& object, const Frame& frame, const Visitor& visit) {
    visit(object, toPlacement(frame));
    for (std::size_t i = 0; i < object.childCount(); ++i) {
        GameObject& child = object.child(i);
        // The object's own flag is enough here, since the walk starts at an active canvas object
        // and descends through active ones only.
        if (!child.activeSelf()) continue;
        walkTree(child, childFrame(frame, child), visit);
    }
}

void UiLayout::walk(const Engine& engine, const Visitor& visit) {
    const glm::vec2 screen = screenOf(engine);
    for (Canvas* c : canvases(engine)) walkTree(c->gameObject(), rootFrame(*c, screen), visit);
}

std::optional<UiPlacement> UiLayout::place(const GameObject& object) {
    std::vector<const GameObject*> chain;  // object first, up to the scene root
    const Canvas* canvas = nullptr;
    std::size_t canvasAt = 0;
    for (const GameObject* o = &object; o; o = o->parent()) {
        chain.push_back(o);
        // No break on a match: a canvas higher up overwrites a nested one, so the outermost wins.
        if (const Canvas* c = o->getComponent<Canvas>()) {
            canvas = c;
            canvasAt = chain.size() - 1;
        }
    }
    if (!canvas) return std::nullopt;
    Frame f = rootFrame(*canvas, screenOf(object.engine()));
    // Runs from just below the canvas down to the object. If the object holds the canvas itself,
    // canvasAt is 0 and the root frame is used as it is.
    for (std::size_t i = canvasAt; i-- > 0;) f = childFrame(f, *chain[i]);
    return toPlacement(f);
}

}  // namespace rb
