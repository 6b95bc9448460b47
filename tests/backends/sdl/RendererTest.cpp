// What the SDL renderer puts on screen: placement in design space, sheet frames, clipping.

#include "tests/backends/sdl/CanvasFixture.h"

#include <filesystem>
#include <vector>

using desktop_tests::CanvasFixture;
using desktop_tests::near;
using engine::Color4B;
using engine::Rect;
using engine::SpriteDraw;
using engine::Vec2;

namespace {

const Color4B RED{255, 0, 0, 255}, GREEN{0, 255, 0, 255}, BLUE{0, 0, 255, 255},
    WHITE{255, 255, 255, 255};

void fill(SDL_Surface* s, int x, int y, int w, int h, const Color4B& c) {
    SDL_Rect r{x, y, w, h};
    SDL_FillRect(s, &r, SDL_MapRGBA(s->format, c.r, c.g, c.b, c.a));
}

// A 100 × 100 sheet holding one 40 × 20 picture twice: as it is at (0, 0), and turned 90°
// clockwise at (50, 0). Its quadrants: top-left red, top-right green, bottom-left blue,
// bottom-right white.
std::string writeSheet(const std::string& path) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 100, 100, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, 0);
    fill(s, 0, 0, 20, 10, RED);
    fill(s, 20, 0, 20, 10, GREEN);
    fill(s, 0, 10, 20, 10, BLUE);
    fill(s, 20, 10, 20, 10, WHITE);
    // Turned clockwise, the picture's bottom-left lands top-left, its top-left top-right.
    fill(s, 50, 0, 10, 20, BLUE);
    fill(s, 60, 0, 10, 20, RED);
    fill(s, 50, 20, 10, 20, WHITE);
    fill(s, 60, 20, 10, 20, GREEN);
    IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
    return path;
}

SpriteDraw quad(const engine::TextureHandle& texture, const Rect& source, bool rotated,
                const Rect& at) {
    SpriteDraw d;
    d.texture = texture;
    d.source = source;
    d.rotated = rotated;
    d.corners = {Vec2(at.getMinX(), at.getMinY()), Vec2(at.getMaxX(), at.getMinY()),
                 Vec2(at.getMaxX(), at.getMaxY()), Vec2(at.getMinX(), at.getMaxY())};
    return d;
}

} // namespace

class RendererTest : public CanvasFixture {
protected:
    void expectPicture(const Rect& at) {
        float l = at.getMinX() + at.size.width * 0.25f, r = at.getMinX() + at.size.width * 0.75f;
        float b = at.getMinY() + at.size.height * 0.25f, t = at.getMinY() + at.size.height * 0.75f;
        EXPECT_TRUE(near(this->at(l, t), RED));
        EXPECT_TRUE(near(this->at(r, t), GREEN));
        EXPECT_TRUE(near(this->at(l, b), BLUE));
        EXPECT_TRUE(near(this->at(r, b), WHITE));
    }
};

TEST_F(RendererTest, SheetFramesShowTheSamePictureWhetherStoredTurnedOrNot) {
    engine::TextureHandle sheet = renderer().loadTexture(writeSheet(m_dir.file("sheet.png")));
    ASSERT_TRUE(sheet.valid());
    EXPECT_EQ(sheet.width, 100);
    begin();
    Rect plain(10, 10, 80, 40), turned(110, 10, 80, 40);
    renderer().drawSprite(quad(sheet, Rect(0, 0, 40, 20), false, plain));
    // For a turned frame the source is the region as it lies in the sheet (20 × 40).
    renderer().drawSprite(quad(sheet, Rect(50, 0, 20, 40), true, turned));
    end();
    {
        SCOPED_TRACE("plain frame");
        expectPicture(plain);
    }
    {
        SCOPED_TRACE("turned frame");
        expectPicture(turned);
    }
    // Design y goes up: the picture's top half lies nearer the canvas top.
    EXPECT_TRUE(near(pixel(20, SIZE - 45), RED));
}

TEST_F(RendererTest, FlipsMirrorThePicture) {
    engine::TextureHandle sheet = renderer().loadTexture(writeSheet(m_dir.file("sheet.png")));
    begin();
    SpriteDraw d = quad(sheet, Rect(0, 0, 40, 20), false, Rect(10, 10, 80, 40));
    d.flipX = true;
    renderer().drawSprite(d);
    SpriteDraw e = quad(sheet, Rect(50, 0, 20, 40), true, Rect(110, 110, 80, 40));
    e.flipY = true;
    renderer().drawSprite(e);
    end();
    EXPECT_TRUE(near(at(30, 40), GREEN)); // top-left after a mirror left to right
    EXPECT_TRUE(near(at(70, 20), BLUE));
    EXPECT_TRUE(near(at(130, 140), BLUE)); // top-left after a mirror top to bottom
    EXPECT_TRUE(near(at(170, 120), GREEN));
}

TEST_F(RendererTest, TintAndOpacityModulateTheTexture) {
    engine::TextureHandle sheet = renderer().loadTexture(writeSheet(m_dir.file("sheet.png")));
    begin();
    SpriteDraw d = quad(sheet, Rect(20, 10, 20, 10), false, Rect(0, 0, 100, 100)); // white part
    d.color = Color4B(255, 128, 0, 128);
    renderer().drawSprite(d);
    end();
    Color4B c = at(50, 50);
    EXPECT_NEAR(c.r, 128, 6);
    EXPECT_NEAR(c.g, 64, 6);
    EXPECT_NEAR(c.b, 0, 6);
}

TEST_F(RendererTest, DesignSpaceIsScaledOntoTheCanvasWithoutDistortion) {
    // 400 × 800 design units on a 200 × 200 canvas: scale 0.25, centred across.
    renderer().setViewport(engine::Size(400, 800), engine::Size(SIZE, SIZE));
    begin();
    square(0, 0, 400, RED); // the bottom half of the design area
    end();
    EXPECT_TRUE(near(pixel(100, 150), RED));
    EXPECT_TRUE(isBackground(pixel(100, 50)));
    EXPECT_TRUE(isBackground(pixel(20, 150))); // left of the design area
    EXPECT_TRUE(near(pixel(52, 150), RED));
    EXPECT_TRUE(isBackground(pixel(160, 150)));
    EXPECT_NEAR(paintedPixels(), 100 * 100, 200);
}

TEST_F(RendererTest, RectangleClipKeepsDrawingInside) {
    begin();
    renderer().beginClip({{{{50, 50}, {150, 50}, {150, 100}, {50, 100}}}, false});
    square(0, 0, 200, GREEN);
    renderer().endClip();
    square(0, 0, 10, BLUE); // after the clip: unclipped again
    end();
    EXPECT_TRUE(near(at(100, 75), GREEN));
    EXPECT_TRUE(isBackground(at(100, 120)));
    EXPECT_TRUE(isBackground(at(40, 75)));
    EXPECT_TRUE(near(at(5, 5), BLUE));
    EXPECT_NEAR(paintedPixels(), 100 * 50 + 100, 120);
}

TEST_F(RendererTest, TurnedClipShapeCutsGeometry) {
    begin();
    // A diamond: clipping that no rectangle can do.
    renderer().beginClip({{{{100, 20}, {180, 100}, {100, 180}, {20, 100}}}, false});
    square(0, 0, 200, GREEN);
    renderer().endClip();
    end();
    EXPECT_TRUE(near(at(100, 100), GREEN));
    EXPECT_TRUE(near(at(100, 30), GREEN));
    EXPECT_TRUE(isBackground(at(30, 30)));
    EXPECT_TRUE(isBackground(at(170, 170)));
    EXPECT_NEAR(paintedPixels(), 2 * 80 * 80, 400);
}

TEST_F(RendererTest, InvertedClipDarkensAllButTheHoles) {
    // The tutorial mask: a dark layer with two holes, one of them turned.
    begin();
    square(0, 0, 200, WHITE);
    renderer().beginClip({{{{20, 20}, {60, 20}, {60, 60}, {20, 60}},
                           {{150, 110}, {180, 140}, {150, 170}, {120, 140}}},
                          true});
    square(0, 0, 200, Color4B(0, 0, 0, 200));
    renderer().endClip();
    end();
    EXPECT_TRUE(near(at(40, 40), WHITE));
    EXPECT_TRUE(near(at(150, 140), WHITE));
    Color4B dimmed = at(100, 100);
    EXPECT_NEAR(dimmed.r, 55, 4);
    EXPECT_NEAR(at(125, 115).r, 55, 4); // beside the turned hole, outside it
}

TEST_F(RendererTest, OverlappingClipShapesDrawEachPixelOnce) {
    begin();
    renderer().beginClip({{{{20, 20}, {120, 20}, {120, 120}, {20, 120}},
                           {{70, 70}, {170, 70}, {170, 170}, {70, 170}}},
                          false});
    // Translucent content would come out brighter where two pieces overlap if drawn twice.
    renderer().drawPolygon({{0, 0}, {200, 0}, {200, 200}}, Color4B(255, 255, 255, 100));
    renderer().drawPolygon({{0, 0}, {200, 200}, {0, 200}}, Color4B(255, 255, 255, 100));
    renderer().endClip();
    end();
    EXPECT_NEAR(at(50, 40).r, 100, 3);   // first square only
    EXPECT_NEAR(at(90, 100).r, 100, 3);  // where the squares overlap
    EXPECT_NEAR(at(150, 160).r, 100, 3); // second square only
    EXPECT_TRUE(isBackground(at(150, 40)));
}

TEST_F(RendererTest, NestedClipsIntersect) {
    begin();
    renderer().beginClip({{{{0, 0}, {120, 0}, {120, 200}, {0, 200}}}, false});
    renderer().beginClip({{{{80, 0}, {200, 0}, {200, 200}, {80, 200}}}, false});
    square(0, 0, 200, RED);
    renderer().endClip();
    square(0, 0, 30, BLUE); // back inside the outer clip only
    renderer().endClip();
    end();
    EXPECT_TRUE(near(at(100, 100), RED));
    EXPECT_TRUE(isBackground(at(60, 100)));
    EXPECT_TRUE(isBackground(at(150, 100)));
    EXPECT_TRUE(near(at(10, 10), BLUE));
}

TEST_F(RendererTest, NestedTurnedAndInvertedClipsIntersect) {
    begin();
    renderer().beginClip({{{{100, 0}, {200, 100}, {100, 200}, {0, 100}}}, false}); // diamond
    renderer().beginClip({{{{80, 80}, {120, 80}, {120, 120}, {80, 120}}}, true});  // hole
    square(0, 0, 200, RED);
    renderer().endClip();
    renderer().endClip();
    end();
    EXPECT_TRUE(isBackground(at(100, 100))); // in the hole
    EXPECT_TRUE(near(at(100, 40), RED));     // in the diamond, off the hole
    EXPECT_TRUE(isBackground(at(20, 20)));   // off the diamond
    EXPECT_NEAR(paintedPixels(), 2 * 100 * 100 - 40 * 40, 500);
}

TEST_F(RendererTest, BatchLoadGivesEachPictureItsHandleInOrder) {
    // Decoded on worker threads: every handle must match its own file, also after a gap.
    const std::string sheet = writeSheet(m_dir.file("sheet.png"));
    std::filesystem::copy_file(sheet, m_dir.file("again.png"));
    std::vector<engine::TextureHandle> handles =
        renderer().loadTextures({sheet, m_dir.file("missing.png"), m_dir.file("again.png")});
    ASSERT_EQ(handles.size(), 3u);
    EXPECT_TRUE(handles[0].valid());
    EXPECT_FALSE(handles[1].valid());
    ASSERT_TRUE(handles[2].valid());
    EXPECT_NE(handles[0].id, handles[2].id);
    EXPECT_EQ(handles[2].width, 100);
    begin();
    Rect at(10, 10, 80, 40);
    renderer().drawSprite(quad(handles[2], Rect(0, 0, 40, 20), false, at));
    end();
    expectPicture(at);
}

TEST_F(RendererTest, UnloadedTexturesDrawNothingAndTheirSlotIsReused) {
    engine::TextureHandle sheet = renderer().loadTexture(writeSheet(m_dir.file("sheet.png")));
    renderer().unloadTexture(sheet);
    EXPECT_EQ(renderer().textureCount(), 0u);
    begin();
    renderer().drawSprite(quad(sheet, Rect(0, 0, 40, 20), false, Rect(0, 0, 200, 200)));
    end();
    EXPECT_EQ(paintedPixels(), 0);
    EXPECT_FALSE(renderer().loadTexture(m_dir.file("missing.png")).valid());
    EXPECT_EQ(renderer().loadTexture(m_dir.file("sheet.png")).id, sheet.id);
}

TEST_F(RendererTest, TurnedQuadsOfOneTextureDrawInOneBatch) {
    engine::TextureHandle sheet = renderer().loadTexture(writeSheet(m_dir.file("sheet.png")));
    begin();
    for (int i = 0; i < 50; ++i) {
        float x = static_cast<float>(i % 10) * 20, y = static_cast<float>(i / 10) * 20;
        SpriteDraw d = quad(sheet, Rect(0, 0, 40, 20), false, Rect(x, y, 18, 9));
        d.corners[2].x += 2; // a slanted quad: geometry, not a copy
        d.corners[3].x += 2;
        renderer().drawSprite(d);
    }
    end();
    EXPECT_EQ(renderer().drawCallCount(), 1u);
    EXPECT_TRUE(near(at(5, 4), RED) || near(at(5, 4), BLUE));
}

TEST_F(RendererTest, TurnedAndUprightSpritesLookTheSame) {
    // The same picture once through the copy path and once, slanted by a hair, as geometry.
    engine::TextureHandle sheet = renderer().loadTexture(writeSheet(m_dir.file("sheet.png")));
    begin();
    Rect upright(10, 10, 80, 40), slanted(110, 110, 80, 40);
    renderer().drawSprite(quad(sheet, Rect(0, 0, 40, 20), false, upright));
    SpriteDraw d = quad(sheet, Rect(0, 0, 40, 20), false, slanted);
    d.corners[2].x += 0.01f;
    d.color = Color4B(255, 255, 255, 255);
    renderer().drawSprite(d);
    end();
    expectPicture(upright);
    expectPicture(slanted);
}
