/*
 * Lets a driver move the pointer, click an object by its path and set the screen size, and adds UI
 * fields to what the driver reports about an object. The pointer command only hands a position and
 * a button state to the engine's pointer. A click instead works out the object's centre, makes
 * sure that a hit there would reach the same handlers, and dispatches press and release itself.
 * Whatever stands in the way, such as an inactive object or another one on top, is answered as an
 * error that names it. The screen size matters to clicks too, because the layout decides where the
 * centre lies.
 */
#include "app/UiCommands.h"

#include <optional>
#include <string>

#include "app/Driver.h"
#include "app/Session.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerDispatch.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiRaycaster.h"

namespace rb {

namespace {

using Json = nlohmann::json;

// An object counts as within itself. A null inner, as when the raycast found nothing, gives false.
bool isWithin(const GameObject* inner, const GameObject& outer) {
    for (const GameObject* o = inner; o; o = o->parent()) {
        if (o == &outer) return true;
    }
    return false;
}

std::string quoted(const GameObject* go) {
    return go ? "\"" + go->path() + "\"" : std::string("nothing");
}

// Only the field's form is checked here; whether the object exists and can be hit depends on the
// scene at the time click runs.
std::optional<std::string> checkClick(const Json& req) {
    std::string path;
    return Driver::stringField(req, "path", path);
}

Json click(Engine& e, const Json& req) {
    const std::string path = req["path"].get<std::string>();
    GameObject* go = e.find(path);
    if (!go) return Driver::error("no object at \"" + path + "\"");
    if (!go->activeInHierarchy()) return Driver::error("\"" + path + "\" is inactive");

    GameObject* down = PointerDispatch::downReceiver(go);
    GameObject* clicked = PointerDispatch::clickReceiver(go);
    if (!down && !clicked)
        return Driver::error("\"" + path +
                             "\" is not clickable: no live pointer-down or click handler on it or "
                             "its parents");
    // With a pointer-down receiver the press has somewhere to go, so only a target that has
    // nothing but a click handler must accept clicks. clicked is not null here, because the test
    // above returned when both were.
    if (!down && !PointerDispatch::acceptsClick(*clicked))
        return Driver::error("\"" + path + "\" is not clickable: " + quoted(clicked) +
                             " is not interactable");

    const auto placed = UiLayout::place(*go);
    if (!placed) return Driver::error("\"" + path + "\" is not hit: it is not on a canvas");
    // The rect starts at its lower corner, so half the size is added: x 100 with w 50 gives 125.
    const glm::vec2 centre{placed->rect.x + placed->rect.w * 0.5f, placed->rect.y + placed->rect.h * 0.5f};
    const Json at = Json::array({centre.x, centre.y});
    GameObject* hit = UiRaycaster::topmost(e, centre);
    // A hit on a child, such as the label of a button, still counts as hitting the object.
    if (!isWithin(hit, *go)) {
        return Driver::error("\"" + path + "\" is not hit at its centre " + at.dump() + ": " +
                             (hit ? quoted(hit) + " is on top" : "no raycast target is there"));
    }
    // A child may have handlers of its own. Both receivers of the hit must equal those found from
    // the named object, or the click would go to something else.
    if (PointerDispatch::downReceiver(hit) != down || PointerDispatch::clickReceiver(hit) != clicked) {
        return Driver::error("\"" + path + "\" is not hit at its centre " + at.dump() + ": the hit on " +
                             quoted(hit) + " goes to " +
                             quoted(PointerDispatch::clickReceiver(hit)
                                        ? PointerDispatch::clickReceiver(hit)
                                        : PointerDispatch::downReceiver(hit)));
    }
    // The click has a dispatch of its own, so it does not pass through the engine's primary
    // pointer.
    PointerDispatch dispatch;
    dispatch.press(e, centre);
    dispatch.release(e, centre);
    return Json{{"hit", hit->path()}, {"position", at}};
}

// Screen pixels, with room for a pointer dragged off the screen; a float holds them exactly enough.
constexpr double kMaxPointerPixels = 1e6;

std::optional<std::string> checkPointer(const Json& req) {
    for (const char* k : {"x", "y"}) {
        double v = 0.0;
        if (!req.contains(k)) return std::string("\"") + k + "\" must be a number";
        if (auto f = Driver::numberIn(req[k], k, -kMaxPointerPixels, kMaxPointerPixels, "screen pixels", v))
            return f;
    }
    if (!req.contains("down") || !req["down"].is_boolean()) return "\"down\" must be true or false";
    return std::nullopt;
}

Json pointer(Engine& e, const Json& req) {
    e.pointer().pointerEvent(static_cast<float>(req["x"].get<double>()),
                             static_cast<float>(req["y"].get<double>()), req["down"].get<bool>());
    return Json::object();
}

// The screen size the UI is laid out for (and a first screenshot is drawn at): a phone or tablet shape.
std::optional<std::string> checkScreen(const Json& req) {
    for (const char* k : {"width", "height"}) {
        long long n = 0;
        // The number read into n is dropped: screen reads the fields again, and the range makes
        // sure they fit an int.
        if (!req.contains(k) || Driver::integerIn(req[k], k, 1, 8192, n))
            return std::string("\"") + k + "\" must be a whole number of pixels from 1 to 8192";
    }
    return std::nullopt;
}

Json screen(Engine& e, const Json& req) {
    e.setScreenSize({req["width"].get<int>(), req["height"].get<int>()});
    return Json{{"width", e.screenSize().x}, {"height", e.screenSize().y}};
}

}  // namespace

void addUiCommands(Driver& driver, Session& session) {
    Engine& e = session.engine();
    using Recording = Driver::Recording;
    // Each frame's recorded pointer sample holds what "pointer" did; a click is dispatched at once,
    // outside the pointer, and the screen size moves every hit.
    driver.add("pointer", Recording::NotNeeded, {"x", "y", "down"}, checkPointer,
               [&e](const Json& req) { return pointer(e, req); });
    driver.add("click", Recording::Kept, {"path"}, checkClick,
               [&e](const Json& req) { return click(e, req); });
    driver.add("screen", Recording::Kept, {"width", "height"}, checkScreen,
               [&e](const Json& req) { return screen(e, req); });
    // Each field appears only when the object has the component for it. "rect" also needs a
    // placement, which an object that is not on a canvas lacks.
    driver.addInspector([](GameObject& go, Json& out) {
        if (const Text* t = go.getComponent<Text>()) out["text"] = t->text();
        if (const Image* i = go.getComponent<Image>()) out["fill"] = i->fillAmount();
        if (const Button* b = go.getComponent<Button>()) out["interactable"] = b->interactable();
        if (go.getComponent<RectTransform>() != nullptr) {
            if (const auto placed = UiLayout::place(go)) {
                const UiRect& r = placed->rect;
                out["rect"] = {r.x, r.y, r.w, r.h};
            }
        }
    });
}

}  // namespace rb
