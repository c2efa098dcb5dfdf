#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rb {

// A local calendar date and time to the second, without time zone, from 0001-01-01 00:00:00 to
// 9999-12-31 23:59:59: arithmetic past either end stops there, so every value prints and parses back.
class DateTime {
  public:
    DateTime() = default;  // the smallest value, 0001-01-01 00:00:00
    static std::optional<DateTime> fromFields(int year, int month, int day, int hour = 0, int minute = 0,
                                              int second = 0);
    // Parses "YYYY-MM-DD HH:MM:SS" (also "YYYY-MM-DD", and 'T' as the separator). nullopt when malformed.
    static std::optional<DateTime> parse(std::string_view text);
    static DateTime minValue() { return DateTime(); }
    static DateTime maxValue() { return DateTime(kMaxSeconds); }
    // The machine's local time now.
    static DateTime now();

    int year() const;
    int month() const;
    int day() const;
    int hour() const { return static_cast<int>((seconds_ % 86400) / 3600); }
    int minute() const { return static_cast<int>((seconds_ % 3600) / 60); }
    int second() const { return static_cast<int>(seconds_ % 60); }
    int dayOfYear() const;
    // Monday = 1 ... Sunday = 7
    int dayOfWeek() const;
    DateTime date() const { return DateTime(seconds_ - seconds_ % 86400); }

    // Any amount, NaN taken as none; the result stops at minValue and maxValue.
    DateTime addSeconds(double s) const;
    DateTime addDays(int days) const { return DateTime(seconds_ + static_cast<std::int64_t>(days) * 86400); }
    std::int64_t secondsSinceMin() const { return seconds_; }

    // "YYYY-MM-DD HH:MM:SS"
    std::string toString() const;

    auto operator<=>(const DateTime&) const = default;

  private:
    // 9999-12-31 23:59:59: 3,652,059 days after 0001-01-01, less a second.
    static constexpr std::int64_t kMaxSeconds = 3'652'059LL * 86400 - 1;
    explicit DateTime(std::int64_t s) : seconds_(s < 0 ? 0 : s > kMaxSeconds ? kMaxSeconds : s) {}
    std::int64_t days() const { return seconds_ / 86400; }
    std::int64_t seconds_ = 0;  // since 0001-01-01 00:00:00
};

// The local date and time the game reads: starts at a given value (or the machine's local time) and
// advances with real frame time.
class LocalClock {
  public:
    explicit LocalClock(std::optional<DateTime> start = std::nullopt)
        : now_(start ? *start : DateTime::now()) {}
    DateTime now() const { return now_.addSeconds(elapsed_); }
    void set(DateTime t) {
        now_ = t;
        elapsed_ = 0.0;
    }
    void advance(double realSeconds) { elapsed_ += realSeconds; }

  private:
    DateTime now_;
    double elapsed_ = 0.0;
};

}  // namespace rb
