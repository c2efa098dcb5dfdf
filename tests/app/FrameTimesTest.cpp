#include <gtest/gtest.h>

#include "app/FrameTimes.h"

namespace rb {
namespace {

// Work 1..10 ms on frames started 20 ms apart, then one frame too many: nearest-rank percentiles of the
// ten timed frames, the intervals between their starts, and nothing of the eleventh.
TEST(FrameTimes, ReportsNearestRankPercentilesOfTheTimedFramesOnly) {
    FrameTimes times(10);
    for (int i = 0; i < 10; ++i) {
        EXPECT_FALSE(times.complete());
        const double start = 0.020 * i;
        times.add(start, start + 0.001 * (10 - i));
    }
    EXPECT_TRUE(times.complete());
    times.add(1.0, 1.5);
    EXPECT_EQ(times.report({540, 960}),
              "frame times: 10 frames at 540x960: work ms p50 5.00 p90 9.00 p99 10.00 max 10.00; "
              "interval ms p50 20.00 p90 20.00 p99 20.00 max 20.00");
}

}  // namespace
}  // namespace rb
