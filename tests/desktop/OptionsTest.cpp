// match3's command line and the choice of its asset folder.

#include "desktop/Options.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

using desktop::parseOptions;

// The flags are passed as separate words here, a flag followed by its value; the values sit at or
// near the limits of their ranges where there is one, such as 200 for the level and 180x240 for
// the window.
TEST(Options, EveryFlagIsRead) {
    desktop::ParsedOptions parsed =
        parseOptions({"--data-dir", "saves", "--seed", "4294967295", "--level", "200", "--assets",
                      "res", "--screenshot", "out.png", "--frames", "5", "--window", "180x240",
                      "--software", "--show-window", "continue", "--sound-log"});
    // Stops the test with the parser's own message, since the options mean nothing after a
    // refusal.
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    const desktop::Options& o = parsed.options;
    EXPECT_EQ(o.dataDir, "saves");
    // Asserted before the dereference below, because reading an empty optional is undefined.
    ASSERT_TRUE(o.seed.has_value());
    // The largest unsigned 32-bit value, 2^32 - 1. A parser that went through a signed 32-bit int
    // would lose it.
    EXPECT_EQ(*o.seed, 4294967295u);
    EXPECT_EQ(o.level, 200);
    EXPECT_EQ(o.assetsDir, "res");
    EXPECT_EQ(o.screenshot, "out.png");
    EXPECT_EQ(o.frames, 5);
    EXPECT_EQ(o.windowWidth, 180); // the smallest window there is
    EXPECT_EQ(o.windowHeight, 240);
    EXPECT_TRUE(o.softwareRenderer);
    EXPECT_EQ(o.showWindow, "continue");
    EXPECT_TRUE(o.soundLog);
    // Switches that were not given must stay off, even on a line that sets nearly everything else.
    EXPECT_FALSE(o.offscreen);
    EXPECT_FALSE(o.help);

    // An empty command line is valid and shows the defaults.
    desktop::ParsedOptions none = parseOptions({});
    ASSERT_TRUE(none.ok());
    EXPECT_FALSE(none.options.seed.has_value());
    // The default of one frame is accepted without --screenshot, although giving --frames without
    // it is refused in the table below. The rule is therefore about the flag being given and not
    // about the value.
    EXPECT_EQ(none.options.frames, 1);
    EXPECT_TRUE(parseOptions({"-h"}).options.help);

    // Both ways of passing a value may be mixed on one line with switches that take none.
    desktop::ParsedOptions shop = parseOptions({"--shop", "--store-answer=cancel"});
    ASSERT_TRUE(shop.ok()) << shop.error;
    EXPECT_TRUE(shop.options.shop);
    EXPECT_EQ(shop.options.storeAnswer, "cancel");
    // Checked on the empty command line from above, so that these values are seen to come from the
    // flags and not from the defaults.
    EXPECT_FALSE(none.options.shop);
    EXPECT_TRUE(none.options.storeAnswer.empty());
    EXPECT_FALSE(none.options.soundLog);
}

// The attached form must give the same results as two separate words. The value runs from the
// first equals sign to the end of the word, so a=b arrives whole as the folder name.
TEST(Options, ValuesMayFollowAnEqualsSign) {
    desktop::ParsedOptions parsed =
        parseOptions({"--screenshot=shot.png", "--frames=3", "--window=360x640", "--seed=0",
                      "--data-dir=a=b", "--offscreen", "--timing"});
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    EXPECT_EQ(parsed.options.screenshot, "shot.png");
    EXPECT_EQ(parsed.options.frames, 3);
    EXPECT_EQ(parsed.options.windowHeight, 640);
    // Zero is a seed like any other. The optional keeps it apart from no seed at all, which a
    // plain number with zero as its default could not do.
    EXPECT_EQ(*parsed.options.seed, 0u);
    EXPECT_EQ(parsed.options.dataDir, "a=b"); // only the first "=" separates
    // Accepted here because the line also has --screenshot and --timing; on its own --offscreen is
    // refused.
    EXPECT_TRUE(parsed.options.offscreen);
    EXPECT_TRUE(parsed.options.timing);
}

// One refused command line. The name becomes part of the test's name, so it has to be unique
// within the table and made of letters and digits only.
struct BadCommandLine {
    std::string name;
    std::vector<std::string> args;
    // Compared in full, so any change to a message's wording has to be made in this table as well.
    std::string error; // the whole message
};

class OptionsRefused : public testing::TestWithParam<BadCommandLine> {};

// The message must match exactly, which also shows that the right rule refused the line and not
// some other one that happened to apply.
TEST_P(OptionsRefused, WithAMessageNamingTheFlagAndWhatItTakes) {
    desktop::ParsedOptions parsed = parseOptions(GetParam().args);
    EXPECT_FALSE(parsed.ok());
    EXPECT_EQ(parsed.error, GetParam().error);
}

// Numbers are tried just outside their limits: 0 and 201 for a level, 4294967296 for a seed, 179
// for a width. Text after a number, as in 3x, is refused too. A missing value and an empty one get
// different messages, "needs" and "wants". A following word that starts with two dashes is not
// taken as a value, so --screenshot --frames reports a missing file name, whereas the -1 after
// --seed is taken and then refused as a number.
INSTANTIATE_TEST_SUITE_P(
    Options, OptionsRefused,
    testing::Values(
        BadCommandLine{"NegativeSeed",
                       {"--seed", "-1"},
                       "--seed wants a whole number from 0 to 4294967295, not -1"},
        BadCommandLine{"SeedPastRange",
                       {"--seed", "4294967296"},
                       "--seed wants a whole number from 0 to 4294967295, not 4294967296"},
        BadCommandLine{
            "LevelZero", {"--level", "0"}, "--level wants a whole number from 1 to 200, not 0"},
        BadCommandLine{"LevelPastTheShippedOnes",
                       {"--level", "201"},
                       "--level wants a whole number from 1 to 200, not 201"},
        BadCommandLine{"LevelNotANumber",
                       {"--level=3x"},
                       "--level wants a whole number from 1 to 200, not 3x"},
        BadCommandLine{"FramesPastRange",
                       {"--screenshot", "a.png", "--frames", "99999999999"},
                       "--frames wants a whole number from 1 to 1000000, not 99999999999"},
        BadCommandLine{
            "FramesWithoutScreenshot", {"--frames", "3"}, "--frames goes with --screenshot FILE"},
        BadCommandLine{"GalleryWithALevel",
                       {"--gallery", "--level", "3"},
                       "--gallery shows no level: leave out --level and --show-window"},
        BadCommandLine{"WorldWithALevel",
                       {"--world", "--level", "3"},
                       "--world opens the map: leave out --gallery, --level and --show-window"},
        BadCommandLine{"OffscreenWithoutScreenshot",
                       {"--offscreen"},
                       "--offscreen goes with --screenshot FILE, --timing or --replay FILE"},
        BadCommandLine{"ReplayAndRecord",
                       {"--replay", "a", "--record", "b", "--level", "1"},
                       "--replay and --record go one at a time"},
        BadCommandLine{"ReplayWithALevel",
                       {"--replay", "a", "--level", "1"},
                       "--replay plays the level its file names; leave out --level"},
        BadCommandLine{"RecordWithoutALevel", {"--record", "a"}, "--record goes with --level N"},
        BadCommandLine{"RecordOnTheSavedGame",
                       {"--record", "a", "--level", "1", "--data-dir", "d"},
                       "--record plays on a fresh save of its own, without --show-window or "
                       "--data-dir"},
        BadCommandLine{"FastWithoutReplay", {"--fast"}, "--fast goes with --replay FILE"},
        BadCommandLine{"DumpStateWithoutALevel",
                       {"--dump-state", "10"},
                       "--dump-state goes with --level N or --replay FILE"},
        BadCommandLine{"DumpStateEveryZeroFrames",
                       {"--level", "1", "--dump-state", "0"},
                       "--dump-state wants a whole number from 1 to 1000000, not 0"},
        BadCommandLine{
            "WindowWithoutHeight",
            {"--window", "360"},
            "--window wants WIDTHxHEIGHT, 180 to 8192 wide and 240 to 8192 high, not 360"},
        BadCommandLine{
            "WindowBelowItsMinimum",
            {"--window", "64x64"},
            "--window wants WIDTHxHEIGHT, 180 to 8192 wide and 240 to 8192 high, not 64x64"},
        BadCommandLine{
            "WindowJustTooNarrow",
            {"--window", "179x640"},
            "--window wants WIDTHxHEIGHT, 180 to 8192 wide and 240 to 8192 high, not 179x640"},
        BadCommandLine{"EmptyScreenshot",
                       {"--screenshot", ""},
                       "--screenshot wants a PNG file name, not an empty value"},
        BadCommandLine{"EmptyAttachedDataDir",
                       {"--data-dir="},
                       "--data-dir wants a folder, not an empty value"},
        BadCommandLine{"MissingValue", {"--data-dir"}, "--data-dir needs a folder"},
        BadCommandLine{"FlagWhereAValueBelongs",
                       {"--screenshot", "--frames", "3"},
                       "--screenshot needs a PNG file name"},
        BadCommandLine{"SwitchWithAValue", {"--software=yes"}, "--software takes no value"},
        BadCommandLine{"UnknownFlag", {"--fullscreen"}, "unknown option --fullscreen"},
        BadCommandLine{"ShopOverTheGallery",
                       {"--shop", "--gallery"},
                       "--shop opens over the game, not with --gallery or --show-window"},
        BadCommandLine{"UnknownStoreAnswer",
                       {"--store-answer", "refund"},
                       "--store-answer wants one of succeed fail cancel ask, not refund"},
        BadCommandLine{"UnknownWindow",
                       {"--show-window", "shop"},
                       "--show-window wants one of start start-tutorial goal ready win lose "
                       "continue fail-continue pause tip guide, not shop"}),
    [](const testing::TestParamInfo<BadCommandLine>& param) { return param.param.name; });

// Replaying and recording are parsed on separate lines because the two flags refuse each other.
// The replay has no --level, since the file names its level, while the recording needs one.
TEST(Options, PlayFlagsAreRead) {
    // --dump-state is accepted without --level here because --replay is enough for it, and --fast
    // depends on --replay as well.
    desktop::ParsedOptions replay =
        parseOptions({"--replay", "a.replay", "--fast", "--dump-state=30", "--offscreen"});
    ASSERT_TRUE(replay.ok()) << replay.error;
    EXPECT_EQ(replay.options.replay, "a.replay");
    EXPECT_TRUE(replay.options.fast);
    EXPECT_EQ(replay.options.dumpState, 30);
    EXPECT_TRUE(replay.options.offscreen); // a replay ends by itself

    // Recording is given no data folder, because it plays on a fresh save and refuses --data-dir.
    desktop::ParsedOptions record = parseOptions({"--level", "1", "--record", "b.replay"});
    ASSERT_TRUE(record.ok()) << record.error;
    EXPECT_EQ(record.options.record, "b.replay");
    EXPECT_EQ(record.options.level, 1);
}

// The arguments are the requested folder, the one beside the program, the built-in one and a place
// for the error. Empty text means that no folder was named. The first three calls each move one
// step down that order.
TEST(Options, AssetFolderIsTheRequestedOneElseBesideTheProgramElseTheBuiltIn) {
    testing_support::TempDir dir;
    // The folders have to exist, because the choice depends on what is on disk; b is also needed
    // for the path b/../a to resolve.
    std::filesystem::create_directories(dir.file("a"));
    std::filesystem::create_directories(dir.file("b"));
    std::string error;
    EXPECT_EQ(desktop::chooseAssetDir(dir.file("a"), dir.file("b"), "", error), dir.file("a"));
    // Both remaining candidates exist here, so this shows that the folder beside the program wins
    // over the built-in one.
    EXPECT_EQ(desktop::chooseAssetDir("", dir.file("b"), dir.file("a"), error), dir.file("b"));
    // The folder beside the program does not exist, so the built-in one is taken without a
    // refusal.
    EXPECT_EQ(desktop::chooseAssetDir("", dir.file("none"), dir.file("a"), error), dir.file("a"));
    // Handed over without "..", which resource lookups refuse.
    EXPECT_EQ(desktop::chooseAssetDir(dir.file("b/../a"), "", "", error), dir.file("a"));

    // Cleared so that text left by an earlier call cannot satisfy the search below.
    error.clear();
    // A requested folder that is missing is an error, even though b exists and could have been
    // used. Falling back would hide a mistyped path behind other assets.
    EXPECT_EQ(desktop::chooseAssetDir(dir.file("missing"), dir.file("b"), "", error), "");
    // The message must contain the path that was asked for, so the user can see which folder was
    // not found.
    EXPECT_NE(error.find(dir.file("missing")), std::string::npos);
    error.clear();
    // With no request and neither fallback on disk the result is empty as well, and the error
    // names the folder that was looked for beside the program.
    EXPECT_EQ(desktop::chooseAssetDir("", dir.file("gone"), dir.file("gone2"), error), "");
    EXPECT_NE(error.find(dir.file("gone")), std::string::npos);
}
