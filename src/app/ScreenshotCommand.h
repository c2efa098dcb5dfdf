#pragma once

namespace rb {

class Driver;
class Session;

// {"cmd":"screenshot","file":"out.png"}: draws the scene as it stands between frames into an offscreen
// surface of the screen size and writes it as PNG. The GL context is made on the first screenshot only,
// so that runs without one stay fast; it lives as long as the driver.
void addScreenshotCommand(Driver& driver, Session& session);

}  // namespace rb
