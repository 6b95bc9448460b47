// The pieces of the code-name check: reading asset names out of C++ text and expanding the
// range table.
#include "SourceScan.h"
#include "NameRanges.h"

#include <gtest/gtest.h>

namespace {

using namespace assets_test;

// Leaves out the label and line so that the tests can compare just the names, in source order.
std::vector<std::string> names(const std::string& text) {
    std::vector<std::string> out;
    for (const auto& use : scanSource(text, "f.cpp")) {
        out.push_back(use.name);
    }
    return out;
}

using Names = std::vector<std::string>;

TEST(SourceScan, FindsLiteralsWithAssetExtensionsAndTheirLines) {
    const auto uses = scanSource("auto a = \"x.txt\";\n"
                                 "f(\"gem.png\", 3);\n"
                                 "\n"
                                 "play(\"sounds/hit.mp3\"); load(\"Win.csb\");\n",
                                 "game/a.cpp");
    // An ASSERT, because the lines below index into the result.
    ASSERT_EQ(uses.size(), 3u);
    EXPECT_EQ(uses[0].name, "gem.png");
    EXPECT_EQ(uses[0].file, "game/a.cpp");
    EXPECT_EQ(uses[0].line, 2);
    EXPECT_EQ(uses[1].name, "sounds/hit.mp3");
    EXPECT_EQ(uses[1].line, 4);
    EXPECT_EQ(uses[2].name, "Win.csb");
    // The extensions that the text above does not use, each tried in a call of its own.
    for (const char* ext : {"jpg", "jpeg", "plist", "wav", "ogg", "ttf", "json"}) {
        EXPECT_EQ(names(std::string("n(\"a.") + ext + "\");"), Names{std::string("a.") + ext});
    }
}

TEST(SourceScan, SkipsCommentsButNotLiteralsThatLookLikeThem) {
    EXPECT_EQ(names("// f(\"a.png\");\n"
                    "/* g(\"b.png\");\n h(\"c.png\"); */\n"
                    "k(\"d.png\"); // \"e.png\"\n"
                    "u(\"// f.png\"); v(\"/*\"); w(\"g.png\"); x(\"*/\");\n"),
              (Names{"d.png", "// f.png", "g.png"}));
}

TEST(SourceScan, ReadsEscapesCharactersAndRawStrings) {
    // Reading '"' as the start of a string, or ending '\'' at its escaped quote, would shift every
    // quote after it and spoil the names.
    EXPECT_EQ(names("char q = '\"'; f(\"a.png\"); char e = '\\''; g(\"b\\\"c.png\");"),
              (Names{"a.png", "b\"c.png"}));
    // The first raw string contains a quote and a closing bracket, but only )x" ends it, since its
    // delimiter is x.
    EXPECT_EQ(names("auto r = R\"x(raw \") .png)x\"; auto s = R\"(r.png)\";"),
              (Names{"raw \") .png", "r.png"}));
    // The digit separator must not open a character literal, which would swallow the rest of the
    // line.
    EXPECT_EQ(names("int n = 1'000; f(\"n.png\");"), Names{"n.png"});
    // Neither the L and u8 prefixes nor the sv suffix may end up in the name.
    EXPECT_EQ(names("auto w = L\"w.png\"; auto v = u8\"v.png\"sv;"), (Names{"w.png", "v.png"}));
}

TEST(SourceScan, JoinsAdjacentLiterals) {
    // The first half has no extension and the second has one, so a lexer that failed to join them
    // would report "coins.png" alone.
    EXPECT_EQ(names("f(\"Resource/Image/\"\n  \"coins.png\");"), Names{"Resource/Image/coins.png"});
}

TEST(SourceScan, ReadsConcatenationsAsOnePattern) {
    EXPECT_EQ(names("return \"langres/GameResources.\" + languageCode(l) + \".json\";"),
              Names{"langres/GameResources.%s.json"});
    // A call with a lone literal as its argument stands for that literal, while the plain variable
    // becomes "%s".
    EXPECT_EQ(names("auto p = std::string(\"plist/\") + sheet + \".plist\";"),
              Names{"plist/%s.plist"});
    EXPECT_EQ(names("auto p = \"level_\" + std::to_string(n) + \"star.png\";"),
              Names{"level_%dstar.png"});
    // A formatting helper's pattern stands for what it prints.
    EXPECT_EQ(names("const std::string f = board::frameName(\"fx_%d_\", art) + \"%d.png\";"),
              Names{"fx_%d_%d.png"});
    // Only the operands of the one expression are joined.
    EXPECT_EQ(names("f(a + 1, \"a.png\"); g(x, \"b/\" + y + \".png\", z + w);"),
              (Names{"a.png", "b/%s.png"}));
    // "?" and ":" end an expression, so each branch gives a name of its own.
    EXPECT_EQ(names("s = cond ? \"on.png\" : \"off.png\";"), (Names{"on.png", "off.png"}));
}

TEST(SourceScan, IgnoresBareExtensionsAndOtherText) {
    EXPECT_TRUE(
        names("if (path.ends_with(\".png\")) {} log(\"loading\"); f(\"dir/.json\");").empty());
    // The extension has to be at the very end, and its dot is part of it: "apng" ends in the
    // letters but has no dot.
    EXPECT_FALSE(hasAssetExtension("a.png.bak"));
    EXPECT_FALSE(hasAssetExtension("apng"));
    EXPECT_TRUE(hasAssetExtension("%s.png"));
}

TEST(SourceScan, FindsPrintfConversions) {
    EXPECT_EQ(formatSpecifiers("a_%d_%02d_%s_%ld.png"),
              (std::vector<std::string>{"%d", "%02d", "%s", "%ld"}));
    EXPECT_TRUE(formatSpecifiers("100%% sure.png").empty());
    EXPECT_TRUE(formatSpecifiers("plain.png").empty());
    // "%q" is no known conversion and the last "%" has nothing after it; both are passed over
    // without hiding the ones around them.
    EXPECT_EQ(formatSpecifiers("a%.3d_%-4s_%q_%hhu_50%"),
              (std::vector<std::string>{"%.3d", "%-4s", "%hhu"}));
}

// One table covers a range, a single number, a word list, a trailing comment and a pattern spread
// over two lines.
TEST(NameRangeTable, ExpandsEveryConversionOverItsColumn) {
    const NameRanges table = parseNameRanges("# comment\n"
                                             "gem_%d.png      1..3     # colours\n"
                                             "fx_%d_%02d.png  2        8..10\n"
                                             "fx_%d_%02d.png  4        0\n"
                                             "lang.%s.json    en-US,zh-CN\n"
                                             "save.json       outside\n");
    // front() is evaluated only when the assertion fails, that is, when there is an error to show.
    ASSERT_TRUE(table.errors.empty()) << table.errors.front();
    std::vector<std::string> out;
    for (const auto& e : expandPattern("gem_%d.png", table.patterns.at("gem_%d.png"))) {
        out.push_back(e.name);
    }
    EXPECT_EQ(out, (std::vector<std::string>{"gem_1.png", "gem_2.png", "gem_3.png"}));
    out.clear();
    for (const auto& e : expandPattern("fx_%d_%02d.png", table.patterns.at("fx_%d_%02d.png"))) {
        out.push_back(e.name);
    }
    // The lines keep their order and the last column runs fastest. "%02d" pads 8 to "08" and
    // leaves 10 alone.
    EXPECT_EQ(out, (std::vector<std::string>{"fx_2_08.png", "fx_2_09.png", "fx_2_10.png",
                                             "fx_4_00.png"}));
    const auto langs = expandPattern("lang.%s.json", table.patterns.at("lang.%s.json"));
    ASSERT_EQ(langs.size(), 2u);
    EXPECT_EQ(langs[1].name, "lang.zh-CN.json");
    EXPECT_EQ(langs[1].values, std::vector<std::string>{"zh-CN"});
    EXPECT_EQ(table.outside.count("save.json"), 1u);
    // "%%" counts as no conversion, so one column is enough, and it is printed as a single percent
    // sign. The temporary table lives until the whole expression is done, so the reference from
    // at() stays valid.
    EXPECT_EQ(expandPattern("100%%_%d.png",
                            parseNameRanges("100%%_%d.png 5\n").patterns.at("100%%_%d.png"))[0]
                  .name,
              "100%_5.png");
}

TEST(NameRangeTable, ReportsBadLinesWithTheirNumbers) {
    struct Case {
        const char* text;
        const char* message;
    };
    // The second text starts with an empty line to check that such lines are counted in the
    // reported number.
    const Case cases[] = {
        {"a_%d.png\n", "line 1: a_%d.png needs 1 value column(s), has 0"},
        {"\na_%d_%d.png 1..2\n", "line 2: a_%d_%d.png needs 2 value column(s), has 1"},
        {"a_%d.png 3..1\n", "line 1: bad numbers \"3..1\""},
        {"a_%d.png x\n", "line 1: bad numbers \"x\""},
        {"a_%d.png -\n", "line 1: bad numbers \"-\""},
        {"a_%s.png a,,b\n", "line 1: empty word"},
        {"a.png 1..2\n", "line 1: a.png has no conversion"},
    };
    for (const auto& c : cases) {
        const auto table = parseNameRanges(c.text);
        ASSERT_EQ(table.errors.size(), 1u) << c.text;
        // Searched for rather than compared, because some messages go on after the part given
        // here, for instance with the conversion's name.
        EXPECT_NE(table.errors[0].find(c.message), std::string::npos) << table.errors[0];
        // A rejected line must not leave an empty entry for its pattern behind.
        EXPECT_TRUE(table.patterns.empty()) << c.text;
    }
}

} // namespace
