/*
 * Checks appendUtf8 against exact bytes on both sides of each change in sequence length, up to the
 * last code point, 0x10FFFF.
 */
#include "engine/base/Utf8.h"

#include <gtest/gtest.h>

namespace {

std::string encoded(char32_t code) {
    // The leading "<" shows that the bytes are appended and existing text is kept.
    std::string out = "<";
    engine::appendUtf8(out, code);
    return out;
}

TEST(Utf8, EachLengthOfSequenceAppendsItsBytes) {
    EXPECT_EQ(encoded(U'A'), "<A");
    EXPECT_EQ(encoded(0x7F), "<\x7f");
    EXPECT_EQ(encoded(0x80), "<\xc2\x80");
    EXPECT_EQ(encoded(U'\u00e9'), "<\xc3\xa9");
    EXPECT_EQ(encoded(0x7FF), "<\xdf\xbf");
    EXPECT_EQ(encoded(0x800), "<\xe0\xa0\x80");
    EXPECT_EQ(encoded(U'\u20ac'), "<\xe2\x82\xac");
    EXPECT_EQ(encoded(0xFFFD), "<\xef\xbf\xbd");
    EXPECT_EQ(encoded(0x10000), "<\xf0\x90\x80\x80");
    EXPECT_EQ(encoded(U'\U0001F600'), "<\xf0\x9f\x98\x80");
    EXPECT_EQ(encoded(0x10FFFF), "<\xf4\x8f\xbf\xbf");
}

} // namespace
