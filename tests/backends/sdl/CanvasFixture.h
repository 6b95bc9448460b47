#pragma once

#include "engine/backends/sdl/SdlRenderer.h"
#include "tests/support/TempDir.h"

#include <SDL.h>
#include <SDL_image.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace desktop_tests {

// An SdlRenderer drawing with SDL's software renderer into a surface, so tests read the exact
// pixels without any display. Design space is 200 × 200 on a 200 × 200 canvas unless a test
// changes the viewport.
class CanvasFixture : public ::testing::Test {
protected:
    static constexpr int SIZE = 200;
    const engine::Color4B BACKGROUND{0, 0, 0, 255};

    void SetUp() override {
        m_surface = SDL_CreateRGBSurfaceWithFormat(0, SIZE, SIZE, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(m_surface, nullptr);
        m_sdl = SDL_CreateSoftwareRenderer(m_surface);
        ASSERT_NE(m_sdl, nullptr) << SDL_GetError();
        m_renderer = std::make_unique<engine::sdl::SdlRenderer>(m_sdl);
        m_renderer->setViewport(engine::Size(SIZE, SIZE), engine::Size(SIZE, SIZE));
    }
    void TearDown() override {
        m_renderer.reset();
        SDL_DestroyRenderer(m_sdl);
        SDL_FreeSurface(m_surface);
    }

    engine::sdl::SdlRenderer& renderer() { return *m_renderer; }
    void begin() { m_renderer->beginFrame(BACKGROUND); }
    void end() {
        m_renderer->endFrame();
        SDL_RenderFlush(m_sdl);
    }
    // The canvas pixel at (x, y), origin top-left.
    engine::Color4B pixel(int x, int y) const {
        auto* row = reinterpret_cast<const std::uint32_t*>(
            static_cast<const std::uint8_t*>(m_surface->pixels) + y * m_surface->pitch);
        std::uint32_t p = row[x];
        return engine::Color4B(std::uint8_t(p >> 16), std::uint8_t(p >> 8), std::uint8_t(p),
                               std::uint8_t(p >> 24));
    }
    // The canvas pixel under a design-space point.
    engine::Color4B at(float x, float y) const {
        engine::Vec2 p = m_renderer->viewport().toPixel(engine::Vec2(x, y));
        return pixel(static_cast<int>(p.x), static_cast<int>(p.y));
    }
    bool isBackground(const engine::Color4B& c) const {
        return c.r == BACKGROUND.r && c.g == BACKGROUND.g && c.b == BACKGROUND.b;
    }
    // Number of pixels that are not the background.
    int paintedPixels() const {
        int count = 0;
        for (int y = 0; y < SIZE; ++y) {
            for (int x = 0; x < SIZE; ++x) {
                count += isBackground(pixel(x, y)) ? 0 : 1;
            }
        }
        return count;
    }

    // A filled square in design space.
    void square(float x, float y, float size, const engine::Color4B& color) {
        m_renderer->drawPolygon({{x, y}, {x + size, y}, {x + size, y + size}, {x, y + size}},
                                color);
    }

    testing_support::TempDir m_dir;

private:
    SDL_Surface* m_surface = nullptr;
    SDL_Renderer* m_sdl = nullptr;
    std::unique_ptr<engine::sdl::SdlRenderer> m_renderer;
};

inline bool near(const engine::Color4B& a, const engine::Color4B& b, int tolerance = 8) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

} // namespace desktop_tests
