/*
 * Turns text runs into ready-made pictures and keeps them between frames. image() reduces a
 * TextDraw to a key, with colours taken relative to the run's opacity, and on a miss has
 * rasterise() render the lines through SDL_ttf, compose them into one ARGB surface and pass it to
 * upload(), which makes either a premultiplied SoftImage or an SDL texture. font() supplies the
 * opened font for a file and pixel size. endFrame() sets the frame number that image() stamps on
 * the entries it returns, and drops those unused for too long.
 */
#include "engine/backends/sdl/SdlTextCache.h"

#include "engine/base/Log.h"
#include "engine/ui/FontLibrary.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace engine::sdl {

namespace {

// Red goes in the top byte and alpha in the lowest, unlike the ARGB pixels below: (255, 128, 0,
// 255) becomes 0xFF8000FF. Only unpack() reads this order back.
std::uint32_t pack(const Color4B& c) {
    return (std::uint32_t(c.r) << 24) | (std::uint32_t(c.g) << 16) | (std::uint32_t(c.b) << 8) |
           c.a;
}

Color4B unpack(std::uint32_t v) {
    return Color4B(std::uint8_t(v >> 24), std::uint8_t(v >> 16), std::uint8_t(v >> 8),
                   std::uint8_t(v));
}

// A colour's alpha relative to the run's opacity, so the key does not change while it fades.
Color4B relativeTo(const Color4B& c, std::uint8_t opacity) {
    // A shadow of alpha 64 in a run of opacity 128 gives 64 * 255 / 128 = 127. A colour more
    // opaque than the run would pass 255 and is clamped.
    int a = opacity == 0 ? 0 : std::min(255, c.a * 255 / opacity);
    return Color4B(c.r, c.g, c.b, static_cast<std::uint8_t>(a));
}

// Sizes below 1 are raised to 1. The pixels start fully transparent, which compositeOver() relies
// on to copy the first layer unchanged. Null when SDL cannot make the surface.
SDL_Surface* newSurface(int width, int height) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(
        0, std::max(1, width), std::max(1, height), 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface) {
        SDL_FillRect(surface, nullptr, 0);
    }
    return surface;
}

// Takes over `surface`: after a conversion, even a failed one, the original is freed and only the
// result may be used. Null passes through, so a render call can be wrapped directly.
SDL_Surface* asArgb(SDL_Surface* surface) {
    if (!surface || surface->format->format == SDL_PIXELFORMAT_ARGB8888) {
        return surface;
    }
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(surface);
    return converted;
}

// Straight-alpha "source over destination" of two ARGB8888 surfaces; `tint` multiplies the
// source (glyphs are rendered white-on-alpha for outline passes too, so colour comes here).
void compositeOver(SDL_Surface* dst, SDL_Surface* src, int x, int y) {
    for (int row = 0; row < src->h; ++row) {
        int dy = y + row;
        // Rows and columns outside the destination are skipped, so a source may hang over any
        // edge.
        if (dy < 0 || dy >= dst->h) {
            continue;
        }
        const auto* s = reinterpret_cast<const std::uint32_t*>(
            static_cast<const std::uint8_t*>(src->pixels) + row * src->pitch);
        auto* d = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(dst->pixels) +
                                                   dy * dst->pitch);
        for (int col = 0; col < src->w; ++col) {
            int dx = x + col;
            if (dx < 0 || dx >= dst->w) {
                continue;
            }
            std::uint32_t sp = s[col];
            std::uint32_t sa = sp >> 24;
            if (sa == 0) {
                continue;
            }
            std::uint32_t dp = d[dx];
            std::uint32_t da = dp >> 24;
            if (sa == 255 || da == 0) {
                d[dx] = sp;
                continue;
            }
            // out = s·sa + d·da·(1 − sa), divided by the resulting alpha.
            std::uint32_t dw = da * (255 - sa) / 255;
            // Half-transparent white (sa 128) over opaque black: dw = 255 * 127 / 255 = 127, oa =
            // 255, and each channel is 255 * 128 / 255 = 128. oa cannot be zero here, since sa is
            // at least 1.
            std::uint32_t oa = sa + dw;
            auto channel = [&](int shift) {
                std::uint32_t sc = (sp >> shift) & 0xFF;
                std::uint32_t dc = (dp >> shift) & 0xFF;
                return ((sc * sa + dc * dw) / oa) << shift;
            };
            d[dx] = (oa << 24) | channel(16) | channel(8) | channel(0);
        }
    }
}

// One line in one colour; letter spacing places glyph by glyph. Null for an empty line.
SDL_Surface* renderLine(TTF_Font* font, const std::string& line, const Color4B& color,
                        int spacing) {
    if (line.empty()) {
        return nullptr;
    }
    SDL_Color c{color.r, color.g, color.b, color.a};
    // Without spacing SDL_ttf lays out the whole line itself, kerning included; the glyph loop
    // below advances by the glyph metrics alone.
    if (spacing == 0) {
        return asArgb(TTF_RenderUTF8_Blended(font, line.c_str(), c));
    }
    std::u32string codes = ui::decodeUtf8(line);
    // Glyphs are kept with their pen positions because the surface's width is known only after the
    // last one.
    std::vector<std::pair<SDL_Surface*, int>> glyphs;
    int pen = 0;
    for (std::size_t i = 0; i < codes.size(); ++i) {
        int minX, maxX, minY, maxY, advance;
        // A code point without metrics is left out and does not move the pen.
        if (TTF_GlyphMetrics32(font, codes[i], &minX, &maxX, &minY, &maxY, &advance) != 0) {
            continue;
        }
        SDL_Surface* glyph = asArgb(TTF_RenderGlyph32_Blended(font, codes[i], c));
        if (glyph) {
            glyphs.emplace_back(glyph, pen);
        }
        // Spacing goes between glyphs, not after the last: advances 10, 12, 11 with spacing 2 put
        // the pens at 0, 12 and 26 and end at 37.
        pen += advance + (i + 1 < codes.size() ? spacing : 0);
    }
    int width = pen;
    // A glyph's picture can reach past its advance, so the width grows to hold it.
    for (auto& [glyph, x] : glyphs) {
        width = std::max(width, x + glyph->w);
    }
    SDL_Surface* out = newSurface(width, TTF_FontHeight(font) + 2 * TTF_GetFontOutline(font));
    // The glyphs are freed even when the surface could not be made.
    for (auto& [glyph, x] : glyphs) {
        if (out) {
            compositeOver(out, glyph, x, 0);
        }
        SDL_FreeSurface(glyph);
    }
    return out;
}

// Gives one line more than there are newlines, so the result is never empty: "a\n\nb" gives "a",
// "" and "b". Empty lines are kept because they take up height in the block.
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (;;) {
        std::size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end == std::string::npos ? end : end - start));
        if (end == std::string::npos) {
            return lines;
        }
        start = end + 1;
    }
}

} // namespace

std::size_t SdlTextCache::KeyHash::operator()(const Key& key) const {
    std::size_t h = std::hash<std::string>()(key.text);
    auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
    mix(std::hash<std::string>()(key.font));
    mix(static_cast<std::size_t>(key.pixelSize));
    mix(key.fill);
    mix(key.outline);
    mix(key.shadow);
    // Different settings can fold to one number (outline 1 alone gives 31, as do align 1 and
    // spacing 24), so key equality has to tell them apart.
    mix(static_cast<std::size_t>(key.outlinePixels * 31 + key.align * 7 + key.spacing));
    return h;
}

// Fills one of the two outputs, depending on the mode; `surface` must be ARGB8888 and stays the
// caller's. The SoftImage is premultiplied, while the SDL texture keeps straight alpha, as
// SDL_BLENDMODE_BLEND expects. `texture` is null when SDL cannot make it.
void SdlTextCache::upload(SDL_Surface* surface, SDL_Texture*& texture,
                          std::shared_ptr<const SoftImage>& image) const {
    if (m_software) {
        image = std::make_shared<const SoftImage>(
            premultipliedImage(static_cast<const std::uint32_t*>(surface->pixels), surface->w,
                               surface->h, surface->pitch / 4));
        return;
    }
    texture = SDL_CreateTextureFromSurface(m_renderer, surface);
    if (texture) {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    }
}

void SdlTextCache::release(TextImage& image) {
    if (image.texture) {
        SDL_DestroyTexture(image.texture);
    }
    if (image.shadow) {
        SDL_DestroyTexture(image.shadow);
    }
    // Clearing the entry drops its SoftImage references and leaves no pointer to a destroyed
    // texture.
    image = TextImage{};
}

SdlTextCache::SdlTextCache(SDL_Renderer* renderer, bool software)
    : m_renderer(renderer), m_software(software) {
    if (!TTF_WasInit() && TTF_Init() != 0) {
        log("SDL_ttf: cannot start: %s", TTF_GetError());
    }
}

// Has to run while SDL_ttf is still started, because the fonts are closed here.
SdlTextCache::~SdlTextCache() {
    for (auto& [key, image] : m_images) {
        release(image);
    }
    for (auto& [key, font] : m_fonts) {
        TTF_CloseFont(font);
    }
}

// An empty path means the default font, which also stands in for a file that cannot be opened.
// Null when the default cannot be opened either.
TTF_Font* SdlTextCache::font(const std::string& path, int pixelSize) {
    const std::string& file = path.empty() ? m_defaultFont : path;
    auto found = m_fonts.find({file, pixelSize});
    if (found != m_fonts.end()) {
        return found->second;
    }
    // Failures are remembered per file, whatever the size, so a bad file is tried and logged once.
    // The fallback call resolves to the default font, and a bad default returns null, which ends
    // the recursion.
    if (m_badFonts.count(file)) {
        return file == m_defaultFont ? nullptr : font("", pixelSize);
    }
    TTF_Font* opened = TTF_OpenFont(file.c_str(), pixelSize);
    if (!opened) {
        log("cannot open font %s: %s", file.c_str(), TTF_GetError());
        m_badFonts[file] = true;
        return file == m_defaultFont ? nullptr : font("", pixelSize);
    }
    TTF_SetFontHinting(opened, TTF_HINTING_LIGHT);
    m_fonts[{file, pixelSize}] = opened;
    return opened;
}

// Null means there is nothing to draw. The picture is made as if the run were fully opaque, so the
// caller has to apply `alpha` when drawing. endFrame() may drop the entry, so the pointer is not
// for keeping across it.
const TextImage* SdlTextCache::image(const TextDraw& text, float rasterScale, std::uint8_t& alpha) {
    alpha = text.color.a;
    if (text.text.empty() || alpha == 0 || text.fontSize <= 0) {
        return nullptr;
    }
    // Whole pixel sizes only; the quad is scaled by what rounding changed.
    int pixelSize = std::clamp(static_cast<int>(std::lround(text.fontSize * rasterScale)), 1, 400);
    Key key;
    key.font = text.fontPath;
    key.pixelSize = pixelSize;
    key.text = text.text;
    // Divided by its own alpha the fill comes out at 255, so a fading fill keeps one key.
    key.fill = pack(relativeTo(text.color, alpha));
    float outline = text.outlineWidth;
    Color4B outlineColor = text.outlineColor;
    if (outline <= 0 && text.glow) {
        // A glow is drawn as a wide outline in the glow colour.
        outline = 2;
        outlineColor = text.glowColor;
    }
    // The scale really reached after rounding, not rasterScale: size 15 at 1.5 is 22.5, rounded to
    // 23, so the scale is 23 / 15 = 1.533 and an outline of 2 becomes 3 pixels.
    float scale = static_cast<float>(pixelSize) / text.fontSize;
    key.outlinePixels =
        outline > 0 ? std::max(1, static_cast<int>(std::lround(outline * scale))) : 0;
    // Zero without an outline, so an outline colour that is not drawn does not split the cache.
    key.outline = key.outlinePixels > 0 ? pack(relativeTo(outlineColor, alpha)) : 0;
    key.shadow = text.shadow ? pack(relativeTo(text.shadowColor, alpha)) : 0;
    key.align = static_cast<int>(text.hAlign);
    key.spacing = static_cast<int>(std::lround(text.letterSpacing * scale));

    auto found = m_images.find(key);
    if (found == m_images.end()) {
        TTF_Font* ttf = font(text.fontPath, pixelSize);
        if (!ttf) {
            return nullptr;
        }
        TextImage made = rasterise(text, ttf, key);
        // Text made only of newlines ends here too. Nothing is stored on failure, so the next draw
        // tries again.
        if (!made.texture && !made.softTexture) {
            return nullptr;
        }
        made.rasterScale = scale;
        // The map's copy now holds the textures, so `made` must not be released.
        found = m_images.emplace(key, made).first;
        ++m_rasterised;
    }
    found->second.lastUsedFrame = m_frame;
    return &found->second;
}

TextImage SdlTextCache::rasterise(const TextDraw& text, TTF_Font* font, const Key& key) {
    TextImage image;
    std::vector<std::string> lines = splitLines(text.text);
    int outline = key.outlinePixels;
    Color4B fill = unpack(key.fill);
    Color4B outlineColor = unpack(key.outline);

    struct Line {
        SDL_Surface* fill = nullptr;
        SDL_Surface* outline = nullptr;
        int width = 0;
    };
    std::vector<Line> rendered(lines.size());
    int blockWidth = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        Line& line = rendered[i];
        // The outline is a setting of the shared font, so it is set for each pass and put back to
        // 0 for the measurements below and the next run.
        TTF_SetFontOutline(font, 0);
        line.fill = renderLine(font, lines[i], fill, key.spacing);
        if (outline > 0) {
            TTF_SetFontOutline(font, outline);
            line.outline = renderLine(font, lines[i], outlineColor, key.spacing);
            TTF_SetFontOutline(font, 0);
        }
        // An outlined line is wider by the outline on both sides; a fill whose outline failed gets
        // the same room.
        line.width = line.outline ? line.outline->w : (line.fill ? line.fill->w + 2 * outline : 0);
        blockWidth = std::max(blockWidth, line.width);
    }
    int lineSkip = TTF_FontLineSkip(font);
    // Three lines with skip 20, font height 22 and outline 2 take 2 * 20 + 22 + 4 = 66 pixels.
    int blockHeight = static_cast<int>(lines.size() - 1) * lineSkip +
                      std::max(lineSkip, TTF_FontHeight(font)) + 2 * outline;

    SDL_Surface* block = blockWidth > 0 ? newSurface(blockWidth, blockHeight) : nullptr;
    for (std::size_t i = 0; i < rendered.size(); ++i) {
        Line& line = rendered[i];
        if (block) {
            int x = 0;
            if (key.align == static_cast<int>(TextHAlign::CENTER)) {
                x = (blockWidth - line.width) / 2;
            } else if (key.align == static_cast<int>(TextHAlign::RIGHT)) {
                x = blockWidth - line.width;
            }
            int y = static_cast<int>(i) * lineSkip;
            // The outline goes first so the fill covers its middle; the fill is moved in by the
            // outline's width to sit centred on it.
            if (line.outline) {
                compositeOver(block, line.outline, x, y);
            }
            if (line.fill) {
                compositeOver(block, line.fill, x + outline, y + outline);
            }
        }
        // Freed with or without a block; SDL_FreeSurface ignores null.
        SDL_FreeSurface(line.fill);
        SDL_FreeSurface(line.outline);
    }
    if (!block) {
        return image;
    }
    image.width = block->w;
    image.height = block->h;
    // Must come before the shadow pass, which overwrites the block's pixels.
    upload(block, image.texture, image.softTexture);
    if (key.shadow != 0 && unpack(key.shadow).a > 0) {
        // The shadow is the whole run's silhouette in the shadow colour.
        Color4B shadow = unpack(key.shadow);
        std::uint32_t rgb =
            (std::uint32_t(shadow.r) << 16) | (std::uint32_t(shadow.g) << 8) | shadow.b;
        for (int row = 0; row < block->h; ++row) {
            auto* p = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(block->pixels) +
                                                       row * block->pitch);
            for (int col = 0; col < block->w; ++col) {
                // Coverage times the shadow's alpha: 200 with 128 gives 200 * 128 / 255 = 100.
                std::uint32_t a = (p[col] >> 24) * shadow.a / 255;
                p[col] = (a << 24) | rgb;
            }
        }
        upload(block, image.shadow, image.softShadow);
    }
    SDL_FreeSurface(block);
    return image;
}

void SdlTextCache::endFrame(std::uint64_t frame, std::uint64_t maxAge) {
    m_frame = frame;
    for (auto it = m_images.begin(); it != m_images.end();) {
        // With maxAge 60, a picture last used in frame 100 survives frame 160 and goes in 161. The
        // subtraction is unsigned, so `frame` must not run backwards: a smaller number would wrap
        // and drop the picture.
        if (frame - it->second.lastUsedFrame > maxAge) {
            release(it->second);
            it = m_images.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace engine::sdl
