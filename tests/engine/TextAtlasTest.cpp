/*
 * Checks how LabelAtlas turns a string into glyph cells of a sprite sheet. The fixture writes two
 * PNG sheets before each test; a label is then created on one of them and either measured directly
 * or drawn into a RecordingRenderer, whose recorded sprites show the source cell, corners and
 * opacity of each glyph. A character's cell comes from its distance to the start character passed
 * to create, counted along the rows.
 */
#include "engine/scene/TextAtlas.h"
#include "tests/engine/DrawableFixture.h"
#include "tests/support/RecordingRenderer.h"

#include <gtest/gtest.h>

using namespace engine;
using testing_support::RecordingRenderer;

namespace {

class TextAtlasTest : public testing_support::DrawableFixture {
protected:
    void SetUp() override {
        DrawableFixture::SetUp();
        // Ten digits in one row of 26 × 35 cells.
        png("game/score_num_green.png", 260, 35);
        // Two rows of four cells: 'A'..'H'.
        png("letters.png", 40, 24);
    }
};

TEST_F(TextAtlasTest, ContentSizeIsLengthTimesGlyphWidth) {
    struct Case {
        const char* text;
        Size size;
    };
    LabelAtlas* label = LabelAtlas::create("", "game/score_num_green.png", 26, 35, '0');
    ASSERT_NE(label, nullptr);
    for (const Case& c : {Case{"", Size(0, 35)}, Case{"1", Size(26, 35)},
                          Case{"1000", Size(104, 35)}, Case{"123456789", Size(234, 35)}}) {
        // The label is reused, so each pass also shows that setString recomputes the size; an
        // empty text keeps the row height of 35.
        label->setString(c.text);
        EXPECT_EQ(label->getContentSize(), c.size) << c.text;
        EXPECT_EQ(label->getString(), c.text);
    }
}

TEST_F(TextAtlasTest, DrawsOneQuadPerGlyphFromItsCell) {
    LabelAtlas* label = LabelAtlas::create("1000", "game/score_num_green.png", 26, 35, '0');
    ASSERT_NE(label, nullptr);
    label->setAnchorPoint(Vec2(0.5f, 0.5f));
    label->setPosition(300, 400);
    label->setOpacity(200);
    const RecordingRenderer& renderer = draw(label);
    ASSERT_EQ(renderer.sprites().size(), 4u);
    // With '0' as the first cell, '1' is one cell along at x = 26 and the zeros sit at x = 0.
    const float sources[4] = {26, 0, 0, 0};
    for (std::size_t i = 0; i < 4; ++i) {
        const SpriteDraw& glyph = renderer.sprites()[i];
        EXPECT_EQ(glyph.source, Rect(sources[i], 0, 26, 35)) << i;
        // The 104 × 35 box is centred on (300, 400).
        float left = 248 + 26 * static_cast<float>(i);
        EXPECT_TRUE(glyph.corners[0].equals(Vec2(left, 382.5f))) << i;
        EXPECT_TRUE(glyph.corners[2].equals(Vec2(left + 26, 417.5f))) << i;
        EXPECT_EQ(glyph.color.a, 200);
    }
}

TEST_F(TextAtlasTest, GlyphsWrapToLaterRowsAndUnknownOnesLeaveAGap) {
    LabelAtlas* label = LabelAtlas::create("AF?", "letters.png", 10, 12, 'A');
    ASSERT_NE(label, nullptr);
    Rect cell;
    // 'F' is 5 places after 'A'; with four cells to a row that is row 1, column 1, so x = 10 and y
    // = 12.
    ASSERT_TRUE(label->glyphRect('F', cell));
    EXPECT_EQ(cell, Rect(10, 12, 10, 12));
    // 'I' would be cell 8, one past the last of the eight, and '@' lies just before the start
    // character.
    EXPECT_FALSE(label->glyphRect('I', cell));
    EXPECT_FALSE(label->glyphRect('@', cell));

    const RecordingRenderer& renderer = draw(label);
    ASSERT_EQ(renderer.sprites().size(), 2u);
    EXPECT_EQ(renderer.sprites()[0].source, Rect(0, 0, 10, 12));
    EXPECT_EQ(renderer.sprites()[1].source, Rect(10, 12, 10, 12));
    // The '?' draws nothing but still takes up its width: 3 × 10 = 30.
    EXPECT_EQ(label->getContentSize(), Size(30, 12));
}

TEST_F(TextAtlasTest, MissingSheetOrBadGlyphSizeGivesNull) {
    EXPECT_EQ(LabelAtlas::create("1", "game/absent.png", 26, 35, '0'), nullptr);
    EXPECT_TRUE(logContains("texture not found: game/absent.png"));
    EXPECT_EQ(LabelAtlas::create("1", "letters.png", 0, 35, '0'), nullptr);
    EXPECT_TRUE(logContains("letters.png"));
}

} // namespace
