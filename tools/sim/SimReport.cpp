/*
 * Folds single plays into per-level sums and turns those sums into JSON lines, a text table and
 * pass-rate intervals. Only sums and an XOR fingerprint are stored, and rates and means are worked
 * out on output, so shard reports can be read back and added in any order with the same result.
 * The JSON reader checks each line's counts before adding it to the report. Unreadable plays stay
 * in the play count but contribute nothing to the other sums.
 */
#include "tools/sim/SimReport.h"

#include <rapidjson/document.h>

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace sim {

namespace {

// Bounds of a report file: lines and levels a sweep can hold.
constexpr std::size_t kMaxReportLines = 100000;
constexpr std::size_t kMaxLineBytes = 4096;

// A count of zero, as when no play of a level was readable, gives 0 instead of a division by zero.
double mean(std::int64_t sum, int count) {
    return count > 0 ? static_cast<double>(sum) / count : 0.0;
}

// Accepts only a present, whole, non-negative number. Since `out` is already overwritten when a
// negative value is refused, callers must not use it after false.
bool readInt(const rapidjson::Value& object, const char* key, std::int64_t& out) {
    if (!object.HasMember(key) || !object[key].IsInt64()) {
        return false;
    }
    out = object[key].GetInt64();
    return out >= 0;
}

} // namespace

// The play is counted before the readable test, so an unreadable play lowers the pass rate just as
// a loss does.
void LevelReport::add(const PlayResult& play) {
    level = play.level;
    ++plays;
    if (!play.readable) {
        ++unreadable;
        return;
    }
    wins += play.won ? 1 : 0;
    movesUsed += play.movesUsed;
    timeUsedMs += play.timeUsedMs;
    score += play.score;
    // The star counts are cumulative: a play with 2 stars raises stars[0] and stars[1] but not
    // stars[2].
    for (int star = 0; star < 3; ++star) {
        stars[star] += play.stars > star ? 1 : 0;
    }
    shuffles += play.shuffles;
    failedPlans += play.failedPlans;
    matches += play.matches;
    frames += play.frames;
    // The arithmetic wraps modulo 2^64. Mixing in the play's index keeps two plays with equal
    // board hashes from cancelling each other under XOR.
    endHash ^= play.boardHash * 0x9e3779b97f4a7c15ull + static_cast<std::uint64_t>(play.play);
}

// The two reports must cover different plays: adding the same one twice doubles its counts and
// cancels its endHash.
void LevelReport::add(const LevelReport& other) {
    level = other.level;
    plays += other.plays;
    wins += other.wins;
    movesUsed += other.movesUsed;
    timeUsedMs += other.timeUsedMs;
    score += other.score;
    for (int star = 0; star < 3; ++star) {
        stars[star] += other.stars[star];
    }
    shuffles += other.shuffles;
    failedPlans += other.failedPlans;
    matches += other.matches;
    frames += other.frames;
    unreadable += other.unreadable;
    endHash ^= other.endHash;
}

double LevelReport::passRate() const {
    return plays > 0 ? static_cast<double>(wins) / plays : 0.0;
}

// With no plays nothing is known, so the interval is the whole range 0 to 1. Unlike the plain
// normal interval, it keeps a width at the extremes: 0 wins in 10 plays gives about 0 to 0.28. The
// final clamps stop rounding from pushing a bound just outside 0 to 1.
Interval wilson(int wins, int plays) {
    if (plays <= 0) {
        return {0, 1};
    }
    const double z = 1.959963984540054;
    const double n = plays;
    const double p = wins / n;
    const double centre = (p + z * z / (2 * n)) / (1 + z * z / n);
    const double half = z * std::sqrt(p * (1 - p) / n + z * z / (4 * n * n)) / (1 + z * z / n);
    return {std::max(0.0, centre - half), std::min(1.0, centre + half)};
}

std::string reportJson(const Report& report) {
    std::string out;
    for (const auto& [level, r] : report) {
        const Interval band = wilson(r.wins, r.plays);
        char line[1024];
        // The pass figures are for people and other tools; readReportJson ignores them and relies
        // on the counts. The hash is written as 16 hex digits in a string because many JSON
        // readers hold numbers as doubles, which are exact only up to 2^53. A key renamed here
        // must be renamed in the reader too.
        std::snprintf(line, sizeof line,
                      "{\"level\":%d,\"plays\":%d,\"wins\":%d,\"pass_rate\":%.4f,\"pass_low\":%.4f,"
                      "\"pass_high\":%.4f,\"moves_used\":%" PRId64 ",\"time_used_ms\":%" PRId64
                      ",\"score\":%" PRId64 ",\"stars1\":%" PRId64 ",\"stars2\":%" PRId64
                      ",\"stars3\":%" PRId64 ",\"shuffles\":%" PRId64 ",\"failed_plans\":%" PRId64
                      ",\"matches\":%" PRId64 ",\"frames\":%" PRId64 ",\"unreadable\":%d,"
                      "\"end_hash\":\"%016" PRIx64 "\"}\n",
                      level, r.plays, r.wins, r.passRate(), band.low, band.high, r.movesUsed,
                      r.timeUsedMs, r.score, r.stars[0], r.stars[1], r.stars[2], r.shuffles,
                      r.failedPlans, r.matches, r.frames, r.unreadable, r.endHash);
        out += line;
    }
    return out;
}

std::string playsJson(const std::vector<PlayResult>& plays) {
    std::string out;
    for (const PlayResult& p : plays) {
        char line[256];
        std::snprintf(line, sizeof line,
                      "{\"level\":%d,\"play\":%d,\"readable\":%d,\"won\":%d,\"moves_used\":%d,"
                      "\"time_used_ms\":%d,\"score\":%d,\"stars\":%d}\n",
                      p.level, p.play, p.readable ? 1 : 0, p.won ? 1 : 0, p.movesUsed, p.timeUsedMs,
                      p.score, p.stars);
        out += line;
    }
    return out;
}

// Lines are added as they are accepted, so after a failure `report` still holds the levels read
// before the bad line.
bool readReportJson(const std::string& text, Report& report, std::string& error) {
    std::istringstream lines(text);
    std::string line;
    std::size_t number = 0;
    // Captures the line counter by reference, so the message names the current line, counted from
    // 1 with empty lines included.
    auto refuse = [&](const char* reason) {
        error = "line " + std::to_string(number) + ": " + reason;
        return false;
    };
    while (std::getline(lines, line)) {
        ++number;
        if (number > kMaxReportLines) {
            return refuse("too many lines");
        }
        if (line.empty()) {
            continue;
        }
        if (line.size() > kMaxLineBytes) {
            return refuse("line too long");
        }
        rapidjson::Document doc;
        // The iterative parser keeps its state on the heap, so deep nesting in a line cannot
        // exhaust the call stack.
        doc.Parse<rapidjson::kParseIterativeFlag>(line.c_str(), line.size());
        if (doc.HasParseError() || !doc.IsObject()) {
            return refuse("not a JSON object");
        }
        LevelReport r;
        std::int64_t level = 0, plays = 0, wins = 0, unreadable = 0;
        const bool ok =
            readInt(doc, "level", level) && readInt(doc, "plays", plays) &&
            readInt(doc, "wins", wins) && readInt(doc, "moves_used", r.movesUsed) &&
            readInt(doc, "time_used_ms", r.timeUsedMs) && readInt(doc, "score", r.score) &&
            readInt(doc, "stars1", r.stars[0]) && readInt(doc, "stars2", r.stars[1]) &&
            readInt(doc, "stars3", r.stars[2]) && readInt(doc, "shuffles", r.shuffles) &&
            readInt(doc, "failed_plans", r.failedPlans) && readInt(doc, "matches", r.matches) &&
            readInt(doc, "frames", r.frames) && readInt(doc, "unreadable", unreadable);
        // These limits also make the narrowing casts to int below lossless.
        if (!ok || level < 1 || level > 9999 || plays > 100000000 || wins > plays ||
            unreadable > plays) {
            return refuse("a count is missing or out of range");
        }
        if (!doc.HasMember("end_hash") || !doc["end_hash"].IsString() ||
            doc["end_hash"].GetStringLength() != 16) {
            return refuse("end_hash is not 16 hex digits");
        }
        char* end = nullptr;
        r.endHash = std::strtoull(doc["end_hash"].GetString(), &end, 16);
        // strtoull stops at the first character it cannot use, so an end short of 16 means the
        // text was not all hex.
        if (end != doc["end_hash"].GetString() + 16) {
            return refuse("end_hash is not 16 hex digits");
        }
        r.level = static_cast<int>(level);
        r.plays = static_cast<int>(plays);
        r.wins = static_cast<int>(wins);
        r.unreadable = static_cast<int>(unreadable);
        // Adding instead of assigning lets a level appear on several lines, as in joined shard
        // outputs: 100 plays and 50 plays become 150.
        report[r.level].add(r);
    }
    return true;
}

void mergeReports(Report& total, const Report& part) {
    for (const auto& [level, r] : part) {
        // A level new to `total` starts as a zeroed entry, so the first add is a plain copy of its
        // sums.
        total[level].add(r);
    }
}

std::string reportTable(const Report& report) {
    std::string out = "level  plays   wins   pass  95% interval   moves  time s    score  "
                      "1*    2*    3*  shuffles  failed  frames\n";
    for (const auto& [level, r] : report) {
        const Interval band = wilson(r.wins, r.plays);
        // Means and star shares are taken over readable plays, while the pass rate uses all plays.
        // With 10 plays, 2 unreadable and 4 won, the rate is 40% but the moves are averaged over
        // 8.
        const int played = r.plays - r.unreadable;
        char line[256];
        std::snprintf(
            line, sizeof line,
            "%5d %6d %6d %5.1f%%  %5.1f-%5.1f%% %7.1f %7.1f %8.0f %4.0f%% %4.0f%% %4.0f%% "
            "%9.2f %7.2f %7.0f%s\n",
            level, r.plays, r.wins, 100 * r.passRate(), 100 * band.low, 100 * band.high,
            mean(r.movesUsed, played), mean(r.timeUsedMs, played) / 1000.0, mean(r.score, played),
            100 * mean(r.stars[0], played), 100 * mean(r.stars[1], played),
            100 * mean(r.stars[2], played), mean(r.shuffles, played), mean(r.failedPlans, played),
            mean(r.frames, played), r.unreadable ? "  (unreadable)" : "");
        out += line;
    }
    return out;
}

} // namespace sim
