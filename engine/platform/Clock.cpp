/*
 * Provides the installed clock and the calendar arithmetic behind it. SystemClock leaves
 * conversions to the C library and copies fields between std::tm and CalendarTime. TestClock uses
 * only the integer arithmetic of daysFromCivil and utcBreakdown, so its results do not depend on
 * the machine's time zone. setClock destroys the clock it replaces, so a reference from getClock
 * or a pointer from installTestClock is good only until the next replacement.
 */
#include "engine/platform/Clock.h"

#include <ctime>
#include <sys/time.h>

namespace engine {

namespace {

std::unique_ptr<Clock>& installed() {
    // Built on first use, so it is ready whatever order static objects are initialised in.
    static std::unique_ptr<Clock> clock = std::make_unique<SystemClock>();
    return clock;
}

// The fields CalendarTime keeps in the C library's conventions, as in std::tm.
struct TmField {
    int std::tm::*tm;
    int CalendarTime::*ours;
};
// One table serves both directions, so fromTm and toTm cannot drift apart. The offset and zone are
// copied separately because they are not int fields.
constexpr TmField kTmFields[] = {
    {&std::tm::tm_sec, &CalendarTime::second},   {&std::tm::tm_min, &CalendarTime::minute},
    {&std::tm::tm_hour, &CalendarTime::hour},    {&std::tm::tm_mday, &CalendarTime::day},
    {&std::tm::tm_mon, &CalendarTime::month},    {&std::tm::tm_year, &CalendarTime::year},
    {&std::tm::tm_wday, &CalendarTime::weekDay}, {&std::tm::tm_yday, &CalendarTime::yearDay},
    {&std::tm::tm_isdst, &CalendarTime::isDst},
};

CalendarTime fromTm(const std::tm& tm) {
    CalendarTime out;
    for (const TmField& field : kTmFields) {
        out.*field.ours = tm.*field.tm;
    }
    out.utcOffset = tm.tm_gmtoff;
    // A std::string must not be built from a null pointer.
    out.zone = tm.tm_zone ? tm.tm_zone : "";
    return out;
}

// mktime ignores the day of week and of year it is given and works them out.
std::tm toTm(const CalendarTime& fields) {
    std::tm tm{};
    for (const TmField& field : kTmFields) {
        tm.*field.tm = fields.*field.ours;
    }
    tm.tm_gmtoff = fields.utcOffset;
    return tm;
}

// Plain division rounds towards zero, which would put second -1 on day 0; rounding down gives day
// -1, the last day of 1969.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

} // namespace

std::int64_t daysFromCivil(std::int64_t year, int month, int day) {
    // Month 1..12; days since 1970-01-01.
    year -= month <= 2 ? 1 : 0;
    // Years count from March here, which puts the leap day last. The calendar repeats every 400
    // years, or 146097 days. For 1970-01-01 the year is 1969, era 4, yoe 369 and doy 306, so doe
    // is 135080 and the result 584388 + 135080 - 719468 = 0.
    const std::int64_t era = floorDiv(year, 400);
    const std::int64_t yoe = year - era * 400;
    const std::int64_t mp = (month + 9) % 12;
    // March is month 0; the fraction yields the days before a month, such as 31 for April and 61
    // for May.
    const std::int64_t doy = (153 * mp + 2) / 5 + day - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

CalendarTime utcBreakdown(std::int64_t seconds) {
    CalendarTime out;
    std::int64_t days = floorDiv(seconds, 86400);
    std::int64_t rest = seconds - days * 86400;
    out.hour = static_cast<int>(rest / 3600);
    out.minute = static_cast<int>(rest % 3600 / 60);
    out.second = static_cast<int>(rest % 60);
    // The remainder can be as low as -6, and adding 11 keeps it positive: day 0 gives 4, day -1
    // gives 3.
    out.weekDay = static_cast<int>(((days % 7) + 11) % 7); // 1970-01-01 was a Thursday

    const std::int64_t z = days + 719468;
    const std::int64_t era = floorDiv(z, 146097);
    const std::int64_t doe = z - era * 146097;
    // Takes the leap days out before dividing by 365. The last term matters on the final day of an
    // era: 146096 - 100 + 4 - 1 = 145999 gives year 399, not 400.
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    const int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    const std::int64_t year = yoe + era * 400 + (month <= 2 ? 1 : 0);
    out.day = day;
    out.month = month - 1;
    out.year = static_cast<int>(year - 1900);
    out.yearDay = static_cast<int>(days - daysFromCivil(year, 1, 1));
    out.isDst = 0;
    out.utcOffset = 0;
    out.zone = "UTC";
    return out;
}

TimeValue SystemClock::now() const {
    timeval tv{};
    gettimeofday(&tv, nullptr);
    return {static_cast<std::int64_t>(tv.tv_sec), static_cast<std::int32_t>(tv.tv_usec)};
}

CalendarTime SystemClock::localTime(std::int64_t seconds) const {
    std::time_t t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    localtime_r(&t, &tm);
    return fromTm(tm);
}

std::int64_t SystemClock::makeLocalTime(CalendarTime& fields) const {
    std::tm tm = toTm(fields);
    std::time_t t = std::mktime(&tm);
    // mktime has normalised `tm` in place, and this hands the corrected fields back to the caller.
    fields = fromTm(tm);
    return static_cast<std::int64_t>(t);
}

CalendarTime TestClock::localTime(std::int64_t seconds) const {
    // Shifting the stamp first makes the UTC breakdown show local fields: with an offset of 3600,
    // second 0 reads 01:00.
    CalendarTime out = utcBreakdown(seconds + m_utcOffset);
    out.utcOffset = m_utcOffset;
    out.zone = "TEST";
    return out;
}

std::int64_t TestClock::makeLocalTime(CalendarTime& fields) const {
    // Normalise month overflow first, then let the day count carry the rest.
    std::int64_t month = fields.month;
    std::int64_t year = static_cast<std::int64_t>(fields.year) + 1900 + floorDiv(month, 12);
    // Brings the month into 0..11 for daysFromCivil: 12 becomes 0 of the next year, -1 becomes 11
    // of the year before.
    month -= floorDiv(month, 12) * 12;
    std::int64_t days = daysFromCivil(year, static_cast<int>(month) + 1, 1) + fields.day - 1;
    std::int64_t local = days * 86400 + static_cast<std::int64_t>(fields.hour) * 3600 +
                         static_cast<std::int64_t>(fields.minute) * 60 + fields.second;
    std::int64_t stamp = local - m_utcOffset;
    // Rebuilds every field from the stamp; the caller's offset and daylight saving flag are not
    // consulted.
    fields = localTime(stamp);
    return stamp;
}

Clock& getClock() {
    return *installed();
}

void setClock(std::unique_ptr<Clock> clock) {
    installed() = clock ? std::move(clock) : std::make_unique<SystemClock>();
}

TestClock* installTestClock(std::int64_t seconds, long utcOffset) {
    auto clock = std::make_unique<TestClock>(seconds, utcOffset);
    // Taken before the move empties `clock`; the object itself stays where it is.
    TestClock* raw = clock.get();
    setClock(std::move(clock));
    return raw;
}

} // namespace engine
