/*
 * Draws sprites, polygons and text by turning each into a convex polygon in output pixels and
 * passing it to one common routine. That routine drops what is off screen, applies the clip, and
 * then either copies an upright rectangle directly or adds triangles to a batch that shares one
 * texture. The batch is flushed before anything that would change its texture, its clip or the
 * drawing order, so pictures land in the order they were requested. With m_soft set, the same
 * polygons go to the software compositor instead of SDL's drawing calls. Draws belong between
 * beginFrame and endFrame, and clips nest as a stack.
 */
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

// The comparisons are strict, so rectangles that merely share an edge do not overlap.
bool overlaps(const Rect& a, const Rect& b) {
    return a.getMinX() < b.getMaxX() && b.getMinX() < a.getMaxX() && a.getMinY() < b.getMaxY() &&
           b.getMinY() < a.getMaxY();
}

// Reads the first point unconditionally, so the polygon must not be empty; drawConvex has already
// rejected fewer than three points.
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

// If the renderer's info cannot be read the answer is false, and AUTO then stays with SDL's own
// drawing.
bool isSoftwareRenderer(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

} // namespace

// The text cache is built with m_soft, so m_soft has to be declared before m_text in the class:
// members are initialised in declaration order.
SdlRenderer::SdlRenderer(SDL_Renderer* renderer, Mode mode)
    : m_renderer(renderer),
      m_soft(mode == Mode::COMPOSITOR || (mode == Mode::AUTO && isSoftwareRenderer(renderer))),
      m_text(std::make_unique<SdlTextCache>(renderer, m_soft)) {
    int flags = IMG_INIT_PNG | IMG_INIT_JPG;
    if ((IMG_Init(flags) & flags) != flags) {
        log("SDL_image: PNG or JPEG support missing: %s", IMG_GetError());
    }
    // Room for 1024 quads before either vector grows: 4 vertices and 6 indices each.
    m_vertices.reserve(4096);
    m_indices.reserve(6144);
}

// Textures belong to the SDL renderer that made them, so that renderer must still exist here. It
// is not destroyed by this class.
SdlRenderer::~SdlRenderer() {
    m_text.reset();
    for (Slot& slot : m_slots) {
        if (slot.texture) {
            SDL_DestroyTexture(slot.texture);
        }
        if (slot.scaledTexture) {
            SDL_DestroyTexture(slot.scaledTexture);
        }
    }
    if (m_frameTexture) {
        SDL_DestroyTexture(m_frameTexture);
    }
}

void SdlRenderer::setViewport(const Size& designSize, const Size& pixels) {
    if (designSize == m_viewport.designSize() && pixels == m_viewport.pixelSize()) {
        return;
    }
    // Batched vertices are already in pixels of the old viewport, so they are drawn before the
    // mapping and the clip rectangle change.
    flush();
    m_viewport.set(designSize, pixels);
    applyClip();
}

// -- frame ------------------------------------------------------------------------------------

void SdlRenderer::beginFrame(const Color4B& clearColor) {
    ++m_frame;
    m_drawCalls = 0;
    // A clip left open in the previous frame must not carry over into this one.
    m_clips.clear();
    if (m_soft) {
        softBeginFrame(clearColor);
        applyClip();
        return;
    }
    m_batchTexture = nullptr;
    m_vertices.clear();
    m_indices.clear();
    SDL_RenderSetClipRect(m_renderer, nullptr);
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(m_renderer, clearColor.r, clearColor.g, clearColor.b, clearColor.a);
    SDL_RenderClear(m_renderer);
    // Untextured geometry blends with the draw blend mode.
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
    applyClip();
}

void SdlRenderer::endFrame() {
    // The last batch has to be drawn while its clip is still set, and before the count is stored
    // below, because flushing adds a draw call.
    flush();
    m_clips.clear();
    if (m_soft) {
        softEndFrame();
    } else {
        SDL_RenderSetClipRect(m_renderer, nullptr);
    }
    m_lastDrawCalls = m_drawCalls;
    m_text->endFrame(m_frame);
}

// Draws the pending triangles and empties the batch. Call it before changing any state they depend
// on; with nothing pending it costs no draw call.
void SdlRenderer::flush() {
    if (m_indices.empty()) {
        m_vertices.clear();
        return;
    }
    if (m_batchTexture) {
        // Copies set a per-sprite tint on the texture; geometry carries it in its vertices.
        SDL_SetTextureColorMod(m_batchTexture, 255, 255, 255);
        SDL_SetTextureAlphaMod(m_batchTexture, 255);
        SDL_SetTextureBlendMode(m_batchTexture, SDL_BLENDMODE_BLEND);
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

void SdlRenderer::appendFan(const Paint& paint, const ClipPolygon& polygon,
                            const SDL_Color& color) {
    if (m_soft) {
        softPolygon(paint, polygon, color);
        return;
    }
    SDL_Texture* texture = paint.texture;
    Vec2 textureSize = paint.size;
    if (texture != m_batchTexture) {
        flush();
        m_batchTexture = texture;
    }
    // Taken after the possible flush above, which empties m_vertices; an earlier value would point
    // past the new batch.
    int base = static_cast<int>(m_vertices.size());
    for (const ClipVertex& v : polygon) {
        SDL_Vertex vertex;
        vertex.position = SDL_FPoint{v.position.x, v.position.y};
        vertex.color = color;
        // Polygon coordinates are in texels, while SDL_RenderGeometry wants 0 to 1: texel 64 of a
        // 256 wide texture becomes 0.25.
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

// Returns false when the shape or its picture is not upright, and drawConvex then falls back to
// appendFan. Corners are expected as bottom-left, bottom-right, top-right, top-left.
bool SdlRenderer::drawUpright(const Paint& paint, const ClipPolygon& q, const SDL_Color& color) {
    if (m_soft) {
        return softUpright(paint, q, color);
    }
    // An upright rectangle whose picture is upright too (mirrors allowed) is a plain copy:
    // renderers copy those faster than they fill triangles.
    SDL_Texture* texture = paint.texture;
    std::uint32_t textureId = paint.id;
    constexpr float E = 1e-3f;
    if (q.size() != 4) {
        return false;
    }
    // Pixel y grows downwards, so the top edge must have the smaller y. A quad mirrored by its
    // corners rather than by its texture coordinates fails here and is drawn as triangles.
    const Vec2 &bl = q[0].position, &br = q[1].position, &tr = q[2].position, &tl = q[3].position;
    if (std::fabs(bl.y - br.y) > E || std::fabs(tl.y - tr.y) > E || std::fabs(bl.x - tl.x) > E ||
        std::fabs(br.x - tr.x) > E || br.x <= bl.x || tl.y >= bl.y) {
        return false;
    }
    SDL_FRect dst{bl.x, tl.y, br.x - bl.x, bl.y - tl.y};
    if (!texture) {
        // The fill goes straight to SDL, so waiting triangles must be drawn first to stay
        // underneath. It blends through the draw blend mode set in beginFrame.
        flush();
        SDL_SetRenderDrawColor(m_renderer, color.r, color.g, color.b, color.a);
        SDL_RenderFillRectF(m_renderer, &dst);
        ++m_drawCalls;
        return true;
    }
    const Vec2 &ubl = q[0].uv, &ubr = q[1].uv, &utr = q[2].uv, &utl = q[3].uv;
    // Sprites stored rotated in their sheet end here, as their bottom edge runs along the
    // texture's y axis.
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
    // Texture y also grows downwards, so an unflipped picture has its smaller u on the left and
    // its smaller v at the top. The opposite order means a mirror.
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
    // At scale 0.5 a 100 × 60 source drawn 50 × 30 qualifies; drawn 55 × 33 by a node scaled to
    // 1.1 it does not, and takes the ordinary scaled copy. The 0.75 pixel tolerance absorbs
    // rounding.
    if (textureId != 0 && std::fabs(scale - 1) > 1e-3f &&
        std::fabs(dst.w - static_cast<float>(src.w) * scale) < 0.75f &&
        std::fabs(dst.h - static_cast<float>(src.h) * scale) < 0.75f) {
        // Without a scaled copy, texture, src and dst stay as they were and the original is drawn
        // scaled.
        if (SDL_Texture* scaled = scaledTexture(textureId, scale)) {
            texture = scaled;
            int x0 = static_cast<int>(std::lround(src.x * scale));
            int y0 = static_cast<int>(std::lround(src.y * scale));
            // The source size comes from the rounded target size and the target is moved to whole
            // pixels, so the copy is exactly one to one. At scale 0.5 a source at (200, 40) is
            // read from (100, 20).
            src = SDL_Rect{x0, y0, static_cast<int>(std::lround(dst.w)),
                           static_cast<int>(std::lround(dst.h))};
            dst = SDL_FRect{std::round(dst.x), std::round(dst.y), static_cast<float>(src.w),
                            static_cast<float>(src.h)};
        }
    }
    flush();
    // Blending can be skipped only when neither the picture nor the tint lets the background
    // through.
    SDL_SetTextureBlendMode(texture, paint.opaque && color.a == 255 ? SDL_BLENDMODE_NONE
                                                                    : SDL_BLENDMODE_BLEND);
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

// All drawing passes through here, with the polygon already in pixels. No clip or a rectangular
// one needs no cutting, since applyClip has set it as the clip rectangle; other clips cut the
// polygon against each piece.
void SdlRenderer::drawConvex(const Paint& paint, const ClipPolygon& polygon,
                             const SDL_Color& color) {
    if (polygon.size() < 3 || color.a == 0) {
        return;
    }
    Rect bounds = boundsOf(polygon);
    const Size& out = m_viewport.pixelSize();
    if (!overlaps(bounds, Rect(0, 0, out.width, out.height))) {
        return; // off screen
    }
    if (m_clips.empty() || m_clips.back().everything || m_clips.back().rectangle) {
        if (!drawUpright(paint, polygon, color)) {
            appendFan(paint, polygon, color);
        }
        return;
    }
    // The pieces must not overlap one another, or a translucent polygon would be blended twice
    // where they do.
    for (const Polygon& piece : m_clips.back().pieces) {
        if (!overlaps(bounds, sdl::boundsOf({piece}))) {
            continue;
        }
        ClipPolygon cut = intersect(polygon, piece);
        if (!cut.empty()) {
            appendFan(paint, cut, color);
        }
    }
}

void SdlRenderer::drawSprite(const SpriteDraw& sprite) {
    Slot* slot = slotFor(sprite.texture.id);
    if (!slot || sprite.color.a == 0) {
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
    // Flips swap the corners of the upright picture, so they work the same for rotated sprites.
    // With flipX an unrotated sprite has x1 at its left and x0 at its right, which drawUpright
    // recognises as a horizontal mirror.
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
    Paint paint;
    paint.texture = slot->texture;
    paint.image = slot->image.get();
    paint.id = sprite.texture.id;
    paint.opaque = slot->opaque;
    paint.size =
        Vec2(static_cast<float>(sprite.texture.width), static_cast<float>(sprite.texture.height));
    // Rounded outwards so that partly covered texels are included: 10.5 to 20.25 becomes 10 to 21.
    paint.texels = PixelRect{static_cast<int>(std::floor(x0)), static_cast<int>(std::floor(y0)),
                             static_cast<int>(std::ceil(x1)), static_cast<int>(std::ceil(y1))};
    drawConvex(paint, polygon, toSdl(sprite.color));
}

// The points must form a convex outline, because the drawing below fans out from the first one.
void SdlRenderer::drawPolygon(const std::vector<Vec2>& points, const Color4B& color) {
    if (points.size() < 3 || color.a == 0) {
        return;
    }
    ClipPolygon polygon;
    polygon.reserve(points.size());
    for (const Vec2& p : points) {
        polygon.push_back({m_viewport.toPixel(p), Vec2::ZERO});
    }
    drawConvex(Paint{}, polygon, toSdl(color));
}

void SdlRenderer::drawText(const TextDraw& text) {
    if (text.text.empty() || text.color.a == 0) {
        return;
    }
    const AffineTransform& t = text.transform;
    // The root of the determinant is the node's mean scale and ignores rotation: scales of 4 and 1
    // give 2, a pure turn gives 1. Zero means the node is collapsed to a line or point, so nothing
    // shows.
    float nodeScale = std::sqrt(std::fabs(t.a * t.d - t.b * t.c));
    if (nodeScale <= 0) {
        return;
    }
    // A label well off screen is not rasterised at all.
    {
        // Text and shadow may reach outside the box, so it is widened by half its size plus one
        // font size on each side. A 200 wide box at font size 30 is tested from -130 to 330.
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
    // Rasterised for the final size on screen, node scale included, so the transform below does
    // not have to enlarge a small picture.
    const TextImage* image = m_text->image(text, m_viewport.scale() * nodeScale, alpha);
    if (!image) {
        return;
    }
    // The block in box units, placed by the alignment.
    float w = static_cast<float>(image->width) / image->rasterScale;
    // Dividing by the raster scale undoes it: an image 300 pixels wide at raster scale 1.5 covers
    // 200 units.
    float h = static_cast<float>(image->height) / image->rasterScale;
    // Box y grows upwards, so top alignment, the default, starts at the box height less the text
    // height. For a 200 × 50 box and 120 × 30 text that is y = 20, while centring gives x = 40 and
    // y = 10. Text larger than the box gets a negative offset and hangs out on both sides.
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
    // Corners start at the bottom-left and run in the order drawUpright expects. The image's y
    // grows downwards, so the bottom corners take its full height as their texture coordinate.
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
    // White leaves the raster's own colours unchanged; only the alpha filled in by the cache is
    // applied.
    SDL_Color tint{255, 255, 255, alpha};
    Paint paint;
    paint.size = Vec2(static_cast<float>(image->width), static_cast<float>(image->height));
    paint.texels = PixelRect{0, 0, image->width, image->height};
    // The shadow goes first so that the text covers it.
    if (image->shadow || image->softShadow) {
        paint.texture = image->shadow;
        paint.image = image->softShadow.get();
        paint.atSize = &image->softShadowAtSize;
        drawConvex(paint, quad(text.shadowOffset), tint);
    }
    paint.texture = image->texture;
    paint.image = image->softTexture.get();
    paint.atSize = &image->softTextureAtSize;
    drawConvex(paint, quad(Vec2::ZERO), tint);
}

// -- clipping ---------------------------------------------------------------------------------

void SdlRenderer::beginClip(const ClipRegion& region) {
    // Pending triangles were made under the outer clip and must be drawn before it is replaced.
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
    // An inverted region keeps what lies outside its polygons, bounded by the output.
    state.pieces = region.inverted
                       ? complement(rectanglePolygon(Rect(0, 0, out.width, out.height)), polygons)
                       : disjointUnion(polygons);
    // Each entry already includes its outer clips, so drawing needs to look only at the top of the
    // stack.
    if (!m_clips.empty() && !m_clips.back().everything) {
        state.pieces = intersect(state.pieces, m_clips.back().pieces);
    }
    state.rectangle = isSingleRectangle(state.pieces, state.rect);
    m_clips.push_back(std::move(state));
    applyClip();
}

// Flushes under the inner clip before restoring the outer one. A call with no clip open just sets
// the design area again.
void SdlRenderer::endClip() {
    flush();
    if (!m_clips.empty()) {
        m_clips.pop_back();
    }
    applyClip();
}

void SdlRenderer::applyClip() {
    // Never beyond the design area: the bands beside a design narrower than the window stay
    // empty (a board sliding in does not show in them). Within it, the innermost clip when it
    // is one rectangle; other shapes are cut out of the geometry itself.
    auto pixels = [](const Rect& r) {
        // Edges are rounded rather than sizes, so two clips meeting at 100.4 both use 100 and
        // leave no gap between them.
        return PixelRect{
            static_cast<int>(std::lround(r.getMinX())), static_cast<int>(std::lround(r.getMinY())),
            static_cast<int>(std::lround(r.getMaxX())), static_cast<int>(std::lround(r.getMaxY()))};
    };
    PixelRect rect = pixels(m_viewport.pixelArea());
    if (!m_clips.empty() && m_clips.back().rectangle) {
        const PixelRect clip = pixels(m_clips.back().rect);
        rect = PixelRect{std::max(rect.x0, clip.x0), std::max(rect.y0, clip.y0),
                         std::min(rect.x1, clip.x1), std::min(rect.y1, clip.y1)};
    }
    if (m_soft) {
        m_canvas.setScissor(&rect);
        return;
    }
    // Rectangles that do not meet give a zero or negative extent, which is raised to 1: x0 = 300
    // with x1 = 200 would otherwise be -100 wide.
    SDL_Rect sdlRect{rect.x0, rect.y0, std::max(1, rect.x1 - rect.x0),
                     std::max(1, rect.y1 - rect.y0)};
    SDL_RenderSetClipRect(m_renderer, &sdlRect);
}

} // namespace engine::sdl
