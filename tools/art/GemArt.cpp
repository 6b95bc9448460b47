// Plain gems and the special gems of the Gems sheet: line, area and colour bomb, their arrows,
// the creation flash and the colour-bomb comet.
#include "tools/art/Recipes.h"

#include <cmath>

namespace art {

// Draws the gems and the extra pictures that go with special gems, all as cairo vector art. A
// colour number selects both a colour here and an outline in gemShapePath; numbers outside 1 to 6
// give silver and a triangle, so the two switches must stay in step. Recipes size themselves
// mainly from the canvas width and paint from back to front: glow or shadow, body, then
// highlights. registerGemRecipes makes them available by name, and other recipes draw gems through
// that table.
Rgb gemColour(int colour) {
    switch (colour) {
    case 1:
        return hex(0xe8323c); // red
    case 2:
        return hex(0xff8a1c); // orange
    case 3:
        return hex(0xffd21f); // yellow
    case 4:
        return hex(0x39c24a); // green
    case 5:
        return hex(0x2f8cff); // blue
    case 6:
        return hex(0xa64fe6); // purple
    default:
        return hex(0xd8dde6); // colourless silver
    }
}

// Only adds the outline to the current path; the caller fills, strokes or clips it. That lets
// drawGem and facets share one shape. r is a nominal size that each shape scales itself: the
// circle uses 0.9 r, while the diamond reaches the full r up and down but 0.82 r sideways.
void gemShapePath(cairo_t* cr, int colour, double cx, double cy, double r) {
    switch (colour) {
    case 1: // circle
        // Without a new sub-path, cairo_arc would join any existing current point to the circle
        // with a straight line.
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx, cy, r * 0.9, 0, 2 * M_PI);
        break;
    case 2: // rounded square
        roundedRect(cr, cx - r * 0.8, cy - r * 0.8, r * 1.6, r * 1.6, r * 0.32);
        break;
    case 3: // five-pointed star
        star(cr, cx, cy + r * 0.08, r * 1.02, r * 0.5, 5, 0);
        break;
    case 4: // hexagon
        polygon(cr, cx, cy, r * 0.95, 6, M_PI / 6);
        break;
    case 5: // drop
        drop(cr, cx, cy + r * 0.1, r * 0.86);
        break;
    case 6: // diamond
        cairo_new_sub_path(cr);
        cairo_move_to(cr, cx, cy - r * 1.0);
        cairo_line_to(cr, cx + r * 0.82, cy);
        cairo_line_to(cr, cx, cy + r * 1.0);
        cairo_line_to(cr, cx - r * 0.82, cy);
        cairo_close_path(cr);
        break;
    default: // triangle
        polygon(cr, cx, cy + r * 0.15, r * 1.0, 3, 0);
        break;
    }
}

namespace {

// Facets: light lines from the centre to the corners of the shape, so a gem reads as cut stone.
void facets(Canvas& c, int colour, double r) {
    // The shape is built twice: at full size as a clip, then at 0.55 r, slightly raised, as the
    // inner table. cairo_clip also consumes the path, and the final restore lifts the clip so that
    // later drawing is not cut.
    cairo_t* cr = c.cr();
    cairo_save(cr);
    gemShapePath(cr, colour, c.cx(), c.cy(), r);
    cairo_clip(cr);
    // An inner table (smaller copy of the shape) with a lighter fill.
    cairo_new_path(cr);
    gemShapePath(cr, colour, c.cx(), c.cy() - r * 0.04, r * 0.55);
    setColor(cr, Rgb{1, 1, 1}, 0.16);
    cairo_fill_preserve(cr);
    stroke(cr, Rgb{1, 1, 1}, 1.4, 0.35);
    cairo_restore(cr);
}

// The order matters: litShape paints the body, facets lays its translucent table over it, and the
// glint goes on top at the upper left.
void drawGem(Canvas& c, int colour, double r, double shadow = 0.35) {
    LitStyle style;
    style.outline = 2.6;
    style.shadow = shadow;
    litShape(
        c, [&](cairo_t* cr) { gemShapePath(cr, colour, c.cx(), c.cy() - 1, r); }, gemColour(colour),
        style);
    facets(c, colour, r);
    glint(c.cr(), c.cx() - r * 0.38, c.cy() - r * 0.42, r * 0.22, 0.9);
}

void gem(Canvas& c, const CatalogueEntry& e) {
    // A 70-wide canvas gives r = 30.1, which leaves about 5 units on each side for outline and
    // shadow.
    drawGem(c, e.value, c.width() * 0.43);
}

// Line gem backing: a glowing ring with two bright stripes, pulsing behind the gem.
void gemLine(Canvas& c, const CatalogueEntry& e) {
    cairo_t* cr = c.cr();
    const Rgb col = gemColour(e.value);
    const double r = c.width() * 0.45;
    glow(
        c, [&](cairo_t* p) { cairo_arc(p, c.cx(), c.cy(), r * 0.82, 0, 2 * M_PI); }, 5,
        lighter(col, 0.3), 0.9);
    // The colour peaks 0.45 of the way from 0.45 r to r, at about 0.7 r, and fades to nothing at
    // r, so the disc has no hard edge.
    drawWithGradient(cr, cairo_pattern_create_radial(c.cx(), c.cy(), r * 0.45, c.cx(), c.cy(), r),
                     {{0, 1, 1, 1, 0.9}, stopAt(0.45, col, 0.85), stopAt(1, col, 0)},
                     [&](cairo_t* p) {
                         cairo_arc(p, c.cx(), c.cy(), r, 0, 2 * M_PI);
                         cairo_fill(p);
                     });
    setColor(cr, lighter(col, 0.6), 0.9);
    cairo_set_line_width(cr, 2.5);
    // In the guide picture the backing is 84 wide, so this ring has radius 0.78 * 37.8 = 29.5. The
    // 70-wide gem laid over it has, if red, a circle of 0.9 * 30.1 = 27.1, so the ring shows
    // around it.
    cairo_arc(cr, c.cx(), c.cy(), r * 0.78, 0, 2 * M_PI);
    cairo_stroke(cr);
}

// Area gem backing: a spiky burst in the gem's colour.
void gemArea(Canvas& c, const CatalogueEntry& e) {
    cairo_t* cr = c.cr();
    const Rgb col = gemColour(e.value);
    const double r = c.width() * 0.48;
    glow(
        c, [&](cairo_t* p) { star(p, c.cx(), c.cy(), r * 0.95, r * 0.6, 12, 0); }, 4, col, 0.8);
    drawWithGradient(
        cr, cairo_pattern_create_radial(c.cx(), c.cy(), r * 0.2, c.cx(), c.cy(), r),
        {{0, 1, 1, 1, 1}, stopAt(0.5, col, 0.95), {1, col.r * 0.6, col.g * 0.6, col.b * 0.6, 0.9}},
        [&](cairo_t* p) {
            star(p, c.cx(), c.cy(), r * 0.95, r * 0.66, 12, 0);
            // The path is kept because the stroke after the gradient outlines this same star.
            cairo_fill_preserve(p);
        });
    stroke(cr, lighter(col, 0.7), 1.5, 0.9);
}

// The arrow of a line gem, pointing up in its own frame.
void arrow(Canvas& c, const CatalogueEntry&) {
    const double w = c.width(), h = c.height();
    LitStyle style;
    style.outline = 1.6;
    style.shadow = 0.4;
    style.shadowBlur = 2;
    style.shadowOffset = 1.5;
    style.sparkle = false;
    litShape(
        c,
        [&](cairo_t* cr) {
            // Tip at the top centre, wings at the lower corners and a notch at 0.7 of the height.
            // With h = 40 the wings end at 36 and the notch sits at 28.
            cairo_move_to(cr, w / 2, 2);
            cairo_line_to(cr, w - 2, h - 4);
            cairo_line_to(cr, w / 2, h * 0.7);
            cairo_line_to(cr, 2, h - 4);
            cairo_close_path(cr);
        },
        hex(0xfff6d0), style);
}

// Colour bomb: a dark sphere studded with dots of all six colours.
void gemMagic(Canvas& c, const CatalogueEntry&) {
    cairo_t* cr = c.cr();
    const double r = c.width() * 0.42;
    LitStyle style;
    style.outline = 2.5;
    style.sparkle = false;
    litShape(
        c, [&](cairo_t* p) { cairo_arc(p, c.cx(), c.cy(), r, 0, 2 * M_PI); }, hex(0x3a2a6e), style);
    cairo_save(cr);
    // Dot sizes are fixed while the rings scale with r, so on canvases narrower than about 69 the
    // outer dots would pass r - 2. The clip keeps them off the rim.
    cairo_arc(cr, c.cx(), c.cy(), r - 2, 0, 2 * M_PI);
    cairo_clip(cr);
    for (int ring = 0; ring < 2; ++ring) {
        const int n = ring == 0 ? 6 : 12;
        const double rr = ring == 0 ? r * 0.36 : r * 0.74;
        for (int i = 0; i < n; ++i) {
            // The outer ring is turned by 0.26 rad, about half its 30 degree spacing, so its dots
            // do not line up with the inner ones.
            const double a = i * 2 * M_PI / n + ring * 0.26;
            const double x = c.cx() + rr * std::cos(a), y = c.cy() + rr * std::sin(a);
            // The inner ring shows colours 1 to 6 once; the outer starts at 2 and goes round
            // twice.
            const Rgb col = gemColour(1 + (i + ring) % 6);
            // The gradient's small inner circle sits 1.5 units up and left of the dot's centre,
            // which makes each dot look like a lit bead.
            drawWithGradient(
                cr, cairo_pattern_create_radial(x - 1.5, y - 1.5, 0.5, x, y, ring ? 5.5 : 6.5),
                {stopAt(0, lighter(col, 0.6)), stopAt(1, col)}, [&](cairo_t* p) {
                    cairo_arc(p, x, y, ring ? 5.5 : 6.5, 0, 2 * M_PI);
                    cairo_fill(p);
                });
        }
    }
    cairo_restore(cr);
    drawWithGradient(cr, cairo_pattern_create_radial(c.cx(), c.cy(), 0, c.cx(), c.cy(), r * 0.22),
                     {{0, 1, 1, 1, 1}, {1, 1, 1, 1, 0}}, [&](cairo_t* p) {
                         cairo_arc(p, c.cx(), c.cy(), r * 0.22, 0, 2 * M_PI);
                         cairo_fill(p);
                     });
    glint(cr, c.cx() - r * 0.4, c.cy() - r * 0.45, r * 0.3, 1.0);
}

// White ring flash shown when a special gem is made.
void specialOut(Canvas& c, const CatalogueEntry&) {
    cairo_t* cr = c.cr();
    const double r = c.width() * 0.46;
    // Opacity is zero at 0.5 r, full at 0.85 r and zero again at r, leaving the middle clear. On a
    // 100-wide canvas the brightest ring has radius 39.1.
    drawWithGradient(cr, cairo_pattern_create_radial(c.cx(), c.cy(), r * 0.5, c.cx(), c.cy(), r),
                     {{0, 1, 1, 1, 0}, {0.7, 1, 1, 0.9, 1}, {1, 1, 1, 1, 0}}, [&](cairo_t* p) {
                         cairo_arc(p, c.cx(), c.cy(), r, 0, 2 * M_PI);
                         cairo_fill(p);
                     });
}

// The colour bomb's comet, flying rightwards: head at 80 % of the width.
void magicFly(Canvas& c, const CatalogueEntry&) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    // The head's radius is 0.32 h, so the picture must be at least 1.6 times as wide as high, or
    // the head is cut off on the right.
    const double hx = w * 0.8, hy = h / 2;
    drawWithGradient(cr, cairo_pattern_create_linear(0, 0, hx, 0),
                     {{0, 0.6, 0.4, 1, 0}, {1, 1, 0.95, 1, 0.95}}, [&](cairo_t* p) {
                         cairo_move_to(p, 0, hy);
                         // The tail grows from a point at the left edge to 0.28 h either side at
                         // hx. Its flat end falls within the head's disc, which is painted later.
                         cairo_curve_to(p, hx * 0.5, hy - h * 0.08, hx * 0.8, hy - h * 0.3, hx,
                                        hy - h * 0.28);
                         cairo_line_to(p, hx, hy + h * 0.28);
                         cairo_curve_to(p, hx * 0.8, hy + h * 0.3, hx * 0.5, hy + h * 0.08, 0, hy);
                         cairo_fill(p);
                     });
    glow(
        c, [&](cairo_t* p) { cairo_arc(p, hx, hy, h * 0.3, 0, 2 * M_PI); }, 5, hex(0xe0b0ff), 1.0);
    drawWithGradient(cr, cairo_pattern_create_radial(hx, hy, 0, hx, hy, h * 0.32),
                     {{0, 1, 1, 1, 1}, {0.6, 1, 0.85, 1, 0.9}, {1, 0.7, 0.4, 1, 0}},
                     [&](cairo_t* p) {
                         cairo_arc(p, hx, hy, h * 0.32, 0, 2 * M_PI);
                         cairo_fill(p);
                     });
    glint(cr, hx, hy, h * 0.45, 1.0);
}

} // namespace

// Names are a contract with other recipes: guide fetches "gem" with at(), which throws if it is
// missing, but looks up its result pictures with find() and leaves out one that is not there.
void registerGemRecipes() {
    auto& r = recipes();
    r["gem"] = gem;
    r["gem_line"] = gemLine;
    r["gem_area"] = gemArea;
    r["arrow"] = arrow;
    r["gem_magic"] = gemMagic;
    r["special_out"] = specialOut;
    r["magic_fly"] = magicFly;
}

} // namespace art
