/*
 * Draws small named pictures with cairo and supplies the matching tool names and button colours.
 * drawIcon compares the kind string and either calls one of the local drawers or builds the path
 * on the spot. Coordinates are the centre (x, y) plus fractions of s, so a picture scales with s.
 * Lit bodies go through litShape with the style from soft, while plain symbols use strokeSymbol or
 * a direct fill. They share the canvas's cairo context, so later steps paint over earlier ones,
 * and a line width, cap or colour set along the way can outlast the icon.
 */
#include "tools/art/Icons.h"

#include <cmath>

namespace art {

namespace {

// Icons are small: the soft look with a tighter shadow.
LitStyle soft(double outline) {
    LitStyle s = softStyle(outline);
    // Blur and offset are fixed, whereas callers pass the outline as a share of the icon size: an
    // icon with s = 20 gets the same 2 as one with s = 200.
    s.shadowBlur = 2;
    s.shadowOffset = 2;
    return s;
}

void strokeSymbol(cairo_t* cr, Rgb fill, double width) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    strokePreserve(cr, darker(fill, 0.65), width + 3);
    stroke(cr, fill, width);
}

void coin(Canvas& c, double x, double y, double s) {
    const double r = s * 0.45;
    LitStyle st = soft(s * 0.045);
    st.sparkle = true;
    litShape(
        c, [&](cairo_t* p) { cairo_arc(p, x, y, r, 0, 2 * M_PI); }, hex(0xffbe1a), st);
    cairo_t* cr = c.cr();
    cairo_arc(cr, x, y, r * 0.72, 0, 2 * M_PI);
    stroke(cr, hex(0xc57f00), s * 0.04, 0.8);
    star(cr, x, y, r * 0.45, r * 0.2, 5, 0);
    setColor(cr, hex(0xfff0a0));
    // The fill keeps the path because the thin outline below runs round the same star.
    cairo_fill_preserve(cr);
    stroke(cr, hex(0xc57f00), s * 0.02);
}

void gemIcon(Canvas& c, double x, double y, double s) {
    const double r = s * 0.45;
    // The facet lines below repeat the side corners (y - 0.2 r) and the tip (y + 0.9 r) of this
    // outline, so a corner moved here must be moved there too.
    const PathFn shape = [&](cairo_t* p) {
        cairo_move_to(p, x - r * 0.55, y - r * 0.7);
        cairo_line_to(p, x + r * 0.55, y - r * 0.7);
        cairo_line_to(p, x + r, y - r * 0.2);
        cairo_line_to(p, x, y + r * 0.9);
        cairo_line_to(p, x - r, y - r * 0.2);
        cairo_close_path(p);
    };
    LitStyle st = soft(s * 0.04);
    st.sparkle = true;
    litShape(c, shape, hex(0x2fd0ff), st);
    cairo_t* cr = c.cr();
    // The facets form one path with a single stroke. At opacity 0.6, separate strokes would add up
    // to brighter spots where the lines meet.
    setColor(cr, Rgb{1, 1, 1}, 0.6);
    cairo_set_line_width(cr, s * 0.025);
    cairo_move_to(cr, x - r, y - r * 0.2);
    cairo_line_to(cr, x + r, y - r * 0.2);
    cairo_move_to(cr, x - r * 0.3, y - r * 0.7);
    cairo_line_to(cr, x - r * 0.45, y - r * 0.2);
    cairo_line_to(cr, x, y + r * 0.9);
    cairo_line_to(cr, x + r * 0.45, y - r * 0.2);
    cairo_line_to(cr, x + r * 0.3, y - r * 0.7);
    cairo_stroke(cr);
}

void energy(Canvas& c, double x, double y, double s) {
    const double r = s * 0.45;
    LitStyle st = soft(s * 0.04);
    st.sparkle = true;
    litShape(
        c, [&](cairo_t* p) { heart(p, x, y + r * 0.05, r * 0.92); }, hex(0xff4d7a), st);
    cairo_t* cr = c.cr();
    // The bolt is a closed zigzag of six points painted over the finished heart, running from y -
    // 0.45 r down to its tip at y + 0.6 r.
    cairo_move_to(cr, x + r * 0.12, y - r * 0.45);
    cairo_line_to(cr, x - r * 0.3, y + r * 0.1);
    cairo_line_to(cr, x + r * 0.02, y + r * 0.1);
    cairo_line_to(cr, x - r * 0.12, y + r * 0.6);
    cairo_line_to(cr, x + r * 0.32, y - r * 0.05);
    cairo_line_to(cr, x, y - r * 0.05);
    cairo_close_path(cr);
    setColor(cr, hex(0xfff3a0));
    cairo_fill(cr);
}

void starIcon(Canvas& c, double x, double y, double s, bool full) {
    const double r = s * 0.48;
    // Both states use this one outline, so a full star can replace an empty one in a row without a
    // shift or a change of size.
    const PathFn shape = [&](cairo_t* p) { star(p, x, y + r * 0.06, r, r * 0.48, 5, 0); };
    if (full) {
        LitStyle st = soft(s * 0.045);
        st.sparkle = true;
        litShape(c, shape, hex(0xffcc1e), st);
    } else {
        LitStyle st = soft(s * 0.04);
        st.gloss = 0.2;
        litShape(c, shape, hex(0x5b5f86), st);
    }
}

void clock(Canvas& c, double x, double y, double s) {
    const double r = s * 0.4;
    litShape(
        c, [&](cairo_t* p) { cairo_arc(p, x, y + s * 0.04, r, 0, 2 * M_PI); }, hex(0x42b6ff),
        soft(s * 0.04));
    cairo_t* cr = c.cr();
    // The dial and the start of both hands repeat the body's centre, y + 0.04 s; the three have to
    // move together.
    cairo_arc(cr, x, y + s * 0.04, r * 0.74, 0, 2 * M_PI);
    setColor(cr, hex(0xffffff));
    cairo_fill(cr);
    setColor(cr, hex(0x243a6a));
    cairo_set_line_width(cr, s * 0.05);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, x, y + s * 0.04);
    cairo_line_to(cr, x, y - r * 0.45);
    cairo_move_to(cr, x, y + s * 0.04);
    cairo_line_to(cr, x + r * 0.38, y + s * 0.1);
    cairo_stroke(cr);
    roundedRect(cr, x - s * 0.08, y - r - s * 0.12, s * 0.16, s * 0.1, s * 0.03);
    setColor(cr, hex(0x2a6fd0));
    cairo_fill(cr);
}

// Draws a green rounded square, 0.84 s on a side, and then the text on top of it.
void moves(Canvas& c, double x, double y, double s) {
    // A shoe print with "+5".
    litShape(
        c,
        [&](cairo_t* p) {
            roundedRect(p, x - s * 0.42, y - s * 0.42, s * 0.84, s * 0.84, s * 0.2);
        },
        hex(0x44c759), soft(s * 0.04));
    outlinedText(c.cr(), "+5", x, y, s * 0.46, hex(0xffffff), hex(0x1d6a2a), s * 0.035, 0.2);
}

void hammer(Canvas& c, double x, double y, double s) {
    cairo_t* cr = c.cr();
    cairo_save(cr);
    // Moving the origin to the centre, turning and moving back rotates about (x, y) instead of the
    // canvas origin. The shapes below can then be written as if the hammer stood upright. The save
    // and restore around this keep the turn from reaching the caller's later drawing.
    cairo_translate(cr, x, y);
    cairo_rotate(cr, -M_PI / 4);
    cairo_translate(cr, -x, -y);
    litShape(
        c,
        [&](cairo_t* p) {
            roundedRect(p, x - s * 0.06, y - s * 0.1, s * 0.12, s * 0.55, s * 0.05);
        },
        hex(0xb07a3e), soft(s * 0.03));
    // The head comes second so that it covers the joint: the handle starts at y - 0.1 s, exactly
    // where the head ends.
    litShape(
        c,
        [&](cairo_t* p) { roundedRect(p, x - s * 0.34, y - s * 0.4, s * 0.68, s * 0.3, s * 0.07); },
        hex(0x9aa7bf), soft(s * 0.04));
    cairo_restore(cr);
}

void shuffle(Canvas& c, double x, double y, double s) {
    litShape(
        c, [&](cairo_t* p) { cairo_arc(p, x, y, s * 0.42, 0, 2 * M_PI); }, hex(0xa25cff),
        soft(s * 0.04));
    cairo_t* cr = c.cr();
    for (int k = 0; k < 2; ++k) {
        // Each arc covers half a turn less 0.3 radians at both ends: about 0.3 to 2.84 for k = 0
        // and 3.44 to 5.98 for k = 1. The gaps of 0.6 leave room for the arrowheads.
        const double a0 = k * M_PI + 0.3, a1 = a0 + M_PI - 0.6;
        // cairo_arc draws a line from the current point to its start if there is one, so the path
        // must be empty here.
        cairo_new_path(cr);
        cairo_arc(cr, x, y, s * 0.24, a0, a1);
        strokeSymbol(cr, hex(0xffffff), s * 0.06);
        const double ax = x + s * 0.24 * std::cos(a1), ay = y + s * 0.24 * std::sin(a1);
        cairo_save(cr);
        cairo_translate(cr, ax, ay);
        // The arrowhead is drawn pointing along +x. An arc with growing angles runs at a right
        // angle to its radius, so a1 plus a quarter turn aims the head along the arc's direction
        // at its end.
        cairo_rotate(cr, a1 + M_PI / 2);
        cairo_move_to(cr, -s * 0.08, -s * 0.06);
        cairo_line_to(cr, s * 0.08, 0);
        cairo_line_to(cr, -s * 0.08, s * 0.06);
        cairo_close_path(cr);
        setColor(cr, hex(0xffffff));
        cairo_fill(cr);
        cairo_restore(cr);
    }
}

void wand(Canvas& c, double x, double y, double s) {
    cairo_t* cr = c.cr();
    cairo_move_to(cr, x - s * 0.32, y + s * 0.32);
    cairo_line_to(cr, x + s * 0.12, y - s * 0.12);
    strokeSymbol(cr, hex(0x4a3a8a), s * 0.09);
    // The white tip retraces the last stretch of the stick at the same width, so it hides the
    // purple there. The star follows and covers the end of both.
    cairo_move_to(cr, x + s * 0.02, y - s * 0.02);
    cairo_line_to(cr, x + s * 0.12, y - s * 0.12);
    strokeSymbol(cr, hex(0xffffff), s * 0.09);
    LitStyle st = soft(s * 0.03);
    st.sparkle = true;
    litShape(
        c, [&](cairo_t* p) { star(p, x + s * 0.2, y - s * 0.2, s * 0.24, s * 0.1, 5, 0.2); },
        hex(0xffd93b), st);
    glint(cr, x - s * 0.15, y - s * 0.3, s * 0.1, 0.9);
    glint(cr, x + s * 0.35, y + s * 0.12, s * 0.08, 0.9);
}

void boost(Canvas& c, double x, double y, double s) {
    litShape(
        c, [&](cairo_t* p) { cairo_arc(p, x, y, s * 0.42, 0, 2 * M_PI); }, hex(0xff7a1c),
        soft(s * 0.04));
    // The score booster counts every point 1.2 times.
    outlinedText(c.cr(), "x1.2", x, y, s * 0.3, hex(0xffffff), hex(0x8a3600), s * 0.03, 0.2);
}

void music(Canvas& c, double x, double y, double s) {
    cairo_t* cr = c.cr();
    cairo_move_to(cr, x - s * 0.12, y + s * 0.2);
    cairo_line_to(cr, x - s * 0.12, y - s * 0.28);
    cairo_line_to(cr, x + s * 0.22, y - s * 0.34);
    cairo_line_to(cr, x + s * 0.22, y + s * 0.12);
    strokeSymbol(cr, hex(0xffffff), s * 0.06);
    for (const double dx : {-0.2, 0.14}) {
        // Each note head is centred 0.08 s left of its stem (-0.2 against -0.12, 0.14 against
        // 0.22) and 0.02 s below the stem's end. Its half width of 0.1 s makes it overlap the
        // stem.
        ellipse(cr, x + s * dx, y + s * (dx < 0 ? 0.22 : 0.14), s * 0.1, s * 0.075);
        setColor(cr, hex(0xffffff));
        cairo_fill(cr);
    }
}

void speaker(Canvas& c, double x, double y, double s) {
    cairo_t* cr = c.cr();
    cairo_move_to(cr, x - s * 0.3, y - s * 0.1);
    cairo_line_to(cr, x - s * 0.15, y - s * 0.1);
    cairo_line_to(cr, x + s * 0.05, y - s * 0.28);
    cairo_line_to(cr, x + s * 0.05, y + s * 0.28);
    cairo_line_to(cr, x - s * 0.15, y + s * 0.1);
    cairo_line_to(cr, x - s * 0.3, y + s * 0.1);
    cairo_close_path(cr);
    setColor(cr, hex(0xffffff));
    cairo_fill(cr);
    for (int i = 1; i <= 2; ++i) {
        // Without a new path, cairo_arc would add a line from any point left over to the start of
        // the wave. The radii are 0.12 s and 0.24 s.
        cairo_new_path(cr);
        cairo_arc(cr, x + s * 0.05, y, s * 0.12 * i, -0.8, 0.8);
        strokeSymbol(cr, hex(0xffffff), s * 0.045);
    }
}

} // namespace

// Maps a tool number to a kind that drawIcon knows, so 2 gives "hammer". Numbers outside 0 to 5
// give "star". The limit 6 must follow the length of the table, and the table's order is the tool
// numbering. The returned text is a literal, so the caller must not free it.
const char* toolIconKind(int tool) {
    static const char* kinds[] = {"clock", "moves", "hammer", "shuffle", "wand", "boost"};
    return (tool >= 0 && tool < 6) ? kinds[tool] : "star";
}

// Matches names exactly, including case. Green has no test of its own: "green" and unknown names
// alike reach the last line.
Rgb buttonColour(const std::string& name) {
    if (name == "orange")
        return hex(0xff9a1f);
    if (name == "blue")
        return hex(0x3aa0ff);
    if (name == "red")
        return hex(0xf0474f);
    if (name == "grey")
        return hex(0x9aa0ad);
    if (name == "purple")
        return hex(0x9a5cf0);
    return hex(0x5cc93a);
}

// The kind must match exactly. Several branches add to the context's current path straight away,
// so the caller must not leave an unfinished path there, or it would be stroked or filled with the
// icon.
bool drawIcon(Canvas& c, const std::string& kind, double x, double y, double s) {
    cairo_t* cr = c.cr();
    if (kind == "coin")
        coin(c, x, y, s);
    else if (kind == "gem")
        gemIcon(c, x, y, s);
    else if (kind == "energy")
        energy(c, x, y, s);
    else if (kind == "star")
        starIcon(c, x, y, s, true);
    else if (kind == "star_empty")
        starIcon(c, x, y, s, false);
    else if (kind == "clock")
        clock(c, x, y, s);
    else if (kind == "moves")
        moves(c, x, y, s);
    else if (kind == "hammer")
        hammer(c, x, y, s);
    else if (kind == "shuffle")
        shuffle(c, x, y, s);
    else if (kind == "wand")
        wand(c, x, y, s);
    else if (kind == "boost")
        boost(c, x, y, s);
    else if (kind == "music")
        music(c, x, y, s);
    else if (kind == "sound")
        speaker(c, x, y, s);
    else if (kind == "close" || kind == "cross") {
        // Both diagonals go into one path. Stroked one after the other, the dark rim of the second
        // would cut across the first.
        cairo_move_to(cr, x - s * 0.22, y - s * 0.22);
        cairo_line_to(cr, x + s * 0.22, y + s * 0.22);
        cairo_move_to(cr, x + s * 0.22, y - s * 0.22);
        cairo_line_to(cr, x - s * 0.22, y + s * 0.22);
        strokeSymbol(cr, kind == "cross" ? hex(0xff4040) : hex(0xffffff), s * 0.12);
    } else if (kind == "check") {
        cairo_move_to(cr, x - s * 0.25, y);
        cairo_line_to(cr, x - s * 0.06, y + s * 0.2);
        cairo_line_to(cr, x + s * 0.28, y - s * 0.2);
        strokeSymbol(cr, hex(0xffffff), s * 0.12);
    } else if (kind == "play" || kind == "next") {
        cairo_move_to(cr, x - s * 0.16, y - s * 0.24);
        cairo_line_to(cr, x + s * 0.24, y);
        cairo_line_to(cr, x - s * 0.16, y + s * 0.24);
        cairo_close_path(cr);
        strokeSymbol(cr, hex(0xffffff), s * 0.06);
        if (kind == "next") {
            // The bar needs its own stroke because it is wider than the triangle's line. It stands
            // at 0.3 s, just beyond the triangle's tip at 0.24 s.
            cairo_move_to(cr, x + s * 0.3, y - s * 0.24);
            cairo_line_to(cr, x + s * 0.3, y + s * 0.24);
            strokeSymbol(cr, hex(0xffffff), s * 0.07);
        }
    } else if (kind == "pause") {
        for (const double dx : {-0.1, 0.1}) {
            cairo_move_to(cr, x + s * dx, y - s * 0.2);
            cairo_line_to(cr, x + s * dx, y + s * 0.2);
        }
        strokeSymbol(cr, hex(0xffffff), s * 0.1);
    } else if (kind == "home") {
        cairo_move_to(cr, x - s * 0.28, y - s * 0.02);
        cairo_line_to(cr, x, y - s * 0.28);
        cairo_line_to(cr, x + s * 0.28, y - s * 0.02);
        cairo_move_to(cr, x - s * 0.18, y - s * 0.08);
        cairo_line_to(cr, x - s * 0.18, y + s * 0.24);
        cairo_line_to(cr, x + s * 0.18, y + s * 0.24);
        cairo_line_to(cr, x + s * 0.18, y - s * 0.08);
        strokeSymbol(cr, hex(0xffffff), s * 0.07);
    } else if (kind == "retry") {
        // The sweep is 1.8 pi, or 324 degrees, which leaves a 36 degree gap near the top. The
        // arrowhead below covers the arc's start, at about (x + 0.1 s, y - 0.2 s).
        cairo_arc(cr, x, y, s * 0.22, -M_PI * 0.35, M_PI * 1.45);
        strokeSymbol(cr, hex(0xffffff), s * 0.08);
        cairo_move_to(cr, x + s * 0.08, y - s * 0.34);
        cairo_line_to(cr, x + s * 0.26, y - s * 0.2);
        cairo_line_to(cr, x + s * 0.06, y - s * 0.1);
        cairo_close_path(cr);
        setColor(cr, hex(0xffffff));
        cairo_fill(cr);
    } else if (kind == "settings") {
        star(cr, x, y, s * 0.32, s * 0.24, 8, 0);
        setColor(cr, hex(0xffffff));
        cairo_fill(cr);
        // The hub is painted in a fixed colour, not cut out, so the button behind does not show
        // through it.
        cairo_arc(cr, x, y, s * 0.1, 0, 2 * M_PI);
        setColor(cr, hex(0x4a5a80));
        cairo_fill(cr);
    } else if (kind == "shop") {
        roundedRect(cr, x - s * 0.26, y - s * 0.08, s * 0.52, s * 0.34, s * 0.05);
        setColor(cr, hex(0xffffff));
        cairo_fill(cr);
        cairo_arc(cr, x, y - s * 0.08, s * 0.15, M_PI, 2 * M_PI);
        strokeSymbol(cr, hex(0xffffff), s * 0.05);
    } else if (kind == "lock") {
        // The shackle is drawn first so that the body hides its ends, which reach 0.02 s below the
        // body's top edge.
        cairo_arc(cr, x, y - s * 0.08, s * 0.14, M_PI, 2 * M_PI);
        strokeSymbol(cr, hex(0xdfe5ee), s * 0.07);
        litShape(
            c,
            [&](cairo_t* p) {
                roundedRect(p, x - s * 0.22, y - s * 0.1, s * 0.44, s * 0.34, s * 0.06);
            },
            hex(0xf0b429), soft(s * 0.03));
    } else if (kind == "gift") {
        litShape(
            c,
            [&](cairo_t* p) {
                roundedRect(p, x - s * 0.3, y - s * 0.12, s * 0.6, s * 0.4, s * 0.06);
            },
            hex(0xff5a8a), soft(s * 0.035));
        cairo_rectangle(cr, x - s * 0.05, y - s * 0.12, s * 0.1, s * 0.4);
        setColor(cr, hex(0xffe066));
        cairo_fill(cr);
        for (int side = -1; side <= 1; side += 2) {
            // The two loops are centred 0.1 s to either side with a half width of 0.1 s, so they
            // meet in the middle above the ribbon.
            ellipse(cr, x + side * s * 0.1, y - s * 0.2, s * 0.1, s * 0.07);
            strokeSymbol(cr, hex(0xffe066), s * 0.04);
        }
    } else if (kind == "calendar") {
        litShape(
            c,
            [&](cairo_t* p) {
                roundedRect(p, x - s * 0.3, y - s * 0.28, s * 0.6, s * 0.56, s * 0.08);
            },
            hex(0xffffff), soft(s * 0.03));
        roundedRect(cr, x - s * 0.3, y - s * 0.28, s * 0.6, s * 0.16, s * 0.06);
        setColor(cr, hex(0xf0474f));
        cairo_fill(cr);
        // The strip ends at y - 0.12 s and the page at y + 0.28 s, so y + 0.08 s is the middle of
        // the white part.
        outlinedText(cr, "7", x, y + s * 0.08, s * 0.3, hex(0x3a3a5a), hex(0xffffff), 0, 0);
    } else if (kind == "back") {
        // An arrow pointing left.
        cairo_move_to(cr, x + s * 0.26, y);
        cairo_line_to(cr, x - s * 0.22, y);
        cairo_move_to(cr, x - s * 0.04, y - s * 0.2);
        cairo_line_to(cr, x - s * 0.24, y);
        cairo_line_to(cr, x - s * 0.04, y + s * 0.2);
        strokeSymbol(cr, hex(0xffffff), s * 0.11);
    } else {
        // Reached before any drawing call, so an unknown kind leaves the canvas as it was.
        return false;
    }
    return true;
}

} // namespace art
