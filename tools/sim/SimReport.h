#pragma once

// The per-level report of a run: sums that add up across shards (so merged shards give
// exactly a single run's report) and the figures derived from them (pass rate with its 95 %
// Wilson interval, means).

#include "tools/sim/SimPlay.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace sim {

struct LevelReport {
    int level = 0;
    int plays = 0;
    int wins = 0;
    std::int64_t movesUsed = 0;
    std::int64_t timeUsedMs = 0;
    std::int64_t score = 0;
    // Plays that reached 1, 2 and 3 stars.
    std::int64_t stars[3] = {0, 0, 0};
    std::int64_t shuffles = 0;
    std::int64_t failedPlans = 0;
    std::int64_t matches = 0;
    std::int64_t frames = 0;
    // Levels that could not be read or set up count their plays here.
    int unreadable = 0;
    // XOR of the plays' end fingerprints, independent of their order.
    std::uint64_t endHash = 0;

    void add(const PlayResult& play);
    void add(const LevelReport& other);
    double passRate() const;
};

struct Interval {
    double low = 0;
    double high = 0;
};

// The 95 % Wilson score interval of `wins` in `plays`.
Interval wilson(int wins, int plays);

using Report = std::map<int, LevelReport>;

// One line of JSON per level, in level order.
std::string reportJson(const Report& report);
// Reads what reportJson wrote; false with `error` naming the line and the reason.
bool readReportJson(const std::string& text, Report& report, std::string& error);
// Adds every level of `part` into `total`.
void mergeReports(Report& total, const Report& part);
// One line of JSON per play, in the order given: level, play, won, moves and time used,
// score and stars.
std::string playsJson(const std::vector<PlayResult>& plays);
// The table shown on the terminal.
std::string reportTable(const Report& report);

} // namespace sim
