// match3's command line and the choice of its asset folder.

#include "desktop/Options.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

using desktop::parseOptions;

TEST(Options, EveryFlagIsRead) {
    desktop::ParsedOptions parsed = parseOptions(
        {"--data-dir", "saves", "--seed", "4294967295", "--level", "12", "--assets", "res",
         "--screenshot", "out.png", "--frames", "5", "--window", "360x640", "--software"});
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    const desktop::Options& o = parsed.options;
    EXPECT_EQ(o.dataDir, "saves");
    ASSERT_TRUE(o.seed.has_value());
    EXPECT_EQ(*o.seed, 4294967295u);
    EXPECT_EQ(o.level, 12);
    EXPECT_EQ(o.assetsDir, "res");
    EXPECT_EQ(o.screenshot, "out.png");
    EXPECT_EQ(o.frames, 5);
    EXPECT_EQ(o.windowWidth, 360);
    EXPECT_EQ(o.windowHeight, 640);
    EXPECT_TRUE(o.softwareRenderer);
    EXPECT_FALSE(o.help);

    desktop::ParsedOptions none = parseOptions({});
    ASSERT_TRUE(none.ok());
    EXPECT_FALSE(none.options.seed.has_value());
    EXPECT_EQ(none.options.frames, 1);
    EXPECT_TRUE(parseOptions({"-h"}).options.help);
}

TEST(Options, BadValuesAreRefusedNamingTheFlag) {
    struct Case {
        std::vector<std::string> args;
        std::string named;
    };
    for (const Case& c : std::vector<Case>{{{"--seed", "-1"}, "--seed"},
                                           {{"--seed", "4294967296"}, "--seed"},
                                           {{"--level", "0"}, "--level"},
                                           {{"--level", "3x"}, "--level"},
                                           {{"--screenshot", "a.png", "--frames", "0"}, "--frames"},
                                           {{"--frames", "3"}, "--frames"},
                                           {{"--window", "360"}, "--window"},
                                           {{"--window", "10x10"}, "--window"},
                                           {{"--data-dir"}, "--data-dir"},
                                           {{"--fullscreen"}, "--fullscreen"}}) {
        desktop::ParsedOptions parsed = parseOptions(c.args);
        EXPECT_FALSE(parsed.ok()) << c.args.front();
        EXPECT_NE(parsed.error.find(c.named), std::string::npos) << parsed.error;
    }
}

TEST(Options, AssetFolderIsTheRequestedOneElseBesideTheProgramElseTheBuiltIn) {
    testing_support::TempDir dir;
    std::filesystem::create_directories(dir.file("a"));
    std::filesystem::create_directories(dir.file("b"));
    std::string error;
    EXPECT_EQ(desktop::chooseAssetDir(dir.file("a"), dir.file("b"), "", error), dir.file("a"));
    EXPECT_EQ(desktop::chooseAssetDir("", dir.file("b"), dir.file("a"), error), dir.file("b"));
    EXPECT_EQ(desktop::chooseAssetDir("", dir.file("none"), dir.file("a"), error), dir.file("a"));
    // Handed over without "..", which resource lookups refuse.
    EXPECT_EQ(desktop::chooseAssetDir(dir.file("b/../a"), "", "", error), dir.file("a"));

    error.clear();
    EXPECT_EQ(desktop::chooseAssetDir(dir.file("missing"), dir.file("b"), "", error), "");
    EXPECT_NE(error.find(dir.file("missing")), std::string::npos);
    error.clear();
    EXPECT_EQ(desktop::chooseAssetDir("", dir.file("gone"), dir.file("gone2"), error), "");
    EXPECT_NE(error.find(dir.file("gone")), std::string::npos);
}
