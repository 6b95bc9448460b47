#pragma once

#include "engine/backends/sdl/ClipGeometry.h"
#include "engine/backends/sdl/DesignViewport.h"
#include "engine/backends/sdl/SdlTextCache.h"
#include "engine/render/Renderer.h"

#include <SDL.h>

#include <memory>
#include <vector>

namespace engine::sdl {

// Draws the scene tree with an SDL_Renderer (any driver, the software one included). Quads and
// polygons go through SDL_RenderGeometry in batches of one texture; world (design) space is
// mapped onto the output by a DesignViewport. Clip regions that are one axis-aligned rectangle
// use the renderer's clip rectangle; any other region (rotated, several polygons, inverted)
// cuts the drawn triangles geometrically (see ClipGeometry.h).
class SdlRenderer : public Renderer {
public:
    // `renderer` stays owned by the caller and must outlive this object.
    explicit SdlRenderer(SDL_Renderer* renderer);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // The design size to show and the output's pixel size; called by the host on start-up, on
    // resize and before each frame.
    void setViewport(const Size& designSize, const Size& pixels);
    const DesignViewport& viewport() const { return m_viewport; }
    SDL_Renderer* sdlRenderer() const { return m_renderer; }
    SdlTextCache& textCache() { return *m_text; }

    TextureHandle loadTexture(const std::string& fullPath) override;
    void unloadTexture(const TextureHandle& texture) override;
    std::size_t textureCount() const;

    void beginFrame(const Color4B& clearColor) override;
    void endFrame() override;

    void drawSprite(const SpriteDraw& sprite) override;
    void drawPolygon(const std::vector<Vec2>& points, const Color4B& color) override;
    void drawText(const TextDraw& text) override;

    void beginClip(const ClipRegion& region) override;
    void endClip() override;

    // SDL draw calls (geometry batches, copies, fills) of the last frame.
    std::size_t drawCallCount() const override { return m_lastDrawCalls; }

private:
    struct ClipState {
        bool everything = true;      // no clipping
        std::vector<Polygon> pieces; // disjoint convex pieces in pixels when not everything
        bool rectangle = false;      // the pieces are one axis-aligned rectangle
        Rect rect;
    };

    // A textured (or, with a null texture, flat) convex polygon in pixels.
    // `textureSize` is in the units of the polygon's texture coordinates (pixels).
    void drawConvex(SDL_Texture* texture, const ClipPolygon& polygon, const SDL_Color& color,
                    Vec2 textureSize, std::uint32_t textureId = 0);
    // Draws an upright, unturned quad as one copy (or fill); false when it is not one.
    bool drawUpright(SDL_Texture* texture, std::uint32_t textureId, const ClipPolygon& polygon,
                     const SDL_Color& color);
    // The image of a loaded texture resampled at `scale`, made on first use.
    SDL_Texture* scaledTexture(std::uint32_t id, float scale);
    void appendFan(SDL_Texture* texture, const ClipPolygon& polygon, const SDL_Color& color,
                   Vec2 textureSize);
    void flush();
    void applyClip();
    SDL_Texture* textureFor(std::uint32_t id) const;

    SDL_Renderer* m_renderer;
    DesignViewport m_viewport;
    std::unique_ptr<SdlTextCache> m_text;

    std::vector<SDL_Texture*> m_textures; // index = handle id - 1; null = free slot
    std::vector<std::uint32_t> m_freeIds;
    struct Source {
        std::string path;
        SDL_Texture* scaled = nullptr; // the image at `scale`
        float scale = 0;
    };
    std::vector<Source> m_sources; // by id, like m_textures

    SDL_Texture* m_batchTexture = nullptr;
    std::vector<SDL_Vertex> m_vertices;
    std::vector<int> m_indices;

    std::vector<ClipState> m_clips; // the innermost region last
    std::size_t m_drawCalls = 0;
    std::size_t m_lastDrawCalls = 0;
    std::uint64_t m_frame = 0;
};

} // namespace engine::sdl
