// The Blocks sheet: the cell tile, ropes, doors, dirt sources, magnets, coil guns, floors and
// the tops (stones, dirt, locks, covers, viruses, nests).
#include "tools/art/Recipes.h"

#include <cmath>
#include <string>

namespace art {

namespace {

// Deterministic pseudo-random numbers for texture detail (same picture every build).
double noise(int i) {
    // Keeps only the fractional part of a large sine multiple, so results run from 0 up to 1;
    // subtracting the floor covers negatives too, e.g. -3.25 gives 0.75. The same i gives the same
    // value every time, so callers add offsets such as i + 50 to get differing values from one
    // loop index.
    const double v = std::sin(i * 12.9898 + 78.233) * 43758.5453;
    return v - std::floor(v);
}

// The board cell: a translucent dark-blue tile with an inner bevel; the board shows through.
void cell(Canvas& c, const CatalogueEntry&) {
    cairo_t* cr = c.cr();
    const double w = c.width();
    // Height is taken from the width, so the frame is expected to be square. The 1.5 inset leaves
    // room for the outer half of the border line.
    roundedRect(cr, 1.5, 1.5, w - 3, w - 3, 9);
    // cairo_fill_preserve keeps the path after filling, which lets the following stroke outline
    // the same shape; a plain fill would clear it.
    drawWithGradient(cr, cairo_pattern_create_linear(0, 0, 0, w),
                     {{0, 0.16, 0.22, 0.45, 0.78}, {1, 0.09, 0.12, 0.3, 0.82}},
                     cairo_fill_preserve);
    stroke(cr, hex(0x8aa4ff), 1.5, 0.35);
    roundedRect(cr, 5, 5, w - 10, w - 10, 6);
    stroke(cr, hex(0x000000), 2, 0.18);
}

// A rope along the right edge of a cell, vertical in its frame.
void rope(Canvas& c, const CatalogueEntry&) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    roundedRect(cr, w * 0.25, 1, w * 0.5, h - 2, w * 0.25);
    // The gradient runs sideways between the rope's two edges, with its lightest stop at 0.4, a
    // little left of centre, which makes the flat bar look round.
    drawWithGradient(cr, cairo_pattern_create_linear(w * 0.25, 0, w * 0.75, 0),
                     {{0, 0.55, 0.36, 0.18}, {0.4, 0.93, 0.76, 0.48}, {1, 0.48, 0.3, 0.14}},
                     cairo_fill_preserve);
    stroke(cr, hex(0x4a2c12), 1.2);
    setColor(cr, hex(0x5a3515), 0.7);
    cairo_set_line_width(cr, 1.4);
    // The slanted twist lines, one every 6 units and each dropping 4, collect in one path and are
    // stroked once after the loop.
    for (double y = 4; y < h - 2; y += 6) {
        cairo_move_to(cr, w * 0.27, y);
        cairo_line_to(cr, w * 0.73, y + 4);
    }
    cairo_stroke(cr);
    // Knots at both ends, drawn last so that they cover the ends of the twist lines.
    for (int end = 0; end < 2; ++end) {
        const double y = end == 0 ? 4 : h - 4;
        litShape(
            c, [&](cairo_t* q) { cairo_arc(q, w / 2, y, w * 0.42, 0, 2 * M_PI); }, hex(0xb08040),
            softStyle(1));
    }
}

// Door entrance: a glowing portal at the lower edge of the cell.
void doorIn(Canvas& c, const CatalogueEntry&) {
    cairo_t* cr = c.cr();
    const double w = c.width();
    // The door carries its own tile as background. An empty entry is enough because cell ignores
    // that argument.
    cell(c, CatalogueEntry{});
    ellipse(cr, w / 2, w - 9, w * 0.4, 7);
    // The gradient is a circle of radius w * 0.4 but the ellipse is only 7 high, so on a wide
    // frame the light outer stop shows mainly at the left and right tips.
    drawWithGradient(cr, cairo_pattern_create_radial(w / 2, w - 9, 1, w / 2, w - 9, w * 0.4),
                     {{0, 0.1, 0.02, 0.25, 1}, {0.7, 0.45, 0.2, 0.9, 1}, {1, 0.85, 0.7, 1, 1}},
                     cairo_fill);
}

// Door exit (top layer): an arch over the upper edge; the middle stays clear for the piece.
void doorOut(Canvas& c, const CatalogueEntry&) {
    cairo_t* cr = c.cr();
    const double w = c.width();
    // Pass 0 fills the arch and pass 1 outlines it. The ellipse is built again each time because
    // cairo_fill clears the path.
    for (int pass = 0; pass < 2; ++pass) {
        ellipse(cr, w / 2, 9, w * 0.4, 7);
        if (pass == 0) {
            setColor(cr, hex(0x3a1670), 0.9);
            cairo_fill(cr);
        } else {
            stroke(cr, hex(0xd8b8ff), 2.5);
        }
    }
    // Small arrows pointing down: pieces come out here.
    setColor(cr, hex(0xf0e0ff), 0.9);
    // i takes only -1 and 1, which puts the arrows 16 units left and right of the centre. Both
    // triangles are closed subpaths of one path and share a single fill.
    for (int i = -1; i <= 1; i += 2) {
        const double x = w / 2 + i * 16;
        cairo_move_to(cr, x - 5, 17);
        cairo_line_to(cr, x + 5, 17);
        cairo_line_to(cr, x, 23);
        cairo_close_path(cr);
    }
    cairo_fill(cr);
}

void doorGlow(Canvas& c, const CatalogueEntry&) {
    // The last stop has alpha 0, so the glow fades out instead of ending in a hard edge.
    frameGlow(c, {{0, 1, 0.95, 1, 0.95}, {0.5, 0.75, 0.5, 1, 0.6}, {1, 0.5, 0.2, 1, 0}});
}

// Door swirl frames 0..5: a ring of sparks turning and widening.
void doorSwirl(Canvas& c, const CatalogueEntry& e) {
    cairo_t* cr = c.cr();
    // Maps frames 0..5 to 0..1, e.g. frame 2 gives 0.4. The divisor must stay 5.0, as integer
    // division would give 0 for all frames but the last.
    const double t = e.value / 5.0;
    doorGlow(c, e);
    for (int i = 0; i < 8; ++i) {
        // Sparks sit 45 degrees apart, and t turns the whole ring by up to half a turn. The radius
        // grows with t: at 0.4 it is 0.3 of the width, at 1 it is 0.45.
        const double a = i * M_PI / 4 + t * M_PI;
        const double x = c.cx() + std::cos(a) * c.width() * (0.2 + 0.25 * t);
        const double y = c.cy() + std::sin(a) * c.height() * (0.2 + 0.22 * t);
        // Sparks shrink from 8 to 5 while the last argument falls from 1 to 0.4, so the ring
        // weakens as it widens.
        glint(cr, x, y, 5 + 3 * (1 - t), 1 - 0.6 * t);
    }
}

// Dirt source: a closed cell of dark soil with a pit in the middle.
void dirtSource(Canvas& c, const CatalogueEntry&) {
    cairo_t* cr = c.cr();
    const double w = c.width();
    litShape(
        c, [&](cairo_t* p) { roundedRect(p, 2, 2, w - 4, w - 4, 10); }, hex(0x7a5230),
        softStyle(2.4));
    // The noise indices 0-25, 50-75 and 99-124 do not overlap, so x, y and radius do not repeat
    // one another. Centres stay 6 units from the edges and radii stay under 3.2, within the body's
    // inset of 2.
    for (int i = 0; i < 26; ++i) {
        cairo_arc(cr, 6 + noise(i) * (w - 12), 6 + noise(i + 50) * (w - 12),
                  1 + noise(i + 99) * 2.2, 0, 2 * M_PI);
        setColor(cr, i % 2 ? hex(0x4a2f18) : hex(0xa87a4e), 0.7);
        cairo_fill(cr);
    }
    // The pit is painted after the speckles so that none lie on top of it.
    cairo_arc(cr, w / 2, w / 2, w * 0.27, 0, 2 * M_PI);
    drawWithGradient(cr, cairo_pattern_create_radial(w / 2, w / 2, 2, w / 2, w / 2, w * 0.27),
                     {{0, 0.12, 0.07, 0.03}, {1, 0.35, 0.22, 0.12}}, cairo_fill);
}

// The dirt source's turning piece: a spiral of mud.
void dirtSpin(Canvas& c, const CatalogueEntry&) {
    cairo_t* cr = c.cr();
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // Three arms 120 degrees apart. Along each one t runs from 0 to 1 in 24 steps, while the
    // radius grows from 0.08 to 0.44 of the width and the angle advances 2.6 radians, about 149
    // degrees.
    for (int arm = 0; arm < 3; ++arm) {
        // With an empty path the first cairo_line_to acts as a move, so no line joins this arm to
        // anything drawn before.
        cairo_new_path(cr);
        for (int k = 0; k <= 24; ++k) {
            const double t = k / 24.0;
            const double a = arm * 2 * M_PI / 3 + t * 2.6;
            const double r = c.width() * (0.08 + 0.36 * t);
            cairo_line_to(cr, c.cx() + r * std::cos(a), c.cy() + r * std::sin(a));
        }
        // The dark line of width 6 goes first and the light one of width 3 over the same path,
        // leaving a 1.5 rim on each side.
        strokePreserve(cr, hex(0x3d2610), 6);
        stroke(cr, hex(0xb4875a), 3);
    }
}

// Magnet cell (top layer): a horseshoe magnet in the lower part, the piece stays visible.
void magnet(Canvas& c, const CatalogueEntry&) {
    cairo_t* cr = c.cr();
    const double w = c.width();
    // Only outlined, not filled, so whatever lies below the cell stays visible.
    roundedRect(cr, 2, 2, w - 4, w - 4, 9);
    stroke(cr, hex(0xff5a6e), 2.5, 0.7);
    const double x = w / 2, y = w * 0.8, r = 9;
    cairo_set_line_width(cr, 6);
    // With y pointing down, the arc from 0 to pi is the lower half circle, so the horseshoe opens
    // upwards.
    cairo_arc(cr, x, y - 3, r, 0, M_PI);
    setColor(cr, hex(0xd8263a));
    cairo_stroke(cr);
    for (int side = -1; side <= 1; side += 2) {
        // Each pole tip is as wide as the arc's line (6) and centred on one of its ends. It spans
        // y - 11 to y - 3, exactly down to where the arc stops; change r, the line width and these
        // offsets together.
        cairo_rectangle(cr, x + side * r - 3, y - 11, 6, 8);
        setColor(cr, hex(0xe8ecf4));
        cairo_fill_preserve(cr);
        stroke(cr, hex(0x505868), 1);
    }
}

// Coil gun housing (top layer): a machine that deals pieces downwards.
void coilGun(Canvas& c, const CatalogueEntry&) {
    cairo_t* cr = c.cr();
    const double w = c.width();
    // The housing takes only 0.62 of the width in height, which leaves the lower part of the cell
    // open.
    litShape(
        c, [&](cairo_t* p) { roundedRect(p, 4, 3, w - 8, w * 0.62, 10); }, hex(0x4f78c4),
        softStyle(2.4));
    // Lamp positions are fixed units, not scaled: they start at 12, 30 and 48, and the last ends
    // at 60. The middle one is green.
    for (int i = 0; i < 3; ++i) {
        roundedRect(cr, 12 + i * 18, 10, 12, 6, 3);
        setColor(cr, i == 1 ? hex(0x8dff8a) : hex(0xffe36b));
        cairo_fill(cr);
    }
    roundedRect(cr, 10, 22, w - 20, 10, 4);
    setColor(cr, hex(0x233a6b), 0.8);
    cairo_fill(cr);
}

// Coil gun barrel: a nozzle pointing down.
void coilBarrel(Canvas& c, const CatalogueEntry&) {
    const double w = c.width(), h = c.height();
    litShape(
        c,
        [&](cairo_t* p) {
            // A trapezoid that widens from 0.6 to 0.9 of the width towards the bottom. The path
            // goes on p, the context litShape hands in, not on c.cr().
            cairo_move_to(p, w * 0.2, 2);
            cairo_line_to(p, w * 0.8, 2);
            cairo_line_to(p, w * 0.95, h - 4);
            cairo_line_to(p, w * 0.05, h - 4);
            cairo_close_path(p);
        },
        hex(0xa7b3c9), softStyle(2));
}

// Floor under the piece: tinted tile, one band per layer left.
void floorTile(Canvas& c, const CatalogueEntry& e) {
    cairo_t* cr = c.cr();
    // The value is the layer count plus 10, so 13 means 3 layers. The lower limit of 1 keeps the
    // tint index below from going negative.
    const int layers = std::max(1, e.value - 10);
    static const std::uint32_t tints[] = {0x7fd6ff, 0x5fb0ff, 0x4a7dff, 0x6a5cff, 0x9b4dff};
    // Three layers pick index 2, 0x4a7dff. Five or more share the last tint and differ only in
    // their number of bands.
    const Rgb col = hex(tints[std::min(layers, 5) - 1]);
    const double w = c.width();
    roundedRect(cr, 2, 2, w - 4, w - 4, 9);
    drawWithGradient(cr, cairo_pattern_create_linear(0, 0, w, w),
                     {stopAt(0, lighter(col, 0.35), 0.9), stopAt(1, col, 0.9)},
                     cairo_fill_preserve);
    stroke(cr, darker(col, 0.5), 2);
    // Draws one band fewer than there are layers, since the tile edge counts as the first. Each
    // band sits 5 units further in, so 3 layers give bands at insets 7 and 12; the corner radius
    // shrinks along but not below 2.
    for (int i = 1; i < layers; ++i) {
        roundedRect(cr, 2 + i * 5, 2 + i * 5, w - 4 - i * 10, w - 4 - i * 10,
                    std::max(2.0, 9.0 - i * 2));
        stroke(cr, Rgb{1, 1, 1}, 1.6, 0.55);
    }
    // Diagonal sheen.
    cairo_move_to(cr, 8, w * 0.45);
    // Together with the start point this bounds a strip between two parallel diagonals, at 0.45
    // and 0.6 of the width.
    cairo_line_to(cr, w * 0.45, 8);
    cairo_line_to(cr, w * 0.6, 8);
    cairo_line_to(cr, 8, w * 0.6);
    cairo_close_path(cr);
    setColor(cr, Rgb{1, 1, 1}, 0.25);
    cairo_fill(cr);
}

// Stone: grey rock, darker and more ridged with more layers; the count shows as pips.
void stone(Canvas& c, const CatalogueEntry& e) {
    cairo_t* cr = c.cr();
    const int layers = e.value - 10; // 11..25 -> 1..15 layers
    const double w = c.width();
    // The colour darkens up to 7 layers, where the factor reaches 1; 4 layers give 0.5, halfway.
    // The cap stops higher counts from mixing past the dark end.
    const Rgb base = mix(hex(0xb9b2a6), hex(0x5b5550), std::min(1.0, (layers - 1) / 6.0));
    // Kept as one function so that the lit body and the clip below use exactly the same outline.
    const PathFn rock = [&](cairo_t* p) {
        cairo_new_sub_path(p);
        const int n = 10;
        for (int i = 0; i < n; ++i) {
            const double a = i * 2 * M_PI / n;
            // Adding layers * 7 shifts the noise, which gives different layer counts different
            // outlines. The radius stays between 0.44 and 0.48 of the width, inside the frame.
            const double r = w * (0.44 + 0.04 * noise(i + layers * 7));
            cairo_line_to(p, w / 2 + r * std::cos(a), w / 2 + r * std::sin(a));
        }
        cairo_close_path(p);
    };
    litShape(c, rock, base, softStyle(2.6));
    // The clip keeps cracks from running over the rock's edge. The matching restore must come
    // before the number is drawn, or the number would be clipped as well.
    cairo_save(cr);
    rock(cr);
    cairo_clip(cr);
    setColor(cr, darker(base, 0.5), 0.6);
    cairo_set_line_width(cr, 1.6);
    // One crack per layer, up to six. Each goes down 14 units in two steps, with sideways shifts
    // of at most 9 and 12 from its start.
    for (int i = 0; i < std::min(layers, 6); ++i) {
        const double x = w * (0.2 + 0.6 * noise(i * 3 + 1)), y = w * (0.2 + 0.6 * noise(i * 3 + 2));
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + 9 * (noise(i + 5) - 0.5) * 2, y + 7);
        cairo_line_to(cr, x + 12 * (noise(i + 9) - 0.5) * 2, y + 14);
    }
    cairo_stroke(cr);
    cairo_restore(cr);
    // The count is written as a number from two layers up; a single layer shows none.
    if (layers > 1) {
        const std::string n = std::to_string(layers);
        outlinedText(cr, n, w * 0.76, w * 0.76, 17, hex(0xffffff), hex(0x3a3530), 2.2, 0.2);
    }
}

// Dirt top: a heap of mud with pebbles; b is a spinning ring of mud drawn over it.
void dirt(Canvas& c, const CatalogueEntry&) {
    cairo_t* cr = c.cr();
    const double w = c.width();
    const PathFn heap = [&](cairo_t* p) {
        // Starts a fresh subpath so that the first cairo_line_to only sets the starting corner.
        // The 14 corners lie 0.4 to 0.46 of the width from the centre.
        cairo_new_sub_path(p);
        for (int i = 0; i < 14; ++i) {
            const double a = i * 2 * M_PI / 14;
            const double r = w * (0.4 + 0.06 * noise(i + 31));
            cairo_line_to(p, w / 2 + r * std::cos(a), w / 2 + r * std::sin(a));
        }
        cairo_close_path(p);
    };
    litShape(c, heap, hex(0x8a5a2e), softStyle(2.4));
    for (int i = 0; i < 14; ++i) {
        cairo_arc(cr, w * (0.22 + 0.56 * noise(i + 3)), w * (0.22 + 0.56 * noise(i + 71)),
                  1.5 + 2 * noise(i), 0, 2 * M_PI);
        // i % 3 is zero for 0, 3, 6, 9 and 12, so five pebbles are light and the other nine dark.
        setColor(cr, i % 3 ? hex(0x5b3718) : hex(0xc89a66), 0.8);
        cairo_fill(cr);
    }
}

// Lock: two chains crossing over the piece with a padlock in the middle.
void lock(Canvas& c, const CatalogueEntry& e) {
    cairo_t* cr = c.cr();
    const double w = c.width();
    // 31 means one chain and 32 two, but both draw the same links: a count above 1 only switches
    // the colour from steel to gold.
    const int chains = std::max(1, e.value - 30);
    for (int k = 0; k < 2; ++k) {
        for (int i = 0; i < 7; ++i) {
            // Seven links at the middles of equal sections, from 1/14 to 13/14 of the diagonal. k
            // = 1 mirrors x, which gives the crossing chain.
            const double t = (i + 0.5) / 7;
            const double x = k == 0 ? w * t : w * (1 - t);
            const double y = w * t;
            cairo_save(cr);
            cairo_translate(cr, x, y);
            // The first term lines a link up with its diagonal, and each odd link gets another
            // quarter turn, so links alternate lengthwise and crosswise.
            cairo_rotate(cr, (k == 0 ? 1 : -1) * M_PI / 4 + (i % 2) * M_PI / 2);
            // Squashes the circle to a 6 by 3.3 ellipse. The path survives cairo_restore but the
            // scale does not, so restoring before the strokes keeps the line width even all round.
            cairo_scale(cr, 1, 0.55);
            cairo_arc(cr, 0, 0, 6, 0, 2 * M_PI);
            cairo_restore(cr);
            strokePreserve(cr, hex(0x3d4250), 4.5);
            stroke(cr, chains > 1 ? hex(0xe0b44a) : hex(0xc9d1de), 2.5);
        }
    }
    cairo_set_line_width(cr, 4);
    // The arc from pi to 2 pi is the upper half circle; its ends meet the padlock body's top edge
    // at w / 2 - 6.
    cairo_arc(cr, w / 2, w / 2 - 6, 8, M_PI, 2 * M_PI);
    setColor(cr, hex(0x5d6474));
    cairo_stroke(cr);
    litShape(
        c, [&](cairo_t* p) { roundedRect(p, w / 2 - 12, w / 2 - 6, 24, 20, 4); }, hex(0xf0b429),
        softStyle(2));
    // The keyhole is a circle and a slot in one path. Both run in the same direction, so their
    // overlap stays filled under cairo's default winding rule.
    cairo_arc(cr, w / 2, w / 2 + 2, 2.6, 0, 2 * M_PI);
    cairo_rectangle(cr, w / 2 - 1.2, w / 2 + 2, 2.4, 6);
    setColor(cr, hex(0x4a3410));
    cairo_fill(cr);
}

// Cover: a frosted glass pane over the piece.
void cover(Canvas& c, const CatalogueEntry&) {
    cairo_t* cr = c.cr();
    const double w = c.width();
    roundedRect(cr, 3, 3, w - 6, w - 6, 10);
    // Both stops are translucent (0.75 and 0.6), which is what keeps the piece below visible.
    drawWithGradient(cr, cairo_pattern_create_linear(0, 0, w, w),
                     {{0, 0.9, 0.97, 1, 0.75}, {1, 0.6, 0.82, 0.98, 0.6}}, cairo_fill_preserve);
    stroke(cr, hex(0x4a90c8), 2.5);
    setColor(cr, Rgb{1, 1, 1}, 0.8);
    cairo_set_line_width(cr, 3);
    cairo_move_to(cr, 12, w * 0.4);
    cairo_line_to(cr, w * 0.4, 12);
    cairo_move_to(cr, 14, w * 0.58);
    cairo_line_to(cr, w * 0.58, 14);
    cairo_stroke(cr);
    glint(cr, w * 0.75, w * 0.25, 8, 0.9);
}

// Virus: a green slime blob; b1 eyes, b2 mouth, c_0 the splat shown when it is hit.
void virus(Canvas& c, const CatalogueEntry& e) {
    cairo_t* cr = c.cr();
    const double w = c.width();
    // The first argument picks the part: without one the body is drawn, and a name other than a,
    // b1 or b2 falls through to the splat.
    const std::string part = arg(e, 0, "a");
    if (part == "a") {
        const PathFn blob = [&](cairo_t* p) {
            cairo_new_sub_path(p);
            for (int i = 0; i <= 48; ++i) {
                const double a = i * 2 * M_PI / 48;
                // sin(a * 7) gives the outline seven bumps, with the radius swinging between 0.33
                // and 0.43 of the width.
                const double r = w * (0.38 + 0.05 * std::sin(a * 7));
                cairo_line_to(p, w / 2 + r * std::cos(a), w / 2 + r * std::sin(a));
            }
            cairo_close_path(p);
        };
        LitStyle s = softStyle(2.4);
        s.sparkle = true;
        litShape(c, blob, hex(0x6ad13a), s);
        // DEST_OUT removes existing paint: the circle loses 35 percent of its opacity and the
        // black itself never shows. The operator stays set on the context, so it must go back to
        // OVER or later drawing would erase too.
        cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OUT);
        cairo_arc(cr, w / 2, w / 2, w * 0.22, 0, 2 * M_PI);
        setColor(cr, Rgb{0, 0, 0}, 0.35);
        cairo_fill(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    } else if (part == "b1") {
        for (int side = -1; side <= 1; side += 2) {
            const double x = w / 2 + side * 11, y = w * 0.36;
            cairo_arc(cr, x, y, 6, 0, 2 * M_PI);
            setColor(cr, hex(0xffffff));
            cairo_fill_preserve(cr);
            stroke(cr, hex(0x1e4a10), 1.5);
            // Subtracting side moves each pupil one unit towards the nose. No colour is set here,
            // so the fill uses the source that the stroke call above leaves on the context.
            cairo_arc(cr, x - side, y + 1, 3, 0, 2 * M_PI);
            cairo_fill(cr);
        }
    } else if (part == "b2") {
        cairo_move_to(cr, w / 2 - 11, w * 0.62);
        cairo_curve_to(cr, w / 2 - 4, w * 0.7, w / 2 + 4, w * 0.7, w / 2 + 11, w * 0.62);
        setColor(cr, hex(0x1e4a10));
        cairo_set_line_width(cr, 2.4);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
        cairo_move_to(cr, w / 2 + 3, w * 0.66);
        cairo_line_to(cr, w / 2 + 6, w * 0.72);
        cairo_line_to(cr, w / 2 + 8, w * 0.65);
        setColor(cr, hex(0xffffff));
        cairo_fill(cr);
    } else {
        // Nine drops in a ring, with noise varying their distance from 0.22 to 0.4 of the width
        // and their radius from 4 to 8.
        for (int i = 0; i < 9; ++i) {
            const double a = i * 2 * M_PI / 9;
            const double r = w * (0.22 + 0.18 * noise(i + 17));
            cairo_arc(cr, w / 2 + r * std::cos(a), w / 2 + r * std::sin(a), 4 + 4 * noise(i), 0,
                      2 * M_PI);
            setColor(cr, hex(0x8fe85a), 0.9);
            cairo_fill(cr);
        }
    }
}

// Nest: a straw ring; b an egg peeking out at the last layer, c_0 the crack before hatching.
void nest(Canvas& c, const CatalogueEntry& e) {
    cairo_t* cr = c.cr();
    const double w = c.width();
    const std::string part = arg(e, 0, "a");
    if (part == "a") {
        // 61 means one layer. Layers change only the ring's vertical radius, ry * 0.6: it is 0.15
        // of the width for one layer and 0.21 for three, while the horizontal radius stays 0.34.
        const int layers = std::max(1, e.value - 60);
        const double ry = w * (0.2 + 0.05 * layers);
        for (int i = 0; i < 70; ++i) {
            const double a = noise(i) * 2 * M_PI;
            const double x = w / 2 + std::cos(a) * w * 0.34;
            const double y = w * 0.6 + std::sin(a) * ry * 0.6;
            cairo_save(cr);
            cairo_translate(cr, x, y);
            // Tilts each straw by its place on the ring plus up to one radian, for an untidy look.
            // The straw is built around the origin, so the translate to its position must come
            // first.
            cairo_rotate(cr, a + noise(i + 9));
            roundedRect(cr, -9, -1.5, 18, 3, 1.5);
            cairo_restore(cr);
            setColor(cr, mix(hex(0xc58a3a), hex(0xf2d07a), noise(i + 3)));
            // Filling and outlining inside the loop lets later straws overlap earlier ones; a
            // single fill at the end would merge them.
            cairo_fill_preserve(cr);
            stroke(cr, hex(0x6b4418), 0.8, 0.8);
        }
    } else if (part == "b") {
        const double x = w / 2, y = w * 0.48;
        litShape(
            c, [&](cairo_t* p) { ellipse(p, x, y, 12, 15); }, hex(0xf5f0e4), softStyle(1.8));
    } else {
        setColor(cr, hex(0x4a3a2a));
        cairo_set_line_width(cr, 1.8);
        // The zigzag spans 9 units either side of the centre, inside the egg's half width of 12,
        // and lies around its height of 0.48. Move both parts together.
        cairo_move_to(cr, w / 2 - 9, w * 0.46);
        cairo_line_to(cr, w / 2 - 4, w * 0.42);
        cairo_line_to(cr, w / 2, w * 0.48);
        cairo_line_to(cr, w / 2 + 4, w * 0.41);
        cairo_line_to(cr, w / 2 + 9, w * 0.46);
        cairo_stroke(cr);
    }
}

} // namespace

// Fills the shared recipe table, the only way to reach the functions above from outside their
// unnamed namespace. The keys are the names that a catalogue entry's recipe field refers to, so
// renaming one means changing the catalogue too. Run it before looking up any of these names;
// assigning to an existing key replaces that recipe.
void registerBlockRecipes() {
    auto& r = recipes();
    r["cell"] = cell;
    r["rope"] = rope;
    r["door_in"] = doorIn;
    r["door_out"] = doorOut;
    r["door_glow"] = doorGlow;
    r["door_swirl"] = doorSwirl;
    r["dirt_source"] = dirtSource;
    r["dirt_spin"] = dirtSpin;
    r["magnet"] = magnet;
    r["coil_gun"] = coilGun;
    r["coil_barrel"] = coilBarrel;
    r["floor"] = floorTile;
    r["stone"] = stone;
    r["dirt"] = dirt;
    r["lock"] = lock;
    r["cover"] = cover;
    r["virus"] = virus;
    r["nest"] = nest;
}

} // namespace art
