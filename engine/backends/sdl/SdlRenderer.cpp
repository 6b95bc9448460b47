#include "engine/backends/sdl/SdlRenderer.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/ui/FontLibrary.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>

namespace engine::sdl {

namespace {

SDL_Color toSdl(const Color4B& c) {
    return SDL_Color{c.r, c.g, c.b, c.a};
}

bool overlaps(const Rect& a, const Rect& b) {
    return a.getMinX() < b.getMaxX() && b.getMinX() < a.getMaxX() && a.getMinY() < b.getMaxY() &&
           b.getMinY() < a.getMaxY();
}

Rect boundsOf(const ClipPolygon& polygon) {
    float minX = polygon[0].position.x, maxX = minX;
    float minY = polygon[0].position.y, maxY = minY;
    for (const ClipVertex& v : polygon) {
        minX = std::min(minX, v.position.x);
        maxX = std::max(maxX, v.position.x);
        minY = std::min(minY, v.position.y);
        maxY = std::max(maxY, v.position.y);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

} // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer)
    : m_renderer(renderer), m_text(std::make_unique<SdlTextCache>(renderer)) {
    int flags = IMG_INIT_PNG | IMG_INIT_JPG;
    if ((IMG_Init(flags) & flags) != flags) {
        log("SDL_image: PNG or JPEG support missing: %s", IMG_GetError());
    }
    m_vertices.reserve(4096);
    m_indices.reserve(6144);
}

SdlRenderer::~SdlRenderer() {
    m_text.reset();
    for (SDL_Texture* texture : m_textures) {
        if (texture) {
            SDL_DestroyTexture(texture);
        }
    }
    for (Source& source : m_sources) {
        if (source.scaled) {
            SDL_DestroyTexture(source.scaled);
        }
    }
}

void SdlRenderer::setViewport(const Size& designSize, const Size& pixels) {
    if (designSize == m_viewport.designSize() && pixels == m_viewport.pixelSize()) {
        return;
    }
    flush();
    m_viewport.set(designSize, pixels);
}

// -- textures ---------------------------------------------------------------------------------

TextureHandle SdlRenderer::loadTexture(const std::string& fullPath) {
    TextureHandle handle;
    SDL_Surface* surface = IMG_Load(fullPath.c_str());
    if (!surface) {
        log("cannot read image: %s (%s)", fullPath.c_str(), IMG_GetError());
        return handle;
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(m_renderer, surface);
    handle.width = surface->w;
    handle.height = surface->h;
    SDL_FreeSurface(surface);
    if (!texture) {
        log("cannot make a texture of %s: %s", fullPath.c_str(), SDL_GetError());
        return TextureHandle{};
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    if (!m_freeIds.empty()) {
        handle.id = m_freeIds.back();
        m_freeIds.pop_back();
        m_textures[handle.id - 1] = texture;
        m_sources[handle.id - 1] = {fullPath, nullptr, 0};
    } else {
        m_textures.push_back(texture);
        m_sources.push_back({fullPath, nullptr, 0});
        handle.id = static_cast<std::uint32_t>(m_textures.size());
    }
    return handle;
}

void SdlRenderer::unloadTexture(const TextureHandle& handle) {
    SDL_Texture* texture = textureFor(handle.id);
    if (!texture) {
        return;
    }
    if (texture == m_batchTexture) {
        flush();
    }
    SDL_DestroyTexture(texture);
    m_textures[handle.id - 1] = nullptr;
    if (m_sources[handle.id - 1].scaled) {
        SDL_DestroyTexture(m_sources[handle.id - 1].scaled);
    }
    m_sources[handle.id - 1] = {};
    m_freeIds.push_back(handle.id);
}

std::size_t SdlRenderer::textureCount() const {
    return m_textures.size() - m_freeIds.size();
}

SDL_Texture* SdlRenderer::textureFor(std::uint32_t id) const {
    return id >= 1 && id <= m_textures.size() ? m_textures[id - 1] : nullptr;
}

SDL_Texture* SdlRenderer::scaledTexture(std::uint32_t id, float scale) {
    Source& source = m_sources[id - 1];
    if (source.scaled && source.scale == scale) {
        return source.scaled;
    }
    if (source.scaled) {
        SDL_DestroyTexture(source.scaled);
        source.scaled = nullptr;
    }
    source.scale = scale;
    SDL_Surface* loaded = IMG_Load(source.path.c_str());
    SDL_Surface* original =
        loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
    SDL_FreeSurface(loaded);
    if (!original) {
        return nullptr;
    }
    int w = std::max(1, static_cast<int>(std::lround(original->w * scale)));
    int h = std::max(1, static_cast<int>(std::lround(original->h * scale)));
    SDL_Surface* scaled = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (scaled && SDL_SoftStretchLinear(original, nullptr, scaled, nullptr) == 0) {
        source.scaled = SDL_CreateTextureFromSurface(m_renderer, scaled);
        if (source.scaled) {
            SDL_SetTextureBlendMode(source.scaled, SDL_BLENDMODE_BLEND);
        }
    }
    SDL_FreeSurface(scaled);
    SDL_FreeSurface(original);
    return source.scaled;
}

// -- frame ------------------------------------------------------------------------------------

void SdlRenderer::beginFrame(const Color4B& clearColor) {
    ++m_frame;
    m_drawCalls = 0;
    m_clips.clear();
    m_batchTexture = nullptr;
    m_vertices.clear();
    m_indices.clear();
    SDL_RenderSetClipRect(m_renderer, nullptr);
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(m_renderer, clearColor.r, clearColor.g, clearColor.b, clearColor.a);
    SDL_RenderClear(m_renderer);
    // Untextured geometry blends with the draw blend mode.
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
}

void SdlRenderer::endFrame() {
    flush();
    if (!m_clips.empty()) {
        m_clips.clear();
        SDL_RenderSetClipRect(m_renderer, nullptr);
    }
    m_lastDrawCalls = m_drawCalls;
    m_text->endFrame(m_frame);
}

void SdlRenderer::flush() {
    if (m_indices.empty()) {
        m_vertices.clear();
        return;
    }
    if (m_batchTexture) {
        // Copies set a per-sprite tint on the texture; geometry carries it in its vertices.
        SDL_SetTextureColorMod(m_batchTexture, 255, 255, 255);
        SDL_SetTextureAlphaMod(m_batchTexture, 255);
    }
    if (SDL_RenderGeometry(m_renderer, m_batchTexture, m_vertices.data(),
                           static_cast<int>(m_vertices.size()), m_indices.data(),
                           static_cast<int>(m_indices.size())) != 0) {
        log("SDL_RenderGeometry failed: %s", SDL_GetError());
    }
    ++m_drawCalls;
    m_vertices.clear();
    m_indices.clear();
}

// -- drawing ----------------------------------------------------------------------------------

void SdlRenderer::appendFan(SDL_Texture* texture, const ClipPolygon& polygon,
                            const SDL_Color& color, Vec2 textureSize) {
    if (texture != m_batchTexture) {
        flush();
        m_batchTexture = texture;
    }
    int base = static_cast<int>(m_vertices.size());
    for (const ClipVertex& v : polygon) {
        SDL_Vertex vertex;
        vertex.position = SDL_FPoint{v.position.x, v.position.y};
        vertex.color = color;
        vertex.tex_coord =
            texture ? SDL_FPoint{v.uv.x / textureSize.x, v.uv.y / textureSize.y} : SDL_FPoint{0, 0};
        m_vertices.push_back(vertex);
    }
    for (int i = 1; i + 1 < static_cast<int>(polygon.size()); ++i) {
        m_indices.push_back(base);
        m_indices.push_back(base + i);
        m_indices.push_back(base + i + 1);
    }
}

bool SdlRenderer::drawUpright(SDL_Texture* texture, std::uint32_t textureId, const ClipPolygon& q,
                              const SDL_Color& color) {
    // An upright rectangle whose picture is upright too (mirrors allowed) is a plain copy:
    // the software renderer blits those instead of filling triangles pixel by pixel.
    constexpr float E = 1e-3f;
    if (q.size() != 4) {
        return false;
    }
    const Vec2 &bl = q[0].position, &br = q[1].position, &tr = q[2].position, &tl = q[3].position;
    if (std::fabs(bl.y - br.y) > E || std::fabs(tl.y - tr.y) > E || std::fabs(bl.x - tl.x) > E ||
        std::fabs(br.x - tr.x) > E || br.x <= bl.x || tl.y >= bl.y) {
        return false;
    }
    SDL_FRect dst{bl.x, tl.y, br.x - bl.x, bl.y - tl.y};
    if (!texture) {
        flush();
        SDL_SetRenderDrawColor(m_renderer, color.r, color.g, color.b, color.a);
        SDL_RenderFillRectF(m_renderer, &dst);
        ++m_drawCalls;
        return true;
    }
    const Vec2 &ubl = q[0].uv, &ubr = q[1].uv, &utr = q[2].uv, &utl = q[3].uv;
    if (std::fabs(ubl.y - ubr.y) > E || std::fabs(utl.y - utr.y) > E ||
        std::fabs(ubl.x - utl.x) > E || std::fabs(ubr.x - utr.x) > E) {
        return false; // the picture is turned inside the quad
    }
    float u0 = std::min(ubl.x, ubr.x), u1 = std::max(ubl.x, ubr.x);
    float v0 = std::min(utl.y, ubl.y), v1 = std::max(utl.y, ubl.y);
    SDL_Rect src{static_cast<int>(std::lround(u0)), static_cast<int>(std::lround(v0)),
                 static_cast<int>(std::lround(u1 - u0)), static_cast<int>(std::lround(v1 - v0))};
    if (src.w <= 0 || src.h <= 0) {
        return false;
    }
    int flip = SDL_FLIP_NONE;
    if (ubl.x > ubr.x) {
        flip |= SDL_FLIP_HORIZONTAL;
    }
    if (utl.y > ubl.y) {
        flip |= SDL_FLIP_VERTICAL;
    }
    // Drawn at the window's scale (the common case), a picture is copied from a copy made at
    // that scale once: an unscaled blit costs a fraction of a scaled one.
    float scale = m_viewport.scale();
    if (textureId != 0 && std::fabs(scale - 1) > 1e-3f &&
        std::fabs(dst.w - static_cast<float>(src.w) * scale) < 0.75f &&
        std::fabs(dst.h - static_cast<float>(src.h) * scale) < 0.75f) {
        if (SDL_Texture* scaled = scaledTexture(textureId, scale)) {
            texture = scaled;
            int x0 = static_cast<int>(std::lround(src.x * scale));
            int y0 = static_cast<int>(std::lround(src.y * scale));
            src = SDL_Rect{x0, y0, static_cast<int>(std::lround(dst.w)),
                           static_cast<int>(std::lround(dst.h))};
            dst = SDL_FRect{std::round(dst.x), std::round(dst.y), static_cast<float>(src.w),
                            static_cast<float>(src.h)};
        }
    }
    flush();
    SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(texture, color.a);
    if (flip == SDL_FLIP_NONE) {
        SDL_RenderCopyF(m_renderer, texture, &src, &dst);
    } else {
        SDL_RenderCopyExF(m_renderer, texture, &src, &dst, 0, nullptr,
                          static_cast<SDL_RendererFlip>(flip));
    }
    ++m_drawCalls;
    return true;
}

void SdlRenderer::drawConvex(SDL_Texture* texture, const ClipPolygon& polygon,
                             const SDL_Color& color, Vec2 textureSize, std::uint32_t textureId) {
    if (polygon.size() < 3 || color.a == 0) {
        return;
    }
    Rect bounds = boundsOf(polygon);
    const Size& out = m_viewport.pixelSize();
    if (!overlaps(bounds, Rect(0, 0, out.width, out.height))) {
        return; // off screen
    }
    if (m_clips.empty() || m_clips.back().everything || m_clips.back().rectangle) {
        if (!drawUpright(texture, textureId, polygon, color)) {
            appendFan(texture, polygon, color, textureSize);
        }
        return;
    }
    for (const Polygon& piece : m_clips.back().pieces) {
        if (!overlaps(bounds, sdl::boundsOf({piece}))) {
            continue;
        }
        ClipPolygon cut = intersect(polygon, piece);
        if (!cut.empty()) {
            appendFan(texture, cut, color, textureSize);
        }
    }
}

void SdlRenderer::drawSprite(const SpriteDraw& sprite) {
    SDL_Texture* texture = textureFor(sprite.texture.id);
    if (!texture || sprite.color.a == 0) {
        return;
    }
    float x0 = sprite.source.getMinX(), x1 = sprite.source.getMaxX();
    float y0 = sprite.source.getMinY(), y1 = sprite.source.getMaxY();
    // Texture corners for the picture's bottom-left, bottom-right, top-right, top-left. A
    // rotated picture lies turned 90° clockwise: its bottom-left is the sheet's top-left.
    std::array<Vec2, 4> uv =
        sprite.rotated
            ? std::array<Vec2, 4>{Vec2(x0, y0), Vec2(x0, y1), Vec2(x1, y1), Vec2(x1, y0)}
            : std::array<Vec2, 4>{Vec2(x0, y1), Vec2(x1, y1), Vec2(x1, y0), Vec2(x0, y0)};
    if (sprite.flipX) {
        std::swap(uv[0], uv[1]);
        std::swap(uv[2], uv[3]);
    }
    if (sprite.flipY) {
        std::swap(uv[0], uv[3]);
        std::swap(uv[1], uv[2]);
    }
    ClipPolygon polygon(4);
    for (int i = 0; i < 4; ++i) {
        polygon[i] = {m_viewport.toPixel(sprite.corners[i]), uv[i]};
    }
    drawConvex(
        texture, polygon, toSdl(sprite.color),
        Vec2(static_cast<float>(sprite.texture.width), static_cast<float>(sprite.texture.height)));
}

void SdlRenderer::drawPolygon(const std::vector<Vec2>& points, const Color4B& color) {
    if (points.size() < 3 || color.a == 0) {
        return;
    }
    ClipPolygon polygon;
    polygon.reserve(points.size());
    for (const Vec2& p : points) {
        polygon.push_back({m_viewport.toPixel(p), Vec2::ZERO});
    }
    drawConvex(nullptr, polygon, toSdl(color), Vec2(1, 1));
}

void SdlRenderer::drawText(const TextDraw& text) {
    if (text.text.empty() || text.color.a == 0) {
        return;
    }
    const AffineTransform& t = text.transform;
    float nodeScale = std::sqrt(std::fabs(t.a * t.d - t.b * t.c));
    if (nodeScale <= 0) {
        return;
    }
    // A label well off screen is not rasterised at all.
    {
        float mx = text.box.width * 0.5f + text.fontSize,
              my = text.box.height * 0.5f + text.fontSize;
        Polygon box{m_viewport.toPixel(t.apply({-mx, -my})),
                    m_viewport.toPixel(t.apply({text.box.width + mx, -my})),
                    m_viewport.toPixel(t.apply({text.box.width + mx, text.box.height + my})),
                    m_viewport.toPixel(t.apply({-mx, text.box.height + my}))};
        const Size& out = m_viewport.pixelSize();
        if (!overlaps(sdl::boundsOf({box}), Rect(0, 0, out.width, out.height))) {
            return;
        }
    }
    if (m_text->defaultFont().empty()) {
        m_text->setDefaultFont(
            FileUtils::getInstance()->fullPathForFilename(ui::FontLibrary::DEFAULT_FONT));
    }
    std::uint8_t alpha = 255;
    const TextImage* image = m_text->image(text, m_viewport.scale() * nodeScale, alpha);
    if (!image) {
        return;
    }
    // The block in box units, placed by the alignment.
    float w = static_cast<float>(image->width) / image->rasterScale;
    float h = static_cast<float>(image->height) / image->rasterScale;
    float x = 0, y = text.box.height - h;
    if (text.hAlign == TextHAlign::CENTER) {
        x = (text.box.width - w) * 0.5f;
    } else if (text.hAlign == TextHAlign::RIGHT) {
        x = text.box.width - w;
    }
    if (text.vAlign == TextVAlign::CENTER) {
        y = (text.box.height - h) * 0.5f;
    } else if (text.vAlign == TextVAlign::BOTTOM) {
        y = 0;
    }
    auto quad = [&](Vec2 offset) {
        ClipPolygon polygon(4);
        Vec2 corners[4] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
        float iw = static_cast<float>(image->width), ih = static_cast<float>(image->height);
        Vec2 uv[4] = {{0, ih}, {iw, ih}, {iw, 0}, {0, 0}};
        for (int i = 0; i < 4; ++i) {
            polygon[i] = {m_viewport.toPixel(t.apply(corners[i] + offset)), uv[i]};
        }
        return polygon;
    };
    SDL_Color tint{255, 255, 255, alpha};
    Vec2 size(static_cast<float>(image->width), static_cast<float>(image->height));
    if (image->shadow) {
        drawConvex(image->shadow, quad(text.shadowOffset), tint, size);
    }
    drawConvex(image->texture, quad(Vec2::ZERO), tint, size);
}

// -- clipping ---------------------------------------------------------------------------------

void SdlRenderer::beginClip(const ClipRegion& region) {
    flush();
    std::vector<Polygon> polygons;
    polygons.reserve(region.polygons.size());
    for (const std::vector<Vec2>& points : region.polygons) {
        Polygon pixels;
        pixels.reserve(points.size());
        for (const Vec2& p : points) {
            pixels.push_back(m_viewport.toPixel(p));
        }
        polygons.push_back(std::move(pixels));
    }
    ClipState state;
    state.everything = false;
    const Size& out = m_viewport.pixelSize();
    state.pieces = region.inverted
                       ? complement(rectanglePolygon(Rect(0, 0, out.width, out.height)), polygons)
                       : disjointUnion(polygons);
    if (!m_clips.empty() && !m_clips.back().everything) {
        state.pieces = intersect(state.pieces, m_clips.back().pieces);
    }
    state.rectangle = isSingleRectangle(state.pieces, state.rect);
    m_clips.push_back(std::move(state));
    applyClip();
}

void SdlRenderer::endClip() {
    flush();
    if (!m_clips.empty()) {
        m_clips.pop_back();
    }
    applyClip();
}

void SdlRenderer::applyClip() {
    if (m_clips.empty() || !m_clips.back().rectangle) {
        SDL_RenderSetClipRect(m_renderer, nullptr);
        return;
    }
    const Rect& r = m_clips.back().rect;
    int x0 = static_cast<int>(std::lround(r.getMinX()));
    int y0 = static_cast<int>(std::lround(r.getMinY()));
    int x1 = static_cast<int>(std::lround(r.getMaxX()));
    int y1 = static_cast<int>(std::lround(r.getMaxY()));
    SDL_Rect rect{x0, y0, std::max(1, x1 - x0), std::max(1, y1 - y0)};
    SDL_RenderSetClipRect(m_renderer, &rect);
}

} // namespace engine::sdl
