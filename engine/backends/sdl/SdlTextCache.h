#pragma once

#include "engine/backends/sdl/SoftRaster.h"
#include "engine/render/Renderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>

namespace engine::sdl {

// A text run rasterised once: the glyphs with their outline in one texture, and the same
// silhouette in the shadow colour when the run has a shadow. Sizes are in pixels. The pictures
// are SDL textures, or, for the compositor, premultiplied images.
struct TextImage {
    SDL_Texture* texture = nullptr;
    SDL_Texture* shadow = nullptr;
    std::shared_ptr<const SoftImage> softTexture;
    std::shared_ptr<const SoftImage> softShadow;
    // The compositor's copies at the size the run is drawn at (made by the renderer).
    mutable ResampledCopy softTextureAtSize;
    mutable ResampledCopy softShadowAtSize;
    int width = 0;
    int height = 0;
    float rasterScale = 1; // pixels per design unit the run was drawn at
    std::uint64_t lastUsedFrame = 0;
};

// Rasterises text runs with SDL_ttf and keeps the results, keyed by everything that changes
// the pixels (font, pixel size, text, colours, outline, shadow, alignment, spacing). The run's
// overall opacity is left out of the key and applied when drawing, so fading a label does not
// rasterise it again. Runs not drawn for a while are dropped.
class SdlTextCache {
public:
    // With `software`, runs are kept as premultiplied images for the compositor.
    explicit SdlTextCache(SDL_Renderer* renderer, bool software = false);
    ~SdlTextCache();
    SdlTextCache(const SdlTextCache&) = delete;
    SdlTextCache& operator=(const SdlTextCache&) = delete;

    // Font used for TextDraw::fontPath "" (and when a font file cannot be opened).
    void setDefaultFont(const std::string& fullPath) { m_defaultFont = fullPath; }
    const std::string& defaultFont() const { return m_defaultFont; }

    // The image of a run at `rasterScale` pixels per design unit; null when nothing is drawn
    // (empty text, fully transparent, or no font). `alpha` receives the run's opacity.
    const TextImage* image(const TextDraw& text, float rasterScale, std::uint8_t& alpha);

    // Called once per frame: drops runs unused for `maxAge` frames.
    void endFrame(std::uint64_t frame, std::uint64_t maxAge = 120);
    std::uint64_t currentFrame() const { return m_frame; }

    std::size_t size() const { return m_images.size(); }
    // How many runs were rasterised since start (a cache hit adds nothing).
    std::size_t rasterisedCount() const { return m_rasterised; }

private:
    struct Key {
        std::string font;
        int pixelSize;
        std::string text;
        std::uint32_t fill, outline, shadow;
        int outlinePixels;
        int align;
        int spacing;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const;
    };

    TTF_Font* font(const std::string& path, int pixelSize);
    TextImage rasterise(const TextDraw& text, TTF_Font* font, const Key& key);

    void upload(SDL_Surface* surface, SDL_Texture*& texture,
                std::shared_ptr<const SoftImage>& image) const;
    static void release(TextImage& image);

    SDL_Renderer* m_renderer;
    bool m_software;
    std::string m_defaultFont;
    std::map<std::pair<std::string, int>, TTF_Font*> m_fonts;
    std::map<std::string, bool> m_badFonts;
    std::unordered_map<Key, TextImage, KeyHash> m_images;
    std::uint64_t m_frame = 0;
    std::size_t m_rasterised = 0;
};

} // namespace engine::sdl
