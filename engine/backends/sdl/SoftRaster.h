#pragma once

#include "engine/base/Geometry.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine::sdl {

// Our own compositor for the software path: SDL's software renderer blends one pixel at a time
// and fills triangles slowly, so pictures are drawn here into a 32-bit frame and the frame is
// handed to SDL once. Pixels are premultiplied ARGB (alpha in the top byte), the layout of
// SDL_PIXELFORMAT_ARGB8888.

// Pixel buffers of a page or more get pages of their own, handed back to the system when
// freed: pictures, texts and copies made and dropped as scenes and sizes change would otherwise
// leave holes in the heap that the process's resident memory keeps.
void* allocatePixels(std::size_t bytes);
void freePixels(void* pixels, std::size_t bytes);
constexpr std::size_t PAGED_BYTES = 4096;

template <class T> struct PixelAllocator {
    using value_type = T;
    PixelAllocator() = default;
    template <class U> PixelAllocator(const PixelAllocator<U>&) {}
    T* allocate(std::size_t n) { return static_cast<T*>(allocatePixels(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) { freePixels(p, n * sizeof(T)); }
    template <class U> bool operator==(const PixelAllocator<U>&) const { return true; }
};
using PixelVector = std::vector<std::uint32_t, PixelAllocator<std::uint32_t>>;

// A picture in premultiplied ARGB, rows packed.
struct SoftImage {
    int width = 0;
    int height = 0;
    PixelVector pixels;
    bool opaque = false; // every alpha is 255: copied without blending
};

// A picture from straight-alpha ARGB pixels (`pitch` in pixels).
SoftImage premultipliedImage(const std::uint32_t* argb, int width, int height, int pitch);
// The same straight from a decoder's bytes, R G B A (`channels` 4) or R G B (3), so no
// converted copy of the picture is made on the way.
SoftImage premultipliedImageFromBytes(const std::uint8_t* bytes, int width, int height,
                                      int pitchBytes, int channels);

// Half-open integer rectangle [x0, x1) × [y0, y1).
struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
};

// The `source` part of `image` resampled (bilinear, reads kept inside `source`) to width ×
// height pixels; opaque when every pixel of it is.
SoftImage resampledImage(const SoftImage& image, const PixelRect& source, int width, int height);

// A picture kept resampled at the size it was last drawn at, so a picture drawn at a steady
// size other than its own is resampled once.
struct ResampledCopy {
    int width = 0;
    int height = 0;
    std::shared_ptr<const SoftImage> image;
};

// The copy's image, resampled again from `source` of `image` when it is not width × height.
const SoftImage* resampledAt(ResampledCopy& copy, const SoftImage& image, const PixelRect& source,
                             int width, int height);

// An upright, unmirrored quad of a picture in pixels: its top-left corner and size, the
// texture coordinates (texels) of its top-left and bottom-right corners, and the sprite's frame
// that reads stay inside.
struct UprightQuad {
    float left = 0, top = 0, width = 0, height = 0;
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    PixelRect texels;
    bool operator==(const UprightQuad& o) const;
};

// The pixels a polygon fill of the quad covers (those whose centres it holds).
PixelRect coveredPixels(const UprightQuad& quad);
// The quad filled (untinted) onto transparent pixels the size of coveredPixels(quad): blitted
// at that rectangle's corner it draws what the polygon fill draws, for any tint.
SoftImage uprightQuadImage(const SoftImage& image, const UprightQuad& quad);

// A tint and opacity in the form the loops use: the colour multiplied by its alpha.
struct SoftTint {
    std::uint32_t r = 255, g = 255, b = 255, a = 255;
    SoftTint() = default;
    SoftTint(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t alpha);
    bool white() const { return r == 255 && g == 255 && b == 255 && a == 255; }
    // Only the opacity changes the picture (the colour is white).
    bool alphaOnly() const { return r == a && g == a && b == a; }
};

// A polygon corner in pixels with its texture coordinate in texels.
struct SoftVertex {
    Vec2 position;
    Vec2 uv;
};

// Draws into a caller's 32-bit frame. Every primitive stays inside the scissor rectangle.
// Convex polygons cover the pixels whose centres lie inside them (left and top edges in,
// right and bottom edges out), so polygons that share an edge cover each pixel once.
class SoftCanvas {
public:
    void attach(std::uint32_t* pixels, int width, int height, int pitch);
    bool attached() const { return m_pixels != nullptr; }
    int width() const { return m_width; }
    int height() const { return m_height; }

    // Null = the whole frame.
    void setScissor(const PixelRect* rect);

    // Every pixel of the frame to one colour (straight ARGB), the scissor ignored.
    void clear(std::uint32_t argb);

    // The image's `source` rectangle unscaled at (x, y), tinted, blended over the frame.
    void blit(const SoftImage& image, const PixelRect& source, int x, int y, const SoftTint& tint);

    // A convex polygon filled with the tint's colour when `image` is null, else textured with
    // bilinear filtering and tinted; texture reads stay inside `texels` (the sprite's own frame, so
    // neighbours in a sheet never bleed in).
    void fillConvex(const SoftVertex* vertices, int count, const SoftImage* image,
                    const PixelRect& texels, const SoftTint& tint);

private:
    std::uint32_t* row(int y) const { return m_pixels + static_cast<std::ptrdiff_t>(y) * m_pitch; }

    std::uint32_t* m_pixels = nullptr;
    int m_width = 0;
    int m_height = 0;
    int m_pitch = 0;
    PixelRect m_scissor;
};

} // namespace engine::sdl
