/*
 * Frame timings are collected until the wanted number is reached, and the report condenses them
 * into percentiles of sorted copies, leaving the stored samples in frame order.
 */
#include "app/FrameTimes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace rb {

namespace {

// "p50 A p90 B p99 C max D" in milliseconds; a percentile is the nearest-rank one.
std::string percentiles(std::vector<double> seconds) {
    if (seconds.empty()) return "none";
    std::sort(seconds.begin(), seconds.end());
    auto rank = [&](double p) {
        const auto n = static_cast<double>(seconds.size());
        // With 4 samples, p50 gives ceil(2) = rank 2, index 1, and p90 gives ceil(3.6) = rank 4,
        // index 3.
        const auto at = static_cast<std::size_t>(std::max(1.0, std::ceil(p * n))) - 1;
        return seconds[std::min(at, seconds.size() - 1)] * 1000.0;
    };
    char text[96];
    std::snprintf(text, sizeof text, "p50 %.2f p90 %.2f p99 %.2f max %.2f", rank(0.50), rank(0.90),
                  rank(0.99), seconds.back() * 1000.0);
    return text;
}

}  // namespace

void FrameTimes::add(double start, double end) {
    if (complete()) return;
    work_.push_back(end - start);
    // The first frame has no predecessor, so there is one interval fewer than frames.
    if (lastStart_) interval_.push_back(start - *lastStart_);
    lastStart_ = start;
}

std::string FrameTimes::report(glm::ivec2 size) const {
    return "frame times: " + std::to_string(work_.size()) + " frames at " + std::to_string(size.x) + "x" +
           std::to_string(size.y) + ": work ms " + percentiles(work_) + "; interval ms " +
           percentiles(interval_);
}

}  // namespace rb
