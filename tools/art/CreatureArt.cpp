// The NewGems sheet: time gems, mystery gems, bees, eggs, chameleons, blockers, gold and time
// bombs. Coloured pieces keep the gem colour's shape somewhere visible (colour-blind players).
#include "tools/art/Recipes.h"

#include <cmath>
#include <string>

namespace art {

namespace {

// A small copy of the gem shape as a badge, so every coloured piece shows its colour's shape.
void shapeBadge(Canvas& c, int colour, double x, double y, double r) {
    LitStyle s = softStyle(1.4);
    s.shadowBlur = 1;
    s.shadowOffset = 1;
    litShape(
        c, [&](cairo_t* cr) { gemShapePath(cr, colour, x, y, r); }, gemColour(colour), s);
}

// Time gem overlay: a little clock in the lower right corner over the plain gem.
void timeBadge(Canvas& c, const CatalogueEntry&) {
    cairo_t* cr = c.cr();
    const double x = c.width() * 0.72, y = c.height() * 0.72, r = c.width() * 0.2;
    litShape(
        c, [&](cairo_t* p) { cairo_arc(p, x, y, r, 0, 2 * M_PI); }, hex(0xf4f7ff), softStyle(2));
    setColor(cr, hex(0x2b3557));
    cairo_set_line_width(cr, 2.2);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x, y - r * 0.62);
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x + r * 0.45, y + r * 0.1);
    cairo_stroke(cr);
    for (int i = 0; i < 12; i += 3) {
        const double a = i * M_PI / 6;
        cairo_arc(cr, x + r * 0.78 * std::cos(a), y + r * 0.78 * std::sin(a), 1.2, 0, 2 * M_PI);
        cairo_fill(cr);
    }
    outlinedText(cr, "+5", x - r * 1.55, y + r * 0.35, r * 0.9, hex(0xffffff), hex(0x1d6a2a), 1.6,
                 0.2);
}

// Mystery gem: a gem-coloured bubble with a big question mark and the colour's shape as a badge.
void mystery(Canvas& c, const CatalogueEntry& e) {
    const Rgb col = gemColour(e.value);
    const double r = c.width() * 0.42;
    litShape(
        c, [&](cairo_t* p) { cairo_arc(p, c.cx(), c.cy(), r, 0, 2 * M_PI); }, darker(col, 0.15));
    cairo_t* cr = c.cr();
    cairo_save(cr);
    cairo_arc(cr, c.cx(), c.cy(), r * 0.72, 0, 2 * M_PI);
    setColor(cr, Rgb{1, 1, 1}, 0.2);
    cairo_fill(cr);
    cairo_restore(cr);
    outlinedText(cr, "?", c.cx(), c.cy() + 1, r * 1.25, hex(0xffffff), darker(col, 0.6), 2.2);
    shapeBadge(c, e.value, c.width() * 0.78, c.height() * 0.78, c.width() * 0.12);
}

// Bee body: round, in the gem colour, with a darker belly band drawn by the stripes frame.
void beeBody(Canvas& c, const CatalogueEntry& e) {
    const double rx = c.width() * 0.36, ry = c.height() * 0.36;
    litShape(
        c, [&](cairo_t* p) { ellipse(p, c.cx(), c.cy() + 4, rx, ry); }, gemColour(e.value),
        softStyle());
}

// Bee eyes and smile (uncoloured, over every bee).
void beeFace(Canvas& c, const CatalogueEntry&) {
    cairo_t* cr = c.cr();
    const double y = c.cy() - 2;
    for (int side = -1; side <= 1; side += 2) {
        const double x = c.cx() + side * 9;
        cairo_arc(cr, x, y, 6.5, 0, 2 * M_PI);
        setColor(cr, hex(0xffffff));
        cairo_fill_preserve(cr);
        stroke(cr, hex(0x222233), 1.5);
        cairo_arc(cr, x + 1, y + 1, 3.4, 0, 2 * M_PI);
        cairo_fill(cr);
        cairo_arc(cr, x + 2, y - 0.5, 1.2, 0, 2 * M_PI);
        setColor(cr, hex(0xffffff));
        cairo_fill(cr);
    }
    setColor(cr, hex(0x222233));
    cairo_set_line_width(cr, 2);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_arc(cr, c.cx(), y + 8, 5, 0.2 * M_PI, 0.8 * M_PI);
    cairo_stroke(cr);
}

// Bee antennae above the head.
void beeAntennae(Canvas& c, const CatalogueEntry&) {
    cairo_t* cr = c.cr();
    setColor(cr, hex(0x222233));
    cairo_set_line_width(cr, 2.2);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int side = -1; side <= 1; side += 2) {
        const double bx = c.cx() + side * 6, by = c.cy() - c.height() * 0.22;
        const double tx = c.cx() + side * 15, ty = c.cy() - c.height() * 0.42;
        cairo_move_to(cr, bx, by);
        cairo_curve_to(cr, bx + side * 2, by - 8, tx - side * 4, ty + 2, tx, ty);
        cairo_stroke(cr);
        cairo_arc(cr, tx, ty, 3.2, 0, 2 * M_PI);
        cairo_fill(cr);
    }
}

// Bee stripes: dark bands across the lower body plus the colour's shape as a badge.
void beeStripes(Canvas& c, const CatalogueEntry& e) {
    cairo_t* cr = c.cr();
    const double rx = c.width() * 0.36 - 2, ry = c.height() * 0.36 - 2;
    ellipse(cr, c.cx(), c.cy() + 4, rx, ry);
    cairo_clip(cr);
    setColor(cr, darker(gemColour(e.value), 0.55), 0.55);
    for (int i = 0; i < 2; ++i) {
        const double y = c.cy() + 10 + i * 8;
        cairo_rectangle(cr, 0, y, c.width(), 4);
    }
    cairo_fill(cr);
    cairo_reset_clip(cr);
    shapeBadge(c, e.value, c.cx(), c.cy() + ry * 0.95, 5.5);
}

// A translucent wing; d1 is the left wing, d2 the right one.
void beeWing(Canvas& c, const CatalogueEntry& e) {
    cairo_t* cr = c.cr();
    const bool left = arg(e, 0) == "left";
    const double w = c.width(), h = c.height();
    cairo_save(cr);
    if (left) {
        cairo_translate(cr, w, 0);
        cairo_scale(cr, -1, 1);
    }
    // Root of the wing at the left edge (towards the body), tip at the right.
    cairo_move_to(cr, 3, h * 0.62);
    cairo_curve_to(cr, w * 0.2, -h * 0.05, w * 1.02, -h * 0.02, w - 2, h * 0.42);
    cairo_curve_to(cr, w * 0.9, h * 0.95, w * 0.3, h * 0.9, 3, h * 0.62);
    cairo_close_path(cr);
    const Rgb tint = lighter(gemColour(e.value), 0.75);
    drawWithGradient(cr, cairo_pattern_create_linear(0, 0, w, h),
                     {{0, 1, 1, 1, 0.95}, stopAt(1, tint, 0.7)}, cairo_fill_preserve);
    stroke(cr, hex(0x5a6b8c), 1.6, 0.9);
    cairo_move_to(cr, 5, h * 0.6);
    cairo_curve_to(cr, w * 0.4, h * 0.35, w * 0.6, h * 0.4, w * 0.85, h * 0.45);
    stroke(cr, hex(0x5a6b8c), 1, 0.45);
    cairo_restore(cr);
}

// Hit flash of a bee: a soft halo in the gem colour.
void beeFlash(Canvas& c, const CatalogueEntry& e) {
    cairo_t* cr = c.cr();
    const Rgb col = lighter(gemColour(e.value), 0.5);
    drawWithGradient(
        cr, cairo_pattern_create_radial(c.cx(), c.cy(), 0, c.cx(), c.cy(), c.width() * 0.5),
        {{0, 1, 1, 1, 0.9}, stopAt(0.6, col, 0.5), stopAt(1, col, 0)}, cairo_paint);
}

// Chameleon crest over a mystery-gem body: big curious eyes and a curled tail on top.
void chameleonCrest(Canvas& c, const CatalogueEntry& e) {
    cairo_t* cr = c.cr();
    const Rgb col = gemColour(e.value);
    // Curled tail along the right.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_arc(cr, c.width() * 0.82, c.height() * 0.3, 6, M_PI * 0.9, M_PI * 2.6);
    strokePreserve(cr, darker(col, 0.55), 6);
    stroke(cr, lighter(col, 0.3), 3.5);
    // Two bulging eyes on the upper rim.
    for (int side = -1; side <= 1; side += 2) {
        const double x = c.cx() + side * 15, y = c.height() * 0.2;
        litShape(
            c, [&](cairo_t* p) { cairo_arc(p, x, y, 9, 0, 2 * M_PI); }, lighter(col, 0.2),
            softStyle(1.8));
        cairo_arc(cr, x, y, 5.5, 0, 2 * M_PI);
        setColor(cr, hex(0xffffff));
        cairo_fill(cr);
        cairo_arc(cr, x + side * 1.5, y + 1, 3, 0, 2 * M_PI);
        setColor(cr, hex(0x1b1b2b));
        cairo_fill(cr);
    }
}

// Egg: speckled, with a coloured band carrying the colour's shape.
void egg(Canvas& c, const CatalogueEntry& e) {
    const double w = c.width(), h = c.height();
    const PathFn shell = [&](cairo_t* p) {
        cairo_move_to(p, w / 2, 4);
        cairo_curve_to(p, w * 0.9, 4, w - 3, h * 0.62, w * 0.92, h * 0.78);
        cairo_curve_to(p, w * 0.8, h - 3, w * 0.2, h - 3, w * 0.08, h * 0.78);
        cairo_curve_to(p, 3, h * 0.62, w * 0.1, 4, w / 2, 4);
        cairo_close_path(p);
    };
    litShape(c, shell, hex(0xfff3dc), softStyle());
    cairo_t* cr = c.cr();
    cairo_save(cr);
    shell(cr);
    cairo_clip(cr);
    const Rgb col = gemColour(e.value);
    setColor(cr, col, 0.85);
    cairo_move_to(cr, 0, h * 0.56);
    for (int i = 0; i <= 8; ++i) {
        cairo_line_to(cr, w * i / 8.0, h * 0.52 + ((i % 2) ? -5 : 3));
    }
    cairo_line_to(cr, w, h * 0.7);
    for (int i = 8; i >= 0; --i) {
        cairo_line_to(cr, w * i / 8.0, h * 0.7 + ((i % 2) ? -5 : 3));
    }
    cairo_close_path(cr);
    cairo_fill(cr);
    setColor(cr, darker(col, 0.3), 0.5);
    const double dots[][3] = {{0.3, 0.25, 3}, {0.62, 0.18, 2.2}, {0.7, 0.36, 3.2},
                              {0.4, 0.4, 2},  {0.25, 0.82, 2.6}, {0.7, 0.84, 2.4}};
    for (const auto& d : dots) {
        cairo_arc(cr, w * d[0], h * d[1], d[2], 0, 2 * M_PI);
        cairo_fill(cr);
    }
    cairo_restore(cr);
    shapeBadge(c, e.value, w / 2, h * 0.62, 6.5);
    glint(cr, w * 0.33, h * 0.2, 7, 0.9);
}

// Blocker: a riveted steel crate. a = crate, b = cross bars, c = rivets and shine, d_0 = crack.
void blocker(Canvas& c, const CatalogueEntry& e) {
    cairo_t* cr = c.cr();
    const double s = c.width() * 0.82, x = (c.width() - s) / 2, y = (c.height() - s) / 2;
    const std::string part = arg(e, 0);
    if (part == "a") {
        LitStyle st = softStyle(2.6);
        litShape(
            c, [&](cairo_t* p) { roundedRect(p, x, y, s, s, 8); }, hex(0x8d98ab), st);
        roundedRect(cr, x + 7, y + 7, s - 14, s - 14, 4);
        setColor(cr, hex(0x5d6679), 0.6);
        cairo_fill(cr);
    } else if (part == "b") {
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        for (int pass = 0; pass < 2; ++pass) {
            setColor(cr, pass == 0 ? hex(0x3c4352) : hex(0xb7c0cf));
            cairo_set_line_width(cr, pass == 0 ? 9 : 5);
            cairo_move_to(cr, x + 11, y + 11);
            cairo_line_to(cr, x + s - 11, y + s - 11);
            cairo_move_to(cr, x + s - 11, y + 11);
            cairo_line_to(cr, x + 11, y + s - 11);
            cairo_stroke(cr);
        }
    } else if (part == "c") {
        const double pts[][2] = {
            {x + 6, y + 6}, {x + s - 6, y + 6}, {x + 6, y + s - 6}, {x + s - 6, y + s - 6}};
        for (const auto& p : pts) {
            litShape(
                c, [&](cairo_t* q) { cairo_arc(q, p[0], p[1], 3.6, 0, 2 * M_PI); }, hex(0xd7dde8),
                softStyle(1));
        }
        glint(cr, x + s * 0.3, y + s * 0.25, 9, 0.8);
    } else {
        setColor(cr, hex(0x20242d), 0.85);
        cairo_set_line_width(cr, 2.2);
        cairo_move_to(cr, x + s * 0.55, y + 2);
        cairo_line_to(cr, x + s * 0.45, y + s * 0.3);
        cairo_line_to(cr, x + s * 0.62, y + s * 0.5);
        cairo_line_to(cr, x + s * 0.4, y + s * 0.8);
        cairo_line_to(cr, x + s * 0.5, y + s - 2);
        cairo_move_to(cr, x + s * 0.62, y + s * 0.5);
        cairo_line_to(cr, x + s - 3, y + s * 0.58);
        cairo_stroke(cr);
    }
}

// Gold: a heap of two shining nuggets.
void gold(Canvas& c, const CatalogueEntry&) {
    const double w = c.width(), h = c.height();
    LitStyle st = softStyle(2.2);
    st.sparkle = true;
    litShape(
        c,
        [&](cairo_t* p) {
            cairo_move_to(p, w * 0.12, h * 0.78);
            cairo_line_to(p, w * 0.22, h * 0.42);
            cairo_line_to(p, w * 0.48, h * 0.24);
            cairo_line_to(p, w * 0.8, h * 0.32);
            cairo_line_to(p, w * 0.9, h * 0.7);
            cairo_line_to(p, w * 0.7, h * 0.86);
            cairo_line_to(p, w * 0.3, h * 0.88);
            cairo_close_path(p);
        },
        hex(0xffc21a), st);
    cairo_t* cr = c.cr();
    setColor(cr, hex(0xfff1a8), 0.7);
    cairo_set_line_width(cr, 1.6);
    cairo_move_to(cr, w * 0.48, h * 0.26);
    cairo_line_to(cr, w * 0.5, h * 0.55);
    cairo_line_to(cr, w * 0.22, h * 0.44);
    cairo_move_to(cr, w * 0.5, h * 0.55);
    cairo_line_to(cr, w * 0.86, h * 0.68);
    cairo_move_to(cr, w * 0.5, h * 0.55);
    cairo_line_to(cr, w * 0.5, h * 0.86);
    cairo_stroke(cr);
    glint(cr, w * 0.72, h * 0.38, 8, 1.0);
}

// Time bomb: a round bomb in the gem colour with a fuse and spark; the number sits on it.
void timeBomb(Canvas& c, const CatalogueEntry& e) {
    const double w = c.width(), h = c.height();
    const double x = w * 0.47, y = h * 0.56, r = w * 0.34;
    cairo_t* cr = c.cr();
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    setColor(cr, hex(0x6b4a2b));
    cairo_set_line_width(cr, 3.5);
    cairo_move_to(cr, x + r * 0.55, y - r * 0.75);
    cairo_curve_to(cr, x + r * 0.8, y - r * 1.2, x + r * 1.1, y - r * 1.1, x + r * 1.2,
                   y - r * 1.35);
    cairo_stroke(cr);
    glow(
        c, [&](cairo_t* p) { cairo_arc(p, x + r * 1.2, y - r * 1.35, 5, 0, 2 * M_PI); }, 3,
        hex(0xffb020), 1.0);
    glint(cr, x + r * 1.2, y - r * 1.35, 8, 1.0);
    litShape(
        c, [&](cairo_t* p) { cairo_arc(p, x, y, r, 0, 2 * M_PI); }, darker(gemColour(e.value), 0.1),
        softStyle(2.6));
    roundedRect(cr, x + r * 0.3, y - r * 0.95, r * 0.5, r * 0.35, 2);
    setColor(cr, hex(0x4a4f5c));
    cairo_fill(cr);
    shapeBadge(c, e.value, x + r * 0.62, y + r * 0.55, 6);
}

// The moves-left number on a time bomb, centred in its frame.
void timeBombNumber(Canvas& c, const CatalogueEntry& e) {
    const std::string text = std::to_string(e.value);
    const double size = text.size() > 1 ? c.height() * 0.62 : c.height() * 0.75;
    outlinedText(c.cr(), text, c.cx(), c.cy(), size, hex(0xffffff), hex(0x2a1e3c), 2.4, 0.3);
}

} // namespace

void registerCreatureRecipes() {
    auto& r = recipes();
    r["time_badge"] = timeBadge;
    r["mystery"] = mystery;
    r["bee_body"] = beeBody;
    r["bee_face"] = beeFace;
    r["bee_antennae"] = beeAntennae;
    r["bee_stripes"] = beeStripes;
    r["bee_wing"] = beeWing;
    r["bee_flash"] = beeFlash;
    r["chameleon_crest"] = chameleonCrest;
    r["egg"] = egg;
    r["blocker"] = blocker;
    r["gold"] = gold;
    r["time_bomb"] = timeBomb;
    r["time_bomb_number"] = timeBombNumber;
}

} // namespace art
