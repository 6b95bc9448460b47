/*
 * Checks the calendar arithmetic of the clocks and the date classes built on them: breaking time
 * stamps into local fields, the saved date text, and setting and comparing dates. Most tests run
 * on a test clock that stands at kNow, with a zone offset they can change. The zone offset is read
 * once and then shared, so a test that wants another zone sets it on the clock and destroys the
 * singletons before it uses a date.
 */
#include "tests/classes/SettingsFixture.h"

#include <ctime>

using classes_test::kNow;
using classes_test::LogCapture;
using classes_test::SettingsTest;

namespace {

// 5 March 2010 09:07:03 in the test clock's zone.
std::int64_t march5(long offset) {
    // kNow is 09:07:03 in UTC, so a zone ahead of UTC reaches that reading earlier. With an offset
    // of 32400 (UTC+9) the stamp is 00:07:03 UTC, which reads 09:07:03 there.
    return kNow - offset;
}

} // namespace

TEST(TestClockCalendar, BreakdownAndConversionAgreeAcrossZonesAndLeapDays) {
    struct Case {
        std::int64_t stamp;
        long offset;
        int year, month, day, hour, weekDay, yearDay;
    };
    // Years count from 1900, months and days of the year from 0, and weekdays from Sunday as 0.
    // For 5 March 2010 that gives 110, 2 and 5, with day of the year 31 + 28 + 5 - 1 = 63.
    const Case cases[] = {
        {0, 0, 70, 0, 1, 0, 4, 0},                // 1970-01-01 Thursday
        {kNow, 0, 110, 2, 5, 9, 5, 63},           // 2010-03-05 Friday
        {kNow, 8 * 3600, 110, 2, 5, 17, 5, 63},   // the same instant in UTC+8
        {kNow, -10 * 3600, 110, 2, 4, 23, 4, 62}, // and in UTC-10, the day before
        {951782400, 0, 100, 1, 29, 0, 2, 59},     // 2000-02-29
        {-86400, 0, 69, 11, 31, 0, 3, 364},       // 1969-12-31
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stamp);
        engine::TestClock clock(0, c.offset);
        engine::CalendarTime local = clock.localTime(c.stamp);
        EXPECT_EQ(local.year, c.year);
        EXPECT_EQ(local.month, c.month);
        EXPECT_EQ(local.day, c.day);
        EXPECT_EQ(local.hour, c.hour);
        EXPECT_EQ(local.weekDay, c.weekDay);
        EXPECT_EQ(local.yearDay, c.yearDay);
        EXPECT_EQ(local.utcOffset, c.offset);
        // The way back must give the exact stamp, also for stamps before 1970 and for zones where
        // the date differs from UTC.
        EXPECT_EQ(clock.makeLocalTime(local), c.stamp);
    }
}

TEST(SystemClockCalendar, AgreesWithTheCLibrary) {
    engine::SystemClock clock;
    // Every field of the breakdown in its place (2010-02-03 04:05:06 UTC, a Wednesday).
    const std::time_t stamp = 1265169906;
    std::tm expected{};
    localtime_r(&stamp, &expected);
    const engine::CalendarTime fields = clock.localTime(stamp);
    EXPECT_EQ(fields.second, expected.tm_sec);
    EXPECT_EQ(fields.minute, expected.tm_min);
    EXPECT_EQ(fields.hour, expected.tm_hour);
    EXPECT_EQ(fields.day, expected.tm_mday);
    EXPECT_EQ(fields.month, expected.tm_mon);
    EXPECT_EQ(fields.year, expected.tm_year);
    EXPECT_EQ(fields.weekDay, expected.tm_wday);
    EXPECT_EQ(fields.yearDay, expected.tm_yday);
    EXPECT_EQ(fields.utcOffset, expected.tm_gmtoff);

    const std::int64_t now = clock.nowSeconds();
    engine::CalendarTime local = clock.localTime(now);
    EXPECT_EQ(clock.makeLocalTime(local), now);
    local.day += 1;
    // Adding 1 to the day may run past the end of the month, which makeLocalTime has to carry
    // over. The tolerance of an hour is for days of 23 or 25 hours, when daylight saving time
    // starts or ends.
    EXPECT_NEAR(static_cast<double>(clock.makeLocalTime(local) - now), 86400.0, 3600.0);
}

TEST_F(SettingsTest, DateTextHasNoLeadingZerosAndReadsBack) {
    for (long offset : {0L, 3600L * 9, -3600L * 5}) {
        SCOPED_TRACE(offset);
        m_clock->setUtcOffset(offset);
        engine::destroySingletons(); // a new process reads the device's zone again
        EXPECT_EQ(TQDate::convertTimeToString(march5(offset)), "2010/3/5 9:7:3");
        // The text carries no zone, so the offset is passed in and subtracted from the local
        // reading to get the stamp.
        EXPECT_EQ(TQDate::converStringToTime("2010/3/5 9:7:3", static_cast<int>(offset)),
                  march5(offset));
    }
}

TEST_F(SettingsTest, SavedDateReadsBackToTheSameSecondAndAbsentKeyIsTheOldDefault) {
    TQDateObject* absent = TQDate::getInstance()->getTimeByKey("last_sign");
    EXPECT_EQ(absent->getYear(), 2010);
    // Months count from 0, so 9 is October, while the saved text "2010/10/10" counts them from 1.
    EXPECT_EQ(absent->getMonth(), 9);
    EXPECT_EQ(absent->getDay(), 10);
    EXPECT_EQ(absent->getHours(), 10);
    EXPECT_EQ(absent->getMinutes(), 10);
    EXPECT_EQ(absent->getSeconds(), 10);

    // 77 seconds after 9:07:03 is 9:08:20. The microseconds are lost because the text holds whole
    // seconds, so the date read back equals kNow + 77 exactly.
    TQDateObject* date = TQDateObject::createWithTimevalWithLocaltime({kNow + 77, 999999});
    TQDate::getInstance()->saveTimeWithKey("last_sign", *date);
    EXPECT_EQ(store()->getStringForKey("last_sign"), "2010/3/5 9:8:20");
    EXPECT_EQ(m_flushes, 0); // the caller flushes
    TQDateObject* back = TQDate::getInstance()->getTimeByKey("last_sign");
    EXPECT_EQ(back->getTime(), static_cast<double>(kNow + 77));
}

TEST_F(SettingsTest, UnreadableSavedDateIsLoggedWithItsKey) {
    struct Case {
        const char* text;
        std::int64_t expected;
        bool logged;
    };
    // The offset is 0 because the test clock is left in UTC here.
    const std::int64_t oldDefault = TQDate::converStringToTime(TQDate::kDefaultDateText, 0);
    const Case cases[] = {
        {"2010/3/5 9:7:3", kNow, false},
        {"2010/3/5", kNow - (9 * 3600 + 7 * 60 + 3), true}, // the time of day reads as 0
        {"yesterday", oldDefault, true},                    // before 1901: out of range
        {"", oldDefault, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        store()->setStringForKey("last_sign", c.text);
        // A new capture for each case keeps a message from an earlier text from counting for this
        // one.
        LogCapture log;
        TQDateObject* date = TQDate::getInstance()->getTimeByKey("last_sign");
        EXPECT_EQ(static_cast<std::int64_t>(date->getTime()), c.expected);
        EXPECT_EQ(log.contains("\"last_sign\""), c.logged);
        EXPECT_EQ(store()->getStringForKey("last_sign"), c.text); // left as it was
    }
}

TEST_F(SettingsTest, DateObjectFieldsCompareAndDescription) {
    TQDateObject* a = TQDateObject::createWithTimevalWithLocaltime({kNow, 0});
    EXPECT_EQ(a->description(), "2010 2 5 9 7 3 0");
    EXPECT_EQ(a->getWeek(), 5);

    // The dates are 1.9 seconds apart, but compare gives 1 and -1: the microseconds do not count
    // and nothing is rounded up.
    TQDateObject* b = TQDateObject::createWithTimevalWithLocaltime({kNow + 1, 900000});
    EXPECT_EQ(b->compare(*a), 1);
    EXPECT_EQ(a->compare(*b), -1);

    TQDateObject* jan = TQDateObject::createWithTimevalWithLocaltime({kNow, 0});
    jan->setMonth(0);
    jan->setDay(15);
    // January has 31 days, so day 32 rolls over to 1 February and the month becomes 1. The time of
    // day stays as it was.
    jan->setDay(32);
    EXPECT_EQ(jan->getYear(), 2010);
    EXPECT_EQ(jan->getMonth(), 1);
    EXPECT_EQ(jan->getDay(), 1);
    EXPECT_EQ(jan->getHours(), 9);

    jan->setYear(2012);
    EXPECT_EQ(jan->getYear(), 2012);
    EXPECT_EQ(jan->getTime(), static_cast<double>(TQDate::converStringToTime("2012/2/1 9:7:3", 0)));
}

TEST_F(SettingsTest, TimeZoneOffsetIsSharedAndSplitsLocalFromUtc) {
    m_clock->setUtcOffset(2 * 3600);
    engine::destroySingletons(); // a new process reads the device's zone again
    TQDateObject* date = TQDateObject::createWithTimevalWithLocaltime({kNow, 0});
    EXPECT_EQ(date->getTimezoneOffset(), 7200);
    // kNow is 9:07:03 in UTC, so two hours ahead the local hour is 11 while the UTC hour stays 9.
    EXPECT_EQ(date->getHours(), 11);
    EXPECT_EQ(date->getUTCHours(), 9);

    // A later change of the device zone does not move the shared offset.
    m_clock->setUtcOffset(0);
    EXPECT_EQ(TQDateObject::sharedTimezoneOffset(), 7200);

    date->setUTCHours(23);
    EXPECT_EQ(date->getUTCHours(), 23);
    EXPECT_EQ(date->getTime(), static_cast<double>(kNow + 14 * 3600 + 7200));
}

TEST_F(SettingsTest, GameStartTimeIsFixedOnFirstUse) {
    TQDate::getInstance()->initDate();
    const double start = TQDate::getInstance()->getGameStartTime()->getTime();
    EXPECT_EQ(start, static_cast<double>(kNow));
    // Moving the clock shows the difference: the current time follows it, while the start time
    // keeps the value it got in initDate.
    m_clock->advance(100);
    EXPECT_EQ(TQDate::getInstance()->getGameStartTime()->getTime(), start);
    EXPECT_EQ(TQDate::getInstance()->getCurrentTime()->getTime(), static_cast<double>(kNow + 100));
}

TEST_F(SettingsTest, CompareKeepsItsSignForDatesFarApart) {
    // A saved date of 1902 against 2038: more than 2^31 seconds apart.
    TQDateObject* early = TQDateObject::createWithTimevalWithLocaltime({INT32_MIN + 10, 0});
    TQDateObject* late = TQDateObject::createWithTimevalWithLocaltime({INT32_MAX - 10, 0});
    // The real difference is 4294967275 seconds, which does not fit in 32 bits and would wrap to
    // -21, making the later date look earlier. The result is held at the limit of the type
    // instead, so its sign stays right.
    EXPECT_EQ(late->compare(*early), INT32_MAX);
    EXPECT_EQ(early->compare(*late), INT32_MIN);
    // A time beyond the 32-bit range is cut to the largest stamp, and setTime returns the value it
    // stored, not the one it was given.
    EXPECT_EQ(late->setTime(1e12), static_cast<double>(INT32_MAX));
    EXPECT_EQ(late->getTimeStamp(), INT32_MAX);
}
