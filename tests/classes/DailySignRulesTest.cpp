#include "Classes/TQDailySignRules.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A local midnight, as a time stamp; the rules only see differences from it.
constexpr std::int64_t kMidnight = 1700000000;
constexpr std::int64_t kHour = 3600;

struct SignCase {
    const char* name;
    int lastHoursIntoDay; // of the last sign-in, on the day starting at kMidnight
    int lastLadderDay;
    std::int64_t startAfterMidnight; // seconds from kMidnight to the game start
    TQDailySignState expected;
};

std::string caseName(const testing::TestParamInfo<SignCase>& info) {
    return info.param.name;
}

class DailySignRulesTest : public testing::TestWithParam<SignCase> {};

TEST_P(DailySignRulesTest, OffersTheLadderDayOfTheCalendarDay) {
    const SignCase& c = GetParam();
    TQLastSignIn last{kMidnight + c.lastHoursIntoDay * kHour,
                      static_cast<int>(c.lastHoursIntoDay * kHour), c.lastLadderDay};
    EXPECT_EQ(dailySignState(last, kMidnight + c.startAfterMidnight), c.expected);
}

constexpr std::int64_t kDay = kSecondsPerDay;

INSTANTIATE_TEST_SUITE_P(
    Days, DailySignRulesTest,
    testing::Values(SignCase{"SameDayLaterIsTaken", 9, 2, 20 * kHour, {2, true}},
                    SignCase{"SameSecondIsTaken", 9, 2, 9 * kHour, {2, true}},
                    SignCase{"NextMidnightOffersNextDay", 23, 3, kDay, {4, false}},
                    SignCase{"NextDayLastSecondOffersNextDay", 0, 3, 2 * kDay - 1, {4, false}},
                    SignCase{"AfterDaySevenBackToDayOne", 12, 6, kDay + 8 * kHour, {0, false}},
                    SignCase{"MissedDayRestarts", 12, 4, 2 * kDay + 8 * kHour, {0, false}},
                    // The first second of the day after next: a whole day was missed.
                    SignCase{"DayAfterNextMidnightRestarts", 12, 4, 2 * kDay, {0, false}},
                    SignCase{"ThreeDaysLaterRestarts", 12, 5, 3 * kDay, {0, false}},
                    // A clock set back gives nothing again: the last day stays taken.
                    SignCase{"ClockSetBackAnHourIsTaken", 12, 1, 11 * kHour, {1, true}},
                    SignCase{"ClockSetBackDaysIsTaken", 12, 1, -5 * kDay, {1, true}},
                    SignCase{"BadSavedLadderDayCountsAsDayOne", 12, 42, kDay + kHour, {1, false}},
                    SignCase{
                        "NegativeSavedLadderDayCountsAsDayOne", 12, -3, 20 * kHour, {0, true}}),
    caseName);

TEST(DailySignRulesTest, NeverSignedOffersDayOne) {
    // An absent "last_sign" reads as 10 October 2010 10:10:10: years before any start.
    TQLastSignIn never{1286705410, 10 * 3600 + 10 * 60 + 10, 0};
    EXPECT_EQ(dailySignState(never, kMidnight), (TQDailySignState{0, false}));
}

} // namespace
