/*
 * Draws premultiplied ARGB pictures and flat colours into a pixel buffer in software, and builds
 * the pictures it draws from. Straight-alpha input is converted once to a SoftImage; after that,
 * drawing works on premultiplied values. SoftCanvas borrows a buffer through attach, clips to its
 * scissor, and passes rows to the kernels: blit for pictures at their own size, fillConvex for
 * scaled, turned or flat shapes. The resampling functions reuse fillConvex on a temporary canvas
 * over the new image's own pixels, so a prepared copy goes through the same sampling as direct
 * drawing.
 */
#include "engine/backends/sdl/SoftRaster.h"

#include "engine/backends/sdl/SoftKernels.h"
#include "engine/base/Sanitizers.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// Under the address sanitizer every buffer stays on its heap, where it is checked.
#if defined(__unix__) && !M3_ADDRESS_SANITIZER
#include <sys/mman.h>
#define M3_PAGED_PIXELS 1
#endif

#include <new>

namespace engine::sdl {

// Requests of PAGED_BYTES or more get their own anonymous mapping, smaller ones come from the
// heap. The contents must not be assumed zero, since only the mapping guarantees that.
void* allocatePixels(std::size_t bytes) {
#if defined(M3_PAGED_PIXELS)
    if (bytes >= PAGED_BYTES) {
        void* pages =
            mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        // mmap reports failure as MAP_FAILED, not null; throwing bad_alloc makes both branches
        // fail in the same way.
        if (pages == MAP_FAILED) {
            throw std::bad_alloc();
        }
        return pages;
    }
#endif
    return ::operator new(bytes);
}

// `bytes` must be the size given to allocatePixels: it alone decides whether the block is unmapped
// or returned to the heap, and how much is unmapped.
void freePixels(void* pixels, std::size_t bytes) {
#if defined(M3_PAGED_PIXELS)
    if (bytes >= PAGED_BYTES) {
        munmap(pixels, bytes);
        return;
    }
#endif
    ::operator delete(pixels);
}

using kernels::blendRow;
using kernels::fillRow;
using kernels::scale;

namespace {

// The first pixel whose centre lies at or after `edge`, with the edge kept near the frame so
// far-off corners convert safely.
int pixelIndex(float edge, int size) {
    edge = std::clamp(edge, -2.0f, static_cast<float>(size) + 2.0f);
    // With edges at 2.5 and 5.5 the results are 2 and 5, so pixels 2, 3 and 4 are filled. Using
    // the result as an inclusive start and an exclusive end lets two shapes share an edge without
    // drawing a pixel twice or leaving a gap.
    return static_cast<int>(std::ceil(edge - 0.5f));
}

// Only packs the channels: the SoftTint constructor has already multiplied them by alpha.
std::uint32_t premultipliedColor(const SoftTint& t) {
    return t.a << 24 | t.r << 16 | t.g << 8 | t.b;
}

} // namespace

namespace {
// A width × height picture premultiplied from the straight ARGB that `pixelAt(x, y)` reads.
template <class PixelAt> SoftImage premultiplied(int width, int height, PixelAt pixelAt) {
    SoftImage image;
    image.width = std::max(0, width);
    image.height = std::max(0, height);
    image.pixels.resize(static_cast<std::size_t>(image.width) * image.height);
    bool opaque = true;
    for (int y = 0; y < image.height; ++y) {
        std::uint32_t* dst = image.pixels.data() + static_cast<std::ptrdiff_t>(y) * image.width;
        for (int x = 0; x < image.width; ++x) {
            std::uint32_t p = pixelAt(x, y), a = p >> 24;
            opaque = opaque && a == 255;
            // scale also multiplies the alpha byte by itself, so that byte is masked off and the
            // original put back. For example 0x80FF0000 has a = 128, red becomes 128, and the
            // result is 0x80800000.
            dst[x] = a << 24 | (scale(p, a) & 0x00FFFFFFu);
        }
    }
    image.opaque = opaque;
    return image;
}
} // namespace

// `pitch` counts pixels here, while premultipliedImageFromBytes takes its pitch in bytes.
SoftImage premultipliedImage(const std::uint32_t* argb, int width, int height, int pitch) {
    return premultiplied(width, height, [argb, pitch](int x, int y) {
        return argb[static_cast<std::ptrdiff_t>(y) * pitch + x];
    });
}

// Bytes are read in the order red, green, blue, then alpha if `channels` is 4; with another count
// the pixel is taken as opaque. Three bytes are read per pixel in either case.
SoftImage premultipliedImageFromBytes(const std::uint8_t* bytes, int width, int height,
                                      int pitchBytes, int channels) {
    return premultiplied(width, height, [bytes, pitchBytes, channels](int x, int y) {
        const std::uint8_t* src = bytes + static_cast<std::ptrdiff_t>(y) * pitchBytes +
                                  static_cast<std::ptrdiff_t>(x) * channels;
        std::uint32_t a = channels == 4 ? src[3] : 255u;
        return a << 24 | std::uint32_t{src[0]} << 16 | std::uint32_t{src[1]} << 8 | src[2];
    });
}

SoftImage resampledImage(const SoftImage& image, const PixelRect& source, int width, int height) {
    SoftImage out;
    out.width = std::max(0, width);
    out.height = std::max(0, height);
    // Starting from transparent black matters because fillConvex blends: a sample over 0 leaves
    // exactly the sample.
    out.pixels.assign(static_cast<std::size_t>(out.width) * out.height, 0);
    SoftCanvas canvas;
    canvas.attach(out.pixels.data(), out.width, out.height, out.width);
    auto w = static_cast<float>(out.width), h = static_cast<float>(out.height);
    auto u0 = static_cast<float>(source.x0), u1 = static_cast<float>(source.x1);
    auto v0 = static_cast<float>(source.y0), v1 = static_cast<float>(source.y1);
    SoftVertex corners[4] = {{Vec2(0, 0), Vec2(u0, v0)},
                             {Vec2(w, 0), Vec2(u1, v0)},
                             {Vec2(w, h), Vec2(u1, v1)},
                             {Vec2(0, h), Vec2(u0, v1)}};
    canvas.fillConvex(corners, 4, &image, source, SoftTint());
    // Mixing texels of alpha 255 gives 255 again, so an opaque source needs no scan. Otherwise the
    // pixels decide, as the chosen part may be opaque even if the whole picture is not.
    out.opaque = image.opaque || std::all_of(out.pixels.begin(), out.pixels.end(),
                                             [](std::uint32_t p) { return p >> 24 == 255; });
    return out;
}

// Only the size is compared, so a ResampledCopy must stay with one image and one source rectangle,
// and be reset if either changes. The copy owns the returned picture; a call with another size
// replaces it.
const SoftImage* resampledAt(ResampledCopy& copy, const SoftImage& image, const PixelRect& source,
                             int width, int height) {
    if (!copy.image || copy.width != width || copy.height != height) {
        copy.image =
            std::make_shared<const SoftImage>(resampledImage(image, source, width, height));
        copy.width = width;
        copy.height = height;
    }
    return copy.image.get();
}

// Floats are compared exactly, with no tolerance, so even a tiny sub-pixel move makes two quads
// differ.
bool UprightQuad::operator==(const UprightQuad& o) const {
    return left == o.left && top == o.top && width == o.width && height == o.height && u0 == o.u0 &&
           v0 == o.v0 && u1 == o.u1 && v1 == o.v1 && texels.x0 == o.texels.x0 &&
           texels.y0 == o.texels.y0 && texels.x1 == o.texels.x1 && texels.y1 == o.texels.y1;
}

// Rounds as pixelIndex does but without clamping, as no frame size is known, so the edges must fit
// an int. A quad with left 10.3 and width 4 gives 10 and 14: four columns, the end being
// exclusive.
PixelRect coveredPixels(const UprightQuad& quad) {
    auto first = [](float edge) { return static_cast<int>(std::ceil(edge - 0.5f)); };
    return PixelRect{first(quad.left), first(quad.top), first(quad.left + quad.width),
                     first(quad.top + quad.height)};
}

SoftImage uprightQuadImage(const SoftImage& image, const UprightQuad& quad) {
    PixelRect covered = coveredPixels(quad);
    SoftImage out;
    out.width = std::max(0, covered.x1 - covered.x0);
    out.height = std::max(0, covered.y1 - covered.y0);
    out.pixels.assign(static_cast<std::size_t>(out.width) * out.height, 0);
    SoftCanvas canvas;
    canvas.attach(out.pixels.data(), out.width, out.height, out.width);
    // The corners as the sprite path lists them (bottom-left first, y growing downwards), moved
    // by whole pixels so that the first covered pixel is the copy's first.
    float x0 = quad.left - static_cast<float>(covered.x0), x1 = x0 + quad.width;
    // The fraction of the position survives the shift: a left edge at 10.3 becomes 0.3, so the
    // filter weights match those at the quad's real place.
    float y0 = quad.top - static_cast<float>(covered.y0), y1 = y0 + quad.height;
    SoftVertex corners[4] = {{Vec2(x0, y1), Vec2(quad.u0, quad.v1)},
                             {Vec2(x1, y1), Vec2(quad.u1, quad.v1)},
                             {Vec2(x1, y0), Vec2(quad.u1, quad.v0)},
                             {Vec2(x0, y0), Vec2(quad.u0, quad.v0)}};
    canvas.fillConvex(corners, 4, &image, quad.texels, SoftTint());
    out.opaque = std::all_of(out.pixels.begin(), out.pixels.end(),
                             [](std::uint32_t p) { return p >> 24 == 255; });
    return out;
}

// Adding 127 before dividing rounds to nearest: 200 at alpha 128 gives 25727 / 255 = 100. No
// colour channel can exceed alpha, which the blending sums need to stay within a byte.
SoftTint::SoftTint(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t alpha)
    : r((red * alpha + 127u) / 255u), g((green * alpha + 127u) / 255u),
      b((blue * alpha + 127u) / 255u), a(alpha) {}

// The canvas does not own the pixels, so they must outlive its use. The size is stored before
// setScissor reads it, and an earlier scissor is dropped.
void SoftCanvas::attach(std::uint32_t* pixels, int width, int height, int pitch) {
    m_pixels = pixels;
    m_width = width;
    m_height = height;
    m_pitch = pitch;
    setScissor(nullptr);
}

void SoftCanvas::setScissor(const PixelRect* rect) {
    PixelRect all{0, 0, m_width, m_height};
    if (!rect) {
        m_scissor = all;
        return;
    }
    // A rectangle outside the canvas leaves an empty or inverted scissor; the drawing methods then
    // find begin at or past end and draw nothing.
    m_scissor = PixelRect{std::max(rect->x0, 0), std::max(rect->y0, 0), std::min(rect->x1, m_width),
                          std::min(rect->y1, m_height)};
}

// Overwrites without blending and ignores the scissor.
void SoftCanvas::clear(std::uint32_t argb) {
    for (int y = 0; y < m_height; ++y) {
        std::fill(row(y), row(y) + m_width, argb);
    }
}

void SoftCanvas::blit(const SoftImage& image, const PixelRect& source, int x, int y,
                      const SoftTint& tint) {
    if (tint.a == 0) {
        return;
    }
    // The source inside the image, then the destination inside the scissor.
    PixelRect src{std::max(source.x0, 0), std::max(source.y0, 0), std::min(source.x1, image.width),
                  std::min(source.y1, image.height)};
    // Cutting the source's left or top moves the destination equally: source.x0 = -3 drawn at x =
    // 10 starts at texel 0 and x = 13.
    x += src.x0 - source.x0;
    y += src.y0 - source.y0;
    int x0 = std::max(x, m_scissor.x0), y0 = std::max(y, m_scissor.y0);
    int x1 = std::min(x + src.x1 - src.x0, m_scissor.x1);
    int y1 = std::min(y + src.y1 - src.y0, m_scissor.y1);
    if (x1 <= x0 || y1 <= y0) {
        return;
    }
    int n = x1 - x0;
    // An opaque, untinted picture hides what lies below, so its rows can be copied. The picture
    // must not share memory with the canvas, as neither memcpy nor blendRow allows overlap.
    bool copy = image.opaque && tint.white();
    for (int dy = y0; dy < y1; ++dy) {
        const std::uint32_t* s = image.pixels.data() +
                                 static_cast<std::ptrdiff_t>(src.y0 + dy - y) * image.width +
                                 (src.x0 + x0 - x);
        std::uint32_t* d = row(dy) + x0;
        if (copy) {
            std::memcpy(d, s, static_cast<std::size_t>(n) * sizeof(std::uint32_t));
        } else {
            blendRow(d, s, n, tint);
        }
    }
}

// Walks the pixel rows the shape covers, finds the span between its outermost edge crossings on
// each, and fills that span with the tint or with filtered texels. Corners may run in either
// winding but must form a convex shape, since one span is drawn per row.
void SoftCanvas::fillConvex(const SoftVertex* v, int count, const SoftImage* image,
                            const PixelRect& texels, const SoftTint& tint) {
    if (count < 3 || tint.a == 0) {
        return;
    }
    float minY = v[0].position.y, maxY = minY;
    for (int i = 1; i < count; ++i) {
        minY = std::min(minY, v[i].position.y);
        maxY = std::max(maxY, v[i].position.y);
    }
    int rowBegin = std::max(pixelIndex(minY, m_height), m_scissor.y0);
    int rowEnd = std::min(pixelIndex(maxY, m_height), m_scissor.y1);
    if (rowBegin >= rowEnd) {
        return;
    }

    // Texture coordinates are affine in the position: u = ux·x + uy·y + u0 (and v alike),
    // solved on the corner triangle of largest area.
    float ux = 0, uy = 0, u0 = 0, vx = 0, vy = 0, v0 = 0;
    PixelRect clamp = texels;
    if (image) {
        // Tries the triangles fanned out from corner 0. `area` is twice the real area, which does
        // not affect the choice; picking the largest keeps the division by `det` away from zero
        // when some corners coincide.
        int best = 1;
        float bestArea = 0;
        for (int i = 1; i + 1 < count; ++i) {
            Vec2 e1 = v[i].position - v[0].position, e2 = v[i + 1].position - v[0].position;
            float area = std::fabs(e1.x * e2.y - e1.y * e2.x);
            if (area > bestArea) {
                bestArea = area;
                best = i;
            }
        }
        if (bestArea < 1e-6f) {
            return;
        }
        const SoftVertex &a = v[0], &b = v[best], &c = v[best + 1];
        Vec2 e1 = b.position - a.position, e2 = c.position - a.position;
        float det = e1.x * e2.y - e1.y * e2.x;
        float du1 = b.uv.x - a.uv.x, du2 = c.uv.x - a.uv.x;
        float dv1 = b.uv.y - a.uv.y, dv2 = c.uv.y - a.uv.y;
        // Cramer's rule on du1 = ux·e1.x + uy·e1.y and du2 = ux·e2.x + uy·e2.y, then the same for
        // v.
        ux = (du1 * e2.y - du2 * e1.y) / det;
        uy = (du2 * e1.x - du1 * e2.x) / det;
        vx = (dv1 * e2.y - dv2 * e1.y) / det;
        vy = (dv2 * e1.x - dv1 * e2.x) / det;
        // Sample positions are texel centres: shift by half a texel.
        u0 = a.uv.x - ux * a.position.x - uy * a.position.y - 0.5f;
        v0 = a.uv.y - vx * a.position.x - vy * a.position.y - 0.5f;
        // texturedRow relies on this rectangle alone for its bounds, so it must lie inside the
        // image; `texels` also keeps the filter from picking up neighbouring parts of the picture.
        clamp = PixelRect{std::max(texels.x0, 0), std::max(texels.y0, 0),
                          std::min(texels.x1, image->width), std::min(texels.y1, image->height)};
        if (clamp.empty()) {
            return;
        }
    }
    std::uint32_t color = premultipliedColor(tint);

    for (int y = rowBegin; y < rowEnd; ++y) {
        float yc = static_cast<float>(y) + 0.5f;
        // Starting inverted means a row without crossings ends with x0 beyond x1 and is skipped.
        float left = 1e30f, right = -1e30f;
        for (int i = 0; i < count; ++i) {
            Vec2 p = v[i].position, q = v[i + 1 == count ? 0 : i + 1].position;
            if (p.y > q.y || (p.y == q.y && p.x > q.x)) {
                std::swap(p, q); // the same edge gives the same crossing in both windings
            }
            // The half-open test counts a corner lying exactly on the row centre once and rejects
            // horizontal edges, so the division never sees zero height. For an edge from (0, 0) to
            // (4, 2), the row at 0.5 crosses at x = 1.
            if (yc >= p.y && yc < q.y) {
                float x = p.x + (yc - p.y) * (q.x - p.x) / (q.y - p.y);
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
        int x0 = std::max(pixelIndex(left, m_width), m_scissor.x0);
        int x1 = std::min(pixelIndex(right, m_width), m_scissor.x1);
        if (x0 >= x1) {
            continue;
        }
        std::uint32_t* d = row(y) + x0;
        int n = x1 - x0;
        if (!image) {
            fillRow(d, n, color);
            continue;
        }
        // Coordinates are computed afresh at each span's first pixel centre, so stepping errors do
        // not build up from row to row. At natural size from the origin, ux = 1 and u0 = -0.5, so
        // centre 0.5 lands on texel 0 with no blending.
        float xc = static_cast<float>(x0) + 0.5f;
        // 16.16 fixed point along the span (kept far inside the 64-bit range).
        auto fixed = [](float f) {
            return static_cast<std::int64_t>(std::clamp(f * 65536.0f, -1e15f, 1e15f));
        };
        // Along a row only x changes, so the steps are ux and vx; uy and vy enter through the
        // start position.
        kernels::texturedRow(d, n, fixed(ux * xc + uy * yc + u0), fixed(vx * xc + vy * yc + v0),
                             fixed(ux), fixed(vx), *image, clamp, tint);
    }
}

} // namespace engine::sdl
