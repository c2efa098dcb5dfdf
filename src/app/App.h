#pragma once

namespace rb {

// Parses the command line and runs the window, the headless runner or the automation driver.
int runApp(int argc, char** argv);

}  // namespace rb
