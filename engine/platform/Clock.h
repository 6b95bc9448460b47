#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

// A calendar breakdown in the C library's conventions: month 0..11, year counted from 1900,
// day of week 0 = Sunday, day of year 0..365; `isDst` > 0 in daylight saving, 0 not, < 0
// unknown (let the conversion decide); `utcOffset` in seconds east of UTC.
struct CalendarTime {
    int second = 0;
    int minute = 0;
    int hour = 0;
    int day = 0;
    int month = 0;
    int year = 0;
    int weekDay = 0;
    int yearDay = 0;
    int isDst = 0;
    long utcOffset = 0;
    std::string zone;
};

struct TimeValue {
    std::int64_t seconds = 0;
    std::int32_t microseconds = 0;
};

// The device clock and the local time zone. Everything in the game that needs the time asks
// the installed clock, so tests can set both.
class Clock {
public:
    virtual ~Clock() = default;

    // Wall-clock time since the Unix epoch.
    virtual TimeValue now() const = 0;
    // Local-time breakdown of `seconds`.
    virtual CalendarTime localTime(std::int64_t seconds) const = 0;
    // Local calendar fields to a time stamp; normalises `fields` (32 January becomes
    // 1 February) and fills the day of week and day of year.
    virtual std::int64_t makeLocalTime(CalendarTime& fields) const = 0;

    std::int64_t nowSeconds() const { return now().seconds; }
};

// The system clock and the device's time zone (time, localtime_r, mktime).
class SystemClock : public Clock {
public:
    TimeValue now() const override;
    CalendarTime localTime(std::int64_t seconds) const override;
    std::int64_t makeLocalTime(CalendarTime& fields) const override;
};

// A clock for tests: a set time and a fixed offset from UTC, without daylight saving.
class TestClock : public Clock {
public:
    explicit TestClock(std::int64_t seconds = 0, long utcOffset = 0)
        : m_now{seconds, 0}, m_utcOffset(utcOffset) {}

    void setTime(std::int64_t seconds, std::int32_t microseconds = 0) {
        m_now = {seconds, microseconds};
    }
    void advance(std::int64_t seconds) { m_now.seconds += seconds; }
    void setUtcOffset(long offset) { m_utcOffset = offset; }
    long getUtcOffset() const { return m_utcOffset; }

    TimeValue now() const override { return m_now; }
    CalendarTime localTime(std::int64_t seconds) const override;
    std::int64_t makeLocalTime(CalendarTime& fields) const override;

private:
    TimeValue m_now;
    long m_utcOffset;
};

// The installed clock (the system clock unless one was set).
Clock& getClock();
// Installs `clock`; null restores the system clock.
void setClock(std::unique_ptr<Clock> clock);
// Installs a new test clock and returns it (owned by the engine until replaced).
TestClock* installTestClock(std::int64_t seconds, long utcOffset = 0);

// Proleptic Gregorian calendar helpers on UTC fields (no time zone involved).
std::int64_t daysFromCivil(std::int64_t year, int month, int day);
CalendarTime utcBreakdown(std::int64_t seconds);

} // namespace engine
