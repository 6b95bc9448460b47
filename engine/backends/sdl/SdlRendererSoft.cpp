// The compositor's side of SdlRenderer: frames are drawn by SoftCanvas into a streaming
// texture, which is copied to SDL's output once per frame.

#include "engine/backends/sdl/SdlRenderer.h"

#include "engine/base/Log.h"

#include <algorithm>
#include <cmath>

namespace engine::sdl {

void SdlRenderer::softBeginFrame(const Color4B& clearColor) {
    m_softBatchOpen = false;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(m_renderer, &w, &h);
    if (w <= 0 || h <= 0) {
        return;
    }
    if (!m_frameTexture || w != m_frameWidth || h != m_frameHeight) {
        if (m_frameTexture) {
            SDL_DestroyTexture(m_frameTexture);
        }
        // A window in XRGB8888 (the usual X11 one) takes the frame as a plain copy when the
        // texture has its format: the layout is ours, its top byte is not read.
        Uint32 format = SDL_PIXELFORMAT_ARGB8888;
        SDL_Window* window = SDL_RenderGetWindow(m_renderer);
        if (window && SDL_GetWindowPixelFormat(window) == SDL_PIXELFORMAT_RGB888) {
            format = SDL_PIXELFORMAT_RGB888;
        }
        m_frameTexture = SDL_CreateTexture(m_renderer, format, SDL_TEXTUREACCESS_STREAMING, w, h);
        if (!m_frameTexture) {
            log("cannot make the frame texture: %s", SDL_GetError());
            return;
        }
        SDL_SetTextureBlendMode(m_frameTexture, SDL_BLENDMODE_NONE);
        m_frameWidth = w;
        m_frameHeight = h;
    }
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(m_frameTexture, nullptr, &pixels, &pitch) != 0) {
        log("cannot lock the frame texture: %s", SDL_GetError());
        return;
    }
    m_canvas.attach(static_cast<std::uint32_t*>(pixels), w, h, pitch / 4);
    m_canvas.clear(std::uint32_t(clearColor.a) << 24 | std::uint32_t(clearColor.r) << 16 |
                   std::uint32_t(clearColor.g) << 8 | clearColor.b);
}

void SdlRenderer::softEndFrame() {
    dropStaleCopies();
    if (!m_canvas.attached()) {
        return;
    }
    m_canvas.attach(nullptr, 0, 0, 0);
    SDL_UnlockTexture(m_frameTexture);
    SDL_RenderSetClipRect(m_renderer, nullptr);
    SDL_Rect all{0, 0, m_frameWidth, m_frameHeight};
    if (SDL_RenderCopy(m_renderer, m_frameTexture, &all, &all) != 0) {
        log("cannot show the frame: %s", SDL_GetError());
    }
}

void SdlRenderer::countBatch(const Paint& paint) {
    if (!m_softBatchOpen || m_softBatch != paint.image) {
        ++m_drawCalls;
        m_softBatch = paint.image;
        m_softBatchOpen = true;
    }
}

bool SdlRenderer::softUpright(const Paint& paint, const ClipPolygon& q, const SDL_Color& color) {
    // An upright, unmirrored picture is copied row by row: at its own size from the picture, at
    // another size from a copy made at that size (texts) or for that quad (pictures). Anything
    // else is filled as a polygon.
    constexpr float E = 1e-3f;
    if (!paint.image || q.size() != 4 || !m_canvas.attached()) {
        return false;
    }
    const Vec2 &bl = q[0].position, &br = q[1].position, &tr = q[2].position, &tl = q[3].position;
    const Vec2 &ubl = q[0].uv, &ubr = q[1].uv, &utr = q[2].uv, &utl = q[3].uv;
    if (std::fabs(bl.y - br.y) > E || std::fabs(tl.y - tr.y) > E || std::fabs(bl.x - tl.x) > E ||
        std::fabs(br.x - tr.x) > E || br.x <= bl.x || tl.y >= bl.y ||
        std::fabs(ubl.y - ubr.y) > E || std::fabs(utl.y - utr.y) > E ||
        std::fabs(ubl.x - utl.x) > E || std::fabs(ubr.x - utr.x) > E || ubl.x >= ubr.x ||
        utl.y >= ubl.y) {
        return false;
    }
    float dw = br.x - bl.x, dh = bl.y - tl.y;
    float sw = ubr.x - ubl.x, sh = ubl.y - utl.y;
    auto fits = [](float a, float b) { return std::fabs(a - b) < 0.75f; };
    auto whole = [](float f) { return static_cast<int>(std::lround(f)); };
    SoftTint tint(color.r, color.g, color.b, color.a);
    // The pixels whose centres the quad covers, as polygons and sized copies take them (an
    // edge at .5 covers the pixel after it): pieces that meet, such as a nine-slice's rows
    // drawn by different paths, share no pixel and leave none between them.
    UprightQuad edges;
    edges.left = bl.x;
    edges.top = tl.y;
    edges.width = dw;
    edges.height = dh;
    const PixelRect pixels = coveredPixels(edges);
    const int width = pixels.x1 - pixels.x0, height = pixels.y1 - pixels.y0;
    // The first pixel read is the one under the first covered pixel (half a pixel before the
    // quad's corner when the corner is on a half; a half up, so the picture's first row stays
    // in), so the picture does not move with the covered pixels.
    const float intoX = static_cast<float>(pixels.x0) - bl.x;
    const float intoY = static_cast<float>(pixels.y0) - tl.y;
    auto first = [](float f) { return static_cast<int>(std::floor(f + 0.5f)); };
    if (fits(dw, sw) && fits(dh, sh)) {
        int sx = first(ubl.x + intoX), sy = first(utl.y + intoY);
        m_canvas.blit(*paint.image, PixelRect{sx, sy, sx + width, sy + height}, pixels.x0,
                      pixels.y0, tint);
    } else if (paint.atSize) {
        PixelRect source{whole(ubl.x), whole(utl.y), whole(ubr.x), whole(ubl.y)};
        const SoftImage* copy = resampledAt(*paint.atSize, *paint.image, source, width, height);
        m_canvas.blit(*copy, PixelRect{0, 0, width, height}, pixels.x0, pixels.y0, tint);
    } else if (const SoftImage* atScale = windowScaled(paint, sw, sh, dw, dh)) {
        int sx = first(ubl.x * m_viewport.scale() + intoX);
        int sy = first(utl.y * m_viewport.scale() + intoY);
        m_canvas.blit(*atScale, PixelRect{sx, sy, sx + width, sy + height}, pixels.x0, pixels.y0,
                      tint);
    } else {
        // Corners kept to 1/64 pixel, so a sprite at rest meets its copy again next frame.
        constexpr float LIMIT = 16384;
        if (!(std::fabs(bl.x) < LIMIT && std::fabs(tl.y) < LIMIT && dw < LIMIT && dh < LIMIT)) {
            return false;
        }
        auto step = [](float f) { return std::round(f * 64) / 64; };
        UprightQuad quad{step(bl.x), step(tl.y), step(dw), step(dh),    ubl.x,
                         utl.y,      ubr.x,      ubl.y,    paint.texels};
        PixelRect covered = coveredPixels(quad);
        quad.left -= static_cast<float>(covered.x0);
        quad.top -= static_cast<float>(covered.y0);
        Slot* slot = slotFor(paint.id);
        const SoftImage* copy = slot ? sizedCopy(*slot, quad) : nullptr;
        if (!copy) {
            return false;
        }
        m_canvas.blit(*copy, PixelRect{0, 0, copy->width, copy->height}, covered.x0, covered.y0,
                      tint);
    }
    m_softBatchOpen = false;
    ++m_drawCalls;
    return true;
}

const SoftImage* SdlRenderer::windowScaled(const Paint& paint, float sw, float sh, float dw,
                                           float dh) {
    float scale = m_viewport.scale();
    auto fits = [](float a, float b) { return std::fabs(a - b) < 0.75f; };
    if (paint.id == 0 || std::fabs(scale - 1) <= 1e-3f || !fits(dw, sw * scale) ||
        !fits(dh, sh * scale)) {
        return nullptr;
    }
    return scaledImage(paint.id, scale);
}

const SoftImage* SdlRenderer::sizedCopy(Slot& slot, const UprightQuad& quad) {
    auto found = std::find_if(slot.copies.begin(), slot.copies.end(),
                              [&](const SizedCopy& c) { return c.quad == quad; });
    if (found == slot.copies.end()) {
        slot.copies.push_back(SizedCopy{quad, nullptr, m_frame});
        return nullptr;
    }
    found->lastDrawn = m_frame;
    if (!found->image) {
        PixelRect covered = coveredPixels(quad);
        std::size_t pixels = static_cast<std::size_t>(covered.x1 - covered.x0) *
                             static_cast<std::size_t>(covered.y1 - covered.y0);
        if (m_copyPixels + pixels > MAX_COPY_PIXELS) {
            return nullptr;
        }
        found->image = std::make_shared<const SoftImage>(uprightQuadImage(*slot.image, quad));
        m_copyPixels += pixels;
    }
    return found->image.get();
}

void SdlRenderer::dropCopies(Slot& slot) {
    for (const SizedCopy& c : slot.copies) {
        if (c.image) {
            m_copyPixels -= c.image->pixels.size();
        }
    }
    slot.copies.clear();
}

void SdlRenderer::dropStaleCopies() {
    for (Slot& slot : m_slots) {
        auto stale = [&](const SizedCopy& c) {
            std::uint64_t keep = c.image ? COPY_KEEP_FRAMES : 0;
            if (c.lastDrawn + keep >= m_frame) {
                return false;
            }
            if (c.image) {
                m_copyPixels -= c.image->pixels.size();
            }
            return true;
        };
        slot.copies.erase(std::remove_if(slot.copies.begin(), slot.copies.end(), stale),
                          slot.copies.end());
    }
}

void SdlRenderer::softPolygon(const Paint& paint, const ClipPolygon& polygon,
                              const SDL_Color& color) {
    if (!m_canvas.attached() || (paint.textured() && !paint.image)) {
        return;
    }
    m_softVertices.resize(polygon.size());
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        m_softVertices[i] = SoftVertex{polygon[i].position, polygon[i].uv};
    }
    m_canvas.fillConvex(m_softVertices.data(), static_cast<int>(m_softVertices.size()), paint.image,
                        paint.texels, SoftTint(color.r, color.g, color.b, color.a));
    countBatch(paint);
}

} // namespace engine::sdl
