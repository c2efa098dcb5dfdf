/*
 * Checks calendar arithmetic, a clock that is moved by hand, and a seeded random generator. Dates
 * mostly enter as text through parse, are shifted by seconds or days, and are compared again as
 * text, so parsing and printing are exercised along the way. The clock holds such a date and moves
 * only when advance or set is called, which makes its tests independent of the machine's time.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/random/Random.h"
#include "platform/time/DateTime.h"

namespace rb {
namespace {

TEST(DateTime, ParsesFormatsAndReadsCalendarFields) {
    const auto t = DateTime::parse("2024-02-29 23:59:58");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->toString(), "2024-02-29 23:59:58");
    EXPECT_EQ(t->year(), 2024);
    EXPECT_EQ(t->month(), 2);
    EXPECT_EQ(t->day(), 29);
    // 31 days of January plus 29 of February.
    EXPECT_EQ(t->dayOfYear(), 60);
    EXPECT_EQ(t->dayOfWeek(), 4);  // a Thursday
    // Three seconds from 23:59:58 cross midnight, and the leap day makes the next date March 1.
    const DateTime next = t->addSeconds(3);
    EXPECT_EQ(next.toString(), "2024-03-01 00:00:01");
    EXPECT_LT(*t, next);
    EXPECT_EQ(next.date().toString(), "2024-03-01 00:00:00");
    // A T may stand in for the space, and a date alone means midnight; toString prints the space
    // form either way.
    EXPECT_EQ(DateTime::parse("2026-12-23T08:00:00")->toString(), "2026-12-23 08:00:00");
    EXPECT_EQ(DateTime::parse("2026-12-23")->toString(), "2026-12-23 00:00:00");
    EXPECT_EQ(DateTime::parse(DateTime::minValue().toString()), DateTime::minValue());
    EXPECT_EQ(DateTime().toString(), "0001-01-01 00:00:00");
}

// The dates fail for different reasons: 2023 has no February 29, hours end at 23, years start at
// 1, and neither trailing text nor a separator other than a space or T is accepted.
TEST(DateTime, RejectsMalformedAndImpossibleDates) {
    for (const char* bad :
         {"", "yesterday", "2023-02-29 00:00:00", "2024-13-01 00:00:00", "2024-01-01 24:00:00",
          "2024-01-01 10:00:00 junk", "0000-01-01 00:00:00", "2024-01-01X10:00:00"}) {
        EXPECT_FALSE(DateTime::parse(bad)) << bad;
    }
}

// Past either end of the calendar a value stops there, so that it still prints as a date that parses back;
// amounts too large for an int64 of seconds are no exception.
TEST(DateTime, ArithmeticStopsAtTheEndsOfTheCalendar) {
    // Ten seconds on would be 24:00:00, one second past the last valid time, so even that small
    // step has to stop at 23:59:59. A NaN amount leaves the value unchanged.
    const DateTime last = *DateTime::parse("9999-12-31 23:59:50");
    const struct {
        const char* name;
        DateTime got;
        const char* expected;
    } rows[] = {
        {"ten seconds on", last.addSeconds(10), "9999-12-31 23:59:59"},
        {"a day on", last.addDays(1), "9999-12-31 23:59:59"},
        {"1e12 s on", last.addSeconds(1e12), "9999-12-31 23:59:59"},
        {"past 2^63 s", last.addSeconds(1e300), "9999-12-31 23:59:59"},
        {"infinity", last.addSeconds(std::numeric_limits<double>::infinity()), "9999-12-31 23:59:59"},
        {"minus infinity", last.addSeconds(-std::numeric_limits<double>::infinity()), "0001-01-01 00:00:00"},
        {"NaN", last.addSeconds(std::nan("")), "9999-12-31 23:59:50"},
        {"before the first second", DateTime::minValue().addSeconds(-1), "0001-01-01 00:00:00"},
        {"all days back", last.addDays(std::numeric_limits<int>::min()), "0001-01-01 00:00:00"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(row.got.toString(), row.expected) << row.name;
        EXPECT_EQ(DateTime::parse(row.got.toString()), row.got) << row.name;
    }
    EXPECT_EQ(DateTime::maxValue(), *DateTime::fromFields(9999, 12, 31, 23, 59, 59));
    LocalClock clock(last);
    clock.advance(1e12);
    EXPECT_EQ(clock.now(), DateTime::maxValue());
}

TEST(LocalClock, StartsWhereItIsSetAndAdvancesWithRealTime) {
    LocalClock clock(DateTime::parse("2026-12-23 23:59:59"));
    // Fractions must add up between calls: 0.6 s still prints 23:59:59, and 1.2 s in total crosses
    // midnight. A clock that dropped the fraction each time would never move.
    clock.advance(0.6);
    EXPECT_EQ(clock.now().toString(), "2026-12-23 23:59:59");
    clock.advance(0.6);
    EXPECT_EQ(clock.now().toString(), "2026-12-24 00:00:00");
    clock.set(*DateTime::parse("2027-01-01 00:00:00"));
    EXPECT_EQ(clock.now().toString(), "2027-01-01 00:00:00");
}

TEST(Random, RangesAreHalfOpenAndSeedsRepeat) {
    Random a(42), b(42);
    bool sawLow = false, sawHigh = false;
    for (int i = 0; i < 2000; ++i) {
        const int v = a.range(3, 7);
        // Both generators must be drawn from in step, once per round, or their sequences drift
        // apart.
        EXPECT_EQ(v, b.range(3, 7));
        EXPECT_GE(v, 3);
        EXPECT_LT(v, 7);
        sawLow = sawLow || v == 3;
        // The largest possible result is 6, as the upper bound 7 is excluded.
        sawHigh = sawHigh || v == 6;
    }
    EXPECT_TRUE(sawLow && sawHigh);
    EXPECT_EQ(a.range(5, 5), 5);  // empty range
    // A reversed range behaves like an empty one and yields its first argument.
    EXPECT_EQ(a.range(5, 2), 5);
}

}  // namespace
}  // namespace rb
