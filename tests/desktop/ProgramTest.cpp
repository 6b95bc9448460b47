// match3 as a player starts it: flags, the screenshot, and the two ways it refuses to start.

#include "tests/desktop/ProcessRunner.h"
#include "tests/support/TempDir.h"

#include <SDL.h>
#include <SDL_image.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>

using desktop_tests::ProcessResult;
using desktop_tests::runProcess;

namespace {

const std::string MATCH3 = M3_MATCH3_PATH;

// The default data folder of the runs below: a temporary one, never the user's.
const std::string& dataHome() {
    // Created on the first call and shared by the tests of this process, so runs without their own
    // --data-dir see the same folder.
    static const testing_support::TempDir dir;
    return dir.path();
}

// The environment of a desktop without any display at all.
std::map<std::string, std::optional<std::string>> noDisplay() {
    // All three variables are removed because SDL could otherwise reach a Wayland session or take
    // a driver forced by the caller's environment, and the run would no longer lack a display.
    return {{"DISPLAY", std::nullopt},
            {"WAYLAND_DISPLAY", std::nullopt},
            {"SDL_VIDEODRIVER", std::nullopt},
            {"XDG_DATA_HOME", dataHome()}};
}

std::map<std::string, std::optional<std::string>> onXvfb() {
    return desktop_tests::sharedDisplayEnvironment(dataHome());
}

// Counts newlines, so a last line without one is not counted. A result of 1 means exactly one
// newline in the text.
std::size_t lineCount(const std::string& text) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

} // namespace

// The whole of standard error is compared, so one extra warning line fails the test. The limit of
// 5 seconds is tighter than the 20-second timeout: the refusal has to come promptly, not merely
// before the kill.
TEST(Match3Program, WithoutADisplaySaysSoInOneLineAndExitsWithTwo) {
    ProcessResult run = runProcess({MATCH3}, noDisplay(), 20);
    ASSERT_FALSE(run.timedOut) << "match3 hung without a display";
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.err, "match3: no display available (set DISPLAY or run under xvfb-run)\n");
    EXPECT_EQ(run.out, "");
    EXPECT_LT(run.seconds, 5.0);
}

namespace {

// A display number no X server listens on.
std::string unusedDisplay() {
    // Both the socket and the lock file must be absent, since either one marks a number as taken.
    // If /tmp/.X917-lock exists, the search moves on to 918.
    for (int n = 917;; ++n) {
        if (!std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(n)) &&
            !std::filesystem::exists("/tmp/.X" + std::to_string(n) + "-lock")) {
            return ":" + std::to_string(n);
        }
    }
}

} // namespace

// Runs match3 once for a screenshot and once for a plain window, because both need the display and
// must refuse in the same way. Exit status 2 is the one expected for display trouble; the asset
// and argument refusals below expect 1.
TEST(Match3Program, ADisplayThatIsNotThereIsNamedInOneLineAndExitsWithTwo) {
    testing_support::TempDir dir;
    std::string display = unusedDisplay();
    auto env = noDisplay();
    env["DISPLAY"] = display;
    for (std::vector<std::string> args :
         {std::vector<std::string>{MATCH3, "--screenshot", dir.file("shot.png")},
          std::vector<std::string>{MATCH3}}) {
        ProcessResult run = runProcess(args, env, 20);
        ASSERT_FALSE(run.timedOut) << "match3 ran on without a display";
        EXPECT_EQ(run.exitCode, 2);
        // rfind with position 0 matches only at the start, so this is a prefix check. The reason
        // inside the parentheses is left open.
        EXPECT_EQ(run.err.rfind("match3: cannot open DISPLAY=" + display + " (", 0), 0u) << run.err;
        EXPECT_NE(run.err.find("or pass --offscreen"), std::string::npos) << run.err;
        EXPECT_EQ(lineCount(run.err), 1u) << run.err;
        EXPECT_FALSE(std::filesystem::exists(dir.file("shot.png")));
    }
}

// Runs with no display variables at all, so the picture can only come from the offscreen path.
// Decoding the file shows that it is a readable image of the requested 360x640, not just that
// something was written.
TEST(Match3Program, OffscreenDrawsTheScreenshotWithoutAnyDisplay) {
    testing_support::TempDir dir;
    ProcessResult run = runProcess({MATCH3, "--offscreen", "--window", "360x640", "--screenshot",
                                    dir.file("shot.png"), "--data-dir", dir.file("data")},
                                   noDisplay(), 60);
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    SDL_Surface* image = IMG_Load(dir.file("shot.png").c_str());
    ASSERT_NE(image, nullptr) << IMG_GetError();
    EXPECT_EQ(image->w, 360);
    EXPECT_EQ(image->h, 640);
    SDL_FreeSurface(image);
}

// Three wrong folders are tried: one that does not exist, one that is empty, and one full of
// unrelated sheets. The last has many plist folders, but none holds plist/Gems.plist directly
// below the folder given, so similar content must not be accepted.
TEST(Match3Program, AFolderWithoutTheAssetLayoutIsRefusedNamingWhatIsMissing) {
    testing_support::TempDir dir;
    std::filesystem::create_directories(dir.file("empty"));
    // Another project's tree: pictures and property lists, but not the game's.
    for (int i = 0; i < 30; ++i) {
        std::string folder = dir.file("other/build-" + std::to_string(i) + "/plist");
        std::filesystem::create_directories(folder);
        std::ofstream(folder + "/Sheet.plist") << "<plist></plist>";
        std::ofstream(folder + "/Sheet.png") << "not a picture";
    }
    struct Case {
        std::string folder;
        std::string said;
    };
    for (const Case& c :
         {Case{dir.file("no-such-assets"),
               "asset directory not found: " + dir.file("no-such-assets")},
          Case{dir.file("empty"),
               dir.file("empty") + " is not the game's asset folder: it lacks plist/Gems.plist"},
          Case{dir.file("other"),
               dir.file("other") + " is not the game's asset folder: it lacks plist/Gems.plist"}}) {
        // Each folder is tried with and without a display. Status 1 in both shows that the assets
        // are checked before the display, since a missing display would give 2.
        for (auto env : {noDisplay(), onXvfb()}) {
            ProcessResult run = runProcess({MATCH3, "--assets", c.folder}, env, 20);
            ASSERT_FALSE(run.timedOut) << c.folder;
            EXPECT_EQ(run.exitCode, 1) << run.err;
            // Only the beginning of the message is compared, so match3 may add a hint after it, as
            // long as everything stays on one line.
            EXPECT_EQ(run.err.rfind("match3: " + c.said, 0), 0u) << run.err;
            EXPECT_EQ(lineCount(run.err), 1u) << run.err;
        }
    }
}

// A command line match3 refuses before it opens a window: "@" in an argument stands for a
// temporary folder that holds a file "file".
struct RefusedRun {
    // Becomes the last part of the test's name, so it must be unique in the list and hold only
    // letters and digits; GoogleTest rejects spaces or dashes here.
    std::string name;
    std::vector<std::string> args;
    std::string line; // the whole of standard error, "@" as above
};

// Carries no state of its own; it only gives the test below its RefusedRun parameter.
class Match3Refuses : public testing::TestWithParam<RefusedRun> {};

// Runs once for each RefusedRun below. The real asset folder and a working display are supplied,
// so neither can be the cause of the refusal, and a timeout means that match3 accepted the
// arguments and kept running.
TEST_P(Match3Refuses, WithOneLineAndExitStatusOne) {
    testing_support::TempDir dir;
    std::ofstream(dir.file("file")) << "x";
    auto expand = [&](std::string text) {
        // The search resumes behind the inserted path, so an "@" in the folder's own name is not
        // expanded again. With the folder "/tmp/x", "@/shot.png" becomes "/tmp/x/shot.png" and the
        // search goes on at index 6.
        for (std::size_t at = text.find('@'); at != text.npos; at = text.find('@', at)) {
            text.replace(at, 1, dir.path());
            at += dir.path().size();
        }
        return text;
    };
    std::vector<std::string> args{MATCH3, "--assets", M3_ASSET_DIR};
    for (const std::string& arg : GetParam().args) {
        args.push_back(expand(arg));
    }
    ProcessResult run = runProcess(args, onXvfb(), 20);
    ASSERT_FALSE(run.timedOut) << "match3 opened its window";
    EXPECT_EQ(run.exitCode, 1);
    // The expected line goes through the same expansion as the arguments, so messages that quote a
    // path can be compared in full.
    EXPECT_EQ(run.err, "match3: " + expand(GetParam().line) + "\n");
    // Matters for the cases that ask for "@/shot.png": a refused run must not leave a picture
    // behind.
    EXPECT_FALSE(std::filesystem::exists(dir.file("shot.png")));
}

// The first four cases break a flag's own rule: an empty value, a number past its range, a size
// below the minimum, a level past the last. The other three pass a well-formed --data-dir that
// cannot be used: the file made by the test, a path below that file, and /proc, which exists as a
// folder but takes no new files. The lambda names each test after its case, so one can be picked
// with a filter.
INSTANTIATE_TEST_SUITE_P(
    Match3Program, Match3Refuses,
    testing::Values(
        RefusedRun{"EmptyScreenshotName",
                   {"--screenshot", ""},
                   "--screenshot wants a PNG file name, not an empty value (see match3 --help)"},
        RefusedRun{"FramesPastTheRange",
                   {"--screenshot", "@/shot.png", "--frames", "99999999999"},
                   "--frames wants a whole number from 1 to 1000000, not 99999999999 (see match3 "
                   "--help)"},
        RefusedRun{"WindowSmallerThanTheWindowCanBe",
                   {"--window", "64x64"},
                   "--window wants WIDTHxHEIGHT, 180 to 8192 wide and 240 to 8192 high, not 64x64 "
                   "(see match3 --help)"},
        RefusedRun{"LevelPastTheShippedLevels",
                   {"--level", "9999"},
                   "--level wants a whole number from 1 to 200, not 9999 (see match3 --help)"},
        RefusedRun{"DataDirIsAFile",
                   {"--data-dir", "@/file", "--screenshot", "@/shot.png"},
                   "the data folder @/file is a file, not a folder"},
        RefusedRun{"DataDirBelowAFile",
                   {"--data-dir=@/file/deep/saves", "--screenshot", "@/shot.png"},
                   "cannot create the data folder @/file/deep/saves: Not a directory"},
        RefusedRun{"DataDirUnwritable",
                   {"--data-dir", "/proc", "--screenshot", "@/shot.png"},
                   "cannot write in the data folder /proc"}),
    [](const testing::TestParamInfo<RefusedRun>& param) { return param.param.name; });

// Every value is attached with "=", while the other tests mostly pass it as a separate argument.
// Neither "deep" nor "deep/data" exists beforehand, so match3 has to create the parent folder too.
TEST(Match3Program, FlagsTakeTheirValuesAfterAnEqualsSignAndMakeAMissingDataFolder) {
    testing_support::TempDir dir;
    std::string png = dir.file("shot.png");
    ProcessResult run = runProcess({MATCH3, "--assets=" + std::string(M3_ASSET_DIR),
                                    "--data-dir=" + dir.file("deep/data"), "--window=360x640",
                                    "--screenshot=" + png, "--frames=3"},
                                   onXvfb(), 60);
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(std::filesystem::exists(png));
    EXPECT_TRUE(std::filesystem::is_directory(dir.file("deep/data")));
}

// Help must work without a display, hence status 0 under noDisplay(). A new flag is covered only
// once it is added to this list.
TEST(Match3Program, HelpListsEveryFlagAndBadFlagsAreRefused) {
    ProcessResult help = runProcess({MATCH3, "--help"}, noDisplay(), 20);
    EXPECT_EQ(help.exitCode, 0);
    for (const char* flag : {"--data-dir", "--seed", "--level", "--assets", "--screenshot",
                             "--frames", "--window", "--software", "--offscreen", "--help"}) {
        EXPECT_NE(help.out.find(flag), std::string::npos) << flag;
    }

    // A known flag with a bad value and an unknown flag take different routes to refusal; in both
    // the message has to name the flag at fault.
    ProcessResult bad = runProcess({MATCH3, "--seed", "many"}, noDisplay(), 20);
    EXPECT_NE(bad.exitCode, 0);
    EXPECT_NE(bad.err.find("--seed"), std::string::npos) << bad.err;
    ProcessResult unknown = runProcess({MATCH3, "--fullscreen"}, noDisplay(), 20);
    EXPECT_NE(unknown.exitCode, 0);
    EXPECT_NE(unknown.err.find("--fullscreen"), std::string::npos) << unknown.err;
}

TEST(Match3Program, ScreenshotOfTheGalleryHasTheWindowSizeAndShowsPictures) {
    testing_support::TempDir dir;
    std::string png = dir.file("gallery.png");
    ProcessResult run =
        runProcess({MATCH3, "--gallery", "--assets", M3_ASSET_DIR, "--data-dir", dir.file("data"),
                    "--window", "360x640", "--screenshot", png, "--frames", "5"},
                   onXvfb(), 60);
    ASSERT_FALSE(run.timedOut);
    ASSERT_EQ(run.exitCode, 0) << run.err;

    SDL_Surface* loaded = IMG_Load(png.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    // Brings the picture to 32 bits per pixel whatever format the PNG loads as, so the shifts by
    // 16, 8 and 0 below pick red, green and blue.
    SDL_Surface* image = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->w, 360);
    EXPECT_EQ(image->h, 640);

    // Not blank: many colours (art, not a cleared window) and a real spread of brightness.
    std::set<std::uint32_t> colours;
    double sum = 0, sumSquares = 0;
    for (int y = 0; y < image->h; ++y) {
        // Rows are stepped by pitch, which counts bytes and may include padding, so the offset is
        // added before the cast to 32-bit pixels.
        auto* row = reinterpret_cast<const std::uint32_t*>(
            static_cast<const std::uint8_t*>(image->pixels) + y * image->pitch);
        for (int x = 0; x < image->w; ++x) {
            // Drops the alpha byte, so pixels that differ only in transparency count as one
            // colour.
            std::uint32_t p = row[x] & 0xFFFFFF;
            colours.insert(p);
            // Weighted brightness from 0 to 255; pure green, for example, gives 0.59 * 255, about
            // 150.
            double luma = 0.3 * ((p >> 16) & 0xFF) + 0.59 * ((p >> 8) & 0xFF) + 0.11 * (p & 0xFF);
            sum += luma;
            sumSquares += luma * luma;
        }
    }
    double n = static_cast<double>(image->w) * image->h;
    // Standard deviation as the root of the mean square less the squared mean. A half black, half
    // white picture has mean 127.5 and mean square 32512.5, which gives 127.5; a picture of one
    // colour gives about 0.
    double deviation = std::sqrt(sumSquares / n - (sum / n) * (sum / n));
    SDL_FreeSurface(image);
    // The two limits catch different failures: a smooth gradient of close shades may have many
    // colours but little spread, and a black and white pattern has a wide spread but only two
    // colours.
    EXPECT_GT(colours.size(), 500u);
    EXPECT_GT(deviation, 20.0);
}

// The fixed seed and a fresh data folder keep the run independent of earlier ones. The frame count
// has to reach the goal reminder; if the opening gets longer, 400 may no longer be enough and the
// log check below fails.
TEST(Match3Program, LevelFlagPlaysTheLevelUpToItsFirstWindow) {
    testing_support::TempDir dir;
    std::string png = dir.file("level.png");
    // 400 frames: the deal, the opening slide and the goal reminder the rules open once the
    // board rests.
    ProcessResult run = runProcess(
        {MATCH3, "--assets", M3_ASSET_DIR, "--data-dir", dir.file("data"), "--level", "1", "--seed",
         "3", "--window", "360x640", "--screenshot", png, "--frames", "400", "--offscreen"},
        onXvfb(), 120);
    ASSERT_FALSE(run.timedOut);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // Both streams are joined, so the test does not depend on which one the log line goes to. The
    // absence of "gallery" then shows that --level led to the level and not to the picture
    // gallery.
    EXPECT_NE((run.out + run.err).find("[GameUI] open goal reminder"), std::string::npos)
        << run.out << run.err;
    EXPECT_EQ((run.out + run.err).find("gallery"), std::string::npos) << run.out << run.err;
    EXPECT_TRUE(std::filesystem::exists(png));
}
