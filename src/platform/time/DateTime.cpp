/*
 * Turns calendar fields into one count of seconds since 0001-01-01 and back again. The two day
 * conversions are inverses and work in years that start on 1 March, which puts the leap day last.
 * Fields and text enter through fromFields, which refuses bad values, while arithmetic goes
 * through the private constructor, which clamps. The calendar getters derive their answer from the
 * count on each call.
 */
#include "platform/time/DateTime.h"

#include <cmath>
#include <cstdio>
#include <ctime>

namespace rb {

namespace {
// Days from 0001-01-01 to y-m-d in the proleptic Gregorian calendar.
std::int64_t daysFromCivil(int y, int m, int d) {
    y -= m <= 2 ? 1 : 0;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = static_cast<int>(y - era * 400);
    // Months count from March = 0, and (153 * mp + 2) / 5 gives the days before month mp. For
    // 0001-01-01, y becomes 0 and mp 10, so doy is 306, and 306 - 719468 + 719162 is day 0.
    const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 719162 = days from 0001-01-01 to 1970-01-01; 719468 = days from 0000-03-01 to 1970-01-01.
    return era * 146097 + doe - 719468 + 719162;
}

struct Civil {
    int y, m, d;
};

Civil civilFromDays(std::int64_t z) {
    z += 719468 - 719162;
    // Division truncates toward zero, so a negative z is shifted first to round down and keep doe
    // within 0..146096.
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes out the leap days so that a plain division by 365 finds the year. The last term
    // matters on the era's final day: 146096 - 100 + 4 - 1 gives year 399, where 146000 would give
    // 400.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int y = static_cast<int>(yoe) + static_cast<int>(era * 400);
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return {y + (m <= 2 ? 1 : 0), static_cast<int>(m), static_cast<int>(d)};
}

int daysInMonth(int y, int m) {
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return m == 2 && leap ? 29 : kDays[m - 1];
}
}  // namespace

std::optional<DateTime> DateTime::fromFields(int year, int month, int day, int hour, int minute, int second) {
    // The month is checked before daysInMonth runs, since that indexes a twelve-entry table with
    // it.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month) ||
        hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) {
        return std::nullopt;
    }
    return DateTime(daysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second);
}

std::optional<DateTime> DateTime::parse(std::string_view text) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    char sep = ' ';
    const std::string t(text);
    int consumed = 0;
    // %n is not counted in the result, so seven means all fields were read. Comparing consumed
    // with the full size refuses trailing text.
    if (std::sscanf(t.c_str(), "%4d-%2d-%2d%c%2d:%2d:%2d%n", &y, &mo, &d, &sep, &h, &mi, &s, &consumed) ==
            7 &&
        (sep == ' ' || sep == 'T') && consumed == static_cast<int>(t.size())) {
        return fromFields(y, mo, d, h, mi, s);
    }
    consumed = 0;
    if (std::sscanf(t.c_str(), "%4d-%2d-%2d%n", &y, &mo, &d, &consumed) == 3 &&
        consumed == static_cast<int>(t.size())) {
        return fromFields(y, mo, d);
    }
    return std::nullopt;
}

DateTime DateTime::now() {
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    // tm_sec may be 60 in a leap second, which fromFields would refuse.
    return *fromFields(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                       local.tm_sec < 60 ? local.tm_sec : 59);
}

int DateTime::year() const {
    return civilFromDays(days()).y;
}
int DateTime::month() const {
    return civilFromDays(days()).m;
}
int DateTime::day() const {
    return civilFromDays(days()).d;
}

int DateTime::dayOfYear() const {
    const Civil c = civilFromDays(days());
    return static_cast<int>(days() - daysFromCivil(c.y, 1, 1)) + 1;
}

int DateTime::dayOfWeek() const {
    // 0001-01-01 was a Monday.
    return static_cast<int>(days() % 7) + 1;
}

DateTime DateTime::addSeconds(double s) const {
    // Bounded before the cast: a double past 2^63 has no int64, and no step beyond the whole range is needed.
    const double span = static_cast<double>(kMaxSeconds) + 1.0;
    if (std::isnan(s)) return *this;
    // Rounds down, not toward zero: -0.5 steps back a whole second.
    const double whole = std::floor(s < -span ? -span : s > span ? span : s);
    return DateTime(seconds_ + static_cast<std::int64_t>(whole));
}

std::string DateTime::toString() const {
    const Civil c = civilFromDays(days());
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", c.y, c.m, c.d, hour(), minute(),
                  second());
    return buf;
}

}  // namespace rb
