// The compositor's resampled copies of upright scaled pictures: what they draw, when they are
// made, and when they are dropped.

#include "tests/backends/sdl/CanvasFixture.h"

#include <cstdint>
#include <filesystem>
#include <vector>

using desktop_tests::CanvasFixture;
using engine::Color4B;
using engine::Rect;
using engine::SpriteDraw;
using engine::Vec2;
using engine::sdl::SdlRenderer;

namespace {

// A 30 × 20 picture whose every pixel differs (none black, the canvas's background), with a
// half transparent band.
std::string writeGradient(const std::string& path) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 30, 20, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < 20; ++y) {
        // Rows lie pitch bytes apart, which may be more than 30 * 4, so the step is taken on a
        // byte pointer before the cast to 32-bit pixels.
        auto* row =
            reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < 30; ++x) {
            auto u = static_cast<std::uint32_t>(x), v = static_cast<std::uint32_t>(y);
            std::uint32_t a = y >= 8 && y < 12 ? 128 : 255;
            // No channel spills into its neighbour: red peaks at 40 + 29 * 6 = 214, green at 40 +
            // 19 * 10 = 230, and the modulo keeps blue at 239 or less.
            row[x] = a << 24 | (40 + u * 6) << 16 | (40 + v * 10) << 8 | (40 + (u * v) % 200);
        }
    }
    IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
    return path;
}

// Stretches the whole 30 × 20 picture over `where`. The corners run bottom-left, bottom-right,
// top-right, top-left, since design y goes up.
SpriteDraw spriteAt(const engine::TextureHandle& texture, const Rect& where,
                    Color4B color = Color4B(255, 255, 255, 255)) {
    SpriteDraw d;
    d.texture = texture;
    d.source = Rect(0, 0, 30, 20);
    d.color = color;
    d.corners = {Vec2(where.getMinX(), where.getMinY()), Vec2(where.getMaxX(), where.getMinY()),
                 Vec2(where.getMaxX(), where.getMaxY()), Vec2(where.getMinX(), where.getMaxY())};
    return d;
}

} // namespace

// Every test starts with a compositing renderer and the gradient loaded; if an assertion in SetUp
// fails, GoogleTest skips the test body.
class SizedCopyTest : public CanvasFixture {
protected:
    void SetUp() override {
        CanvasFixture::SetUp();
        ASSERT_TRUE(renderer().compositing());
        m_picture = renderer().loadTexture(writeGradient(m_dir.file("gradient.png")));
        ASSERT_TRUE(m_picture.valid());
    }
    // One frame of the given sprites; returns its pixels.
    std::vector<std::uint32_t> frame(const std::vector<SpriteDraw>& sprites) {
        begin();
        for (const SpriteDraw& s : sprites) {
            renderer().drawSprite(s);
        }
        end();
        std::vector<std::uint32_t> pixels;
        for (int y = 0; y < SIZE; ++y) {
            for (int x = 0; x < SIZE; ++x) {
                Color4B c = pixel(x, y);
                // Alpha is left out, and canvas pixel (x, y) ends up at index y * SIZE + x.
                pixels.push_back(std::uint32_t(c.r) << 16 | std::uint32_t(c.g) << 8 | c.b);
            }
        }
        return pixels;
    }
    // The largest gap within a single channel, not a sum: 0x102030 against 0x102233 gives 3, from
    // blue. `b` must hold at least as many pixels as `a`.
    static int worstDifference(const std::vector<std::uint32_t>& a,
                               const std::vector<std::uint32_t>& b) {
        int worst = 0;
        for (std::size_t i = 0; i < a.size(); ++i) {
            for (int shift : {0, 8, 16}) {
                worst = std::max(worst, std::abs(static_cast<int>((a[i] >> shift) & 0xFF) -
                                                 static_cast<int>((b[i] >> shift) & 0xFF)));
            }
        }
        return worst;
    }

    engine::TextureHandle m_picture;
};

TEST_F(SizedCopyTest, ScaledSpritesAtRestAreCopiedAndLookAsWhenFilledAsPolygons) {
    std::vector<SpriteDraw> sprites = {
        spriteAt(m_picture, Rect(10.3f, 20.6f, 45.5f, 31.2f)),
        spriteAt(m_picture, Rect(90.5f, 120.25f, 19.0f, 13.0f), Color4B(255, 128, 0, 160))};
    // The first frame only notes the sizes and fills polygons; the next ones copy.
    std::vector<std::uint32_t> filled = frame(sprites);
    EXPECT_EQ(renderer().copyPixels(), 0u);
    std::vector<std::uint32_t> copied = frame(sprites);
    EXPECT_GT(renderer().copyPixels(), 0u);
    // Copying may round differently from filling, so 2 steps per channel are allowed; two copied
    // frames, compared below, must match exactly.
    EXPECT_LE(worstDifference(filled, copied), 2);
    std::size_t held = renderer().copyPixels();
    EXPECT_EQ(frame(sprites), copied);
    EXPECT_EQ(renderer().copyPixels(), held) << "a copy was made again";
    // Moved by whole pixels, a sprite keeps its copy.
    sprites[0] = spriteAt(m_picture, Rect(13.3f, 18.6f, 45.5f, 31.2f));
    // The sprite went 3 right and 2 down: its size and the fractions .3 and .6 of its position are
    // unchanged, so the held copy still fits.
    frame(sprites);
    EXPECT_EQ(renderer().copyPixels(), held);
}

// The width grows from 40 to 73.3 in steps of 3.7, so no size appears in two frames and none earns
// a copy. The painted area is checked with a slack that grows with the width, for partly covered
// edge pixels: 40 × 26.67 gives about 1067, give or take 80.
TEST_F(SizedCopyTest, ASpriteWhoseScaleAnimatesIsFilledWithoutCopies) {
    for (int k = 0; k < 10; ++k) {
        float w = 40.0f + 3.7f * static_cast<float>(k);
        frame({spriteAt(m_picture, Rect(20, 20, w, w * 2 / 3))});
        EXPECT_EQ(renderer().copyPixels(), 0u) << "frame " << k;
        EXPECT_NEAR(paintedPixels(), w * w * 2 / 3, w * 2);
    }
}

// Each size is drawn twice because the first frame only notes it and the second makes the copy.
// Both copies are then held together, 2400 + 5400 = 7800 pixels, until the small one has gone
// unused for long enough.
TEST_F(SizedCopyTest, CopiesAreDroppedWhenTheSizeChangesOrThePictureIsReleased) {
    SpriteDraw small = spriteAt(m_picture, Rect(20, 20, 60, 40));
    SpriteDraw large = spriteAt(m_picture, Rect(20, 20, 90, 60));
    frame({small});
    frame({small});
    EXPECT_EQ(renderer().copyPixels(), 60u * 40u);
    frame({large});
    frame({large});
    // Stretching is ruled out by the count: the small copy would paint 2400 pixels, not 5400.
    EXPECT_EQ(paintedPixels(), 90 * 60) << "drawn at the new size";
    EXPECT_EQ(renderer().copyPixels(), 60u * 40u + 90u * 60u);
    for (std::uint64_t k = 0; k < SdlRenderer::COPY_KEEP_FRAMES; ++k) {
        frame({large});
    }
    EXPECT_EQ(renderer().copyPixels(), 90u * 60u) << "the small copy is kept too long";
    renderer().unloadTexture(m_picture);
    EXPECT_EQ(renderer().copyPixels(), 0u);
    // The handle is stale by now, so drawing with it must paint nothing.
    frame({large});
    EXPECT_EQ(paintedPixels(), 0);
}

TEST_F(SizedCopyTest, PicturesAtTheWindowsScaleNeedNotReadTheirFileAgain) {
    // Design 400 × 400 on the 200 × 200 canvas; the file is gone before the first draw.
    std::filesystem::remove(m_dir.file("gradient.png"));
    // The scale is set only after the load in SetUp and the removal of the file, so the half-size
    // picture has to come from what is already in memory.
    renderer().setViewport(engine::Size(400, 400), engine::Size(SIZE, SIZE));
    for (int k = 0; k < 2; ++k) {
        frame({spriteAt(m_picture, Rect(40, 40, 30, 20))});
    }
    // At scale 0.5 the sprite covers canvas columns 20 to 34 and rows 170 to 179. Its top right
    // pixel, checked last, has red (208 + 214) / 2 = 211 and green (40 + 50) / 2 = 45.
    EXPECT_EQ(paintedPixels(), 15 * 10);
    EXPECT_EQ(renderer().copyPixels(), 0u) << "not drawn from the copy at the window's scale";
    // Canvas (34, 170) averages the picture's texels (28, 0) to (29, 1).
    EXPECT_TRUE(desktop_tests::near(pixel(34, 170), Color4B(211, 45, 54, 255), 8));
}
