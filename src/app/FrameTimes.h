#pragma once

#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace rb {

// The frame times of a measured run (--frame-times N): for each of N frames, its work (from its start to
// the end of its present) and the time since the start of the frame before it, on one clock in seconds.
// The report gives each as percentiles, in one line that the native window and the page both log.
class FrameTimes {
  public:
    explicit FrameTimes(long frames) : wanted_(frames) {}

    void add(double start, double end);
    bool complete() const { return static_cast<long>(work_.size()) >= wanted_; }
    // "frame times: N frames at WxH: work ms p50 A p90 B p99 C max D; interval ms p50 ..."
    std::string report(glm::ivec2 size) const;

  private:
    long wanted_;
    std::vector<double> work_;
    std::vector<double> interval_;
    std::optional<double> lastStart_;
};

}  // namespace rb
