/*
 * Places the start time before, within or after the calendar day that follows the last sign-in,
 * and derives the ladder day from that.
 */
#include "Classes/TQDailySignRules.h"

std::int64_t signInDayEnd(const TQLastSignIn& last) {
    // Example: time 100000 at 13600 seconds into its day gives 100000 + 86400 - 13600 = 172800.
    return last.time + kSecondsPerDay - last.secondsIntoDay;
}

TQDailySignState dailySignState(const TQLastSignIn& last, std::int64_t start) {
    int lastDay = last.ladderDay;
    if (lastDay < 0 || lastDay >= kSignLadderDays) {
        lastDay = 0;
    }
    std::int64_t nextDay = signInDayEnd(last);
    std::int64_t dayAfter = nextDay + kSecondsPerDay;
    if (start >= nextDay && start < dayAfter) {
        int next = lastDay + 1;
        return {next >= kSignLadderDays ? 0 : next, false};
    }
    // From the midnight that ends the following day on, a day was missed.
    if (start >= dayAfter) {
        return {0, false};
    }
    return {lastDay, true};
}
