#pragma once

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/Clock.h"

#include <cstdint>
#include <string>

// The seconds and microseconds of a point in time (the C library's timeval).
struct TQTimeval {
    std::int64_t tv_sec = 0;
    std::int64_t tv_usec = 0;
};

// One point in time, held as a time stamp and as local and UTC calendar fields. All times
// come from the engine's clock. The time-zone offset is shared by every object.
class TQDateObject : public engine::Ref {
public:
    static TQDateObject* create();
    static TQDateObject* createWithCurrentTime();
    static TQDateObject* createWithTimevalWithLocaltime(const TQTimeval& tv);
    static TQDateObject* createWithCC_TimevalWithLocaltime(const TQTimeval& tv);

    virtual bool init() { return true; }
    virtual bool initWithCurrentTime();

    void syncFromLocalTime();
    void syncFromUTCTime();
    void syncFromLocalDate();
    void syncFromUTCDate();
    void setTimevalWithLocaltime(const TQTimeval& tv);
    void setCC_TimevalWithLocaltime(const TQTimeval& tv) { setTimevalWithLocaltime(tv); }
    void setTimevalWithUTCtime(const TQTimeval& tv);

    double getTime() const;
    double setTime(double t);

    int getMicroseconds() const { return m_microseconds; }
    int getSeconds() const { return m_local.second; }
    int getMinutes() const { return m_local.minute; }
    int getHours() const { return m_local.hour; }
    int getDay() const { return m_local.day; }
    int getWeek() const { return m_local.weekDay; }
    int getMonth() const { return m_local.month; }
    int getYear() const { return m_local.year + 1900; }
    int getUTCMicroseconds() const { return m_utcMicroseconds; }
    int getUTCSeconds() const { return m_utc.second; }
    int getUTCMinutes() const { return m_utc.minute; }
    int getUTCHours() const { return m_utc.hour; }
    int getUTCDay() const { return m_utc.day; }
    int getUTCWeek() const { return m_utc.weekDay; }
    int getUTCMonth() const { return m_utc.month; }
    int getUTCYear() const { return m_utc.year + 1900; }

    double setMicroseconds(int value);
    double setSeconds(int value);
    double setMinutes(int value);
    double setHours(int value);
    double setDay(int value);
    double setMonth(int value);
    double setYear(int value);
    double setUTCMicroseconds(int value);
    double setUTCSeconds(int value);
    double setUTCMinutes(int value);
    double setUTCHours(int value);
    double setUTCDay(int value);
    double setUTCMonth(int value);
    double setUTCYear(int value);

    // Seconds east of UTC, fixed on first use from the device's local-time conversion.
    static int sharedTimezoneOffset();
    int getTimezoneOffset() const { return sharedTimezoneOffset(); }
    // Sets the shared offset for all objects, then re-derives this one from its UTC time.
    double setTimezoneOffset(int offset);

    // Whole seconds between the two, truncated: positive when this one is later.
    std::int32_t compare(const TQDateObject& other) const;
    // "year month(0..11) day hours minutes seconds microseconds".
    std::string description() const;

    std::int32_t getTimeStamp() const { return m_time; }

private:
    std::int32_t m_time = 0;
    std::int32_t m_microseconds = 0;
    std::int32_t m_utcTime = 0;
    std::int32_t m_utcMicroseconds = 0;
    engine::CalendarTime m_local;
    engine::CalendarTime m_utc;
};

// The game start time and dates saved as text under keys of the key-value store.
class TQDate : public engine::Ref {
public:
    static constexpr const char* kDefaultDateText = "2010/10/10 10:10:10";

    static TQDate* getInstance();

    TQDateObject* getGameStartTime() const { return m_gameStartTime.get(); }
    // A new auto-released object with the current device time.
    TQDateObject* getCurrentTime() const;

    // "%d/%d/%d %d:%d:%d" of the local time: full year, month 1..12, day, hour, minute,
    // second, without leading zeros.
    static std::string convertTimeToString(std::int64_t seconds);
    // Reads that text as local time; unmatched fields stay 0. `matched` (when given) receives
    // the number of fields read. A year outside 1..9999 or a month outside 1..12 gives
    // kDateOutOfRange.
    static std::int64_t converStringToTime(const std::string& text, int offset,
                                           int* matched = nullptr);
    static constexpr std::int64_t kDateOutOfRange = INT64_MIN;

    // The date saved under `key` (default 10 October 2010 10:10:10 local). A text that does not
    // read as a date is logged with the key.
    TQDateObject* getTimeByKey(const char* key) const;
    // Writes the date as text under `key`; does not flush.
    void saveTimeWithKey(const char* key, const TQDateObject& date) const;

    // Restarts the game start time at now; tests.
    void initDate();

private:
    TQDate() = default;

    engine::RefPtr<TQDateObject> m_gameStartTime;
};
