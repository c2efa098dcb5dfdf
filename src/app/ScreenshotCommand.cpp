#include "app/ScreenshotCommand.h"

#include <memory>
#include <string>

#include "app/Display.h"
#include "app/Driver.h"
#include "app/Session.h"

namespace rb {

namespace {

using Json = Driver::Json;

Json screenshot(std::unique_ptr<Display>& display, Session& session, const Json& req) {
    const std::string file = req["file"].get<std::string>();
    if (auto fault = session.files().outputFault(file)) return Driver::error("\"file\": " + *fault);
    Engine& engine = session.engine();
    std::string error;
    // The surface is made at the screen size; after a "screen" of another size, a new one at that size
    // (drawing into the old one would put the screen back to the old size).
    if (display && display->context().drawableSize() != engine.screenSize()) display.reset();
    if (!display) display = Display::openOffscreen(engine, error);
    if (!display) return Driver::error("no GL context for screenshots: " + error);
    if (!display->screenshot(engine, file, error)) return Driver::error(error);
    const FrameStats stats = display->stats();
    return Json{{"file", file}, {"drawCalls", stats.drawCalls}, {"triangles", stats.triangles}};
}

}  // namespace

void addScreenshotCommand(Driver& driver, Session& session) {
    auto display = std::make_shared<std::unique_ptr<Display>>();
    driver.add(
        "screenshot", Driver::Recording::NotNeeded, {"file"},
        [](const Json& req) {
            std::string file;
            return Driver::stringField(req, "file", file);
        },
        [display, &session](const Json& req) { return screenshot(*display, session, req); });
}

}  // namespace rb
