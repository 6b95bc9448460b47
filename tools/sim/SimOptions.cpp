/*
 * Turns the command line's words into an Options record, or gives a reason why it cannot.
 * parseOptions walks the words once from left to right; its local helpers fetch a flag's value and
 * check its range through parseInt, while parseLevels reads level lists. When a flag with a value
 * is repeated, the last one counts. After a failure the options may be partly filled, so they are
 * meant for use only when true comes back.
 */
#include "tools/sim/SimOptions.h"

#include <cerrno>
#include <cstdlib>
#include <sstream>

namespace sim {

namespace {

// Accepts a whole decimal number within the given bounds and writes out only on success. The
// length limit still leaves room for the largest bound used here, 4294967295 with its ten digits.
bool parseInt(const std::string& text, long low, long high, long& out) {
    if (text.empty() || text.size() > 12) {
        return false;
    }
    char* end = nullptr;
    // strtol reports overflow through errno but never clears it, so an old error would otherwise
    // be taken for a new one.
    errno = 0;
    const long value = std::strtol(text.c_str(), &end, 10);
    // The end test turns away trailing text such as "12x", and also words without digits, where
    // end stays at the start.
    if (errno != 0 || *end != '\0' || value < low || value > high) {
        return false;
    }
    out = value;
    return true;
}

} // namespace

// "1-3,7" gives 1, 2, 3, 7. Order and repeats are kept, so "5,4-5" lists level 5 twice. A failure
// can leave the parts read so far in the list.
bool parseLevels(const std::string& text, std::vector<int>& levels) {
    levels.clear();
    std::istringstream parts(text);
    std::string part;
    // An empty part in the middle, as in "1,,3", fails in parseInt. A comma at the very end adds
    // no part and is accepted.
    while (std::getline(parts, part, ',')) {
        const std::size_t dash = part.find('-');
        long first = 0;
        long last = 0;
        if (dash == std::string::npos) {
            if (!parseInt(part, 1, kMaxLevel, first)) {
                return false;
            }
            last = first;
        } else if (!parseInt(part.substr(0, dash), 1, kMaxLevel, first) ||
                   !parseInt(part.substr(dash + 1), 1, kMaxLevel, last) || last < first) {
            return false;
        }
        for (long level = first; level <= last; ++level) {
            levels.push_back(static_cast<int>(level));
        }
    }
    return !levels.empty();
}

bool parseOptions(const std::vector<std::string>& args, Options& options, std::string& error) {
    std::size_t i = 0;
    // "merge" is recognised only as the first word; anywhere else it is treated like any other
    // word.
    if (!args.empty() && args[0] == "merge") {
        options.mode = Options::Mode::Merge;
        i = 1;
    }
    options.levels.clear();
    // Levels 1 to 200 are the default; parseLevels clears them when --levels is given.
    for (int level = 1; level <= 200; ++level) {
        options.levels.push_back(level);
    }
    for (; i < args.size(); ++i) {
        std::string flag = args[i];
        std::string value;
        bool hasValue = false;
        // Only words starting with "--" are split, and only at the first equals sign: "--out=a=b"
        // gives the value "a=b". hasValue is kept apart from the text so that "--out=" counts as a
        // value that is empty.
        if (const std::size_t eq = flag.find('=');
            flag.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = flag.substr(eq + 1);
            flag = flag.substr(0, eq);
            hasValue = true;
        }
        // Without an attached value, the next word is used whatever it looks like, and i moves
        // past it so the loop does not read it again as a flag.
        auto next = [&]() -> bool {
            if (hasValue) {
                return true;
            }
            if (i + 1 >= args.size()) {
                error = flag + " needs a value";
                return false;
            }
            value = args[++i];
            return true;
        };
        // Fetches the value first, then checks its range. Either step sets the error text itself,
        // so callers just return false.
        auto number = [&](long low, long high, long& out) -> bool {
            if (!next()) {
                return false;
            }
            if (!parseInt(value, low, high, out)) {
                error = flag + " wants a whole number from " + std::to_string(low) + " to " +
                        std::to_string(high) + ", not \"" + value + "\"";
                return false;
            }
            return true;
        };
        long n = 0;
        if (flag == "--levels") {
            if (!next()) {
                return false;
            }
            if (!parseLevels(value, options.levels)) {
                error = "--levels wants levels like 1-200 or 1-20,40 (1 to 9999), not \"" + value +
                        "\"";
                return false;
            }
        } else if (flag == "--plays") {
            if (!number(1, kMaxPlays, n)) {
                return false;
            }
            options.plays = static_cast<int>(n);
        } else if (flag == "--seed") {
            if (!number(0, 4294967295L, n)) {
                return false;
            }
            options.seed = static_cast<std::uint32_t>(n);
        } else if (flag == "--jobs") {
            if (!number(1, kMaxJobs, n)) {
                return false;
            }
            options.jobs = static_cast<int>(n);
        } else if (flag == "--skill") {
            if (!next()) {
                return false;
            }
            char* end = nullptr;
            const double skill = std::strtod(value.c_str(), &end);
            // Written as a negated range so that "nan", which strtod accepts, is refused too:
            // every comparison with it is false.
            if (value.empty() || *end != '\0' || !(skill >= 0 && skill <= 100)) {
                error = "--skill wants a temperature from 0 to 100, not \"" + value + "\"";
                return false;
            }
            options.skill = skill;
        } else if (flag == "--tools" && !hasValue) {
            // Switches take no value, so a form like "--tools=1" misses this branch and ends up as
            // an unknown flag.
            options.tools = true;
        } else if (flag == "--quiet" && !hasValue) {
            options.quiet = true;
        } else if (flag == "--deals-only" && !hasValue) {
            options.dealsOnly = true;
        } else if (flag == "--verbose" && !hasValue) {
            options.verbose = true;
        } else if (flag == "--shard") {
            if (!next()) {
                return false;
            }
            // The count after the slash is parsed first, because it sets the upper limit for the
            // index: "3/4" passes and "4/4" does not.
            const std::size_t slash = value.find('/');
            long index = 0;
            long count = 0;
            if (slash == std::string::npos ||
                !parseInt(value.substr(slash + 1), 1, 100000, count) ||
                !parseInt(value.substr(0, slash), 0, count - 1, index)) {
                error = "--shard wants i/N with 0 <= i < N, not \"" + value + "\"";
                return false;
            }
            options.shardIndex = static_cast<int>(index);
            options.shardCount = static_cast<int>(count);
        } else if (flag == "--out" || flag == "--plot" || flag == "--assets" ||
                   flag == "--plays-out") {
            if (!next()) {
                return false;
            }
            // Catches "--out=" as well as an empty word. The choice below then selects the one
            // field that receives the value.
            if (value.empty()) {
                error = flag + " needs a file name";
                return false;
            }
            (flag == "--out"         ? options.outFile
             : flag == "--plot"      ? options.plotFile
             : flag == "--plays-out" ? options.playsFile
                                     : options.assetsDir) = value;
        } else if (flag == "--bench" && !hasValue) {
            options.mode = Options::Mode::Bench;
        } else if (flag == "--check" && !hasValue) {
            options.mode = Options::Mode::Check;
        } else if (flag == "--save-replay" && !hasValue) {
            // The three words after the flag must exist: with the flag at index 0, at least four
            // words are needed.
            if (i + 3 >= args.size()) {
                error = "--save-replay needs LEVEL PLAY FILE";
                return false;
            }
            long level = 0;
            long play = 0;
            if (!parseInt(args[i + 1], 1, kMaxLevel, level) ||
                !parseInt(args[i + 2], 0, kMaxPlays - 1, play) || args[i + 3].empty()) {
                error = "--save-replay needs LEVEL (1 to 9999) PLAY (from 0) FILE";
                return false;
            }
            // Set only after all three words have passed their checks.
            options.mode = Options::Mode::SaveReplay;
            options.replayLevel = static_cast<int>(level);
            options.replayPlay = static_cast<int>(play);
            options.replayFile = args[i + 3];
            // Together with the loop's own step, this lands on the word after the file name.
            i += 3;
        } else if (options.mode == Options::Mode::Merge && flag.rfind("--", 0) != 0) {
            // In merge mode a word without "--" is an input file; in other modes it is an error.
            options.inputs.push_back(flag);
        } else {
            // Quotes the whole word, including any part after the equals sign that was split off
            // above.
            error = "unknown flag \"" + args[i] + "\"";
            return false;
        }
    }
    // Checked after the loop, as the inputs may come before or after the flags.
    if (options.mode == Options::Mode::Merge && options.inputs.empty()) {
        error = "merge needs the shard outputs to combine";
        return false;
    }
    return true;
}

// The text is a literal, so the caller must not free it. It is not derived from parseOptions, so a
// new flag has to be added in both places.
const char* usageText() {
    return "usage: match3-sim [--levels 1-200] [--plays N] [--seed S] [--jobs N] [--skill T]\n"
           "                  [--tools] [--shard i/N] [--out FILE] [--plot FILE] [--assets DIR]\n"
           "                  [--plays-out FILE] [--quiet] [--verbose]\n"
           "       match3-sim merge SHARD.jsonl... [--out FILE] [--plot FILE]\n"
           "       match3-sim --bench        one signature line of a fixed set of plays\n"
           "       match3-sim --check [--plays 50] [--deals-only]   every level parses, deals\n"
           "                  without a line, offers a move and (unless --deals-only) is won\n"
           "                  at least once\n"
           "       match3-sim --save-replay LEVEL PLAY FILE\n";
}

} // namespace sim
