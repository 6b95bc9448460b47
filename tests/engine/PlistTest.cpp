/*
 * Checks the property list parser: values of every kind, lenient conversions, errors for malformed
 * text, and the brace notation for points, sizes and rectangles. parsePlist() returns either a
 * value or an error message, so tests look at ok() before reading the value. Malformed documents
 * and rectangles are table-driven, one test per row. The last test reads through FileUtils and
 * therefore needs the fixture with a temporary folder.
 */
#include "engine/textures/Plist.h"
#include "tests/engine/DrawableFixture.h"

#include <gtest/gtest.h>

#include <string>

using namespace engine;
using testing_support::plistDocument;

namespace {

TEST(PlistTest, ReadsEveryValueKind) {
    PlistResult result = parsePlist(plistDocument(R"(
<!-- a sheet -->
<dict>
    <key>name</key><string>gems &amp; stones &lt;1&gt; &#65;&#x42;</string>
    <key>count</key><integer>-42</integer>
    <key>scale</key><real>0.25</real>
    <key>on</key><true/>
    <key>off</key><false/>
    <key>empty</key><string/>
    <key>list</key>
    <array>
        <integer>1</integer>
        <dict><key>inner</key><string>x</string></dict>
        <array/>
    </array>
    <key>nothing</key><dict/>
</dict>)"));
    ASSERT_TRUE(result.ok()) << result.error;
    const PlistValue& root = result.value;
    ASSERT_TRUE(root.isDict());
    // Named entities and both numeric forms are decoded: decimal 65 is A, and hexadecimal 42 is
    // 66, or B.
    EXPECT_EQ(root.stringFor("name"), "gems & stones <1> AB");
    EXPECT_EQ(root.integerFor("count"), -42);
    EXPECT_DOUBLE_EQ(root.realFor("scale"), 0.25);
    EXPECT_TRUE(root.boolFor("on"));
    // The fallback is true, so this passes only if a stored false wins over it.
    EXPECT_FALSE(root.boolFor("off", true));
    EXPECT_EQ(root.find("empty")->getType(), PlistValue::Type::STRING);
    EXPECT_EQ(root.stringFor("empty", "fallback"), "");
    const PlistValue* list = root.find("list");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->items().size(), 3u);
    EXPECT_EQ(list->items()[0].asInteger(), 1);
    EXPECT_EQ(list->items()[1].stringFor("inner"), "x");
    EXPECT_TRUE(list->items()[2].isArray());
    EXPECT_TRUE(root.find("nothing")->isDict());
    // find() gives null for an absent key, while the typed getters take a fallback.
    EXPECT_EQ(root.find("absent"), nullptr);
    EXPECT_EQ(root.integerFor("absent", 7), 7);
}

TEST(PlistTest, ConvertsLenientlyBetweenNumbersStringsAndBooleans) {
    // The root here is a bare dict, without the plist element around it.
    PlistResult result = parsePlist(R"(<dict>
        <key>n</key><string> 12.5 </string>
        <key>b</key><string>true</string>
        <key>i</key><integer>
            3
        </integer>
        <key>bad</key><string>twelve</string>
        <key>k</key><string>first</string>
        <key>k</key><string>second</string>
    </dict>)");
    ASSERT_TRUE(result.ok()) << result.error;
    EXPECT_DOUBLE_EQ(result.value.realFor("n"), 12.5);
    EXPECT_TRUE(result.value.boolFor("b"));
    // Any spaces and line breaks around the 3 are dropped. Being non-zero it reads as true, and as
    // a string it is "3" without the padding.
    EXPECT_TRUE(result.value.boolFor("i"));
    EXPECT_EQ(result.value.stringFor("i"), "3");
    // Text that is no number gives the caller's fallback, just as an absent key would.
    EXPECT_DOUBLE_EQ(result.value.realFor("bad", -1), -1);
    // A repeated key: the later value wins.
    EXPECT_EQ(result.value.stringFor("k"), "second");
}

struct MalformedCase {
    // Becomes the last part of the test's name, so it must be unique and hold only letters and
    // digits.
    const char* name;
    const char* xml;
    const char* reason; // part of the error message
};

class PlistMalformedTest : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(PlistMalformedTest, GivesAnErrorAndNoValue) {
    PlistResult result = parsePlist(GetParam().xml);
    EXPECT_FALSE(result.ok());
    EXPECT_NE(result.error.find(GetParam().reason), std::string::npos) << result.error;
    // rfind with position 0 can match only at the very start, which makes it a prefix test. An
    // empty document has no line to name, so it is the one message without that prefix.
    EXPECT_EQ(result.error.rfind("line ", 0) == 0 || result.error == "empty document", true)
        << result.error;
    EXPECT_TRUE(result.value.isNone());
}

// Each row breaks one rule, and its reason is the part of the message that tells that rule from
// the others. In WrongClosing an array is closed as a dict, so the error names the closing tag
// that was due.
INSTANTIATE_TEST_SUITE_P(
    Inputs, PlistMalformedTest,
    ::testing::Values(
        MalformedCase{"Empty", "", "empty document"},
        MalformedCase{"OnlyProlog", "<?xml version=\"1.0\"?>", "empty document"},
        MalformedCase{"ValueWithoutKey", "<plist><dict><string>x</string></dict></plist>",
                      "<key> expected"},
        MalformedCase{"Unclosed", "<plist><dict><key>a</key><string>x</string>", "end of document"},
        MalformedCase{"WrongClosing", "<plist><array><integer>1</integer></dict></plist>",
                      "</array> expected"},
        MalformedCase{"BadNumber", "<plist><integer>12abc</integer></plist>", "holds no number"},
        MalformedCase{"UnknownElement", "<plist><colour>red</colour></plist>", "unknown element"},
        MalformedCase{"UnknownEntity", "<plist><string>&nbsp;</string></plist>", "unknown entity"},
        MalformedCase{"UnterminatedTag", "<plist><string", "unterminated tag"},
        MalformedCase{"TwoRoots", "<plist><true/></plist><false/>", "after the root"},
        MalformedCase{"KeyMissingValue", "<dict><key>a</key></dict>", "a value expected"},
        MalformedCase{"NotXml", "frames = {}", "'<' expected"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(PlistTest, ErrorsNameTheLine) {
    PlistResult result = parsePlist("<plist>\n<dict>\n<key>a</key>\n<bogus/>\n</dict>\n</plist>");
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error.rfind("line 4: ", 0), 0u) << result.error;
}

TEST(PlistTest, DeepNestingIsRefusedNotOverflowed) {
    std::string xml;
    // The arrays are never closed, so the depth limit has to stop the parser before it reaches the
    // end of the text; otherwise the error would be about the end of the document.
    for (int i = 0; i < 10000; ++i) {
        xml += "<array>";
    }
    PlistResult result = parsePlist(xml);
    ASSERT_FALSE(result.ok());
    EXPECT_NE(result.error.find("too deep"), std::string::npos);
}

struct GeometryCase {
    const char* text;
    bool ok;
    // Compared only when ok is true; rows that must fail leave it empty.
    Rect rect;
};

class PlistRectTest : public ::testing::TestWithParam<GeometryCase> {};

TEST_P(PlistRectTest, ParsesBraceRectangles) {
    Rect rect;
    // The assertion ends the test on a wrong verdict, so the rectangle is not compared after a
    // parse that should have worked but did not.
    ASSERT_EQ(parsePlistRect(GetParam().text, rect), GetParam().ok) << GetParam().text;
    if (GetParam().ok) {
        EXPECT_EQ(rect, GetParam().rect);
    }
}

// The good rows cover spaces, fractions and negative numbers. The failing ones have a number too
// few, one too many, a letter, a missing last brace, and no text. The texts cannot serve as test
// names, so rows are named by index, Row0 to Row6; a row inserted in the middle renames those
// after it.
INSTANTIATE_TEST_SUITE_P(
    Strings, PlistRectTest,
    ::testing::Values(GeometryCase{"{{2,4},{80,90}}", true, {2, 4, 80, 90}},
                      GeometryCase{"{{ 0.5, -1 }, { 3 , 4 }}", true, {0.5f, -1, 3, 4}},
                      GeometryCase{"{{2,4},{80}}", false, {}},
                      GeometryCase{"{{2,4},{80,90,1}}", false, {}},
                      GeometryCase{"{{2,4},{80,x}}", false, {}},
                      GeometryCase{"{{2,4},{80,90}", false, {}}, GeometryCase{"", false, {}}),
    [](const auto& testInfo) { return "Row" + std::to_string(testInfo.index); });

TEST(PlistTest, ParsesPointsAndSizes) {
    Vec2 point;
    Size size;
    EXPECT_TRUE(parsePlistPoint("{-3,5.5}", point));
    EXPECT_EQ(point, Vec2(-3, 5.5f));
    EXPECT_TRUE(parsePlistSize("{64,32}", size));
    EXPECT_EQ(size, Size(64, 32));
    // A point needs exactly two numbers. The size below fails on two counts, its missing braces
    // and its third number.
    EXPECT_FALSE(parsePlistPoint("{1}", point));
    EXPECT_FALSE(parsePlistSize("64,32,1", size));
}

class PlistFileTest : public testing_support::DrawableFixture {};

TEST_F(PlistFileTest, ReadsThroughSearchPathsAndReportsMissingFiles) {
    engine::FileUtils::getInstance()->addSearchPath("sheets");
    text("sheets/a.plist", plistDocument("<dict><key>v</key><integer>5</integer></dict>"));
    // The plain name is found as sheets/a.plist through the search path added above.
    PlistResult found = readPlistFile("a.plist");
    ASSERT_TRUE(found.ok()) << found.error;
    EXPECT_EQ(found.value.integerFor("v"), 5);

    PlistResult missing = readPlistFile("b.plist");
    EXPECT_FALSE(missing.ok());
    // There is no text to parse, so this message carries no line number.
    EXPECT_EQ(missing.error, "file not found");
}

} // namespace
