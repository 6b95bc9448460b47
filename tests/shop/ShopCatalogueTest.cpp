// The shop's data file and its fixed rules: aliases, pictures and the buy windows' prices.
#include "game/progress/ShopCatalogue.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using namespace shop_catalogue;

// Collects what the engine logs for as long as the object lives, so a test can look at the lines
// afterwards. Declare it before the call under test, since lines logged earlier are not caught.
class LogLines {
public:
    LogLines() {
        // The sink keeps a pointer to this object, so the object must stay where it is until the
        // destructor has replaced the sink.
        engine::setLogSink([this](const std::string& line) { m_lines.push_back(line); });
    }
    // Puts an empty sink back before m_lines is destroyed; without this the next log line of a
    // later test would write into a dead vector.
    ~LogLines() { engine::setLogSink({}); }
    const std::vector<std::string>& lines() const { return m_lines; }

private:
    std::vector<std::string> m_lines;
};

// Null entries take no place in the result: the coin list has a null at index 1, so its third
// entry, with get 10, ends up as coinItems[1]. The gem list starts with a null, and gem800 still
// comes first.
TEST(ShopCatalogueTest, PagesKeepFileOrderAndSkipNullEntries) {
    const Pages pages = parsePages(R"({
        "coinPage": [ {"get": 24500, "costGem": 200}, null, {"get": 10, "costGem": 1} ],
        "gemPage": [ null, {"get": 800, "costDollar": 4.99, "name": "gem800"},
                     {"get": 300, "costDollar": 2, "name": "gem300"} ] })");
    ASSERT_EQ(pages.coinItems.size(), 2u);
    EXPECT_EQ(pages.coinItems[0]->get, 24500);
    EXPECT_EQ(pages.coinItems[0]->costGem, 200);
    EXPECT_EQ(pages.coinItems[1]->get, 10);
    ASSERT_EQ(pages.gemItems.size(), 2u);
    EXPECT_EQ(pages.gemItems[0]->name, "gem800");
    // 4.99 has no exact binary form, so the price is compared as a float within rounding distance.
    EXPECT_FLOAT_EQ(pages.gemItems[0]->costDollar, 4.99f);
    // A field the entry does not give keeps its zero or empty value: gem packs have no costGem
    // here, and coin packs have no costDollar or name.
    EXPECT_EQ(pages.gemItems[0]->costGem, 0);
    EXPECT_FLOAT_EQ(pages.gemItems[1]->costDollar, 2);
    EXPECT_EQ(pages.coinItems[0]->costDollar, 0);
    EXPECT_TRUE(pages.coinItems[0]->name.empty());
}

// One refused input: the text to parse, how many entries of each page must still come through, and
// what the log must say. The name becomes the test's suffix, so it must be unique and hold only
// letters, digits or underscores.
struct BadFile {
    const char* name;
    const char* text;
    std::size_t coins, gemPacks;
    const char* logged; // part of the log line
};

class ShopFileRefusedTest : public ::testing::TestWithParam<BadFile> {};

// Passes when some captured line contains the expected part; further lines are allowed, since one
// text can have several faults.
TEST_P(ShopFileRefusedTest, RefusesWhatItCannotTrustWithANamedLine) {
    LogLines log;
    const Pages pages = parsePages(GetParam().text);
    EXPECT_EQ(pages.coinItems.size(), GetParam().coins);
    EXPECT_EQ(pages.gemItems.size(), GetParam().gemPacks);
    bool found = false;
    for (const std::string& line : log.lines()) {
        found = found || line.find(GetParam().logged) != std::string::npos;
    }
    EXPECT_TRUE(found) << GetParam().logged;
}

// A bad entry is dropped alone and its neighbours stay: NegativeDollars loses entry 0 and keeps
// one gem pack. Entry numbers count from 0 in the file's own list. HugeAmount expects the line for
// entry 1, whose 5000000000 is a whole number but beyond the 2147483647 of a 32-bit int. In
// AliasWithNul the raw string leaves the escape to the JSON parser, giving a name that a C string
// would cut to gem300.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShopFileRefusedTest,
    ::testing::Values(
        BadFile{"NotJson", "{\"coinPage\": [", 0, 0, "[Shop] shop.json is not valid JSON"},
        BadFile{"RootIsAList", "[]", 0, 0, "[Shop] shop.json is not an object"},
        BadFile{"PageIsNotAList", R"({"coinPage": {}, "gemPage": []})", 0, 0,
                "[Shop] shop.json coinPage is not a list"},
        BadFile{"PageMissing", R"({"gemPage": []})", 0, 0, "[Shop] shop.json has no coinPage"},
        BadFile{"NegativePrice", R"({"coinPage": [{"get": 100, "costGem": -5}], "gemPage": []})", 0,
                0, "[Shop] shop.json coinPage entry 0 skipped"},
        BadFile{"AmountAsText", R"({"coinPage": [{"get": "100", "costGem": 5}], "gemPage": []})", 0,
                0, "coinPage entry 0 skipped"},
        BadFile{"HugeAmount",
                R"({"coinPage": [{"get": 1e12, "costGem": 5}, {"get": 5000000000, "costGem": 5}],
                    "gemPage": []})",
                0, 0, "coinPage entry 1 skipped"},
        BadFile{"MissingCost", R"({"coinPage": [{"get": 100}], "gemPage": []})", 0, 0,
                "coinPage entry 0 skipped"},
        BadFile{
            "AliasWithNul",
            R"({"coinPage": [], "gemPage": [{"get": 1, "costDollar": 1, "name": "gem300\u0000x"}]})",
            0, 0, "gemPage entry 0 skipped"},
        BadFile{"EmptyAlias",
                R"({"coinPage": [], "gemPage": [{"get": 1, "costDollar": 1, "name": ""}]})", 0, 0,
                "gemPage entry 0 skipped"},
        BadFile{"NegativeDollars",
                R"({"coinPage": [], "gemPage": [{"get": 1, "costDollar": -1, "name": "gem300"},
                    {"get": 300, "costDollar": 1.99, "name": "gem300"}]})",
                0, 1, "gemPage entry 0 skipped"},
        BadFile{"GoodEntriesAfterABadOne",
                R"({"coinPage": [{"get": 1}, {"get": 100, "costGem": 5}], "gemPage": []})", 1, 0,
                "coinPage entry 0 skipped"}),
    [](const ::testing::TestParamInfo<BadFile>& param) { return std::string(param.param.name); });

TEST(ShopCatalogueTest, APageHoldsAtMostItsLimit) {
    std::string text = R"({"gemPage": [], "coinPage": [)";
    // Builds three entries more than the limit, each valid, so that only the limit can drop any.
    // The first entry gets no comma before it, which keeps the list valid JSON.
    for (std::size_t i = 0; i < kMaxPageItems + 3; ++i) {
        text += std::string(i ? "," : "") + R"({"get": 1, "costGem": 1})";
    }
    text += "]}";
    LogLines log;
    EXPECT_EQ(parsePages(text).coinItems.size(), kMaxPageItems);
}

TEST(ShopCatalogueTest, MissingOrOversizedFileGivesAnEmptyShop) {
    testing_support::TempDir dir;
    LogLines log;
    Pages missing = loadPages(dir.path() + "/shop.json");
    EXPECT_TRUE(missing.coinItems.empty() && missing.gemItems.empty());
    const std::string big = dir.path() + "/big.json";
    {
        std::ofstream out(big);
        // The padding is blank space inside a list, so the text stays valid JSON and its size is
        // the only ground for refusing it. The spaces alone reach kMaxFileBytes and the brackets
        // and keys go past it.
        out << R"({"gemPage": [], "coinPage": [)" << std::string(kMaxFileBytes, ' ') << "]}";
    }
    Pages refused = loadPages(big);
    EXPECT_TRUE(refused.coinItems.empty() && refused.gemItems.empty());
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_NE(log.lines()[0].find("not found"), std::string::npos);
    EXPECT_NE(log.lines()[1].find("larger than"), std::string::npos);
}

TEST(ShopCatalogueTest, AliasesCreditTheirOwnGems) {
    EXPECT_EQ(gemsForAlias("gem300"), 300);
    EXPECT_EQ(gemsForAlias("gem800"), 800);
    EXPECT_EQ(gemsForAlias("gem2000"), 2000);
    EXPECT_EQ(gemsForAlias("gem10000"), 10000);
    // Near misses must not match: gem8000 would pass a prefix test for gem800, and the others
    // differ by case, a trailing space or form.
    for (const char* other : {"", "gem", "gem8000", "GEM800", "gem800 ", "gem_pack_800"}) {
        EXPECT_EQ(gemsForAlias(other), 0) << other;
    }
}

// Each picture's lowest amount is tested together with the amount just below it: 7999 coins still
// give picture 1 and 8000 give picture 2. Gem packs change at 400, 1000 and 5000 instead, so the
// two kinds need their own tables.
TEST(ShopCatalogueTest, PicturesFollowTheAmountAtEachBoundary) {
    const std::pair<int, int> coins[] = {{0, 1},     {7999, 1},  {8000, 2},  {9999, 2},
                                         {10000, 3}, {19999, 3}, {20000, 4}, {24500, 4}};
    for (auto [amount, index] : coins) {
        EXPECT_EQ(coinIconIndex(amount), index) << amount;
    }
    const std::pair<int, int> gemPacks[] = {{300, 1},  {399, 1},  {400, 2},  {999, 2},
                                            {1000, 3}, {4999, 3}, {5000, 4}, {10000, 4}};
    for (auto [amount, index] : gemPacks) {
        EXPECT_EQ(gemIconIndex(amount), index) << amount;
    }
    EXPECT_EQ(coinIcon(24500), "shop/coins_4.png");
    EXPECT_EQ(gemIcon(800), "shop/icon_gem_2.png");
}

// Energy costs 60 for each missing point, so 2 missing cost 120 and 8 cost 480. Tool prices go by
// tool number, 0 to 5, and a number on either side of that range costs 0.
TEST(ShopCatalogueTest, BuyWindowPrices) {
    for (int missing = 2; missing <= 8; ++missing) {
        EXPECT_EQ(energyRefillPrice(missing), missing * 60) << missing;
    }
    const int tools[] = {150, 150, 300, 200, 400, 200};
    for (int tool = 0; tool < 6; ++tool) {
        EXPECT_EQ(toolPrice(tool), tools[tool]) << tool;
    }
    EXPECT_EQ(toolPrice(-1), 0);
    EXPECT_EQ(toolPrice(6), 0);
}

} // namespace
