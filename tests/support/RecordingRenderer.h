#pragma once

#include "engine/render/Renderer.h"

#include <string>
#include <vector>

namespace testing_support {

// A headless renderer that keeps every call of a frame, in order, for tests to inspect.
// Texture loads behave as on the headless backend (sizes from the image headers).
class RecordingRenderer : public engine::HeadlessRenderer {
public:
    enum class Kind { SPRITE, POLYGON, TEXT, BEGIN_CLIP, END_CLIP };

    struct Polygon {
        std::vector<engine::Vec2> points;
        engine::Color4B color;
    };
    // One call; `index` points into the list of its kind (unused for END_CLIP).
    struct Call {
        Kind kind;
        std::size_t index;
    };

    engine::TextureHandle loadTexture(const std::string& fullPath) override;
    void beginFrame(const engine::Color4B& clearColor) override;
    void drawSprite(const engine::SpriteDraw& sprite) override;
    void drawPolygon(const std::vector<engine::Vec2>& points,
                     const engine::Color4B& color) override;
    void drawText(const engine::TextDraw& text) override;
    void beginClip(const engine::ClipRegion& region) override;
    void endClip() override;

    // Forgets what was drawn (beginFrame does this too).
    void clear();

    const std::vector<Call>& calls() const { return m_calls; }
    const std::vector<engine::SpriteDraw>& sprites() const { return m_sprites; }
    const std::vector<Polygon>& polygons() const { return m_polygons; }
    const std::vector<engine::TextDraw>& texts() const { return m_texts; }
    const std::vector<engine::ClipRegion>& clips() const { return m_clips; }
    // Full paths of every texture load, successful or not.
    const std::vector<std::string>& loadedPaths() const { return m_loadedPaths; }
    std::size_t framesBegun() const { return m_frames; }
    // The kinds of the calls in order, e.g. "clip( sprite polygon )" for quick comparisons.
    std::string callSummary() const;

private:
    std::vector<Call> m_calls;
    std::vector<engine::SpriteDraw> m_sprites;
    std::vector<Polygon> m_polygons;
    std::vector<engine::TextDraw> m_texts;
    std::vector<engine::ClipRegion> m_clips;
    std::vector<std::string> m_loadedPaths;
    std::size_t m_frames = 0;
};

} // namespace testing_support
