/*
 * Turns the command line into options, writes the help text and picks the folder the resources are
 * read from. parseOptions() goes through the arguments once, checking each value as it is read,
 * and judges combinations of flags only after the loop, so their order on the command line does
 * not matter. The error string steers it all: the first message ends the loop, and the later
 * checks run only while there is none. Callers must look at the error before using the options,
 * which may hold refused values.
 */
#include "desktop/Options.h"

#include "desktop/WindowShowcase.h"
#include "engine/backends/sdl/SdlApp.h"
#include "game/progress/DataManager.h"

#include <algorithm>
#include <charconv>
#include <filesystem>

namespace desktop {

namespace {

constexpr int MAX_WINDOW_SIDE = 8192;
constexpr long long MAX_FRAMES = 1000000;

// The whole text must be one number: "12x" stops short of the end, and an empty text, a leading
// space or a plus sign fails in from_chars, as does a number too big for long long. `out` may
// already hold a number outside the range when this returns false, so use it only on true.
bool parseInt(const std::string& text, long long low, long long high, long long& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && out >= low && out <= high;
}

// "WxH" within the sizes the window accepts (it never shrinks below its minimum size).
bool parseSize(const std::string& text, int& width, int& height) {
    // Splits at the first x: "800x1200" gives 800 and 1200, while "800x1200x2" fails because
    // "1200x2" is no number. Width and height are written only when both sides pass.
    std::size_t x = text.find('x');
    long long w = 0, h = 0;
    if (x == std::string::npos ||
        !parseInt(text.substr(0, x), engine::sdl::SdlApp::MIN_WINDOW_WIDTH, MAX_WINDOW_SIDE, w) ||
        !parseInt(text.substr(x + 1), engine::sdl::SdlApp::MIN_WINDOW_HEIGHT, MAX_WINDOW_SIDE, h)) {
        return false;
    }
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

bool isDirectory(const std::string& path) {
    // With an error code a path that cannot be examined counts as no folder instead of throwing.
    // An empty path is no folder either, which lets chooseAssetDir() skip a candidate it was not
    // given.
    std::error_code ec;
    return !path.empty() && std::filesystem::is_directory(path, ec);
}

// Resource lookups refuse names holding "..", so the root is handed over without any.
std::string canonical(const std::string& path) {
    std::error_code ec;
    std::filesystem::path resolved = std::filesystem::canonical(path, ec);
    // When the path cannot be resolved it is returned as it came.
    return ec ? path : resolved.string();
}

std::string joined(const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& word : words) {
        // The space goes in front of each word but the first, so nothing trails: "fail", "ask"
        // gives "fail ask".
        text += (text.empty() ? "" : " ") + word;
    }
    return text;
}

std::string range(long long low, long long high) {
    return std::to_string(low) + " to " + std::to_string(high);
}

// The replay, record and state flags among the others; empty when they fit together.
std::string playFlagsProblem(const Options& o) {
    // An empty string means the flag was not given, as parseOptions() refuses empty values; in the
    // same way level and dumpState are 0 only when absent, their ranges starting at 1. The first
    // clash found is the one reported.
    const bool replaying = !o.replay.empty();
    const bool recording = !o.record.empty();
    if (replaying && recording) {
        return "--replay and --record go one at a time";
    }
    if (replaying && o.level > 0) {
        return "--replay plays the level its file names; leave out --level";
    }
    if (recording && o.level == 0) {
        return "--record goes with --level N";
    }
    if ((replaying || recording) && (o.gallery || o.world)) {
        // Both flags together were turned away above, so exactly one is set here and this names
        // the right one.
        return std::string(replaying ? "--replay" : "--record") +
               " plays a level: leave out --gallery and --world";
    }
    if ((replaying || recording) && (!o.showWindow.empty() || !o.dataDir.empty())) {
        return std::string(replaying ? "--replay" : "--record") +
               " plays on a fresh save of its own, without --show-window or --data-dir";
    }
    if (o.fast && !replaying) {
        return "--fast goes with --replay FILE";
    }
    // A replay brings its own level, so either flag will do.
    if (o.dumpState > 0 && !replaying && o.level == 0) {
        return "--dump-state goes with --level N or --replay FILE";
    }
    if (o.dumpState > 0 && !o.showWindow.empty()) {
        return "--dump-state goes without --show-window";
    }
    return "";
}

} // namespace

// Also the list --store-answer is checked against. The vector is made on the first call and lives
// as long as the program, so the reference may be kept.
const std::vector<std::string>& storeAnswers() {
    static const std::vector<std::string> answers{"succeed", "fail", "cancel", "ask"};
    return answers;
}

// The level, frame and window limits and the window names come from the values the parser checks
// with. The seed range, the defaults and the store answers are written out by hand, so a change to
// those must be made here too.
std::string usage() {
    const std::string minWidth = std::to_string(engine::sdl::SdlApp::MIN_WINDOW_WIDTH);
    const std::string minHeight = std::to_string(engine::sdl::SdlApp::MIN_WINDOW_HEIGHT);
    return "usage: match3 [options]   (--flag VALUE or --flag=VALUE)\n"
           "  --data-dir DIR       keep the saved game in DIR, created when missing\n"
           "                       (default: the user's data folder)\n"
           "  --seed N             seed the game's random generator with N (0 to 4294967295)\n"
           "  --level N            play level N (" +
           range(1, DataManager::kLevelCount) +
           ") at once, in place of the title\n"
           "  --show-window NAME   open one level window over level --level (default 12):\n"
           "                       " +
           joined(WindowShowcase::windowNames()) +
           "\n"
           "  --gallery            show the art gallery in place of the game\n"
           "  --world              open the world map in place of the title\n"
           "  --assets DIR         run from the resources in DIR (default: the build's assets)\n"
           "  --screenshot FILE    render the frames, write the window to FILE as PNG, exit\n"
           "  --frames N           frames to render before the screenshot (" +
           range(1, MAX_FRAMES) +
           ", default 1)\n"
           "  --window WxH         window size, " +
           minWidth + " to " + std::to_string(MAX_WINDOW_SIDE) + " wide and " + minHeight + " to " +
           std::to_string(MAX_WINDOW_SIDE) +
           " high\n"
           "                       (default 720x1280, scaled to fit the screen)\n"
           "  --software           use SDL's software renderer\n"
           "  --offscreen          draw without a display (with --screenshot, --timing or "
           "--replay)\n"
           "  --timing             print the times from the start to the title's first frame and\n"
           "                       to the world map's (start tapped at once), then exit\n"
           "  --replay FILE        show a recorded play (its level and seed come from FILE)\n"
           "  --fast               with --replay: as fast as frames can be drawn\n"
           "  --record FILE        record the play of --level N into FILE when it ends\n"
           "  --dump-state N       print the level's state as a JSON line every N frames (" +
           range(1, MAX_FRAMES) +
           ")\n"
           "                       (--replay and --record play on a fresh save of their own)\n"
           "  --shop               open the shop over the first screen\n"
           "  --store-answer WHAT  how the stand-in store answers a purchase: succeed (default),\n"
           "                       fail, cancel, or ask (a dialog of the store asks each time)\n"
           "  --sound-log          log each sound effect and music change the game asks for\n"
           "  --help               show this text\n"
           "keys: Escape or Backspace = back; the mouse is the finger\n";
}

ParsedOptions parseOptions(const std::vector<std::string>& arguments) {
    ParsedOptions parsed;
    Options& o = parsed.options;
    std::string& error = parsed.error;
    // Kept apart from o.frames because the value alone cannot tell "--frames 1" from the default
    // of 1.
    bool framesGiven = false;
    for (std::size_t i = 0; i < arguments.size() && error.empty(); ++i) {
        std::string flag = arguments[i];
        std::optional<std::string> attached; // the value of "--flag=value"
        // Only the first equals sign splits, so "--data-dir=a=b" gives the value "a=b". "--seed="
        // attaches an empty value, which differs from none and gets its own message in value().
        if (std::size_t equals = flag.find('='); flag.rfind("--", 0) == 0 && equals != flag.npos) {
            attached = flag.substr(equals + 1);
            flag.resize(equals);
        }
        // The flag's value into `out`; false with the error set when it is missing or empty.
        auto value = [&](const std::string& what, std::string& out) {
            if (attached) {
                out = *attached;
            } else if (i + 1 < arguments.size() && arguments[i + 1].rfind("--", 0) != 0) {
                // Moves the loop's own index on, or the value would be read again as a flag.
                out = arguments[++i];
            } else {
                error = flag + " needs " + what;
                return false;
            }
            if (out.empty()) {
                error = flag + " wants " + what + ", not an empty value";
                return false;
            }
            return true;
        };
        // `out` counts only when this returns true; the error is set otherwise.
        auto number = [&](long long low, long long high, long long& out) {
            std::string text;
            if (!value("a number", text)) {
                return false;
            }
            if (!parseInt(text, low, high, out)) {
                error = flag + " wants a whole number from " + range(low, high) + ", not " + text;
                return false;
            }
            return true;
        };
        // Refuses "--fast=no" rather than taking it for a yes.
        auto toggle = [&](bool& out) {
            if (attached) {
                error = flag + " takes no value";
                return;
            }
            out = true;
        };
        std::string text;
        long long n = 0;
        if (flag == "--help" || flag == "-h") {
            toggle(o.help);
        } else if (flag == "--software") {
            toggle(o.softwareRenderer);
        } else if (flag == "--offscreen") {
            toggle(o.offscreen);
        } else if (flag == "--gallery") {
            toggle(o.gallery);
        } else if (flag == "--world") {
            toggle(o.world);
        } else if (flag == "--timing") {
            toggle(o.timing);
        } else if (flag == "--fast") {
            toggle(o.fast);
        } else if (flag == "--sound-log") {
            toggle(o.soundLog);
        } else if (flag == "--replay") {
            // The result can be ignored here: a failure has set the error, and that ends the loop.
            value("a replay file", o.replay);
        } else if (flag == "--record") {
            value("a file to record into", o.record);
        } else if (flag == "--dump-state") {
            if (number(1, MAX_FRAMES, n)) {
                o.dumpState = static_cast<int>(n);
            }
        } else if (flag == "--shop") {
            toggle(o.shop);
        } else if (flag == "--store-answer") {
            const auto& answers = storeAnswers();
            // The name is looked up only after value() succeeded, so its message about a missing
            // value is not overwritten.
            if (value("an answer", o.storeAnswer) &&
                std::find(answers.begin(), answers.end(), o.storeAnswer) == answers.end()) {
                error = "--store-answer wants one of " + joined(answers) + ", not " + o.storeAnswer;
            }
        } else if (flag == "--data-dir") {
            value("a folder", o.dataDir);
        } else if (flag == "--assets") {
            value("a folder", o.assetsDir);
        } else if (flag == "--show-window") {
            const auto& names = WindowShowcase::windowNames();
            if (value("a window name", o.showWindow) &&
                std::find(names.begin(), names.end(), o.showWindow) == names.end()) {
                error = "--show-window wants one of " + joined(names) + ", not " + o.showWindow;
            }
        } else if (flag == "--screenshot") {
            value("a PNG file name", o.screenshot);
        } else if (flag == "--seed") {
            // The upper limit is the largest 32-bit unsigned number, 4294967295, so the cast loses
            // nothing.
            if (number(0, 0xFFFFFFFFll, n)) {
                o.seed = static_cast<std::uint32_t>(n);
            }
        } else if (flag == "--level") {
            if (number(1, DataManager::kLevelCount, n)) {
                o.level = static_cast<int>(n);
            }
        } else if (flag == "--frames") {
            if (number(1, MAX_FRAMES, n)) {
                o.frames = static_cast<int>(n);
                framesGiven = true;
            }
        } else if (flag == "--window") {
            if (value("a size WIDTHxHEIGHT", text) &&
                !parseSize(text, o.windowWidth, o.windowHeight)) {
                error = "--window wants WIDTHxHEIGHT, " +
                        range(engine::sdl::SdlApp::MIN_WINDOW_WIDTH, MAX_WINDOW_SIDE) +
                        " wide and " +
                        range(engine::sdl::SdlApp::MIN_WINDOW_HEIGHT, MAX_WINDOW_SIDE) +
                        " high, not " + text;
            }
        } else {
            // Words without dashes end up here as well, unless a flag before them took them as its
            // value.
            error = "unknown option " + flag;
        }
    }
    // From here on the whole command line is known, so --screenshot may come before or after
    // --frames.
    if (parsed.ok() && framesGiven && o.screenshot.empty()) {
        error = "--frames goes with --screenshot FILE";
    }
    if (parsed.ok() && o.gallery && (o.level > 0 || !o.showWindow.empty())) {
        error = "--gallery shows no level: leave out --level and --show-window";
    }
    // Also the check that catches --gallery together with --world; the one above looks only at the
    // level flags.
    if (parsed.ok() && o.world && (o.gallery || o.level > 0 || !o.showWindow.empty())) {
        error = "--world opens the map: leave out --gallery, --level and --show-window";
    }
    // Without a screenshot an offscreen run would go on unseen until killed; a replay ends.
    if (parsed.ok() && o.offscreen && o.screenshot.empty() && !o.timing && o.replay.empty()) {
        error = "--offscreen goes with --screenshot FILE, --timing or --replay FILE";
    }
    if (parsed.ok()) {
        // Returns an empty string when the flags agree, which leaves the result free of errors for
        // the check that follows.
        error = playFlagsProblem(o);
    }
    if (parsed.ok() && o.shop && (o.gallery || !o.showWindow.empty())) {
        error = "--shop opens over the game, not with --gallery or --show-window";
    }
    return parsed;
}

// Tries the requested folder, then the one beside the program, then the built-in one. An empty
// result means failure, with `error` set; on success `error` is left as it was.
std::string chooseAssetDir(const std::string& requested, const std::string& besideProgram,
                           const std::string& builtIn, std::string& error) {
    // A folder asked for by name has no fallback: a mistyped --assets fails instead of quietly
    // running from other resources.
    if (!requested.empty()) {
        if (isDirectory(requested)) {
            return canonical(requested);
        }
        error = "asset directory not found: " + requested;
        return "";
    }
    if (isDirectory(besideProgram)) {
        return canonical(besideProgram);
    }
    if (isDirectory(builtIn)) {
        return canonical(builtIn);
    }
    // Names the folder beside the program if there is such a path, even though the built-in one
    // was tried too.
    error = "asset directory not found: " + (besideProgram.empty() ? builtIn : besideProgram) +
            " (build the m3_assets target, or pass --assets DIR)";
    return "";
}

} // namespace desktop
