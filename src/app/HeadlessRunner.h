#pragma once

#include <istream>
#include <ostream>

namespace rb {

struct Options;

// Runs the game without a window: a number of frames, or the automation driver over the given streams.
// Returns the process exit code.
int runHeadless(const Options& options, std::istream& in, std::ostream& out);

}  // namespace rb
