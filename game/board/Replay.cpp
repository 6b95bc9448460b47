/*
 * Converts a recorded play between the Replay struct and a line-based text. Reading checks the
 * header line, then takes keyed lines one by one, splitting each into words and range-checking its
 * numbers, and gives up at the first thing it cannot accept. What concerns the text as a whole,
 * such as missing lines or an event past the end, is tested after the last line. Writing produces
 * the same kinds of lines but checks no limits, so a Replay outside ReplayLimits yields text that
 * reading refuses. Both directions share one table of event names.
 */
#include "game/board/Replay.h"

#include "engine/base/Log.h"

#include <charconv>
#include <cstring>
#include <sstream>

namespace {

constexpr const char* kMagic = "m3replay 1";

// Indexed by the value of ReplayEventKind, so the order must match the enum: "down" is 0 for
// TouchDown, "tipok" is 7 for TipOk. A new kind needs its name at the same position and a larger
// array.
constexpr std::array<const char*, 9> kEventNames{
    "down", "move", "up", "tool", "cancel", "continue", "giveup", "tipok", "skipguide"};

// Splits a line at single spaces into at most `max` words; false when there are more.
bool splitWords(const std::string& line, std::vector<std::string>& words, std::size_t max) {
    words.clear();
    std::istringstream in(line);
    std::string word;
    // Extraction skips any run of whitespace, so repeated spaces or tabs never yield an empty
    // word. When the limit is passed, `words` still holds the first `max` words.
    while (in >> word) {
        if (words.size() == max) {
            return false;
        }
        words.push_back(word);
    }
    return true;
}

// A whole decimal integer within [low, high].
bool readInt(const std::string& word, long long low, long long high, long long& out) {
    const char* first = word.data();
    const char* last = first + word.size();
    long long value = 0;
    const auto [end, error] = std::from_chars(first, last, value);
    // Comparing `end` with `last` rejects a number followed by other text, such as "12x". Empty
    // words and values too large for long long come back as an error, and `out` is left untouched
    // on failure.
    if (error != std::errc() || end != last || value < low || value > high) {
        return false;
    }
    out = value;
    return true;
}

// Starts from a fresh result, so a refused text hands back a default Replay and none of the fields
// read so far.
ReplayReadResult refuse(const char* error, int line) {
    ReplayReadResult result;
    result.error = error;
    result.line = line;
    engine::log("[Replay] refused: %s (line %d)", error, line);
    return result;
}

} // namespace

const char* replayEventName(ReplayEventKind kind) {
    return kEventNames[static_cast<std::size_t>(kind)];
}

ReplayReadResult readReplay(const std::string& text) {
    if (text.size() > ReplayLimits::kMaxBytes) {
        return refuse("file too large", 0);
    }
    ReplayReadResult result;
    Replay& replay = result.replay;
    std::istringstream in(text);
    std::string line;
    std::vector<std::string> words;
    int number = 0;
    bool sawLevel = false;
    bool sawSeed = false;
    bool sawFrames = false;
    bool ended = false;
    long long value = 0;

    // The header must match exactly, without even a trailing space. An empty text also ends here,
    // because there is no first line to get.
    if (!std::getline(in, line) || line != kMagic) {
        return refuse("not a replay", 1);
    }
    number = 1;
    while (std::getline(in, line)) {
        ++number;
        if (ended) {
            // Only empty lines may follow "end"; a '#' line is refused here too, since this test
            // comes before the one that skips comments.
            if (!line.empty()) {
                return refuse("text after end", number);
            }
            continue;
        }
        if (line.empty() || line[0] == '#') {
            continue;
        }
        // Eight words leave room for the longest line accepted below, "tools" with its key and six
        // counts.
        if (!splitWords(line, words, 8) || words.empty()) {
            return refuse("too many words", number);
        }
        const std::string& key = words[0];
        // The number is read inside the condition, so one out of range falls through to "bad line"
        // at the bottom. Keys may come in any order, and a repeated one replaces the earlier
        // value.
        if (key == "level" && words.size() == 2 &&
            readInt(words[1], 1, ReplayLimits::kMaxLevel, value)) {
            replay.level = static_cast<int>(value);
            sawLevel = true;
        } else if (key == "seed" && words.size() == 2 &&
                   readInt(words[1], 0, 0xffffffffll, value)) {
            // The upper bound 0xffffffff makes this cast lossless.
            replay.seed = static_cast<std::uint32_t>(value);
            sawSeed = true;
        } else if (key == "tools" && words.size() == 1 + Replay::kToolCount) {
            for (int t = 0; t < Replay::kToolCount; ++t) {
                if (!readInt(words[static_cast<std::size_t>(t) + 1], 0, ReplayLimits::kMaxToolCount,
                             value)) {
                    return refuse("bad tool count", number);
                }
                replay.tools[static_cast<std::size_t>(t)] = static_cast<int>(value);
            }
        } else if (key == "boosts" && words.size() == 4) {
            for (std::size_t b = 0; b < 3; ++b) {
                if (!readInt(words[b + 1], 0, 1, value)) {
                    return refuse("bad boost", number);
                }
                replay.boosts[b] = value == 1;
            }
        } else if (key == "frames" && words.size() == 2 &&
                   readInt(words[1], 0, ReplayLimits::kMaxFrames, value)) {
            replay.frames = static_cast<int>(value);
            sawFrames = true;
        } else if (key == "event" && (words.size() == 3 || words.size() == 4)) {
            if (replay.inputs.size() == ReplayLimits::kMaxInputs) {
                return refuse("too many events", number);
            }
            ReplayInput input;
            if (!readInt(words[1], 0, ReplayLimits::kMaxFrames, value)) {
                return refuse("bad frame", number);
            }
            input.frame = static_cast<int>(value);
            // Frames may repeat but not go back: 5, 5, 7 is accepted, 5, 4 is not. ReplayPlayer
            // walks the inputs with a single index and depends on this order.
            if (!replay.inputs.empty() && input.frame < replay.inputs.back().frame) {
                return refuse("frames out of order", number);
            }
            std::size_t kind = 0;
            while (kind < kEventNames.size() && words[2] != kEventNames[kind]) {
                ++kind;
            }
            if (kind == kEventNames.size()) {
                return refuse("unknown event", number);
            }
            input.event.kind = static_cast<ReplayEventKind>(kind);
            // Relies on the enum order: kinds up to Tool carry a value, later ones do not. So
            // "event 12 down 45" needs four words and "event 12 cancel" three. writeReplay makes
            // the same comparison, and the two must stay alike.
            const bool hasValue = input.event.kind <= ReplayEventKind::Tool;
            if (hasValue != (words.size() == 4)) {
                return refuse("bad event value", number);
            }
            if (hasValue) {
                const bool tool = input.event.kind == ReplayEventKind::Tool;
                // A touch takes -1 to 89, a tool 0 to 5.
                if (!readInt(words[3], tool ? 0 : -1, tool ? Replay::kToolCount - 1 : 89, value)) {
                    return refuse("bad event value", number);
                }
                input.event.value = static_cast<int>(value);
            }
            replay.inputs.push_back(input);
        } else if (key == "end" && words.size() == 1) {
            ended = true;
        } else {
            return refuse("bad line", number);
        }
    }
    // A text cut off before its "end" line is refused instead of being accepted as a shorter play.
    if (!ended) {
        return refuse("no end line", number);
    }
    if (!sawLevel || !sawSeed || !sawFrames) {
        return refuse("level, seed or frames missing", 0);
    }
    // The events are in frame order, so checking the last one covers them all. It has to wait
    // until here because the "frames" line may follow the events. An event exactly at `frames` is
    // allowed, as the player delivers inputs before it tests for the end.
    if (!replay.inputs.empty() && replay.inputs.back().frame > replay.frames) {
        return refuse("event after the last frame", 0);
    }
    result.ok = true;
    return result;
}

// Writes "tools" and "boosts" even when they hold only defaults, though readReplay accepts a text
// without them.
std::string writeReplay(const Replay& replay) {
    std::ostringstream out;
    out << kMagic << "\n";
    out << "level " << replay.level << "\n";
    out << "seed " << replay.seed << "\n";
    out << "tools";
    for (int count : replay.tools) {
        out << " " << count;
    }
    out << "\nboosts";
    for (bool boost : replay.boosts) {
        out << " " << (boost ? 1 : 0);
    }
    out << "\nframes " << replay.frames << "\n";
    for (const ReplayInput& input : replay.inputs) {
        out << "event " << input.frame << " " << replayEventName(input.event.kind);
        if (input.event.kind <= ReplayEventKind::Tool) {
            out << " " << input.event.value;
        }
        out << "\n";
    }
    out << "end\n";
    return out.str();
}
