// Texts through SDL_ttf: where they land, their outline and shadow, and the raster cache.

#include "tests/backends/sdl/CanvasFixture.h"

using desktop_tests::CanvasFixture;
using engine::Color4B;
using engine::TextDraw;

namespace {

const std::string FONT = std::string(M3_ASSET_DIR) + "/fonts/MergePro-Bold.ttf";

// White text in a 160 × 40 box whose lower left corner is at (x, y) in design units. White on the
// black canvas lets the tests tell the text by colour and brightness.
TextDraw label(const std::string& text, float x, float y) {
    TextDraw t;
    t.fontPath = FONT;
    t.fontSize = 32;
    t.text = text;
    t.color = Color4B(255, 255, 255, 255);
    t.box = engine::Size(160, 40);
    t.transform.tx = x;
    t.transform.ty = y;
    return t;
}

} // namespace

class TextTest : public CanvasFixture {
protected:
    // The bounding box of painted pixels (canvas pixels); false when nothing was painted.
    bool paintedBounds(int& minX, int& minY, int& maxX, int& maxY) const {
        // Start values outside the canvas let the first painted pixel set all four bounds. With
        // nothing painted maxX stays -1, which is what the return value tests. The bounds are
        // inclusive.
        minX = minY = SIZE;
        maxX = maxY = -1;
        for (int y = 0; y < SIZE; ++y) {
            for (int x = 0; x < SIZE; ++x) {
                if (!isBackground(pixel(x, y))) {
                    minX = std::min(minX, x);
                    maxX = std::max(maxX, x);
                    minY = std::min(minY, y);
                    maxY = std::max(maxY, y);
                }
            }
        }
        return maxX >= 0;
    }
    // Smoothed glyph edges blend with what lies behind them and fall outside a small tolerance, so
    // callers compare the count with a lower bound, not an exact number.
    int countColour(const Color4B& c, int tolerance) const {
        int n = 0;
        for (int y = 0; y < SIZE; ++y) {
            for (int x = 0; x < SIZE; ++x) {
                n += desktop_tests::near(pixel(x, y), c, tolerance) ? 1 : 0;
            }
        }
        return n;
    }
};

TEST_F(TextTest, TextIsDrawnInsideItsBoxByAlignment) {
    begin();
    TextDraw t = label("Hi", 20, 100); // box 20..180 across, 100..140 up
    t.hAlign = engine::TextHAlign::RIGHT;
    t.vAlign = engine::TextVAlign::CENTER;
    renderer().drawText(t);
    end();
    int minX, minY, maxX, maxY;
    ASSERT_TRUE(paintedBounds(minX, minY, maxX, maxY));
    // 100 is the middle of the box, (20 + 180) / 2. The limits below leave one pixel of slack:
    // design rows 100..140 are canvas rows 60..100, and 59..101 is accepted.
    EXPECT_GT(minX, 100); // a short word pushed to the right end
    EXPECT_LE(maxX, 181);
    EXPECT_GE(minY, SIZE - 141); // within the box's rows (canvas y runs down)
    EXPECT_LE(maxY, SIZE - 99);
    EXPECT_GT(countColour(Color4B(255, 255, 255, 255), 10), 60);

    begin();
    t.hAlign = engine::TextHAlign::LEFT;
    renderer().drawText(t);
    end();
    ASSERT_TRUE(paintedBounds(minX, minY, maxX, maxY));
    EXPECT_LT(minX, 30);
}

TEST_F(TextTest, OutlineAndShadowUseTheirColours) {
    begin();
    TextDraw t = label("Go", 20, 100);
    t.outlineWidth = 3;
    t.outlineColor = Color4B(255, 0, 0, 255);
    t.shadow = true;
    // Design y goes up, so this moves the shadow right and down. Only the part that sticks out
    // from under the text and outline shows, hence the lower count asked of blue.
    t.shadowOffset = engine::Vec2(6, -6);
    t.shadowColor = Color4B(0, 0, 255, 255);
    renderer().drawText(t);
    end();
    EXPECT_GT(countColour(Color4B(255, 255, 255, 255), 10), 40);
    EXPECT_GT(countColour(Color4B(255, 0, 0, 255), 10), 40);
    EXPECT_GT(countColour(Color4B(0, 0, 255, 255), 10), 20);
}

// Alpha runs 255, 215, 175, 135, 95 while the text stays the same, so a count of 1 shows that
// opacity is applied to the cached raster when it is drawn.
TEST_F(TextTest, StaticAndFadingLabelsAreRasterisedOnce) {
    TextDraw t = label("Score 1200", 10, 50);
    for (int frame = 0; frame < 5; ++frame) {
        t.color.a = static_cast<std::uint8_t>(255 - frame * 40); // fading out
        begin();
        renderer().drawText(t);
        end();
    }
    EXPECT_EQ(renderer().textCache().rasterisedCount(), 1u);

    t.text = "Score 1300"; // a new text is a new raster
    begin();
    renderer().drawText(t);
    end();
    EXPECT_EQ(renderer().textCache().rasterisedCount(), 2u);
}

TEST_F(TextTest, FadedTextIsDimmerAndOffScreenTextIsNotRasterised) {
    TextDraw t = label("Hello", 10, 80);
    begin();
    renderer().drawText(t);
    end();
    // Counted before the next frame replaces the canvas. At alpha 128, white over black comes out
    // as about 128 grey, so the full-white count must drop to 0 while the grey pixels take their
    // place.
    int bright = countColour(Color4B(255, 255, 255, 255), 10);
    t.color.a = 128;
    begin();
    renderer().drawText(t);
    end();
    EXPECT_EQ(countColour(Color4B(255, 255, 255, 255), 10), 0);
    EXPECT_GT(countColour(Color4B(128, 128, 128, 255), 12), bright / 2);

    // The count is taken after the two visible draws, so only the label at (1000, 1000), far off
    // the 200 × 200 canvas, could raise it.
    std::size_t before = renderer().textCache().rasterisedCount();
    begin();
    renderer().drawText(label("Far away", 1000, 1000));
    end();
    EXPECT_EQ(renderer().textCache().rasterisedCount(), before);
}

TEST_F(TextTest, ClippingAppliesToText) {
    begin();
    renderer().beginClip({{{{0, 0}, {60, 0}, {60, 200}, {0, 200}}}, false});
    renderer().drawText(label("WWWWWW", 10, 100));
    renderer().endClip();
    end();
    int minX, minY, maxX, maxY;
    // This must come first: with nothing painted maxX would be -1 and the clip check would pass
    // without any text. Column 60 is tolerated as the clip's edge.
    ASSERT_TRUE(paintedBounds(minX, minY, maxX, maxY));
    EXPECT_LT(maxX, 61);
}
