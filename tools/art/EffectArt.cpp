// Effect sheets, frame by frame: the ordinary burst of a destroyed gem, the line beam and area
// shock wave of special blasts, and the bursts of broken tops.
#include "tools/art/Recipes.h"

#include <cmath>

namespace art {

namespace {

// Draws blast animations with cairo, one frame per call. Each recipe turns the entry's value, the
// frame number, into a progress t and derives radius, width and opacity from it, so no frame
// depends on one drawn earlier. Scatter comes from noise, a fixed function of its index giving
// fractions between 0 and 1, so a redraw repeats the same picture. registerEffectRecipes enters
// the four recipes in the shared table, where they are found by name.
double noise(int i) {
    const double v = std::sin(i * 91.345 + 12.7) * 24634.6345;
    return v - std::floor(v);
}

void radialFill(cairo_t* cr, double x, double y, double r, Rgb inner, double ai, Rgb outer,
                double ao) {
    drawWithGradient(cr, cairo_pattern_create_radial(x, y, 0, x, y, r),
                     {stopAt(0, inner, ai), stopAt(1, outer, ao)}, [&](cairo_t* p) {
                         cairo_arc(p, x, y, r, 0, 2 * M_PI);
                         cairo_fill(p);
                     });
}

// Ordinary burst, frames 0..8: a flash, then sparkles flying out and fading.
void burst(Canvas& c, const CatalogueEntry& e) {
    cairo_t* cr = c.cr();
    const double t = e.value / 8.0;
    const double R = c.width() * 0.5;
    // Frames 0 to 3 only: the opacity falls from 0.9 in frame 0 to 0.45 in frame 2 and would turn
    // negative past frame 4.
    if (t < 0.5) {
        radialFill(cr, c.cx(), c.cy(), R * (0.3 + t), hex(0xffffff), 0.9 * (1 - 2 * t),
                   hex(0xfff0a0), 0);
    }
    cairo_arc(cr, c.cx(), c.cy(), R * (0.25 + 0.65 * t), 0, 2 * M_PI);
    stroke(cr, hex(0xfff6c8), 3 * (1 - t) + 0.5, 0.8 * (1 - t));
    for (int i = 0; i < 10; ++i) {
        // The noise index leaves out the frame, so each sparkle keeps its direction from frame to
        // frame. The jitter stays below 0.4 rad, less than the 0.63 rad spacing, so sparkles do
        // not swap places.
        const double a = i * 2 * M_PI / 10 + noise(i) * 0.4;
        const double d = R * (0.15 + 0.7 * t) * (0.75 + 0.25 * noise(i + 20));
        glint(cr, c.cx() + d * std::cos(a), c.cy() + d * std::sin(a), 9 * (1 - 0.7 * t),
              1 - t * 0.85);
    }
}

// Line beam, frames 0..4: a bright horizontal bolt that widens, then thins out.
void beam(Canvas& c, const CatalogueEntry& e) {
    cairo_t* cr = c.cr();
    const double t = e.value / 4.0;
    const double w = c.width(), h = c.height();
    // Over frames 0 to 4 this gives 0.2, 0.5, 0.8, 0.5 and 0.2 of the height.
    const double thick = h * (t < 0.5 ? 0.2 + 0.6 * t * 2 : 0.8 - 0.6 * (t - 0.5) * 2);
    // Full up to frame 3, then 0.25 in frame 4, so the last frame is still faintly visible.
    const double alpha = t < 0.75 ? 1.0 : 1 - (t - 0.75) * 3;
    for (int layer = 0; layer < 3; ++layer) {
        const double th = thick * (1.0 - layer * 0.3);
        const Rgb col = layer == 0 ? hex(0x6fb8ff) : layer == 1 ? hex(0xbfe4ff) : hex(0xffffff);
        drawWithGradient(
            cr, cairo_pattern_create_linear(0, h / 2 - th / 2, 0, h / 2 + th / 2),
            {stopAt(0, col, 0), stopAt(0.5, col, alpha * (0.6 + layer * 0.2)), stopAt(1, col, 0)},
            [&](cairo_t* p) {
                // Ends taper so the bolt does not look cut off.
                cairo_move_to(p, 0, h / 2);
                // A curve with both control points at the same height gets three quarters of the
                // way there, so the bolt is 0.75 * th tall at its middle.
                cairo_curve_to(p, w * 0.1, h / 2 - th / 2, w * 0.9, h / 2 - th / 2, w, h / 2);
                cairo_curve_to(p, w * 0.9, h / 2 + th / 2, w * 0.1, h / 2 + th / 2, 0, h / 2);
                cairo_fill(p);
            });
    }
    for (int i = 0; i < 14; ++i) {
        // The step of 17 exceeds the 14 glints, so every frame draws x from fresh indices and the
        // glints jump along the bolt.
        const double x = w * (0.05 + 0.9 * noise(i + e.value * 17));
        const double y = h / 2 + (noise(i + 40) - 0.5) * thick * 1.2;
        glint(cr, x, y, 6 + 6 * noise(i + 3), alpha);
    }
}

// Area shock wave, frames 0..2: an expanding ring of light.
void shockwave(Canvas& c, const CatalogueEntry& e) {
    cairo_t* cr = c.cr();
    // Counting from 1 gives t = 1/3, 2/3 and 1. The 1.2 and 1.15 below keep the fades above zero
    // when t reaches 1.
    const double t = (e.value + 1) / 3.0;
    const double R = c.width() * 0.5 * (0.35 + 0.62 * t);
    radialFill(cr, c.cx(), c.cy(), R, hex(0xffffff), 0.55 * (1.2 - t), hex(0xffc060), 0);
    for (int k = 0; k < 2; ++k) {
        cairo_arc(cr, c.cx(), c.cy(), R * (1 - k * 0.12), 0, 2 * M_PI);
        stroke(cr, k ? hex(0xffffff) : hex(0xffb347), k ? 5 : 14 * (1.2 - t), 0.9 * (1.15 - t));
    }
    for (int i = 0; i < 16; ++i) {
        const double a = i * 2 * M_PI / 16;
        glint(cr, c.cx() + R * std::cos(a), c.cy() + R * std::sin(a), 14 * (1.2 - t), 1);
    }
}

// Broken-top bursts: shards of the top flying apart. Frame count from the catalogue.
void topBurst(Canvas& c, const CatalogueEntry& e) {
    cairo_t* cr = c.cr();
    const int kind = argInt(e, 0, 1);
    const int frames = argInt(e, 1, 5);
    // Five frames give t = 0, 0.25, 0.5, 0.75 and 1. A single frame takes t = 1, which avoids
    // dividing by zero.
    const double t = frames > 1 ? e.value / double(frames - 1) : 1;
    const Rgb col = kind == 1   ? hex(0x9e978c)
                    : kind == 2 ? hex(0x8a5a2e)
                    : kind == 3 ? hex(0xe0b44a)
                                : hex(0xbfe6ff);
    const double R = c.width() * 0.5;
    radialFill(cr, c.cx(), c.cy(), R * (0.3 + 0.5 * t), lighter(col, 0.7), 0.7 * (1 - t), col, 0);
    for (int i = 0; i < 9; ++i) {
        // Nine shards with a step of 11 per kind never share an index, so each kind scatters in
        // its own pattern.
        const double a = i * 2 * M_PI / 9 + noise(i + kind * 11);
        const double d = R * (0.1 + 0.75 * t);
        const double x = c.cx() + d * std::cos(a), y = c.cy() + d * std::sin(a) + 12 * t * t;
        const double s = (5 + 4 * noise(i + 5)) * (1 - 0.5 * t);
        // Move and spin apply to this shard alone; without the restore they would add up from
        // shard to shard.
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_rotate(cr, a + t * 3);
        if (kind == 2) {
            cairo_arc(cr, 0, 0, s, 0, 2 * M_PI);
        } else {
            cairo_move_to(cr, -s, -s * 0.6);
            cairo_line_to(cr, s, -s * 0.2);
            cairo_line_to(cr, s * 0.2, s);
            cairo_close_path(cr);
        }
        setColor(cr, kind == 4 ? hex(0xeaf8ff) : col, 1 - 0.8 * t);
        cairo_fill_preserve(cr);
        stroke(cr, darker(col, 0.5), 1.2, 1 - 0.8 * t);
        cairo_restore(cr);
    }
}

} // namespace

void registerEffectRecipes() {
    auto& r = recipes();
    r["burst"] = burst;
    r["beam"] = beam;
    r["shockwave"] = shockwave;
    r["top_burst"] = topBurst;
}

} // namespace art
