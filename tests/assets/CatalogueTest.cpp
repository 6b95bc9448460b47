/*
 * Checks the art catalogue parser from the bottom up: value lists first, then whole entries built
 * from them, then the messages for bad lines. These tests feed it small texts held in the code;
 * the last one loads the real catalogue and expects no errors. The tests share no state and can
 * run in any order.
 */
#include "tools/art/Catalogue.h"

#include <gtest/gtest.h>

namespace {

TEST(ArtCatalogue, ExpandsValueLists) {
    struct Case {
        const char* valueList;
        bool ok;
        std::vector<int> values;
    };
    // "-" stands for a single -1, the mark of a name without a number. Ranges include both ends
    // and keep their order, and one that runs backwards, such as "5..4", is refused.
    const Case cases[] = {
        {"-", true, {-1}},         {"3", true, {3}},
        {"1..3", true, {1, 2, 3}}, {"11..12,20,22..23", true, {11, 12, 20, 22, 23}},
        {"5..4", false, {}},       {"a..b", false, {}},
        {"", false, {}},
    };
    for (const auto& c : cases) {
        std::vector<int> out;
        EXPECT_EQ(art::expandValues(c.valueList, out), c.ok) << c.valueList;
        // The output is compared on success only; what a refused list leaves behind is not fixed.
        if (c.ok) {
            EXPECT_EQ(out, c.values) << c.valueList;
        }
    }
}

TEST(ArtCatalogue, ExpandsPatternsIntoEntries) {
    const auto cat =
        art::parseCatalogue("# comment\n"
                            "gem_sprite_%d.png 1..3 Gems 70x70 gem   # trailing comment\n"
                            "map1.jpg - @game/world 432x624 map start\n");
    // The message is evaluated only on failure, so front() is never called on an empty list.
    ASSERT_TRUE(cat.errors.empty()) << cat.errors.front();
    // Three entries from 1..3 and one from the map line; the comment line adds none.
    ASSERT_EQ(cat.entries.size(), 4u);
    EXPECT_EQ(cat.entries[0].name, "gem_sprite_1.png");
    EXPECT_EQ(cat.entries[2].name, "gem_sprite_3.png");
    EXPECT_EQ(cat.entries[2].value, 3);
    EXPECT_TRUE(cat.entries[0].inSheet());
    EXPECT_EQ(cat.entries[0].filePath(), "");
    const auto& map = cat.entries[3];
    EXPECT_FALSE(map.inSheet());
    EXPECT_EQ(map.filePath(), "game/world/map1.jpg");
    EXPECT_EQ(map.width, 432);
    EXPECT_EQ(map.height, 624);
    EXPECT_EQ(map.args, std::vector<std::string>{"start"});
    // "@." is the asset folder itself and leaves no "./" in the path.
    EXPECT_EQ(art::parseCatalogue("x.png - @. 1x1 r\n").entries.at(0).filePath(), "x.png");
}

TEST(ArtCatalogue, ReportsBadLinesWithTheirNumbers) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"a.png - Gems 70 gem\n", "line 1: bad size"},
        {"a.png - Gems\n", "line 1: expected"},
        {"a_%d.png - Gems 1x1 gem\n", "line 1: values do not match"},
        {"a.png 1..2 Gems 1x1 gem\n", "line 1: values do not match"},
        {"\na.png - Gems 1x1 gem\na.png - Gems 2x2 gem\n", "line 3: \"a.png\" listed twice"},
    };
    for (const auto& c : cases) {
        const auto cat = art::parseCatalogue(c.text);
        // Exactly one error, so a bad line must not set off further messages.
        ASSERT_EQ(cat.errors.size(), 1u) << c.text;
        EXPECT_NE(cat.errors[0].find(c.message), std::string::npos) << cat.errors[0];
    }
    // The same name may be a sheet frame and a stand-alone file.
    EXPECT_TRUE(art::parseCatalogue("a.png - Gems 1x1 g\na.png - @game 1x1 g\n").errors.empty());
}

TEST(ArtCatalogue, TheShippedCatalogueReadsCleanly) {
    const auto cat =
        art::loadCatalogue(std::string(M3_SOURCE_ASSET_DIR) + "/../tools/art/catalogue.txt");
    ASSERT_TRUE(cat.errors.empty()) << cat.errors.front();
    EXPECT_GT(cat.entries.size(), 300u);
}

} // namespace
