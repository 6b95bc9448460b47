// The two ways SdlRenderer draws (our compositor, SDL_Renderer calls) put the same picture on
// the canvas.

#include "engine/backends/sdl/SdlRenderer.h"
#include "tests/support/TempDir.h"

#include <SDL.h>
#include <SDL_image.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

using engine::Color4B;
using engine::Rect;
using engine::SpriteDraw;
using engine::Vec2;
using engine::sdl::SdlRenderer;

namespace {

constexpr int SIZE = 160;

// A 64 × 64 picture: a soft disc (alpha falling off to the rim) of four coloured quarters.
std::string writePicture(const std::string& path) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < 64; ++y) {
        auto* row =
            reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < 64; ++x) {
            float dx = static_cast<float>(x) - 31.5f, dy = static_cast<float>(y) - 31.5f;
            float r = std::sqrt(dx * dx + dy * dy);
            auto a = static_cast<std::uint32_t>(std::clamp((32 - r) * 64, 0.0f, 255.0f));
            std::uint32_t rgb = (x < 32) == (y < 32) ? 0xE03020u : 0x30C0F0u;
            row[x] = a << 24 | rgb;
        }
    }
    IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
    return path;
}

// One canvas drawn by one renderer mode.
struct Canvas {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* sdl = nullptr;
    std::unique_ptr<SdlRenderer> renderer;
    // A window `width` pixels wide showing the SIZE-square design centred.
    explicit Canvas(SdlRenderer::Mode mode, int width = SIZE) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, width, SIZE, 32, SDL_PIXELFORMAT_ARGB8888);
        sdl = SDL_CreateSoftwareRenderer(surface);
        renderer = std::make_unique<SdlRenderer>(sdl, mode);
        renderer->setViewport(engine::Size(SIZE, SIZE), engine::Size(width, SIZE));
    }
    ~Canvas() {
        renderer.reset();
        SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(surface);
    }
    std::uint32_t pixel(int x, int y) const {
        return reinterpret_cast<const std::uint32_t*>(
            static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch)[x];
    }
};

SpriteDraw sprite(const engine::TextureHandle& texture, Vec2 centre, float half, float turn,
                  Color4B color) {
    SpriteDraw d;
    d.texture = texture;
    d.source = Rect(0, 0, 64, 64);
    d.color = color;
    float c = std::cos(turn), s = std::sin(turn);
    Vec2 offsets[4] = {{-half, -half}, {half, -half}, {half, half}, {-half, half}};
    for (int i = 0; i < 4; ++i) {
        d.corners[i] =
            centre + Vec2(offsets[i].x * c - offsets[i].y * s, offsets[i].x * s + offsets[i].y * c);
    }
    return d;
}

void drawScene(SdlRenderer& r, const engine::TextureHandle& picture) {
    r.beginFrame(Color4B(20, 30, 40, 255));
    r.drawSprite(sprite(picture, Vec2(40, 120), 32, 0, Color4B(255, 255, 255, 255)));
    r.drawSprite(sprite(picture, Vec2(120, 120), 32, 0.5f, Color4B(255, 255, 255, 255)));
    r.drawSprite(sprite(picture, Vec2(40, 40), 24, 0, Color4B(255, 160, 60, 180)));
    // An inverted clip with a turned hole over a translucent layer and a picture.
    r.beginClip({{{{120, 10}, {150, 40}, {120, 70}, {90, 40}}}, true});
    r.drawPolygon({{80, 0}, {160, 0}, {160, 80}, {80, 80}}, Color4B(0, 0, 0, 150));
    r.drawSprite(sprite(picture, Vec2(120, 40), 28, 0.2f, Color4B(255, 255, 255, 255)));
    r.endClip();
    r.endFrame();
}

} // namespace

TEST(RendererModesTest, CompositorAndSdlRendererDrawTheSamePicture) {
    testing_support::TempDir dir;
    std::string path = writePicture(dir.file("disc.png"));
    Canvas ours(SdlRenderer::Mode::COMPOSITOR), sdls(SdlRenderer::Mode::SDL_RENDERER);
    ASSERT_TRUE(ours.renderer->compositing());
    ASSERT_FALSE(sdls.renderer->compositing());
    engine::TextureHandle a = ours.renderer->loadTexture(path);
    engine::TextureHandle b = sdls.renderer->loadTexture(path);
    ASSERT_TRUE(a.valid() && b.valid());
    drawScene(*ours.renderer, a);
    drawScene(*sdls.renderer, b);
    SDL_RenderFlush(ours.sdl);
    SDL_RenderFlush(sdls.sdl);

    // Filtering differs at hard colour edges (SDL samples turned quads without filtering), so
    // only a few pixels may differ much, and on average the two are close.
    int far = 0;
    long total = 0;
    for (int y = 0; y < SIZE; ++y) {
        for (int x = 0; x < SIZE; ++x) {
            std::uint32_t p = ours.pixel(x, y), q = sdls.pixel(x, y);
            int worst = 0;
            for (int shift : {0, 8, 16}) {
                int d = std::abs(static_cast<int>((p >> shift) & 0xFF) -
                                 static_cast<int>((q >> shift) & 0xFF));
                worst = std::max(worst, d);
                total += d;
            }
            far += worst > 60 ? 1 : 0;
        }
    }
    EXPECT_LT(far, SIZE * SIZE / 50) << "pixels far apart";
    EXPECT_LT(static_cast<double>(total) / (SIZE * SIZE * 3), 3.0) << "mean difference";
}

TEST(RendererModesTest, OpaquePicturesStillFadeWithTheirOpacity) {
    testing_support::TempDir dir;
    std::string path = dir.file("white.png");
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, 0xFFFFFFFFu);
    IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
    for (auto mode : {SdlRenderer::Mode::COMPOSITOR, SdlRenderer::Mode::SDL_RENDERER}) {
        Canvas canvas(mode);
        engine::TextureHandle white = canvas.renderer->loadTexture(path);
        canvas.renderer->beginFrame(Color4B(0, 0, 0, 255));
        SpriteDraw d = sprite(white, Vec2(40, 80), 4, 0, Color4B(255, 255, 255, 128));
        d.source = Rect(0, 0, 8, 8);
        canvas.renderer->drawSprite(d);
        d = sprite(white, Vec2(120, 80), 4, 0, Color4B(255, 255, 255, 255));
        d.source = Rect(0, 0, 8, 8);
        canvas.renderer->drawSprite(d);
        canvas.renderer->endFrame();
        SDL_RenderFlush(canvas.sdl);
        SCOPED_TRACE(canvas.renderer->compositing() ? "compositor" : "SDL_Renderer calls");
        EXPECT_NEAR(static_cast<int>(canvas.pixel(40, 80) & 0xFF), 128, 2);
        EXPECT_EQ(canvas.pixel(120, 80) & 0xFFFFFF, 0xFFFFFFu);
    }
}

// A window wider than the design shows empty bands at its sides: what is drawn beyond the
// design's edges (a board sliding in from the left) does not show in them, in either mode.
TEST(RendererModesTest, NothingDrawnBeyondTheDesignShowsInTheBands) {
    testing_support::TempDir dir;
    std::string path = writePicture(dir.file("disc.png"));
    for (SdlRenderer::Mode mode :
         {SdlRenderer::Mode::COMPOSITOR, SdlRenderer::Mode::SDL_RENDERER}) {
        SCOPED_TRACE(mode == SdlRenderer::Mode::COMPOSITOR ? "compositor" : "SDL_Renderer calls");
        Canvas canvas(mode, 2 * SIZE); // bands of SIZE / 2 on each side
        engine::TextureHandle picture = canvas.renderer->loadTexture(path);
        ASSERT_TRUE(picture.valid());
        canvas.renderer->beginFrame(Color4B(20, 30, 40, 255));
        // Across the left edge, across the right one, and a bar wider than the design.
        const Color4B white(255, 255, 255, 255);
        canvas.renderer->drawSprite(sprite(picture, Vec2(0, 80), 32, 0, white));
        canvas.renderer->drawSprite(sprite(picture, Vec2(SIZE, 80), 32, 0.3f, white));
        canvas.renderer->drawPolygon({{-40, 150}, {200, 150}, {200, 200}, {-40, 200}},
                                     Color4B(255, 0, 0, 255));
        canvas.renderer->endFrame();
        SDL_RenderFlush(canvas.sdl);
        const std::uint32_t background = 0x141E28u;
        const int band = SIZE / 2;
        int inBands = 0, inDesign = 0;
        for (int y = 0; y < SIZE; ++y) {
            for (int x = 0; x < 2 * SIZE; ++x) {
                const bool isBand = x < band || x >= band + SIZE;
                const bool drawn = (canvas.pixel(x, y) & 0xFFFFFF) != background;
                inBands += isBand && drawn ? 1 : 0;
                inDesign += !isBand && drawn ? 1 : 0;
            }
        }
        EXPECT_EQ(inBands, 0);
        EXPECT_GT(inDesign, 1000) << "the shapes still show inside the design";
    }
}

// Pictures that meet at an edge on a half pixel, one drawn at its own size (copied row by row)
// and one stretched (filled), leave no pixel row between them: both take the pixels whose
// centres they cover. A nine-slice's rows meet so (a window panel at scale 0.5625).
TEST(RendererModesTest, PicturesMeetingOnAHalfPixelLeaveNoRowBetween) {
    testing_support::TempDir dir;
    const std::string path = dir.file("solid.png");
    SDL_Surface* solid = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(solid, nullptr, 0xFFE0C020u);
    IMG_SavePNG(solid, path.c_str());
    SDL_FreeSurface(solid);

    Canvas canvas(SdlRenderer::Mode::COMPOSITOR);
    engine::TextureHandle picture = canvas.renderer->loadTexture(path);
    ASSERT_TRUE(picture.valid());
    auto box = [&](float bottom, float top) {
        SpriteDraw d;
        d.texture = picture;
        d.source = Rect(0, 0, 64, 64);
        d.color = Color4B(255, 255, 255, 255);
        d.corners = {Vec2(40, bottom), Vec2(104, bottom), Vec2(104, top), Vec2(40, top)};
        return d;
    };
    canvas.renderer->beginFrame(Color4B(20, 30, 40, 255));
    canvas.renderer->drawSprite(box(80.5f, 150.0f)); // stretched: 69.5 units tall
    canvas.renderer->drawSprite(box(16.5f, 80.5f));  // at its own size, below
    canvas.renderer->endFrame();
    SDL_RenderFlush(canvas.sdl);
    for (int y = 11; y < 143; ++y) {
        EXPECT_EQ(canvas.pixel(72, y) & 0xFFFFFF, 0xE0C020u) << "row " << y;
    }
}
