#pragma once

#include <cstdint>

// The calendar rules of the daily sign-in: a seven-day ladder climbed one calendar day at a
// time. Pure functions over time stamps, so every case can be tested without a clock.

// Ladder days are counted from 0 (day 1) to 6 (day 7).
constexpr int kSignLadderDays = 7;
constexpr std::int64_t kSecondsPerDay = 86400;

struct TQDailySignState {
    int signDay = 0;          // the ladder day offered (or taken today), 0..6
    bool signedToday = false; // today's reward has been taken
    bool operator==(const TQDailySignState& other) const {
        return signDay == other.signDay && signedToday == other.signedToday;
    }
};

// The saved date of the last sign-in: its time stamp and how far into its local day it was.
struct TQLastSignIn {
    std::int64_t time = 0;
    int secondsIntoDay = 0; // hours * 3600 + minutes * 60 + seconds, local
    int ladderDay = 0;      // "last_sign_day"
};

// The local midnight that ends the day of the last sign-in.
std::int64_t signInDayEnd(const TQLastSignIn& last);

// What the window offers at `start` (the game start time):
// - the day after the last sign-in: the next ladder day, after day 7 day 1 again;
// - two or more days later (or never signed): day 1;
// - the same day, or a clock set back before it: the last day, already taken.
// A saved ladder day outside 0..6 counts as 0.
TQDailySignState dailySignState(const TQLastSignIn& last, std::int64_t start);
