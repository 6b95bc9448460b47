/*
 * Keeps a date as a local and a UTC side, each holding a 32-bit stamp and its calendar fields. A
 * setter changes one of these four and then runs the sync that derives the other three, using a
 * time zone offset shared by the whole process. The singleton records the game start time when it
 * is first used, and stores dates in the key-value store as local date text. Reading such a text
 * back replaces a date that does not fit the 32-bit stamp with a default one.
 */
#include "Classes/TQDate.h"

#include "engine/base/Log.h"
#include "engine/base/Singletons.h"
#include "engine/storage/KeyValueStore.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace {

// Marks the offset as not read yet; 0 could not serve, being a real offset.
constexpr int kOffsetUnset = std::numeric_limits<int>::max();
int g_sharedOffset = kOffsetUnset;

// The shared offset is process-wide state like a singleton's: it is forgotten with the
// singletons, so the next use reads the device again.
void setSharedOffset(int offset) {
    // The reset is registered only on the step from unset to set, so later changes of the offset
    // do not register it again. After a reset the next call does.
    if (g_sharedOffset == kOffsetUnset) {
        engine::registerSingleton(&g_sharedOffset, [] { g_sharedOffset = kOffsetUnset; });
    }
    g_sharedOffset = offset;
}

// A whole number of seconds held in a double, cut to the 32-bit range instead of overflowing.
std::int32_t saturateSeconds(double seconds) {
    // Tested first, because clamping leaves NaN as it is and converting NaN to an integer is
    // undefined.
    if (std::isnan(seconds)) {
        return 0;
    }
    constexpr double low = std::numeric_limits<std::int32_t>::min();
    constexpr double high = std::numeric_limits<std::int32_t>::max();
    // Clamped while still a double, since converting a value outside the range is undefined too:
    // 3000000000 becomes 2147483647. Truncation goes toward zero, so -1.7 becomes -1.
    return static_cast<std::int32_t>(std::clamp(std::trunc(seconds), low, high));
}

// Takes 64 bits so that a date can be tested before it is narrowed to a stamp.
bool fitsTimeStamp(std::int64_t seconds) {
    return seconds >= std::numeric_limits<std::int32_t>::min() &&
           seconds <= std::numeric_limits<std::int32_t>::max();
}

} // namespace

// ---- TQDateObject ----

TQDateObject* TQDateObject::create() {
    return engine::createAutoreleased<TQDateObject>();
}

TQDateObject* TQDateObject::createWithCurrentTime() {
    auto* date = new TQDateObject();
    date->initWithCurrentTime();
    date->autorelease();
    return date;
}

TQDateObject* TQDateObject::createWithTimevalWithLocaltime(const TQTimeval& tv) {
    TQDateObject* date = create();
    date->setTimevalWithLocaltime(tv);
    return date;
}

TQDateObject* TQDateObject::createWithCC_TimevalWithLocaltime(const TQTimeval& tv) {
    return createWithTimevalWithLocaltime(tv);
}

bool TQDateObject::initWithCurrentTime() {
    init();
    const engine::TimeValue now = engine::getClock().now();
    m_time = static_cast<std::int32_t>(now.seconds);
    m_microseconds = now.microseconds;
    syncFromLocalTime();
    return true;
}

// Makes m_time the source. With an offset of 7200, m_time 10000 gives m_utcTime 2800. Reading that
// shifted stamp as local time adds the zone's offset again, which is how m_utc comes to hold UTC
// clock fields.
void TQDateObject::syncFromLocalTime() {
    const engine::Clock& clock = engine::getClock();
    m_local = clock.localTime(m_time);
    m_utcTime =
        static_cast<std::int32_t>(static_cast<std::int64_t>(m_time) - sharedTimezoneOffset());
    m_utc = clock.localTime(m_utcTime);
}

// The reverse of syncFromLocalTime: the UTC stamp is the source and the offset is added, so 2800
// with 7200 gives 10000.
void TQDateObject::syncFromUTCTime() {
    const engine::Clock& clock = engine::getClock();
    m_utc = clock.localTime(m_utcTime);
    m_time =
        static_cast<std::int32_t>(static_cast<std::int64_t>(m_utcTime) + sharedTimezoneOffset());
    m_local = clock.localTime(m_time);
}

// Used after a local calendar field was changed: the fields are the source, and the stamp must be
// made from them before the UTC side can follow.
void TQDateObject::syncFromLocalDate() {
    m_time = static_cast<std::int32_t>(engine::getClock().makeLocalTime(m_local));
    const engine::Clock& clock = engine::getClock();
    m_utcTime =
        static_cast<std::int32_t>(static_cast<std::int64_t>(m_time) - sharedTimezoneOffset());
    m_utc = clock.localTime(m_utcTime);
}

void TQDateObject::syncFromUTCDate() {
    const engine::Clock& clock = engine::getClock();
    // The UTC fields go through the local conversion as well, matching the way syncFromLocalTime
    // made them from the shifted stamp.
    m_utcTime = static_cast<std::int32_t>(clock.makeLocalTime(m_utc));
    m_time =
        static_cast<std::int32_t>(static_cast<std::int64_t>(m_utcTime) + sharedTimezoneOffset());
    m_local = clock.localTime(m_time);
}

void TQDateObject::setTimevalWithLocaltime(const TQTimeval& tv) {
    m_time = static_cast<std::int32_t>(tv.tv_sec);
    m_microseconds = static_cast<std::int32_t>(tv.tv_usec);
    syncFromLocalTime();
}

// The microseconds of the two sides are stored separately, and the syncs do not carry them over.
void TQDateObject::setTimevalWithUTCtime(const TQTimeval& tv) {
    m_utcTime = static_cast<std::int32_t>(tv.tv_sec);
    m_utcMicroseconds = static_cast<std::int32_t>(tv.tv_usec);
    syncFromUTCTime();
}

double TQDateObject::getTime() const {
    // Uses the local pair only: 5 seconds and 250000 microseconds give 5.25.
    return static_cast<double>(m_time) + static_cast<double>(m_microseconds) / 1000000.0;
}

double TQDateObject::setTime(double t) {
    // The fraction of `t` is cut off, and the returned value is the whole stamp without
    // microseconds.
    m_time = saturateSeconds(t);
    syncFromLocalTime();
    return static_cast<double>(m_time);
}

double TQDateObject::setMicroseconds(int value) {
    m_microseconds = value;
    return getTime();
}

double TQDateObject::setUTCMicroseconds(int value) {
    m_utcMicroseconds = value;
    return getTime();
}

// Generates one setter per calendar field. `adjust` is pasted behind `value`: the year setters
// pass -1900, so setYear(2024) stores 124, and the others leave it empty. Months are stored as
// given, counted from 0.
#define TQ_DATE_FIELD_SETTER(name, fields, field, sync, adjust)                                    \
    double TQDateObject::name(int value) {                                                         \
        fields.field = value adjust;                                                               \
        sync();                                                                                    \
        return getTime();                                                                          \
    }

// Each setter must name the sync that starts from its own record; the other one would rebuild that
// record and lose the new value.
TQ_DATE_FIELD_SETTER(setSeconds, m_local, second, syncFromLocalDate, )
TQ_DATE_FIELD_SETTER(setMinutes, m_local, minute, syncFromLocalDate, )
TQ_DATE_FIELD_SETTER(setHours, m_local, hour, syncFromLocalDate, )
TQ_DATE_FIELD_SETTER(setDay, m_local, day, syncFromLocalDate, )
TQ_DATE_FIELD_SETTER(setMonth, m_local, month, syncFromLocalDate, )
TQ_DATE_FIELD_SETTER(setYear, m_local, year, syncFromLocalDate, -1900)
TQ_DATE_FIELD_SETTER(setUTCSeconds, m_utc, second, syncFromUTCDate, )
TQ_DATE_FIELD_SETTER(setUTCMinutes, m_utc, minute, syncFromUTCDate, )
TQ_DATE_FIELD_SETTER(setUTCHours, m_utc, hour, syncFromUTCDate, )
TQ_DATE_FIELD_SETTER(setUTCDay, m_utc, day, syncFromUTCDate, )
TQ_DATE_FIELD_SETTER(setUTCMonth, m_utc, month, syncFromUTCDate, )
TQ_DATE_FIELD_SETTER(setUTCYear, m_utc, year, syncFromUTCDate, -1900)

#undef TQ_DATE_FIELD_SETTER

int TQDateObject::sharedTimezoneOffset() {
    // Read from the device on first need, for the present moment, and then used for every date,
    // including those in another season.
    if (g_sharedOffset == kOffsetUnset) {
        const engine::Clock& clock = engine::getClock();
        setSharedOffset(static_cast<int>(clock.localTime(clock.nowSeconds()).utcOffset));
    }
    return g_sharedOffset;
}

double TQDateObject::setTimezoneOffset(int offset) {
    // The offset is replaced first, because the sync reads it. The UTC stamp stays put and the
    // local one moves: m_utcTime 1000 with offset 3600 gives m_time 4600. Other date objects keep
    // their fields until their own next sync.
    setSharedOffset(offset);
    syncFromUTCTime();
    return static_cast<double>(m_time);
}

std::int32_t TQDateObject::compare(const TQDateObject& other) const {
    // Two 32-bit stamps can be more than 2^31 seconds apart: saturate, keeping the sign.
    return saturateSeconds(getTime() - other.getTime());
}

std::string TQDateObject::description() const {
    char text[96];
    std::snprintf(text, sizeof text, "%d %d %d %d %d %d %ld", getYear(), getMonth(), getDay(),
                  getHours(), getMinutes(), getSeconds(), static_cast<long>(m_microseconds));
    return text;
}

// ---- TQDate ----

namespace {
engine::Singleton<TQDate> s_instance;
} // namespace

TQDate* TQDate::getInstance() {
    return s_instance.get(
        [] {
            auto* date = new TQDate();
            // Runs inside the creator, so the game start time is the moment of the first
            // getInstance call.
            date->initDate();
            return date;
        },
        [](TQDate* instance) { delete instance; });
}

void TQDate::initDate() {
    m_gameStartTime = TQDateObject::createWithCurrentTime();
}

TQDateObject* TQDate::getCurrentTime() const {
    return TQDateObject::createWithCurrentTime();
}

std::string TQDate::convertTimeToString(std::int64_t seconds) {
    const engine::CalendarTime local = engine::getClock().localTime(seconds);
    char text[80];
    // The calendar record counts years from 1900 and months from 0, hence the additions. Numbers
    // are not padded: "2024/3/5 7:4:9".
    std::snprintf(text, sizeof text, "%d/%d/%d %d:%d:%d", local.year + 1900, local.month + 1,
                  local.day, local.hour, local.minute, local.second);
    return text;
}

std::int64_t TQDate::converStringToTime(const std::string& text, int offset, int* matched) {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    // Fields are matched from left to right, so a count of 3 means that year, month and day were
    // read and the time was not.
    const int count = std::sscanf(text.c_str(), "%d/%d/%d %d:%d:%d", &year, &month, &day, &hour,
                                  &minute, &second);
    if (matched) {
        *matched = count < 0 ? 0 : count;
    }
    // A year or month no date text of ours holds would overflow the calendar record.
    if ((count >= 1 && (year < 1 || year > 9999)) || (count >= 2 && (month < 1 || month > 12))) {
        return kDateOutOfRange;
    }
    // Unmatched fields stay 0 in the calendar record (year 1900, January, day 0).
    engine::CalendarTime fields;
    // Undoes the additions of convertTimeToString: 2024/3 becomes year 124, month 2.
    fields.year = count >= 1 ? year - 1900 : 0;
    fields.month = count >= 2 ? month - 1 : 0;
    fields.day = count >= 3 ? day : 0;
    fields.hour = count >= 4 ? hour : 0;
    fields.minute = count >= 5 ? minute : 0;
    fields.second = count >= 6 ? second : 0;
    fields.isDst = -1;
    fields.utcOffset = offset;
    return engine::getClock().makeLocalTime(fields);
}

TQDateObject* TQDate::getTimeByKey(const char* key) const {
    // A key never saved gives the default date text, so callers receive a date object in that case
    // too.
    const std::string text =
        engine::KeyValueStore::getInstance()->getStringForKey(key, kDefaultDateText);
    int matched = 0;
    std::int64_t seconds = converStringToTime(text, TQDateObject::sharedTimezoneOffset(), &matched);
    // An incomplete date is logged but still used if it fits: "2024/3/5" reads as midnight of that
    // day.
    if (matched < 6) {
        engine::log("[TQDate] \"%s\": saved date reads only %d of 6 fields", key, matched);
    }
    // Must come before setTimevalWithLocaltime, which narrows the seconds to 32 bits unchecked.
    if (!fitsTimeStamp(seconds)) {
        // The unmatched fields put the date before 1901; the default date means the same
        // thing to every reader ("long ago") and fits the 32-bit time stamp.
        engine::log("[TQDate] \"%s\": saved date out of range, using %s", key, kDefaultDateText);
        seconds = converStringToTime(kDefaultDateText, TQDateObject::sharedTimezoneOffset());
    }
    TQDateObject* date = TQDateObject::create();
    // The saved text holds whole seconds, so the microseconds start at 0.
    date->setTimevalWithLocaltime({seconds, 0});
    return date;
}

void TQDate::saveTimeWithKey(const char* key, const TQDateObject& date) const {
    // The text has no place for a fraction, so it is dropped. convertTimeToString writes local
    // time, the form getTimeByKey reads back.
    const auto seconds = static_cast<std::int64_t>(std::trunc(date.getTime()));
    engine::KeyValueStore::getInstance()->setStringForKey(key, convertTimeToString(seconds));
}
