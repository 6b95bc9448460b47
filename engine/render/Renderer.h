#pragma once

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// A texture as the backend knows it: an opaque id and the image's pixel size.
struct TextureHandle {
    std::uint32_t id = 0; // 0 = not loaded
    int width = 0;
    int height = 0;
    bool valid() const { return id != 0; }
};

// Four corners of a quad in world (design) space: bottom-left, bottom-right, top-right, top-left.
using Quad = std::array<Vec2, 4>;

// One textured quad: `source` is the pixel rectangle in the texture (origin top-left), as the
// region lies in the sheet. When `rotated`, the frame was packed turned 90° clockwise, so
// `source` is h × w pixels and the backend turns it 90° counter-clockwise onto the corners.
struct SpriteDraw {
    TextureHandle texture;
    Rect source;
    bool rotated = false;
    Quad corners;
    Color4B color; // tint and opacity
    bool flipX = false;
    bool flipY = false;
};

enum class TextHAlign { LEFT, CENTER, RIGHT };
enum class TextVAlign { TOP, CENTER, BOTTOM };

// A text run to draw inside a box; the box is given by its transform and size.
struct TextDraw {
    std::string fontPath; // full path of a TrueType file; empty = the backend's default font
    float fontSize = 24;
    std::string text; // UTF-8, may hold '\n'
    Color4B color;
    Size box;                  // the label's content size
    AffineTransform transform; // box space (origin bottom-left) to world space
    TextHAlign hAlign = TextHAlign::LEFT;
    TextVAlign vAlign = TextVAlign::TOP;
    float letterSpacing = 0;
    float outlineWidth = 0; // 0 = none
    Color4B outlineColor;
    bool shadow = false;
    Vec2 shadowOffset;
    Color4B shadowColor;
    bool glow = false;
    Color4B glowColor;
};

// A clipping region: the union of convex polygons in world space. Drawing between
// `beginClip` and `endClip` is kept inside the region, or outside it when `inverted`.
struct ClipRegion {
    std::vector<std::vector<Vec2>> polygons;
    bool inverted = false;
};

// What the scene tree draws through. The headless backend draws nothing but knows every
// texture's size; the desktop backend draws into a window.
class Renderer {
public:
    virtual ~Renderer() = default;

    // Loads an image file (a full path); an invalid handle when it cannot be read.
    virtual TextureHandle loadTexture(const std::string& fullPath) = 0;
    // Loads several at once, the handles in the order of the paths; a backend may decode them
    // in parallel.
    virtual std::vector<TextureHandle> loadTextures(const std::vector<std::string>& fullPaths) {
        std::vector<TextureHandle> handles;
        for (const std::string& path : fullPaths) {
            handles.push_back(loadTexture(path));
        }
        return handles;
    }
    virtual void unloadTexture(const TextureHandle& texture) = 0;

    virtual void beginFrame(const Color4B& clearColor) = 0;
    virtual void endFrame() = 0;

    virtual void drawSprite(const SpriteDraw& sprite) = 0;
    // A filled convex polygon in world space.
    virtual void drawPolygon(const std::vector<Vec2>& points, const Color4B& color) = 0;
    virtual void drawText(const TextDraw& text) = 0;

    virtual void beginClip(const ClipRegion& region) = 0;
    virtual void endClip() = 0;

    // Number of draw calls of the last frame (for tests and benchmarks).
    virtual std::size_t drawCallCount() const { return 0; }
};

// Draws nothing. Texture sizes come from the image headers (PNG and JPEG), so sprites and
// widgets have their real sizes in tests and in the simulator.
class HeadlessRenderer : public Renderer {
public:
    TextureHandle loadTexture(const std::string& fullPath) override;
    void unloadTexture(const TextureHandle&) override {}
    void beginFrame(const Color4B&) override { m_drawCalls = 0; }
    void endFrame() override {}
    void drawSprite(const SpriteDraw&) override { ++m_drawCalls; }
    void drawPolygon(const std::vector<Vec2>&, const Color4B&) override { ++m_drawCalls; }
    void drawText(const TextDraw&) override { ++m_drawCalls; }
    void beginClip(const ClipRegion&) override {}
    void endClip() override {}
    std::size_t drawCallCount() const override { return m_drawCalls; }

private:
    std::uint32_t m_nextId = 1;
    std::size_t m_drawCalls = 0;
};

// Reads the pixel size from a PNG or JPEG header; false when the data is neither.
bool readImageSize(const std::string& fullPath, int& width, int& height);

} // namespace engine
