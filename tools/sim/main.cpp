// match3-sim: the bot plays levels headless with the real rules engine and reports how often
// each level is passed. See docs/simulator.md.

#include "game/board/LevelFile.h"
#include "game/board/Replay.h"
#include "tools/sim/SimCheck.h"
#include "tools/sim/SimOptions.h"
#include "tools/sim/SimPlot.h"
#include "tools/sim/SimReport.h"
#include "tools/sim/SimRun.h"

#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace {

constexpr int EXIT_USAGE = 2;
// 64u << 20 is 67,108,864 bytes, the largest report file that readShard loads into memory.
constexpr std::size_t kMaxShardFileBytes = 64u << 20;

// Replaces any existing file. The stream is tested once, after close: a failed open or write
// leaves it in a failed state, and closing flushes the buffer, so an error that only shows up at
// the flush is caught too.
bool writeFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    out.close();
    if (!out) {
        std::fprintf(stderr, "match3-sim: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

// Opens the file at its end so that tellg gives the size, which is bounded before the text buffer
// of that size is allocated. Every failure prints its own message here, so callers only need to
// stop.
bool readShard(const std::string& path, sim::Report& report) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) {
        std::fprintf(stderr, "match3-sim: cannot read %s\n", path.c_str());
        return false;
    }
    const std::streamoff size = in.tellg();
    // tellg gives -1 on failure, so the sign is tested before the cast to an unsigned type.
    if (size < 0 || static_cast<std::size_t>(size) > kMaxShardFileBytes) {
        std::fprintf(stderr, "match3-sim: %s is larger than %zu bytes\n", path.c_str(),
                     kMaxShardFileBytes);
        return false;
    }
    in.seekg(0);
    std::string text(static_cast<std::size_t>(size), '\0');
    in.read(text.data(), size);
    std::string error;
    if (!sim::readReportJson(text, report, error)) {
        std::fprintf(stderr, "match3-sim: %s: %s\n", path.c_str(), error.c_str());
        return false;
    }
    return true;
}

// Writes the report where the options ask: the table on standard output, JSON lines, plot.
int deliver(const sim::Options& options, const sim::Report& report) {
    // The table goes out before the files are written, so it is still seen when a later write or
    // the plot fails.
    std::fputs(sim::reportTable(report).c_str(), stdout);
    std::fflush(stdout);
    if (!options.outFile.empty() && !writeFile(options.outFile, sim::reportJson(report))) {
        return 1;
    }
    if (!options.plotFile.empty()) {
        std::string error;
        if (!sim::plotPassRates(report, options.plotFile, error)) {
            std::fprintf(stderr, "match3-sim: no plot: %s\n", error.c_str());
            return 1;
        }
    }
    return 0;
}

// An explicit positive job count wins. hardware_concurrency may return 0 when the count is
// unknown, hence the fallback to one job.
int jobsFor(const sim::Options& options) {
    if (options.jobs > 0) {
        return options.jobs;
    }
    const unsigned cores = std::thread::hardware_concurrency();
    return cores > 0 ? static_cast<int>(cores) : 1;
}

} // namespace

int main(int argc, char** argv) {
    sim::Options options;
    std::string error;
    // Bad options exit with 2, which tells them apart from the 1 used for failures while running.
    if (!sim::parseOptions(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
        std::fprintf(stderr, "match3-sim: %s\n%s", error.c_str(), sim::usageText());
        return EXIT_USAGE;
    }
    // Merging only reads reports, so it is done before the engine is opened. One unreadable input
    // ends the run before anything is delivered, so a partial total is not printed.
    if (options.mode == sim::Options::Mode::Merge) {
        sim::Report total;
        for (const std::string& path : options.inputs) {
            sim::Report part;
            if (!readShard(path, part)) {
                return 1;
            }
            sim::mergeReports(total, part);
        }
        return deliver(options, total);
    }

    sim::HeadlessGame game;
    const std::string assets = options.assetsDir.empty() ? M3_ASSET_DIR : options.assetsDir;
    if (!game.open(assets, options.verbose, error)) {
        std::fprintf(stderr, "match3-sim: %s\n", error.c_str());
        return 1;
    }
    sim::PlaySpec spec;
    spec.runSeed = options.seed;
    spec.skill = options.skill;
    spec.tools = options.tools;

    switch (options.mode) {
    case sim::Options::Mode::SaveReplay: {
        Replay replay;
        const sim::PlayResult result =
            sim::playTask(game, {options.replayLevel, options.replayPlay}, spec, &replay);
        // Checked before the replay is written, so an unreadable level leaves an existing replay
        // file untouched.
        if (!result.readable) {
            std::fprintf(stderr, "match3-sim: level %d cannot be read\n", options.replayLevel);
            return 1;
        }
        if (!writeFile(options.replayFile, writeReplay(replay))) {
            return 1;
        }
        std::printf("level %d play %d: %s, score %d, %d frames -> %s\n", result.level, result.play,
                    result.won ? "won" : "lost", result.score, result.frames,
                    options.replayFile.c_str());
        return 0;
    }
    case sim::Options::Mode::Bench: {
        const auto began = std::chrono::steady_clock::now();
        const sim::Signature signature = sim::benchSignature(game, spec, jobsFor(options));
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
        std::printf("%s\n", signature.line().c_str());
        std::fflush(stdout);
        // The timing varies from run to run, so it goes to standard error and standard output
        // holds just the signature line.
        std::fprintf(stderr, "%.2f s, %.0f frames per second over %d jobs\n", seconds,
                     signature.frames / seconds, jobsFor(options));
        return 0;
    }
    case sim::Options::Mode::Check: {
        // dealsOnly overrides the count and gives 0 plays. Otherwise a count of exactly 100
        // becomes kCheckPlays and other counts pass through, so 50 stays 50.
        const int plays = options.dealsOnly      ? 0
                          : options.plays == 100 ? sim::kCheckPlays
                                                 : options.plays;
        const std::vector<std::string> problems =
            sim::checkLevels(game, options.levels, plays, spec, jobsFor(options));
        for (const std::string& problem : problems) {
            std::printf("%s\n", problem.c_str());
        }
        std::printf("%zu level(s) checked, %zu problem(s)\n", options.levels.size(),
                    problems.size());
        return problems.empty() ? 0 : 1;
    }
    default:
        break;
    }

    std::vector<sim::Task> tasks;
    // Numbers the plays across all levels and advances for skipped plays too. Shards therefore
    // split the work without overlap only if each is given the same levels, in the same order, and
    // the same play count.
    std::size_t index = 0;
    for (int level : options.levels) {
        for (int play = 0; play < options.plays; ++play, ++index) {
            // With shardCount 3, shardIndex 1 and two levels of 4 plays, indexes 1, 4 and 7 are
            // kept: play 1 of the first level, then plays 0 and 3 of the second. shardCount is a
            // divisor, so it must not be 0.
            if (index % static_cast<std::size_t>(options.shardCount) ==
                static_cast<std::size_t>(options.shardIndex)) {
                tasks.push_back({level, play});
            }
        }
    }
    const auto began = std::chrono::steady_clock::now();
    // The bar is shown only when standard error is a terminal, which keeps it out of redirected
    // logs.
    const std::vector<sim::PlayResult> results =
        sim::runPlays(game, tasks, spec, jobsFor(options), !options.quiet && isatty(2));
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    sim::Report report;
    // Kept in 64 bits because the sum over many plays can outgrow the int that holds one play's
    // frames.
    std::int64_t frames = 0;
    for (const sim::PlayResult& result : results) {
        report[result.level].add(result);
        frames += result.frames;
    }
    int rc = deliver(options, report);
    // The per-play file is written only once the report has been delivered; failing here still
    // makes the exit code 1.
    if (rc == 0 && !options.playsFile.empty() &&
        !writeFile(options.playsFile, sim::playsJson(results))) {
        rc = 1;
    }
    std::fflush(stdout);
    const int jobs = jobsFor(options);
    // The time is wall time for the whole batch, so dividing by jobs gives the rate of one worker:
    // 1000 plays in 20 s on 4 jobs is 12.5 plays/s per job.
    std::fprintf(stderr,
                 "%zu plays in %.2f s on %d jobs: %.1f plays/s per job, %.0f frames/s per job\n",
                 results.size(), seconds, jobs, results.size() / seconds / jobs,
                 static_cast<double>(frames) / seconds / jobs);
    return rc;
}
