#pragma once
// Local calendar time without a time zone, to the millisecond. Arithmetic is
// plain calendar arithmetic (a day is always 24 hours), which is what the
// game's "hours after today's reference hour" rules mean.
//
// There is exactly one text form, ISO 8601 local time "2026-12-22T21:15:00"
// (".250" is appended only when there are milliseconds), so saved dates read
// back the same on every device whatever its language.
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// A signed length of time. The component accessors truncate toward zero
// like a signed span: -30 h is Days() -1, Hours() -6.
class TimeSpan {
public:
    constexpr TimeSpan() = default;
    static constexpr TimeSpan FromMilliseconds(int64_t ms) { return TimeSpan(ms); }
    static TimeSpan FromSeconds(double s);
    static TimeSpan FromMinutes(double m) { return FromSeconds(m * 60); }
    static TimeSpan FromHours(double h) { return FromSeconds(h * 3600); }
    static TimeSpan FromDays(double d) { return FromSeconds(d * 86400); }

    int64_t TotalMilliseconds() const { return ms_; }
    double TotalSeconds() const { return static_cast<double>(ms_) / 1000.0; }
    double TotalMinutes() const { return TotalSeconds() / 60.0; }
    double TotalHours() const { return TotalSeconds() / 3600.0; }
    double TotalDays() const { return TotalSeconds() / 86400.0; }

    int Days() const { return static_cast<int>(ms_ / 86'400'000); }
    int Hours() const { return static_cast<int>(ms_ / 3'600'000 % 24); }
    int Minutes() const { return static_cast<int>(ms_ / 60'000 % 60); }
    int Seconds() const { return static_cast<int>(ms_ / 1000 % 60); }
    int Milliseconds() const { return static_cast<int>(ms_ % 1000); }

    TimeSpan operator-() const { return TimeSpan(-ms_); }
    TimeSpan operator+(TimeSpan o) const { return TimeSpan(ms_ + o.ms_); }
    TimeSpan operator-(TimeSpan o) const { return TimeSpan(ms_ - o.ms_); }
    auto operator<=>(const TimeSpan&) const = default;

private:
    constexpr explicit TimeSpan(int64_t ms) : ms_(ms) {}
    int64_t ms_ = 0;
};

class DateTime {
public:
    // 1970-01-01T00:00:00.
    constexpr DateTime() = default;
    // Empty for a date or time that does not exist (2026-02-29, 24:00, year 0).
    static std::optional<DateTime> FromParts(int year, int month, int day, int hour = 0, int minute = 0,
                                             int second = 0, int millisecond = 0);

    // The device's local time, or the time fixed for the current runtime.
    static DateTime Now();
    // Midnight at the start of Now()'s day.
    static DateTime Today() { return Now().Date(); }
    // Fixes what Now() returns while the current runtime lives (empty: the
    // real clock again). Needs a runtime.
    static void SetNowForTests(std::optional<DateTime> now);

    int Year() const;
    int Month() const;  // 1..12
    int Day() const;    // 1..31
    int Hour() const;
    int Minute() const;
    int Second() const;
    int Millisecond() const;
    // 0 = Sunday .. 6 = Saturday.
    int DayOfWeek() const;
    // Midnight of the same day.
    DateTime Date() const;
    bool SameDate(const DateTime& other) const { return Date() == other.Date(); }

    DateTime AddDays(double days) const { return *this + TimeSpan::FromDays(days); }
    DateTime AddHours(double hours) const { return *this + TimeSpan::FromHours(hours); }
    DateTime AddMinutes(double minutes) const { return *this + TimeSpan::FromMinutes(minutes); }
    DateTime AddSeconds(double seconds) const { return *this + TimeSpan::FromSeconds(seconds); }

    DateTime operator+(TimeSpan s) const { return DateTime(ms_ + s.TotalMilliseconds()); }
    DateTime operator-(TimeSpan s) const { return DateTime(ms_ - s.TotalMilliseconds()); }
    TimeSpan operator-(const DateTime& o) const { return TimeSpan::FromMilliseconds(ms_ - o.ms_); }
    auto operator<=>(const DateTime&) const = default;

    // "2026-12-22T21:15:00" (or "...:00.250").
    std::string ToText() const;
    // Only the form ToText writes (milliseconds optional, 1-3 digits); no
    // zone suffix, no spaces, years 0001..9999, a real calendar date.
    static std::optional<DateTime> Parse(std::string_view text);

private:
    constexpr explicit DateTime(int64_t ms) : ms_(ms) {}
    int64_t ms_ = 0;  // since 1970-01-01T00:00 on the local calendar
};

}  // namespace engine
