#pragma once

#include "engine/backends/sdl/ClipGeometry.h"
#include "engine/backends/sdl/DesignViewport.h"
#include "engine/backends/sdl/SdlTextCache.h"
#include "engine/backends/sdl/SoftRaster.h"
#include "engine/render/Renderer.h"

#include <SDL.h>

#include <memory>
#include <vector>

namespace engine::sdl {

// Draws the scene tree through an SDL_Renderer; world (design) space is mapped onto the output
// by a DesignViewport. Clip regions that are one axis-aligned rectangle clip by rectangle; any
// other region (rotated, several polygons, inverted) cuts the drawn polygons geometrically (see
// ClipGeometry.h).
//
// Two ways of drawing, with the same results:
// - COMPOSITOR (the default on SDL's software renderer): our own loops (SoftRaster.h) draw the
//   frame into a streaming texture, which is copied to the output once at the end of the frame.
// - SDL_RENDERER (the default on hardware renderers): upright quads are copies, the rest goes
//   through SDL_RenderGeometry in batches of one texture.
class SdlRenderer : public Renderer {
public:
    enum class Mode { AUTO, COMPOSITOR, SDL_RENDERER };

    // `renderer` stays owned by the caller and must outlive this object.
    explicit SdlRenderer(SDL_Renderer* renderer, Mode mode = Mode::AUTO);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // The design size to show and the output's pixel size; called by the host on start-up, on
    // resize and before each frame.
    void setViewport(const Size& designSize, const Size& pixels);
    const DesignViewport& viewport() const { return m_viewport; }
    SDL_Renderer* sdlRenderer() const { return m_renderer; }
    SdlTextCache& textCache() { return *m_text; }
    // True when frames are drawn by our compositor.
    bool compositing() const { return m_soft; }

    // The compositor draws an upright picture scaled to a steady size from a copy resampled at
    // that size. Copies not drawn for COPY_KEEP_FRAMES frames are dropped; all of them together
    // hold at most MAX_COPY_PIXELS pixels (16 MB), beyond which pictures are filtered as they
    // are drawn.
    static constexpr std::uint64_t COPY_KEEP_FRAMES = 60;
    static constexpr std::size_t MAX_COPY_PIXELS = std::size_t{4} << 20;
    // The pixels in those copies now (texts' copies are the text cache's).
    std::size_t copyPixels() const { return m_copyPixels; }

    TextureHandle loadTexture(const std::string& fullPath) override;
    // Decodes the pictures on up to MAX_DECODE_THREADS threads at once.
    std::vector<TextureHandle> loadTextures(const std::vector<std::string>& fullPaths) override;
    static constexpr std::size_t MAX_DECODE_THREADS = 4;
    void unloadTexture(const TextureHandle& texture) override;
    std::size_t textureCount() const;

    void beginFrame(const Color4B& clearColor) override;
    void endFrame() override;

    void drawSprite(const SpriteDraw& sprite) override;
    void drawPolygon(const std::vector<Vec2>& points, const Color4B& color) override;
    void drawText(const TextDraw& text) override;

    void beginClip(const ClipRegion& region) override;
    void endClip() override;

    // Draw calls of the last frame: geometry batches of one texture, copies, fills.
    std::size_t drawCallCount() const override { return m_lastDrawCalls; }

private:
    struct ClipState {
        bool everything = true;      // no clipping
        std::vector<Polygon> pieces; // disjoint convex pieces in pixels when not everything
        bool rectangle = false;      // the pieces are one axis-aligned rectangle
        Rect rect;
    };

    // What a polygon is filled with: a texture (SDL's or ours), or a flat colour when none.
    struct Paint {
        SDL_Texture* texture = nullptr;
        const SoftImage* image = nullptr;
        std::uint32_t id = 0;            // the loaded texture's id; 0 for text runs
        bool opaque = false;             // the picture has no transparent pixel
        Vec2 size{1, 1};                 // texture size in the units of the texture coordinates
        PixelRect texels;                // the sprite's frame: texture reads stay inside it
        ResampledCopy* atSize = nullptr; // where a resampled copy of the image may be kept
        bool textured() const { return texture || image; }
    };
    // The compositor's copy of a part of a picture resampled at one size. A size is first only
    // noted; the copy is made when the same size is drawn again in that frame or the next, so a
    // picture whose scale animates is not resampled every frame.
    struct SizedCopy {
        UprightQuad quad;                       // in pixels, its corner moved into the first pixel
        std::shared_ptr<const SoftImage> image; // null while only noted
        std::uint64_t lastDrawn = 0;
    };
    struct Slot {
        bool used = false;
        std::string path;
        SDL_Texture* texture = nullptr;
        bool opaque = false; // no transparent pixel
        std::unique_ptr<SoftImage> image;
        float scale = 0; // the scale of the resampled copy below
        SDL_Texture* scaledTexture = nullptr;
        std::unique_ptr<SoftImage> scaledImage;
        std::vector<SizedCopy> copies; // the compositor's, at the sizes the picture is drawn at
    };

    // A convex polygon in pixels (texture coordinates in the paint's texture units).
    void drawConvex(const Paint& paint, const ClipPolygon& polygon, const SDL_Color& color);
    // Draws an upright, unturned quad as one copy (or fill); false when it is not one.
    bool drawUpright(const Paint& paint, const ClipPolygon& polygon, const SDL_Color& color);
    // The image of a loaded texture resampled at `scale`, made on first use.
    SDL_Texture* scaledTexture(std::uint32_t id, float scale);
    const SoftImage* scaledImage(std::uint32_t id, float scale);
    void appendFan(const Paint& paint, const ClipPolygon& polygon, const SDL_Color& color);
    void flush();
    void applyClip();
    // A picture read and converted, not yet a texture: what a worker thread makes.
    struct DecodedImage {
        std::string path;
        int width = 0;
        int height = 0;
        SDL_Surface* surface = nullptr;   // ARGB, for SDL's path (freed when adopted)
        std::unique_ptr<SoftImage> image; // premultiplied, for the compositor
        bool opaque = false;
        std::string error; // the log line when it could not be read
        DecodedImage() = default;
        DecodedImage(DecodedImage&& other) noexcept { *this = std::move(other); }
        DecodedImage& operator=(DecodedImage&& other) noexcept;
        ~DecodedImage();
    };
    // Thread-safe: touches nothing of the renderer.
    static DecodedImage decode(const std::string& fullPath, bool soft);
    bool adopt(Slot& slot, DecodedImage& decoded, TextureHandle& handle);
    TextureHandle addSlot(DecodedImage& decoded);
    Slot* slotFor(std::uint32_t id);

    // The compositor's side (SdlRendererSoft.cpp).
    void softBeginFrame(const Color4B& clearColor);
    void softEndFrame();
    bool softUpright(const Paint& paint, const ClipPolygon& polygon, const SDL_Color& color);
    void softPolygon(const Paint& paint, const ClipPolygon& polygon, const SDL_Color& color);
    // Counts a polygon draw: consecutive ones of one texture are one batch, as on SDL's path.
    void countBatch(const Paint& paint);
    // The picture resampled at the window's scale when a source of sw × sh texels drawn at
    // dw × dh pixels is drawn at that scale; else null.
    const SoftImage* windowScaled(const Paint& paint, float sw, float sh, float dw, float dh);
    // The slot's picture filled into `quad` (see uprightQuadImage), or null while that quad is
    // only noted or when the copies' budget is spent.
    const SoftImage* sizedCopy(Slot& slot, const UprightQuad& quad);
    // Drops the copies not drawn lately.
    void dropStaleCopies();
    void dropCopies(Slot& slot);

    SDL_Renderer* m_renderer;
    bool m_soft; // drawn by our compositor
    DesignViewport m_viewport;
    std::unique_ptr<SdlTextCache> m_text;

    std::vector<Slot> m_slots; // index = handle id - 1
    std::vector<std::uint32_t> m_freeIds;

    SDL_Texture* m_batchTexture = nullptr;
    std::vector<SDL_Vertex> m_vertices;
    std::vector<int> m_indices;

    SoftCanvas m_canvas;
    SDL_Texture* m_frameTexture = nullptr; // streaming, the output's size (see softBeginFrame)
    int m_frameWidth = 0;
    int m_frameHeight = 0;
    const void* m_softBatch = nullptr; // texture of the open polygon batch; null = none
    bool m_softBatchOpen = false;
    std::vector<SoftVertex> m_softVertices;
    std::size_t m_copyPixels = 0;

    std::vector<ClipState> m_clips; // the innermost region last
    std::size_t m_drawCalls = 0;
    std::size_t m_lastDrawCalls = 0;
    std::uint64_t m_frame = 0;
};

} // namespace engine::sdl
