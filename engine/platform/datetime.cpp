/*
 * Converts between calendar fields, ISO text and a single signed count of milliseconds since 1970
 * on the local calendar. Now and Parse both build their result through FromParts, which holds the
 * range and calendar checks. The accessors store nothing extra: they split the count into a day
 * number and a time of day on each call, rounding down so that dates before 1970 work too.
 */
#include "engine/platform/datetime.h"

#include <fmt/format.h>

#include <chrono>
#include <cmath>
#include <ctime>

#include "engine/core/per_world.h"

namespace engine {

namespace {

namespace chr = std::chrono;
constexpr int64_t kMsPerDay = 86'400'000;

// Per runtime, so a test's fixed time ends with its runtime.
PerWorld<std::optional<DateTime>> g_fixedNow;

// C++ division truncates toward zero, so this steps down one when the signs differ and there is a
// remainder. For -1 ms the day is -1 rather than 0, and MsOfDay yields 86,399,999: 1969-12-31 at
// 23:59:59.999.
int64_t FloorDiv(int64_t a, int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

chr::year_month_day Ymd(int64_t ms) {
    return chr::year_month_day{chr::sys_days{chr::days{FloorDiv(ms, kMsPerDay)}}};
}
int64_t MsOfDay(int64_t ms) {
    return ms - FloorDiv(ms, kMsPerDay) * kMsPerDay;
}

// Reads exactly `n` digits.
bool Digits(std::string_view s, size_t at, size_t n, int& out) {
    // Checked before any character is read, so a short string fails instead of being indexed past
    // its end.
    if (at + n > s.size()) return false;
    out = 0;
    for (size_t i = at; i < at + n; ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
        out = out * 10 + (s[i] - '0');
    }
    return true;
}

}  // namespace

TimeSpan TimeSpan::FromSeconds(double s) {
    // Rounds to the nearest millisecond: 1.0006 s becomes 1001 ms, where truncation would give
    // 1000.
    return TimeSpan(static_cast<int64_t>(std::llround(s * 1000.0)));
}

std::optional<DateTime> DateTime::FromParts(int year, int month, int day, int hour, int minute, int second,
                                            int millisecond) {
    // Must precede the chrono construction: chrono's month and day do not reliably hold values
    // beyond 255, so a wild number could otherwise turn into a valid one.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31) return std::nullopt;
    const chr::year_month_day ymd{chr::year{year}, chr::month{static_cast<unsigned>(month)},
                                  chr::day{static_cast<unsigned>(day)}};
    // Catches days that pass the 1..31 test but are not in that month, such as April 31.
    if (!ymd.ok()) return std::nullopt;
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || millisecond < 0 ||
        millisecond > 999)
        return std::nullopt;
    const int64_t days = chr::sys_days{ymd}.time_since_epoch().count();
    // For 1970-01-02 00:00:01.500 this is 1 * 86,400,000 + 1,000 + 500 = 86,401,500.
    return DateTime(days * kMsPerDay + ((hour * 60 + minute) * 60 + second) * int64_t{1000} + millisecond);
}

DateTime DateTime::Now() {
    // A null pointer and an empty optional both fall through to the real clock.
    if (const std::optional<DateTime>* fixed = g_fixedNow.Find(); fixed && *fixed) return **fixed;
    // Seconds and milliseconds come from this one reading, not from two moments. The result is
    // wall-clock time, so the difference of two calls is not elapsed time if the device's clock or
    // zone changed between them.
    const auto now = chr::system_clock::now();
    const std::time_t secs = chr::system_clock::to_time_t(now);
    const auto ms = chr::duration_cast<chr::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm tm{};
    localtime_r(&secs, &tm);
    // tm counts years from 1900 and months from 0. tm_sec may be 60 in a leap second, which
    // FromParts would refuse, so it is capped at 59.
    return FromParts(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min,
                     std::min(tm.tm_sec, 59), static_cast<int>(ms < 0 ? ms + 1000 : ms))
        .value_or(DateTime{});
}

void DateTime::SetNowForTests(std::optional<DateTime> now) {
    g_fixedNow = now;
}

int DateTime::Year() const {
    return static_cast<int>(Ymd(ms_).year());
}
int DateTime::Month() const {
    return static_cast<int>(static_cast<unsigned>(Ymd(ms_).month()));
}
int DateTime::Day() const {
    return static_cast<int>(static_cast<unsigned>(Ymd(ms_).day()));
}
int DateTime::Hour() const {
    return static_cast<int>(MsOfDay(ms_) / 3'600'000);
}
int DateTime::Minute() const {
    // 21:15 is 76,500,000 ms into the day, or 1275 whole minutes, and 1275 % 60 = 15.
    return static_cast<int>(MsOfDay(ms_) / 60'000 % 60);
}
int DateTime::Second() const {
    return static_cast<int>(MsOfDay(ms_) / 1000 % 60);
}
int DateTime::Millisecond() const {
    return static_cast<int>(MsOfDay(ms_) % 1000);
}
int DateTime::DayOfWeek() const {
    return static_cast<int>(chr::weekday{chr::sys_days{chr::days{FloorDiv(ms_, kMsPerDay)}}}.c_encoding());
}
DateTime DateTime::Date() const {
    return DateTime(FloorDiv(ms_, kMsPerDay) * kMsPerDay);
}

std::string DateTime::ToText() const {
    std::string text = fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}", Year(), Month(), Day(), Hour(),
                                   Minute(), Second());
    // The zero padding carries the value: 50 ms must be written ".050", because Parse reads ".5"
    // as 500 ms.
    if (const int ms = Millisecond()) text += fmt::format(".{:03}", ms);
    return text;
}

std::optional<DateTime> DateTime::Parse(std::string_view s) {
    // YYYY-MM-DDTHH:MM:SS[.f{1,3}]
    int y, mo, d, h, mi, sec, ms = 0;
    // The length test comes first, so the fixed positions below it all exist. Digits checks form
    // only; FromParts refuses an hour of 24 or a month of 13.
    if (s.size() < 19 || !Digits(s, 0, 4, y) || s[4] != '-' || !Digits(s, 5, 2, mo) || s[7] != '-' ||
        !Digits(s, 8, 2, d) || s[10] != 'T' || !Digits(s, 11, 2, h) || s[13] != ':' ||
        !Digits(s, 14, 2, mi) || s[16] != ':' || !Digits(s, 17, 2, sec))
        return std::nullopt;
    if (s.size() > 19) {
        // Cannot wrap, since the size is at least 20 here; a lone trailing '.' gives 0 and is
        // refused.
        const size_t n = s.size() - 20;
        if (s[19] != '.' || n < 1 || n > 3 || !Digits(s, 20, n, ms)) return std::nullopt;
        // Scales a short fraction to milliseconds: ".25" is read as 25 and becomes 250.
        for (size_t i = n; i < 3; ++i) ms *= 10;
    }
    return FromParts(y, mo, d, h, mi, sec, ms);
}

}  // namespace engine
