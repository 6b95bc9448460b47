// Pictures of the level screen: goal and tool icons, score digits, the combo label, the bonus-time
// banner, score sparkles, tutorial highlights and pictures, rank medals.
#include "tools/art/Icons.h"
#include "tools/art/Recipes.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <string>

namespace art {

namespace {

double fitSize(cairo_t* cr, const std::string& text, double size, double maxWidth) {
    const double w = textWidth(cr, text, size);
    return w > maxWidth ? size * maxWidth / w : size;
}

// icon KIND [disc-colour]: an icon filling the frame, optionally on a lit disc.
void icon(Canvas& c, const CatalogueEntry& e) {
    const double s = std::min(c.width(), c.height());
    if (e.args.size() > 1) {
        litShape(
            c, [&](cairo_t* p) { cairo_arc(p, c.cx(), c.cy(), s * 0.45, 0, 2 * M_PI); },
            buttonColour(e.args[1]), softStyle(s * 0.04));
        drawIcon(c, arg(e, 0), c.cx(), c.cy(), s * 0.7);
    } else {
        drawIcon(c, arg(e, 0), c.cx(), c.cy(), s * 0.92);
    }
}

// icon_lit KIND: an icon on a golden glow inside a bright ring, for the one item of a row that
// is on offer now (the day of the daily sign-in that Collect gives).
void iconLit(Canvas& c, const CatalogueEntry& e) {
    cairo_t* cr = c.cr();
    const double s = std::min(c.width(), c.height());
    const PathFn disc = [&](cairo_t* p) { cairo_arc(p, c.cx(), c.cy(), s * 0.4, 0, 2 * M_PI); };
    glow(c, disc, static_cast<int>(s * 0.06), hex(0xffe46b), 0.9);
    cairo_arc(cr, c.cx(), c.cy(), s * 0.42, 0, 2 * M_PI);
    setColor(cr, hex(0xffffff));
    cairo_set_line_width(cr, s * 0.05);
    cairo_stroke(cr);
    drawIcon(c, arg(e, 0), c.cx(), c.cy(), s * 0.74);
}

// icon_from RECIPE VALUE [ARG]: another recipe's picture (drawn at its own size) fitted into the
// frame.
void iconFrom(Canvas& c, const CatalogueEntry& e) {
    const auto found = recipes().find(arg(e, 0));
    if (found == recipes().end()) {
        return;
    }
    CatalogueEntry inner = e;
    inner.value = argInt(e, 1, -1);
    inner.args.clear();
    if (e.args.size() > 2) {
        inner.args.push_back(e.args[2]);
    }
    inner.width = inner.height = 75;
    Canvas src(75, 75);
    found->second(src, inner);
    cairo_t* cr = c.cr();
    cairo_save(cr);
    cairo_scale(cr, c.width() / 75.0, c.height() / 75.0);
    cairo_set_source_surface(cr, src.surface(), 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
}

// tool_icon: tool number -> its icon on a disc of the tool's colour.
void toolIcon(Canvas& c, const CatalogueEntry& e) {
    static const char* discs[] = {"blue", "green", "orange", "purple", "blue", "orange"};
    const double s = std::min(c.width(), c.height());
    const int tool = e.value;
    litShape(
        c, [&](cairo_t* p) { cairo_arc(p, c.cx(), c.cy(), s * 0.44, 0, 2 * M_PI); },
        buttonColour(discs[tool % 6]), softStyle(s * 0.035));
    drawIcon(c, toolIconKind(tool), c.cx(), c.cy(), s * 0.66);
}

// digits COLOUR: a text-atlas glyph sheet, glyphs "0".."9" left to right.
void digits(Canvas& c, const CatalogueEntry& e) {
    const Rgb fill = arg(e, 0) == "green" ? hex(0x8dff4a) : hex(0x6ad7ff);
    const Rgb rim = arg(e, 0) == "green" ? hex(0x1f6a12) : hex(0x16457a);
    const double gw = c.width() / 10.0;
    for (int d = 0; d < 10; ++d) {
        outlinedText(c.cr(), std::to_string(d), gw * d + gw / 2, c.height() / 2.0, c.height() * 0.8,
                     fill, rim, 2.4, 0.3);
    }
}

// title_text COLOUR WORDS...: bold outlined words fitted into the frame.
void titleText(Canvas& c, const CatalogueEntry& e) {
    const std::string text = joinArgs(e, 1);
    const Rgb fill = buttonColour(arg(e, 0));
    cairo_t* cr = c.cr();
    const double size = fitSize(cr, text, c.height() * 0.7, c.width() * 0.9);
    outlinedText(cr, text, c.cx(), c.cy(), size, lighter(fill, 0.3), darker(fill, 0.6), size * 0.09,
                 0.4);
}

// ribbon COLOUR [WORDS...]: a folded banner, with text when given.
void ribbon(Canvas& c, const CatalogueEntry& e) {
    const Rgb col = buttonColour(arg(e, 0));
    const double w = c.width(), h = c.height();
    cairo_t* cr = c.cr();
    for (int side = -1; side <= 1; side += 2) {
        const double x = side < 0 ? 0 : w;
        cairo_move_to(cr, x, h * 0.3);
        cairo_line_to(cr, x - side * w * 0.16, h * 0.3);
        cairo_line_to(cr, x - side * w * 0.16, h * 0.95);
        cairo_line_to(cr, x, h * 0.95);
        cairo_line_to(cr, x - side * w * 0.05, h * 0.62);
        cairo_close_path(cr);
        setColor(cr, darker(col, 0.3));
        cairo_fill(cr);
    }
    litShape(
        c, [&](cairo_t* p) { roundedRect(p, w * 0.08, h * 0.08, w * 0.84, h * 0.68, h * 0.12); },
        col, softStyle(3));
    const std::string text = joinArgs(e, 1);
    if (!text.empty()) {
        const double size = fitSize(cr, text, h * 0.42, w * 0.74);
        outlinedText(cr, text, w / 2, h * 0.42, size, hex(0xffffff), darker(col, 0.6), size * 0.08,
                     0.3);
    }
}

// Score sparkle frames 0..3: a twinkling star.
void scoreSparkle(Canvas& c, const CatalogueEntry& e) {
    cairo_t* cr = c.cr();
    const double pulse = 0.65 + 0.35 * std::sin(e.value * M_PI / 2);
    glow(
        c, [&](cairo_t* p) { cairo_arc(p, c.cx(), c.cy(), c.width() * 0.2 * pulse, 0, 2 * M_PI); },
        4, hex(0xfff0a0), 0.9);
    glint(cr, c.cx(), c.cy(), c.width() * 0.48 * pulse, 1.0);
    cairo_save(cr);
    cairo_translate(cr, c.cx(), c.cy());
    cairo_rotate(cr, M_PI / 4 + e.value * 0.2);
    glint(cr, 0, 0, c.width() * 0.28 * pulse, 0.8);
    cairo_restore(cr);
}

// A glowing trail pointing right (anchor at its right end).
void trail(Canvas& c, const CatalogueEntry&) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    drawWithGradient(cr, cairo_pattern_create_linear(0, 0, w, 0),
                     {{0, 1, 0.8, 0.2, 0}, {1, 1, 1, 0.85, 1}}, [&](cairo_t* p) {
                         cairo_move_to(p, 0, h / 2);
                         cairo_line_to(p, w - h / 2, h * 0.15);
                         cairo_arc(p, w - h / 2, h / 2, h * 0.35, -M_PI / 2, M_PI / 2);
                         cairo_line_to(p, 0, h / 2);
                         cairo_fill(p);
                     });
    glint(cr, w - h / 2, h / 2, h * 0.6, 1.0);
}

// Sparkling rays behind the bonus-time banner.
void rays(Canvas& c, const CatalogueEntry&) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    for (int i = 0; i < 18; ++i) {
        const double a = i * 2 * M_PI / 18;
        cairo_move_to(cr, w / 2, h / 2);
        cairo_line_to(cr, w / 2 + w * std::cos(a - 0.06), h / 2 + h * std::sin(a - 0.06));
        cairo_line_to(cr, w / 2 + w * std::cos(a + 0.06), h / 2 + h * std::sin(a + 0.06));
        cairo_close_path(cr);
    }
    drawWithGradient(cr, cairo_pattern_create_radial(w / 2, h / 2, 0, w / 2, h / 2, w / 2),
                     {{0, 1, 0.95, 0.6, 0.8}, {1, 1, 0.8, 0.3, 0}}, cairo_fill);
    for (int i = 0; i < 10; ++i) {
        glint(cr, w * (0.1 + 0.08 * i), h * (0.2 + 0.6 * ((i * 7) % 10) / 10.0), 8, 0.9);
    }
}

// Tutorial highlight: a glowing rounded frame; the dark panels of the overlay surround it.
void helpMask(Canvas& c, const CatalogueEntry&) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    glow(
        c, [&](cairo_t* p) { roundedRect(p, 5, 5, w - 10, h - 10, 14); }, 4, hex(0xfff2a0), 0.9);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    roundedRect(cr, 8, 8, w - 16, h - 16, 12);
    cairo_fill(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    roundedRect(cr, 6, 6, w - 12, h - 12, 13);
    setColor(cr, hex(0xffe46b));
    cairo_set_line_width(cr, 3);
    cairo_set_dash(cr, nullptr, 0, 0);
    cairo_stroke(cr);
}

// What tutorial picture N (1..18) shows: the gems lined up and what they become, for the
// tip that shows it (level 1's line gem, level 2's colour bomb, then floors, stones, the
// clock, viruses, gold, time gems and time bombs). Pictures 6 to 9 are not used by a tip.
struct GuidePicture {
    const char* result;
    int count;
};
constexpr GuidePicture GUIDE_PICTURES[] = {
    {"gem_line", 4},  {"gem_magic", 5}, {"floor", 3},     {"stone", 3}, {"gem_area", 5},
    {"mystery", 3},   {"egg", 3},       {"lock", 3},      {"cover", 3}, {"virus", 3},
    {"gem_magic", 5}, {"virus", 3},     {"gold", 3},      {"gold", 3},  {"time_badge", 3},
    {"stone", 3},     {"time_bomb", 3}, {"time_bomb", 3},
};

// Tutorial picture N: a row of gems becoming the piece the tip that shows it is about.
void guide(Canvas& c, const CatalogueEntry& e) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    panel(c, 4, 4, w - 8, h - 8, 18, hex(0xfff3d6), 3, 0.25);
    const int n = e.value;
    const GuidePicture& shown = GUIDE_PICTURES[static_cast<std::size_t>((n - 1 + 18) % 18)];
    const int colour = 1 + n % 6;
    const int count = shown.count;
    // The gems share what the arrow and the result (120 wide) leave of the picture.
    const double cell = std::min(46.0, (w * 0.92 - 120) / count);
    const double x0 = w * 0.08;
    for (int i = 0; i < count; ++i) {
        CatalogueEntry g;
        g.value = colour;
        Canvas gem(70, 70);
        recipes().at("gem")(gem, g);
        cairo_save(cr);
        cairo_translate(cr, x0 + i * cell, h / 2 - cell / 2);
        cairo_scale(cr, cell / 70, cell / 70);
        cairo_set_source_surface(cr, gem.surface(), 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
    }
    const double ax = x0 + count * cell + 10;
    cairo_move_to(cr, ax, h / 2 - 12);
    cairo_line_to(cr, ax + 26, h / 2);
    cairo_line_to(cr, ax, h / 2 + 12);
    cairo_close_path(cr);
    setColor(cr, hex(0xff8a1c));
    cairo_fill(cr);
    const std::string result = shown.result;
    CatalogueEntry r;
    r.value = result == "floor" ? 12 : result == "stone" ? 12 : result == "lock" ? 31 : colour;
    if (result == "virus") {
        r.args = {"a"};
    }
    const auto found = recipes().find(result);
    if (found != recipes().end()) {
        // Line and area gems are drawn over a gem; a time gem is a gem with its badge.
        const bool overGem = result == "gem_line" || result == "gem_area";
        const bool badged = result == "time_badge";
        const int size = overGem ? 84 : badged ? 70 : 75;
        Canvas pic(size, size);
        if (badged) {
            recipes().at("gem")(pic, r);
        }
        found->second(pic, r);
        if (overGem) {
            Canvas gem(70, 70);
            recipes().at("gem")(gem, r);
            cairo_set_source_surface(pic.cr(), gem.surface(), 7, 7);
            cairo_paint(pic.cr());
        }
        const double target = 70;
        cairo_save(cr);
        cairo_translate(cr, ax + 36, h / 2 - target / 2);
        cairo_scale(cr, target / size, target / size);
        cairo_set_source_surface(cr, pic.surface(), 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
    }
}

// The tutorial's pointing hand: a white glove whose fingertip is 8 units from the picture's
// lower left corner, the back of the hand reaching up and right, so the arrow panel it sits
// on points at its own corner and leaves the pointed-at piece in view.
void guideHand(Canvas& c, const CatalogueEntry&) {
    cairo_t* cr = c.cr();
    const double h = c.height();
    // Drawn pointing straight down from the fingertip at (0, 0), then turned down-left.
    const auto turned = [h](cairo_t* p, const std::function<void()>& draw) {
        cairo_save(p);
        cairo_translate(p, 8, h - 8);
        cairo_rotate(p, M_PI * 0.2);
        draw();
        cairo_restore(p);
    };
    const PathFn glove = [&turned](cairo_t* p) {
        turned(p, [p] {
            roundedRect(p, -8, -48, 16, 48, 8);  // the index finger
            roundedRect(p, -9, -82, 44, 40, 14); // the back of the hand
            for (int k = 0; k < 3; ++k) {        // the curled fingers
                cairo_new_sub_path(p);
                cairo_arc(p, 14 + 8.5 * k, -42, 6, 0, 2 * M_PI);
            }
            cairo_new_sub_path(p);
            cairo_save(p);
            cairo_translate(p, -9, -62);
            cairo_rotate(p, -0.5);
            cairo_scale(p, 7, 12);
            cairo_arc(p, 0, 0, 1, 0, 2 * M_PI); // the thumb
            cairo_restore(p);
        });
    };
    softShadow(c, glove, 2, 3, 3, 0.35);
    // The dark rim under the fill, so the parts read as one glove.
    glove(cr);
    setColor(cr, hex(0x3a2a5a));
    cairo_set_line_width(cr, 5);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    glove(cr);
    setColor(cr, hex(0xffffff));
    cairo_fill(cr);
    // Creases where the curled fingers meet the back of the hand.
    turned(cr, [cr] {
        for (int k = 0; k < 2; ++k) {
            cairo_move_to(cr, 18.25 + 8.5 * k, -45);
            cairo_line_to(cr, 18.25 + 8.5 * k, -39);
        }
        cairo_move_to(cr, 8, -44);
        cairo_line_to(cr, 8, -30);
    });
    setColor(cr, hex(0x3a2a5a), 0.6);
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
}

// Medal for the first three places of the leaderboard.
void medal(Canvas& c, const CatalogueEntry& e) {
    static const std::uint32_t colours[] = {0xffc61a, 0xcfd6e0, 0xd98a4a};
    const Rgb col = hex(colours[(e.value - 1) % 3]);
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    for (int side = -1; side <= 1; side += 2) {
        cairo_move_to(cr, w / 2 + side * 4, h * 0.5);
        cairo_line_to(cr, w / 2 + side * 14, 2);
        cairo_line_to(cr, w / 2 + side * 24, 2);
        cairo_line_to(cr, w / 2 + side * 12, h * 0.5);
        cairo_close_path(cr);
        setColor(cr, side < 0 ? hex(0xe8434e) : hex(0x3a7fe8));
        cairo_fill(cr);
    }
    LitStyle st = softStyle(2.2);
    st.sparkle = true;
    litShape(
        c, [&](cairo_t* p) { cairo_arc(p, w / 2, h * 0.62, w * 0.32, 0, 2 * M_PI); }, col, st);
    outlinedText(cr, std::to_string(e.value), w / 2, h * 0.63, w * 0.36, hex(0xffffff),
                 darker(col, 0.55), 2, 0.2);
}

} // namespace

void registerHudRecipes() {
    auto& r = recipes();
    r["icon"] = icon;
    r["icon_lit"] = iconLit;
    r["icon_from"] = iconFrom;
    r["tool_icon"] = toolIcon;
    r["digits"] = digits;
    r["title_text"] = titleText;
    r["ribbon"] = ribbon;
    r["score_sparkle"] = scoreSparkle;
    r["trail"] = trail;
    r["rays"] = rays;
    r["help_mask"] = helpMask;
    r["guide"] = guide;
    r["guide_hand"] = guideHand;
    r["medal"] = medal;
}

} // namespace art
