/*
 * Checks date and time arithmetic, calendar validation, the clock and the text form against values
 * worked out by hand. Expected moments are built by At through FromParts, so a fault there shows
 * in the other tests too. Spans are made by subtracting two moments and then added back, and text
 * is parsed back to the moment it was printed from. A fixed clock belongs to the runtime that
 * test::Harness provides, so that test depends on the harness's lifetime.
 */
#include <gtest/gtest.h>

#include "engine/platform/datetime.h"
#include "tests/support/harness.h"

namespace engine {
namespace {

// ASSERT_TRUE cannot be used in a function that returns a value. Invalid parts are recorded as a
// failure instead, and a default DateTime lets the caller run on.
DateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
    auto t = DateTime::FromParts(y, mo, d, h, mi, s, ms);
    EXPECT_TRUE(t) << y << "-" << mo << "-" << d;
    return t.value_or(DateTime{});
}

TEST(TimeSpanTest, ComponentsAndTotalsOfSignedSpans) {
    // Days, hours and minutes are what is left after the larger unit is taken out, and they carry
    // the sign of the span; totalHours is the whole span. From the 22nd at 10:00 to the 23rd at
    // 16:00 is 30 hours: 1 day, 6 hours, 0 minutes, total 30.
    struct Case {
        const char* what;
        DateTime from, to;
        int days, hours, minutes;
        double totalHours;
    };
    const Case cases[] = {
        {"across midnight", At(2026, 12, 22, 23, 30), At(2026, 12, 23, 1, 15), 0, 1, 45, 1.75},
        {"back across midnight", At(2026, 12, 23, 1, 15), At(2026, 12, 22, 23, 30), 0, -1, -45, -1.75},
        {"30 h ahead counts 6 hours", At(2026, 12, 22, 10), At(2026, 12, 23, 16), 1, 6, 0, 30},
        {"30 h back", At(2026, 12, 23, 16), At(2026, 12, 22, 10), -1, -6, 0, -30},
        {"half an hour", At(2026, 12, 22, 18, 30), At(2026, 12, 22, 19), 0, 0, 30, 0.5},
        {"a day and a half hour", At(2026, 12, 22, 18, 30), At(2026, 12, 23, 19), 1, 0, 30, 24.5},
        {"into a leap day", At(2028, 2, 28, 22), At(2028, 2, 29, 1), 0, 3, 0, 3},
        {"across new year", At(2026, 12, 31, 23), At(2027, 1, 1, 2), 0, 3, 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TimeSpan span = c.to - c.from;
        EXPECT_EQ(span.Days(), c.days);
        EXPECT_EQ(span.Hours(), c.hours);
        EXPECT_EQ(span.Minutes(), c.minutes);
        EXPECT_DOUBLE_EQ(span.TotalHours(), c.totalHours);
        EXPECT_DOUBLE_EQ(span.TotalMinutes(), c.totalHours * 60);
        EXPECT_EQ(c.from + span, c.to);
    }
}

TEST(DateTimeTest, CalendarArithmeticRollsOverMonthsYearsAndLeapDays) {
    // 2028 is a leap year and 2027 is not, so the same two hours from 23:00 on 28 February end on
    // 29 February or on 1 March.
    EXPECT_EQ(At(2028, 2, 28, 23).AddHours(2), At(2028, 2, 29, 1));
    EXPECT_EQ(At(2027, 2, 28, 23).AddHours(2), At(2027, 3, 1, 1));
    EXPECT_EQ(At(2026, 12, 31, 23, 59, 59).AddSeconds(1), At(2027, 1, 1));
    EXPECT_EQ(At(2026, 3, 1).AddDays(-1), At(2026, 2, 28));
    EXPECT_EQ(At(2026, 12, 22, 21, 15).AddMinutes(-75), At(2026, 12, 22, 20));
    EXPECT_EQ(At(1969, 12, 31, 23).AddHours(2), At(1970, 1, 1, 1)) << "before the internal epoch";

    const DateTime t = At(2026, 12, 22, 21, 15, 7, 250);
    EXPECT_EQ(t.Year(), 2026);
    EXPECT_EQ(t.Month(), 12);
    EXPECT_EQ(t.Day(), 22);
    EXPECT_EQ(t.Hour(), 21);
    EXPECT_EQ(t.Minute(), 15);
    EXPECT_EQ(t.Second(), 7);
    EXPECT_EQ(t.Millisecond(), 250);
    EXPECT_EQ(t.DayOfWeek(), 2);  // a Tuesday
    EXPECT_EQ(t.Date(), At(2026, 12, 22));
    // A moment before 1970 is negative when counted from there, and division that truncates toward
    // zero would give the next midnight, 21 July. The date has to round down.
    EXPECT_EQ(At(1969, 7, 20, 20, 17).Date(), At(1969, 7, 20));
    EXPECT_TRUE(t.SameDate(At(2026, 12, 22)));
    EXPECT_FALSE(t.SameDate(At(2026, 12, 23)));
    EXPECT_LT(At(2026, 12, 22, 23, 59), At(2026, 12, 23));

    EXPECT_FALSE(DateTime::FromParts(2026, 2, 29));
    EXPECT_FALSE(DateTime::FromParts(2026, 4, 31));
    EXPECT_FALSE(DateTime::FromParts(2026, 1, 1, 24));
    EXPECT_FALSE(DateTime::FromParts(0, 1, 1));
}

TEST(DateTimeTest, NowCanBeFixedForOneRuntime) {
    const DateTime fixed = At(2026, 12, 22, 21, 15);
    {
        test::Harness h;
        DateTime::SetNowForTests(fixed);
        EXPECT_EQ(DateTime::Now(), fixed);
        EXPECT_EQ(DateTime::Today(), At(2026, 12, 22));
        // nullopt hands the clock back to real time. The fixed time is then set again so that the
        // runtime ends with it in force, which gives the checks after the scope their meaning.
        DateTime::SetNowForTests(std::nullopt);
        EXPECT_NE(DateTime::Now(), fixed);
        DateTime::SetNowForTests(fixed);
    }
    EXPECT_NE(DateTime::Now(), fixed) << "without a runtime: the real clock";
    test::Harness next;
    EXPECT_NE(DateTime::Now(), fixed) << "a new runtime starts on the real clock";
    EXPECT_GE(DateTime::Now().Year(), 2024);
}

TEST(DateTimeTextTest, RoundTripsInOneLocaleFreeForm) {
    EXPECT_EQ(At(2026, 12, 22, 21, 15).ToText(), "2026-12-22T21:15:00");
    EXPECT_EQ(At(1, 1, 1).ToText(), "0001-01-01T00:00:00");
    // Milliseconds appear when they are not zero, padded to three digits: 60 prints as .060.
    EXPECT_EQ(At(2026, 1, 2, 3, 4, 5, 60).ToText(), "2026-01-02T03:04:05.060");
    for (const DateTime& t : {At(2026, 12, 22, 21, 15), At(1969, 7, 20, 20, 17, 40),
                              At(9999, 12, 31, 23, 59, 59, 999), At(2028, 2, 29, 12, 0, 0, 1)}) {
        SCOPED_TRACE(t.ToText());
        EXPECT_EQ(DateTime::Parse(t.ToText()), t);
    }
    // Fraction digits count from the left, so .5 means 500 ms, not 5.
    EXPECT_EQ(DateTime::Parse("2026-12-22T21:15:00.5"), At(2026, 12, 22, 21, 15, 0, 500));
}

TEST(DateTimeTextTest, RejectsAnythingElse) {
    for (const char* text : {"",
                             "garbage",
                             "2026-12-22",
                             "21:15:00",
                             "2026-12-22 21:15:00",
                             "22/12/2026 21:15:00",
                             "2026-12-22T21:15:00Z",
                             "2026-12-22T21:15:00+01:00",
                             " 2026-12-22T21:15:00",
                             "2026-12-22T21:15:00 ",
                             "2026-1-22T21:15:00",
                             "2026-12-22T21:15:0a",
                             "2026-12-22T21:15:00.",
                             "2026-12-22T21:15:00.1234",
                             "2026-12-22T21:15:00,5",
                             "2026-02-29T00:00:00",
                             "2026-13-01T00:00:00",
                             "2026-12-32T00:00:00",
                             "2026-12-22T24:00:00",
                             "2026-12-22T21:60:00",
                             "2026-12-22T21:15:60",
                             "0000-01-01T00:00:00",
                             "-026-12-22T21:15:00",
                             "2026-12-22t21:15:00"}) {
        EXPECT_FALSE(DateTime::Parse(text)) << '"' << text << '"';
    }
    // The explicit length of 20 keeps the NUL after the 19 visible characters; a parser that stops
    // at a NUL would accept this text.
    const std::string withNul("2026-12-22T21:15:00\0", 20);
    EXPECT_FALSE(DateTime::Parse(withNul));
}

}  // namespace
}  // namespace engine
