/*
 * Passes most calls on to the headless renderer and keeps a copy of what was drawn. Each call is
 * stored in the list of its kind, and m_calls ties those lists together in drawing order. A new
 * frame empties these lists, while the loaded paths and the frame count run on through the
 * renderer's whole life.
 */
#include "tests/support/RecordingRenderer.h"

namespace testing_support {

engine::TextureHandle RecordingRenderer::loadTexture(const std::string& fullPath) {
    m_loadedPaths.push_back(fullPath);
    return HeadlessRenderer::loadTexture(fullPath);
}

void RecordingRenderer::beginFrame(const engine::Color4B& clearColor) {
    HeadlessRenderer::beginFrame(clearColor);
    ++m_frames;
    clear();
}

void RecordingRenderer::drawSprite(const engine::SpriteDraw& sprite) {
    HeadlessRenderer::drawSprite(sprite);
    // The index is taken before the push, so it is the place the new sprite is about to fill: 0
    // for the first.
    m_calls.push_back({Kind::SPRITE, m_sprites.size()});
    m_sprites.push_back(sprite);
}

void RecordingRenderer::drawPolygon(const std::vector<engine::Vec2>& points,
                                    const engine::Color4B& color) {
    HeadlessRenderer::drawPolygon(points, color);
    m_calls.push_back({Kind::POLYGON, m_polygons.size()});
    m_polygons.push_back({points, color});
}

void RecordingRenderer::drawText(const engine::TextDraw& text) {
    HeadlessRenderer::drawText(text);
    m_calls.push_back({Kind::TEXT, m_texts.size()});
    m_texts.push_back(text);
}

void RecordingRenderer::beginClip(const engine::ClipRegion& region) {
    m_calls.push_back({Kind::BEGIN_CLIP, m_clips.size()});
    m_clips.push_back(region);
}

void RecordingRenderer::endClip() {
    m_calls.push_back({Kind::END_CLIP, 0});
}

void RecordingRenderer::clear() {
    m_calls.clear();
    m_sprites.clear();
    m_polygons.clear();
    m_texts.clear();
    m_clips.clear();
}

std::string RecordingRenderer::callSummary() const {
    std::string summary;
    for (const Call& call : m_calls) {
        // The closing mark brings its own space, so none is added before it. A clip around one
        // sprite grows from "clip(" to "clip( sprite" to "clip( sprite )".
        if (!summary.empty() && call.kind != Kind::END_CLIP) {
            summary += ' ';
        }
        switch (call.kind) {
        case Kind::SPRITE:
            summary += "sprite";
            break;
        case Kind::POLYGON:
            summary += "polygon";
            break;
        case Kind::TEXT:
            summary += "text";
            break;
        case Kind::BEGIN_CLIP:
            summary += "clip(";
            break;
        case Kind::END_CLIP:
            summary += " )";
            break;
        }
    }
    return summary;
}

} // namespace testing_support
