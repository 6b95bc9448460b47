// The software path's own compositor: blending arithmetic, which pixels a polygon covers,
// filtered reads that stay inside a sheet frame, the scissor, tints and resampled copies (also
// of upright quads, which must draw what the polygon fill draws).

#include "engine/backends/sdl/SoftRaster.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

using engine::Vec2;
using engine::sdl::PixelRect;
using engine::sdl::SoftCanvas;
using engine::sdl::SoftImage;
using engine::sdl::SoftTint;
using engine::sdl::SoftVertex;

namespace {

// Draws small pictures and polygons with SoftCanvas into plain arrays of 32-bit ARGB pixels and
// compares the result with values worked out by hand or with a second drawing route. Pictures
// first go from straight to premultiplied alpha, then are blitted or used as the texture of
// fillConvex; Frame owns the memory the canvas writes and reads it back. The parameterised test at
// the end draws each quad both as a filled polygon and as a blitted resampled copy.
constexpr std::uint32_t BLACK = 0xFF000000u, BLUE = 0xFF0000FFu;

// Nothing is masked, so each argument must be 0 to 255 or it spills into the next channel.
std::uint32_t argb(std::uint32_t a, std::uint32_t r, std::uint32_t g, std::uint32_t b) {
    return a << 24 | r << 16 | g << 8 | b;
}
// The shift is 24 for alpha, 16 for red, 8 for green and 0 for blue.
std::uint32_t channel(std::uint32_t p, int shift) {
    return (p >> shift) & 0xFF;
}

// A frame buffer with a canvas on it.
struct Frame {
    int width, height;
    // The canvas is attached to this vector's raw data, so it must keep its size once the
    // constructor has run.
    std::vector<std::uint32_t> pixels;
    SoftCanvas canvas;
    Frame(int w, int h, std::uint32_t fill) : width(w), height(h), pixels(w * h, fill) {
        canvas.attach(pixels.data(), w, h, w);
    }
    // There is no bounds check: x and y must lie inside the frame.
    std::uint32_t at(int x, int y) const { return pixels[y * width + x]; }
    int count(std::uint32_t value) const {
        int n = 0;
        for (std::uint32_t p : pixels) {
            n += p == value ? 1 : 0;
        }
        return n;
    }
};

// A one-colour straight-alpha picture.
SoftImage solid(int w, int h, std::uint32_t straight) {
    std::vector<std::uint32_t> pixels(w * h, straight);
    return engine::sdl::premultipliedImage(pixels.data(), w, h, w);
}

// u and v count texels, not fractions of the picture; they stay 0 for polygons filled without an
// image.
SoftVertex corner(float x, float y, float u = 0, float v = 0) {
    return SoftVertex{Vec2(x, y), Vec2(u, v)};
}

} // namespace

TEST(CompositorTest, ImagesArePremultipliedAndKnowWhenTheyAreOpaque) {
    std::uint32_t straight[2] = {argb(128, 255, 100, 0), argb(255, 10, 20, 30)};
    SoftImage image = engine::sdl::premultipliedImage(straight, 2, 1, 2);
    // Each colour is scaled by alpha / 255: 255 becomes 128, and 100 · 128 / 255 = 50.2 becomes
    // 50. The second pixel has full alpha and keeps its value.
    EXPECT_EQ(image.pixels[0], argb(128, 128, 50, 0));
    EXPECT_EQ(image.pixels[1], straight[1]);
    // One translucent pixel is enough to make the whole picture count as not opaque.
    EXPECT_FALSE(image.opaque);
    EXPECT_TRUE(solid(3, 3, argb(255, 1, 2, 3)).opaque);
}

// Decoder bytes (R G B A, or R G B with rows padded) give the very pixels their ARGB form does.
TEST(CompositorTest, ImagesFromDecoderBytesMatchTheirArgbForm) {
    // The alphas are 128, 255, 0, 1, 255 and 77, so a fully clear pixel and strong rounding are
    // compared too.
    const std::uint8_t rgba[] = {255, 100, 0,   128, 10, 20, 30, 255, 7,  8,  9,  0,
                                 200, 201, 202, 1,   0,  0,  0,  255, 90, 91, 92, 77};
    std::vector<std::uint32_t> argbPixels;
    for (std::size_t i = 0; i < sizeof rgba; i += 4) {
        argbPixels.push_back(argb(rgba[i + 3], rgba[i], rgba[i + 1], rgba[i + 2]));
    }
    // Three pixels a row, two rows.
    SoftImage fromBytes = engine::sdl::premultipliedImageFromBytes(rgba, 3, 2, 12, 4);
    SoftImage fromArgb = engine::sdl::premultipliedImage(argbPixels.data(), 3, 2, 3);
    EXPECT_EQ(fromBytes.pixels, fromArgb.pixels);
    EXPECT_FALSE(fromBytes.opaque);

    // Two pixels a row of three bytes each, rows padded to eight bytes.
    const std::uint8_t rgb[] = {1,   2,   3,   4, 5,   6,   0xEE, 0xEE,
                                250, 251, 252, 0, 128, 255, 0xEE, 0xEE};
    // A row holds 6 bytes of colour but is 8 bytes long, so ignoring the pitch would pull 0xEE
    // into the second row. Three-byte pixels have no alpha and get 255.
    SoftImage opaque = engine::sdl::premultipliedImageFromBytes(rgb, 2, 2, 8, 3);
    EXPECT_EQ(opaque.pixels,
              (engine::sdl::PixelVector{argb(255, 1, 2, 3), argb(255, 4, 5, 6),
                                        argb(255, 250, 251, 252), argb(255, 0, 128, 255)}));
    EXPECT_TRUE(opaque.opaque);
}

TEST(CompositorTest, HalfTransparentPictureBlendsByTheFormulaAtEveryRowLength) {
    // Lengths 1 to 20 cover the eight- and four-pixel steps and the pixels left over.
    for (int n = 1; n <= 20; ++n) {
        Frame frame(24, 1, BLUE);
        SoftImage red = solid(n, 1, argb(128, 255, 0, 0));
        // The copy starts at x = 1 and even the longest ends at pixel 20 of 24, so a write past
        // either end would show against the blue.
        frame.canvas.blit(red, PixelRect{0, 0, n, 1}, 1, 0, SoftTint());
        for (int x = 0; x < 24; ++x) {
            // red 255·128/255 = 128 over blue 255·127/255 = 127; alpha stays 255.
            std::uint32_t expected = x >= 1 && x <= n ? argb(255, 128, 0, 127) : BLUE;
            EXPECT_EQ(frame.at(x, 0), expected) << "length " << n << ", pixel " << x;
        }
    }
}

TEST(CompositorTest, TintAndOpacityMultiplyThePicture) {
    // Three widths for different step mixes: 3 is only leftover pixels, 8 is one full step, and 13
    // is 8 + 4 + 1.
    for (int n : {3, 8, 13}) {
        Frame frame(16, 1, BLACK);
        SoftImage white = solid(n, 1, argb(255, 255, 255, 255));
        frame.canvas.blit(white, PixelRect{0, 0, n, 1}, 0, 0, SoftTint(255, 128, 0, 128));
        for (int x = 0; x < n; ++x) {
            // The tint is red, green, blue and opacity. White over black gives 255 · 128 / 255 =
            // 128 in red and 128 · 128 / 255 = 64.25, so 64, in green; blue is multiplied by 0.
            std::uint32_t p = frame.at(x, 0);
            EXPECT_EQ(channel(p, 16), 128u) << "length " << n << ", pixel " << x;
            EXPECT_EQ(channel(p, 8), 64u);
            EXPECT_EQ(channel(p, 0), 0u);
        }

        Frame faded(16, 1, BLACK);
        faded.canvas.blit(white, PixelRect{0, 0, n, 1}, 0, 0, SoftTint(255, 255, 255, 51));
        // 51 is a fifth of 255, so white at this opacity over black is exactly 51. The count would
        // exceed n if the copy ran past its length.
        EXPECT_EQ(faded.count(argb(255, 51, 51, 51)), n);
    }
}

TEST(CompositorTest, PolygonsSharingAnEdgeCoverEachPixelOnce) {
    Frame frame(64, 64, BLACK);
    // Partial opacity makes double painting visible: one coat of white over black gives 100, two
    // would give about 161, and a missed pixel would stay black.
    SoftTint grey(255, 255, 255, 100);
    // A 40 × 40 square cut along a slanted line into two triangles.
    SoftVertex first[3] = {corner(10, 10), corner(50, 10), corner(50, 50)};
    // The shared edge passes exactly through pixel centres such as (10.5, 10.5), so the fill has
    // to give each of these to one triangle and not the other.
    SoftVertex second[3] = {corner(10, 10), corner(50, 50), corner(10, 50)};
    frame.canvas.fillConvex(first, 3, nullptr, PixelRect{}, grey);
    frame.canvas.fillConvex(second, 3, nullptr, PixelRect{}, grey);
    EXPECT_EQ(frame.count(argb(255, 100, 100, 100)), 40 * 40);
    EXPECT_EQ(frame.count(BLACK), 64 * 64 - 40 * 40);
}

TEST(CompositorTest, PolygonsCoverThePixelsWhoseCentresTheyHold) {
    Frame frame(20, 20, BLACK);
    SoftVertex square[4] = {corner(2.4f, 3.6f), corner(7.4f, 3.6f), corner(7.4f, 8.5f),
                            corner(2.4f, 8.5f)};
    frame.canvas.fillConvex(square, 4, nullptr, PixelRect{}, SoftTint(255, 0, 0, 255));
    std::uint32_t red = argb(255, 255, 0, 0);
    EXPECT_EQ(frame.at(2, 4), red);   // centre (2.5, 4.5) inside
    EXPECT_EQ(frame.at(1, 4), BLACK); // centre 1.5 left of 2.4
    EXPECT_EQ(frame.at(2, 3), BLACK); // centre 3.5 above 3.6
    EXPECT_EQ(frame.at(6, 7), red);
    EXPECT_EQ(frame.at(7, 7), BLACK); // centre 7.5 right of 7.4
    EXPECT_EQ(frame.at(6, 8), BLACK); // centre 8.5 on the bottom edge: out
    // Columns 2 to 6 and rows 4 to 7 have their centres inside. Leaving out a centre on the bottom
    // edge lets a shape that starts there take the row without painting it twice.
    EXPECT_EQ(frame.count(red), 5 * 4);
}

TEST(CompositorTest, FilteredReadsStayInsideTheSpritesFrame) {
    // A sheet of a red frame beside a green one; the red one drawn three times larger and turned.
    std::vector<std::uint32_t> sheet(8 * 4);
    // Red fills columns 0 to 3 and green 4 to 7, so the quad's edge at u = 4 touches green
    // directly and an unclamped filtered read there would mix it in.
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 8; ++x) {
            sheet[y * 8 + x] = x < 4 ? argb(255, 255, 0, 0) : argb(255, 0, 255, 0);
        }
    }
    SoftImage image = engine::sdl::premultipliedImage(sheet.data(), 8, 4, 8);
    Frame frame(32, 32, BLACK);
    SoftVertex quad[4] = {corner(4, 10, 0, 0), corner(16, 4, 4, 0), corner(22, 16, 4, 4),
                          corner(10, 22, 0, 4)};
    // The rectangle bounds the texels that may be read, separately from the corners' u and v.
    frame.canvas.fillConvex(quad, 4, &image, PixelRect{0, 0, 4, 4}, SoftTint());
    int red = 0;
    for (std::uint32_t p : frame.pixels) {
        // The background is black and has no green either, so every pixel of the frame can be
        // checked, not just the covered ones.
        EXPECT_EQ(channel(p, 8), 0u) << "green bled in";
        red += p == argb(255, 255, 0, 0) ? 1 : 0;
    }
    EXPECT_GT(red, 100); // about 12 · 12 pixels, the rim included
}

TEST(CompositorTest, UnscaledTexturedPolygonCopiesTheTexelsExactly) {
    std::vector<std::uint32_t> ramp(16);
    for (int i = 0; i < 16; ++i) {
        // Red runs from 0 to 240 in steps of 16, so a read that is one texel off or blended with a
        // neighbour gives a different value.
        ramp[i] = argb(255, static_cast<std::uint32_t>(i * 16), 0, 0);
    }
    SoftImage image = engine::sdl::premultipliedImage(ramp.data(), 4, 4, 4);
    Frame frame(10, 10, BLACK);
    // Four texels over four pixels from a whole-pixel corner put pixel centres on texel centres,
    // (3.5, 2.5) on (0.5, 0.5), where filtering returns the texel itself.
    SoftVertex quad[4] = {corner(3, 2, 0, 0), corner(7, 2, 4, 0), corner(7, 6, 4, 4),
                          corner(3, 6, 0, 4)};
    frame.canvas.fillConvex(quad, 4, &image, PixelRect{0, 0, 4, 4}, SoftTint());
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            EXPECT_EQ(frame.at(3 + x, 2 + y), ramp[y * 4 + x]) << x << "," << y;
        }
    }
}

TEST(CompositorTest, ScissorKeepsCopiesAndPolygonsInside) {
    Frame frame(20, 20, BLACK);
    // A PixelRect holds two corners, the second one excluded, so this is 5 × 5 = 25 pixels and not
    // 10 × 10.
    PixelRect inside{5, 5, 10, 10};
    frame.canvas.setScissor(&inside);
    frame.canvas.blit(solid(20, 20, argb(255, 255, 0, 0)), PixelRect{0, 0, 20, 20}, 0, 0,
                      SoftTint());
    SoftVertex all[4] = {corner(0, 0), corner(20, 0), corner(20, 20), corner(0, 20)};
    frame.canvas.fillConvex(all, 4, nullptr, PixelRect{}, SoftTint(0, 0, 255, 128));
    EXPECT_EQ(frame.count(BLACK), 20 * 20 - 25);
    // Half-opaque blue over the red copy leaves 255 · 127 / 255 = 127 of red and adds 128 of blue.
    EXPECT_EQ(frame.at(5, 5), argb(255, 127, 0, 128));
    // Null lifts the scissor, so the next fill must reach the whole frame again.
    frame.canvas.setScissor(nullptr);
    frame.canvas.fillConvex(all, 4, nullptr, PixelRect{}, SoftTint(0, 255, 0, 255));
    EXPECT_EQ(frame.count(argb(255, 0, 255, 0)), 20 * 20);
}

TEST(CompositorTest, ResampledCopiesKeepThePictureAtTheirSize) {
    std::uint32_t straight[2] = {argb(255, 0, 0, 0), argb(255, 200, 0, 0)};
    SoftImage image = engine::sdl::premultipliedImage(straight, 2, 1, 2);
    SoftImage same = engine::sdl::resampledImage(image, PixelRect{0, 0, 2, 1}, 2, 1);
    EXPECT_EQ(same.pixels, image.pixels);
    // The four pixel centres fall at u = 0.25, 0.75, 1.25 and 1.75, the texel centres at 0.5 and
    // 1.5. The outer two clamp to the ends; linear filtering puts the inner two near 50 and 150.
    // The checks ask only for their order.
    SoftImage wide = engine::sdl::resampledImage(image, PixelRect{0, 0, 2, 1}, 4, 1);
    ASSERT_EQ(wide.pixels.size(), 4u);
    EXPECT_EQ(wide.pixels[0], straight[0]); // edges clamp to the end texels
    EXPECT_EQ(wide.pixels[3], straight[1]);
    EXPECT_GT(channel(wide.pixels[1], 16), 0u); // the middle is filtered between them
    EXPECT_LT(channel(wide.pixels[1], 16), channel(wide.pixels[2], 16));
    EXPECT_LT(channel(wide.pixels[2], 16), 200u);
}

TEST(CompositorTest, FarOffCornersAndExtremeTextureScalesDrawOnlyTheVisiblePart) {
    Frame frame(16, 16, BLACK);
    // At the frame's height this triangle reaches about half a billion pixels to each side, so
    // spans must be cut to the frame before they become pixel indices.
    SoftVertex huge[3] = {corner(-1e9f, -1e9f), corner(1e9f, -1e9f), corner(0, 1e9f)};
    frame.canvas.fillConvex(huge, 3, nullptr, PixelRect{}, SoftTint(0, 0, 255, 255));
    EXPECT_EQ(frame.count(BLUE), 16 * 16);
    // A whole sheet squeezed into a few pixels, and one texel stretched over the frame.
    SoftImage red = solid(4, 4, argb(255, 255, 0, 0));
    // u and v advance 4e9 / 16 = 250 million texels a pixel and end beyond a 32-bit integer, so
    // they must be held to the 4 × 4 picture before a texel is read.
    SoftVertex squeezed[4] = {corner(0, 0, 0, 0), corner(16, 0, 4e9f, 0),
                              corner(16, 16, 4e9f, 4e9f), corner(0, 16, 0, 4e9f)};
    frame.canvas.fillConvex(squeezed, 4, &red, PixelRect{0, 0, 4, 4}, SoftTint());
    // The opposite extreme: the step is almost zero, 0.0001 texel across all 16 pixels.
    SoftVertex stretched[4] = {corner(0, 0, 1, 1), corner(16, 0, 1.0001f, 1),
                               corner(16, 16, 1.0001f, 1.0001f), corner(0, 16, 1, 1.0001f)};
    frame.canvas.fillConvex(stretched, 4, &red, PixelRect{0, 0, 4, 4}, SoftTint());
    EXPECT_EQ(frame.count(argb(255, 255, 0, 0)), 16 * 16);
}

namespace {

// A quad drawn through its resampled copy and through the polygon fill.
struct QuadCase {
    // It becomes part of the test's name, so it must be unique and use only letters, digits and
    // underscores.
    const char* name;
    // The cases list left, top, width, height, then u0, v0, u1, v1 in texels, then the texels that
    // may be read.
    engine::sdl::UprightQuad quad;
    SoftTint tint;
};

// GoogleTest finds this by argument-dependent lookup and prints the name, not the raw bytes, when
// a case fails.
void PrintTo(const QuadCase& c, std::ostream* out) {
    *out << c.name;
}

class UprightQuadCopyTest : public testing::TestWithParam<QuadCase> {};

// A 12 × 8 sheet whose every texel differs, some of them half transparent.
SoftImage patternSheet() {
    std::vector<std::uint32_t> texels(12 * 8);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 12; ++x) {
            auto u = static_cast<std::uint32_t>(x), v = static_cast<std::uint32_t>(y);
            // Red reaches 11 · 21 = 231 and green 7 · 31 = 217, so both fit a byte; blue's product
            // reaches 539 and needs the mask.
            texels[y * 12 + x] =
                argb((x + y) % 3 == 0 ? 128 : 255, u * 21, v * 31, (u * v * 7) & 255);
        }
    }
    return engine::sdl::premultipliedImage(texels.data(), 12, 8, 12);
}

} // namespace

TEST_P(UprightQuadCopyTest, BlittedAtItsCoveredCornerTheCopyDrawsWhatThePolygonFillDraws) {
    const QuadCase& c = GetParam();
    const engine::sdl::UprightQuad& q = c.quad;
    SoftImage sheet = patternSheet();
    // A ground with a different value in each colour channel shows blending errors in any of them
    // and marks the pixels left unpainted.
    constexpr std::uint32_t GROUND = 0xFF305070u;
    Frame filled(48, 48, GROUND), copied(48, 48, GROUND);
    // y grows downwards, so top + height is the lower edge and takes v1. The corners run round the
    // quad from the lower left.
    SoftVertex corners[4] = {corner(q.left, q.top + q.height, q.u0, q.v1),
                             corner(q.left + q.width, q.top + q.height, q.u1, q.v1),
                             corner(q.left + q.width, q.top, q.u1, q.v0),
                             corner(q.left, q.top, q.u0, q.v0)};
    filled.canvas.fillConvex(corners, 4, &sheet, q.texels, c.tint);

    SoftImage copy = engine::sdl::uprightQuadImage(sheet, q);
    // One copy pixel stands for each pixel centre the quad holds, so the blit needs no scaling. In
    // the first case x runs from 3.3 to 23.9, which holds centres 3.5 to 23.5: columns 3 to 23, 21
    // pixels wide.
    PixelRect covered = engine::sdl::coveredPixels(q);
    ASSERT_EQ(copy.width, covered.x1 - covered.x0);
    ASSERT_EQ(copy.height, covered.y1 - covered.y0);
    // The tint is applied here and not in the copy, so the copy does not depend on it.
    copied.canvas.blit(copy, PixelRect{0, 0, copy.width, copy.height}, covered.x0, covered.y0,
                       c.tint);

    int changed = 0;
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 48; ++x) {
            std::uint32_t a = filled.at(x, y), b = copied.at(x, y);
            changed += a != GROUND ? 1 : 0;
            for (int shift : {0, 8, 16, 24}) {
                // One level a channel is allowed for rounding. A failed ASSERT ends the test at
                // the first bad pixel instead of reporting up to 2304 of them.
                ASSERT_NEAR(static_cast<int>(channel(a, shift)),
                            static_cast<int>(channel(b, shift)), 1)
                    << "pixel " << x << "," << y;
            }
        }
    }
    // Two untouched frames would also match, so something must have been drawn.
    EXPECT_GT(changed, 0);
}

// The cases aim at the edges of the coverage rule: 10.5 and 20.5 lie exactly on pixel centres, and
// the last quad runs from x = -6.25 to y = 56.4 in a 48-pixel frame, so its copy is blitted at a
// negative x and has to be clipped.
INSTANTIATE_TEST_SUITE_P(
    Quads, UprightQuadCopyTest,
    testing::Values(QuadCase{"GrownAtAFractionalCorner",
                             {3.3f, 5.7f, 20.6f, 13.2f, 0, 0, 12, 8, PixelRect{0, 0, 12, 8}},
                             SoftTint()},
                    QuadCase{"ShrunkSheetFrameOnHalfPixels",
                             {10.5f, 20.5f, 4.4f, 4.1f, 4, 0, 10, 6, PixelRect{4, 0, 10, 6}},
                             SoftTint()},
                    QuadCase{"TintedAndFaded",
                             {7.75f, 2.25f, 30.5f, 19.0f, 2, 1, 11, 7, PixelRect{2, 1, 11, 7}},
                             SoftTint(255, 128, 0, 128)},
                    QuadCase{"PartlyOffTheFrame",
                             {-6.25f, 40.4f, 20.0f, 16.0f, 0, 0, 12, 8, PixelRect{0, 0, 12, 8}},
                             SoftTint(255, 255, 255, 200)}),
    [](const testing::TestParamInfo<QuadCase>& param) { return std::string(param.param.name); });
