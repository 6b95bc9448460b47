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
        m_frameTexture = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888,
                                           SDL_TEXTUREACCESS_STREAMING, w, h);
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
    // An upright, unmirrored picture drawn at its own size (or at the window's scale, from the
    // copy resampled at it) is a row-by-row copy; anything else is filled as a polygon.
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
    const SoftImage* image = paint.image;
    float u0 = ubl.x, v0 = utl.y;
    auto fits = [](float a, float b) { return std::fabs(a - b) < 0.75f; };
    float scale = m_viewport.scale();
    int width = static_cast<int>(std::lround(dw)), height = static_cast<int>(std::lround(dh));
    if ((!fits(dw, sw) || !fits(dh, sh)) && paint.atSize) {
        // Resampled once at this size, then copied.
        ResampledCopy& copy = *paint.atSize;
        if (!copy.image || copy.width != width || copy.height != height) {
            PixelRect source{
                static_cast<int>(std::lround(ubl.x)), static_cast<int>(std::lround(utl.y)),
                static_cast<int>(std::lround(ubr.x)), static_cast<int>(std::lround(ubl.y))};
            copy.image =
                std::make_shared<const SoftImage>(resampledImage(*image, source, width, height));
            copy.width = width;
            copy.height = height;
        }
        image = copy.image.get();
        u0 = v0 = 0;
    } else if (!fits(dw, sw) || !fits(dh, sh)) {
        if (paint.id == 0 || std::fabs(scale - 1) <= 1e-3f || !fits(dw, sw * scale) ||
            !fits(dh, sh * scale)) {
            return false;
        }
        image = scaledImage(paint.id, scale);
        if (!image) {
            return false;
        }
        u0 *= scale;
        v0 *= scale;
    }
    int x = static_cast<int>(std::lround(bl.x)), y = static_cast<int>(std::lround(tl.y));
    int sx = static_cast<int>(std::lround(u0)), sy = static_cast<int>(std::lround(v0));
    PixelRect source{sx, sy, sx + width, sy + height};
    m_canvas.blit(*image, source, x, y, SoftTint(color.r, color.g, color.b, color.a));
    m_softBatchOpen = false;
    ++m_drawCalls;
    return true;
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
