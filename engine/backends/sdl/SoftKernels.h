#pragma once

// The compositor's pixel loops (used by SoftRaster.cpp only). Pixels are premultiplied ARGB.
// On x86-64 the loops use SSE2 (the baseline there): four pixels per step for rows, one pixel
// in 16-bit lanes for filtered samples. Elsewhere, portable code that works on two channels
// per 32-bit lane gives the same results.

#include "engine/backends/sdl/SoftRaster.h"

#include <algorithm>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define M3_SOFT_AVX2 1 // rows of pictures also have an AVX2 loop, used when the CPU has it
#endif

namespace engine::sdl::kernels {

constexpr std::uint32_t LOW = 0x00FF00FFu;  // blue and red
constexpr std::uint32_t HIGH = 0xFF00FF00u; // green and alpha

// x / 255 rounded, for each of the two 16-bit lanes of `x` (each at most 255 · 255).
inline std::uint32_t div255Low(std::uint32_t x) {
    x += 0x00800080u;
    return ((x + ((x >> 8) & LOW)) >> 8) & LOW;
}
inline std::uint32_t div255High(std::uint32_t x) {
    x += 0x00800080u;
    return (x + ((x >> 8) & LOW)) & HIGH;
}

// Every channel of `p` times `f` / 255.
inline std::uint32_t scale(std::uint32_t p, std::uint32_t f) {
    return div255Low((p & LOW) * f) | div255High(((p >> 8) & LOW) * f);
}

// Premultiplied source over destination.
inline std::uint32_t over(std::uint32_t s, std::uint32_t d) {
    return s + scale(d, 255 - (s >> 24));
}

// Each channel times its own factor / 255.
inline std::uint32_t tinted(std::uint32_t p, const SoftTint& t) {
    std::uint32_t lo = (p & 0xFF) * t.b | ((p >> 16) & 0xFF) * t.r << 16;
    std::uint32_t hi = ((p >> 8) & 0xFF) * t.g | (p >> 24) * t.a << 16;
    return div255Low(lo) | div255High(hi);
}

// The mix of two pixels, `f` of 256 towards `b`.
inline std::uint32_t mix(std::uint32_t a, std::uint32_t b, std::uint32_t f) {
    std::uint32_t g = 256 - f;
    std::uint32_t lo = (((a & LOW) * g + (b & LOW) * f) >> 8) & LOW;
    std::uint32_t hi = (((a >> 8) & LOW) * g + ((b >> 8) & LOW) * f) & HIGH;
    return lo | hi;
}

inline std::uint32_t modulate(std::uint32_t p, const SoftTint& t) {
    if (t.white()) {
        return p;
    }
    return t.alphaOnly() ? scale(p, t.a) : tinted(p, t);
}

#if defined(__SSE2__)

// Each 16-bit lane / 255, rounded (lanes at most 255 · 255).
inline __m128i div255(__m128i x) {
    x = _mm_add_epi16(x, _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
}

// The tint's factors in the 16-bit lanes of two pixels (blue, green, red, alpha each).
inline __m128i tintLanes(const SoftTint& t) {
    return _mm_set_epi16(static_cast<short>(t.a), static_cast<short>(t.r), static_cast<short>(t.g),
                         static_cast<short>(t.b), static_cast<short>(t.a), static_cast<short>(t.r),
                         static_cast<short>(t.g), static_cast<short>(t.b));
}

// Two pixels in 16-bit lanes: destination times (255 − source alpha), plus the source.
inline __m128i over16(__m128i s, __m128i d) {
    __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xFF), 0xFF);
    __m128i keep = _mm_sub_epi16(_mm_set1_epi16(255), a);
    return _mm_add_epi16(s, div255(_mm_mullo_epi16(d, keep)));
}

// Four pixels: the (tinted) source over the destination.
inline __m128i over4(__m128i s, __m128i d, bool tint, __m128i factors) {
    const __m128i zero = _mm_setzero_si128();
    __m128i slo = _mm_unpacklo_epi8(s, zero), shi = _mm_unpackhi_epi8(s, zero);
    if (tint) {
        slo = div255(_mm_mullo_epi16(slo, factors));
        shi = div255(_mm_mullo_epi16(shi, factors));
    }
    __m128i lo = over16(slo, _mm_unpacklo_epi8(d, zero));
    __m128i hi = over16(shi, _mm_unpackhi_epi8(d, zero));
    return _mm_packus_epi16(lo, hi);
}

#endif

#if defined(M3_SOFT_AVX2)

inline bool hasAvx2() {
    static const bool yes = __builtin_cpu_supports("avx2");
    return yes;
}

__attribute__((target("avx2"))) inline __m256i div255(__m256i x) {
    x = _mm256_add_epi16(x, _mm256_set1_epi16(128));
    return _mm256_srli_epi16(_mm256_add_epi16(x, _mm256_srli_epi16(x, 8)), 8);
}

__attribute__((target("avx2"))) inline __m256i over16(__m256i s, __m256i d) {
    __m256i a = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(s, 0xFF), 0xFF);
    __m256i keep = _mm256_sub_epi16(_mm256_set1_epi16(255), a);
    return _mm256_add_epi16(s, div255(_mm256_mullo_epi16(d, keep)));
}

// The blend of blendRow eight pixels at a time; returns how many pixels it did.
__attribute__((target("avx2"))) inline int blendRowAvx2(std::uint32_t* __restrict d,
                                                        const std::uint32_t* __restrict s, int n,
                                                        const SoftTint& t) {
    const bool tint = !t.white();
    const __m256i factors = _mm256_broadcastsi128_si256(tintLanes(t));
    const __m256i alphaMask = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    const __m256i zero = _mm256_setzero_si256();
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        __m256i sp = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i));
        __m256i alpha = _mm256_and_si256(sp, alphaMask);
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(alpha, zero)) == -1) {
            continue; // eight clear pixels
        }
        auto* dp = reinterpret_cast<__m256i*>(d + i);
        if (!tint && _mm256_movemask_epi8(_mm256_cmpeq_epi32(alpha, alphaMask)) == -1) {
            _mm256_storeu_si256(dp, sp); // eight opaque pixels
            continue;
        }
        // Unpacking and packing both work within 128-bit halves, so pixel order is kept.
        __m256i slo = _mm256_unpacklo_epi8(sp, zero), shi = _mm256_unpackhi_epi8(sp, zero);
        if (tint) {
            slo = div255(_mm256_mullo_epi16(slo, factors));
            shi = div255(_mm256_mullo_epi16(shi, factors));
        }
        __m256i dv = _mm256_loadu_si256(dp);
        __m256i lo = over16(slo, _mm256_unpacklo_epi8(dv, zero));
        __m256i hi = over16(shi, _mm256_unpackhi_epi8(dv, zero));
        _mm256_storeu_si256(dp, _mm256_packus_epi16(lo, hi));
    }
    return i;
}

#endif

// d = s over d for n pixels, s modulated by the tint.
inline void blendRow(std::uint32_t* __restrict d, const std::uint32_t* __restrict s, int n,
                     const SoftTint& t) {
    int i = 0;
#if defined(M3_SOFT_AVX2)
    if (n >= 8 && hasAvx2()) {
        i = blendRowAvx2(d, s, n, t);
    }
#endif
#if defined(__SSE2__)
    const bool tint = !t.white();
    const __m128i factors = tintLanes(t);
    const __m128i alphaMask = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    const __m128i zero = _mm_setzero_si128();
    for (; i + 4 <= n; i += 4) {
        __m128i sp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        __m128i alpha = _mm_and_si128(sp, alphaMask);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, zero)) == 0xFFFF) {
            continue; // four clear pixels
        }
        auto* dp = reinterpret_cast<__m128i*>(d + i);
        if (!tint && _mm_movemask_epi8(_mm_cmpeq_epi32(alpha, alphaMask)) == 0xFFFF) {
            _mm_storeu_si128(dp, sp); // four opaque pixels
            continue;
        }
        _mm_storeu_si128(dp, over4(sp, _mm_loadu_si128(dp), tint, factors));
    }
#endif
    for (; i < n; ++i) {
        d[i] = over(modulate(s[i], t), d[i]);
    }
}

// d = color over d for n pixels (premultiplied colour).
inline void fillRow(std::uint32_t* d, int n, std::uint32_t color) {
    if ((color >> 24) == 255) {
        std::fill(d, d + n, color);
        return;
    }
    int i = 0;
#if defined(__SSE2__)
    const __m128i c = _mm_set1_epi32(static_cast<int>(color));
    const __m128i white = _mm_set1_epi16(255);
    for (; i + 4 <= n; i += 4) {
        auto* dp = reinterpret_cast<__m128i*>(d + i);
        _mm_storeu_si128(dp, over4(c, _mm_loadu_si128(dp), false, white));
    }
#endif
    std::uint32_t keep = 255 - (color >> 24);
    for (; i < n; ++i) {
        d[i] = color + scale(d[i], keep);
    }
}

#if defined(__SSE2__)

// One bilinear sample over the destination pixel: `upper` and `lower` hold the two texel pairs
// in their low 64 bits, fx and fy are the weights (of 256) towards the second of each pair.
// Mixes are a + (b − a) · f in signed 16-bit lanes, with f to 7 bits so products fit.
inline std::uint32_t sampleOver(__m128i upper, __m128i lower, std::uint32_t fx, std::uint32_t fy,
                                std::uint32_t d, bool tint, __m128i factors) {
    const __m128i zero = _mm_setzero_si128();
    upper = _mm_unpacklo_epi8(upper, zero);
    lower = _mm_unpacklo_epi8(lower, zero);
    __m128i wy = _mm_set1_epi16(static_cast<short>(fy >> 1));
    __m128i col =
        _mm_add_epi16(upper, _mm_srai_epi16(_mm_mullo_epi16(_mm_sub_epi16(lower, upper), wy), 7));
    __m128i right = _mm_srli_si128(col, 8);
    __m128i wx = _mm_set1_epi16(static_cast<short>(fx >> 1));
    __m128i s =
        _mm_add_epi16(col, _mm_srai_epi16(_mm_mullo_epi16(_mm_sub_epi16(right, col), wx), 7));
    if (tint) {
        s = div255(_mm_mullo_epi16(s, factors));
    }
    __m128i dst = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(d)), zero);
    return static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(over16(s, dst), zero)));
}

inline __m128i pair(std::uint32_t a, std::uint32_t b) {
    return _mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(a)),
                              _mm_cvtsi32_si128(static_cast<int>(b)));
}

#endif

// A span of n pixels sampled from `image` with bilinear filtering: texel coordinates in 16.16
// fixed point start at (u, v) and step by (du, dv); reads stay inside `clamp`.
inline void texturedRow(std::uint32_t* __restrict d, int n, std::int64_t u, std::int64_t v,
                        std::int64_t du, std::int64_t dv, const SoftImage& image,
                        const PixelRect& clamp, const SoftTint& t) {
    const std::uint32_t* pixels = image.pixels.data();
    const std::ptrdiff_t w = image.width;
    // Samples whose four texels lie inside `clamp` (most of them) are read without clamping.
    const auto spanX = static_cast<std::uint64_t>(clamp.x1 - 1 - clamp.x0);
    const auto spanY = static_cast<std::uint64_t>(clamp.y1 - 1 - clamp.y0);
    const std::int64_t cx0 = clamp.x0, cx1 = clamp.x1 - 1, cy0 = clamp.y0, cy1 = clamp.y1 - 1;
#if defined(__SSE2__)
    const bool tint = !t.white();
    const __m128i factors = tintLanes(t);
#endif
    for (int i = 0; i < n; ++i, u += du, v += dv) {
        std::int64_t tx = u >> 16, ty = v >> 16;
        std::uint32_t fx = static_cast<std::uint32_t>(u >> 8) & 0xFF;
        std::uint32_t fy = static_cast<std::uint32_t>(v >> 8) & 0xFF;
#if defined(__SSE2__)
        __m128i upper, lower;
        if (static_cast<std::uint64_t>(tx - clamp.x0) < spanX &&
            static_cast<std::uint64_t>(ty - clamp.y0) < spanY) {
            const std::uint32_t* top = pixels + ty * w + tx;
            upper = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(top));
            lower = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(top + w));
        } else {
            std::int64_t ax = std::clamp(tx, cx0, cx1);
            std::int64_t bx = std::clamp(tx + 1, cx0, cx1);
            const std::uint32_t* top = pixels + std::clamp(ty, cy0, cy1) * w;
            const std::uint32_t* bottom = pixels + std::clamp(ty + 1, cy0, cy1) * w;
            upper = pair(top[ax], top[bx]);
            lower = pair(bottom[ax], bottom[bx]);
        }
        if (_mm_cvtsi128_si64(_mm_or_si128(upper, lower)) == 0) {
            continue; // nothing to draw here
        }
        d[i] = sampleOver(upper, lower, fx, fy, d[i], tint, factors);
#else
        std::int64_t ax = std::clamp(tx, cx0, cx1);
        std::int64_t bx = std::clamp(tx + 1, cx0, cx1);
        const std::uint32_t* top = pixels + std::clamp(ty, cy0, cy1) * w;
        const std::uint32_t* bottom = pixels + std::clamp(ty + 1, cy0, cy1) * w;
        std::uint32_t p00 = top[ax], p10 = top[bx], p01 = bottom[ax], p11 = bottom[bx];
        if ((p00 | p10 | p01 | p11) != 0) {
            d[i] = over(modulate(mix(mix(p00, p10, fx), mix(p01, p11, fx), fy), t), d[i]);
        }
        (void)spanX;
        (void)spanY;
#endif
    }
}

} // namespace engine::sdl::kernels
