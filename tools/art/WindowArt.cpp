// Window and button pictures: the UI kit the layouts use, the level screen's buttons, the shop's
// rows, buttons and piles, and the daily sign-in pictures.
#include "tools/art/Icons.h"
#include "tools/art/Recipes.h"

#include <cmath>
#include <string>

namespace art {

namespace {

// button COLOUR normal|pressed [ICON|-] [WORDS...]: a rounded, glossy button. Pressed buttons are
// darker and sit lower, as if pushed in. The single word "_" draws no words but keeps the icon at
// the left, where the game's own title (a price after a few spaces) leaves it room.
void button(Canvas& c, const CatalogueEntry& e) {
    const bool pressed = arg(e, 1) == "pressed";
    Rgb col = buttonColour(arg(e, 0));
    if (pressed) {
        col = darker(col, 0.15);
    }
    const double w = c.width(), h = c.height();
    const double dy = pressed ? 3 : 0;
    panel(c, 4, 4 + dy, w - 8, h - 12, (h - 12) * 0.4, col, 3, pressed ? 0.15 : 0.35);
    const std::string iconKind = arg(e, 2, "-");
    const bool titledByGame = joinArgs(e, 3) == "_";
    const std::string text = titledByGame ? "" : joinArgs(e, 3);
    cairo_t* cr = c.cr();
    double tx = w / 2;
    if (iconKind != "-") {
        const double s = (h - 12) * 0.8;
        const double ix = text.empty() && !titledByGame ? w / 2 : 8 + s * 0.7;
        drawIcon(c, iconKind, ix, (h - 8) / 2 + dy, s);
        tx = text.empty() ? tx : (ix + s * 0.5 + w - 8) / 2;
    }
    if (!text.empty()) {
        double size = (h - 12) * 0.5;
        const double room = iconKind == "-" ? w * 0.8 : w - tx - 14 + (tx - w / 2);
        const double tw = textWidth(cr, text, size);
        if (tw > room) {
            size *= room / tw;
        }
        outlinedText(cr, text, tx, (h - 8) / 2 + dy, size, hex(0xffffff), darker(col, 0.6),
                     size * 0.09, 0.25);
    }
}

// round_button COLOUR normal|pressed ICON [off]: a round icon button; "off" adds a red slash.
void roundButton(Canvas& c, const CatalogueEntry& e) {
    const bool pressed = arg(e, 1) == "pressed";
    Rgb col = buttonColour(arg(e, 0));
    if (pressed) {
        col = darker(col, 0.15);
    }
    const double s = std::min(c.width(), c.height());
    const double dy = pressed ? 2 : 0;
    LitStyle st = softStyle(s * 0.04);
    st.shadow = pressed ? 0.15 : 0.35;
    litShape(
        c, [&](cairo_t* p) { cairo_arc(p, c.cx(), c.cy() - 2 + dy, s * 0.42, 0, 2 * M_PI); }, col,
        st);
    drawIcon(c, arg(e, 2, "play"), c.cx(), c.cy() - 2 + dy, s * 0.6);
    if (arg(e, 3) == "off") {
        cairo_t* cr = c.cr();
        cairo_move_to(cr, c.cx() - s * 0.25, c.cy() - s * 0.25 + dy);
        cairo_line_to(cr, c.cx() + s * 0.25, c.cy() + s * 0.25 + dy);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        strokePreserve(cr, hex(0xffffff), s * 0.12);
        stroke(cr, hex(0xe8263a), s * 0.07);
    }
}

// window_panel [COLOUR]: the body of a window: a cream card with a coloured frame.
void windowPanel(Canvas& c, const CatalogueEntry& e) {
    const double w = c.width(), h = c.height();
    const Rgb frame = buttonColour(arg(e, 0, "blue"));
    panel(c, 6, 6, w - 12, h - 14, 36, frame, 4, 0.4);
    panel(c, 22, 22, w - 44, h - 46, 24, hex(0xfff6e3), 2.5, 0);
}

// inner_panel: a recessed box inside windows (lists, goal boxes).
void innerPanel(Canvas& c, const CatalogueEntry&) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    roundedRect(cr, 2, 2, w - 4, h - 4, 16);
    drawWithGradient(cr, cairo_pattern_create_linear(0, 0, 0, h),
                     {{0, 0.87, 0.8, 0.68}, {0.15, 0.95, 0.9, 0.8}, {1, 0.97, 0.93, 0.85}},
                     cairo_fill_preserve);
    stroke(cr, hex(0xb89a70), 2);
}

// bar bg|fill: the score and progress bar track and its fill.
void bar(Canvas& c, const CatalogueEntry& e) {
    const double w = c.width(), h = c.height();
    if (arg(e, 0) == "fill") {
        panel(c, 1, 1, w - 2, h - 2, h / 2 - 1, hex(0x6fe04a), 1.5, 0);
    } else {
        cairo_t* cr = c.cr();
        roundedRect(cr, 1, 1, w - 2, h - 2, h / 2 - 1);
        setColor(cr, hex(0x2a2350), 0.85);
        cairo_fill_preserve(cr);
        stroke(cr, hex(0x9a8ce0), 2);
    }
}

// pile coin|gem N: a heap of coins or gems, bigger for larger N (1..4 or 30/80/200).
void pile(Canvas& c, const CatalogueEntry& e) {
    const std::string kind = arg(e, 0, "coin");
    int n = e.value > 0 ? e.value : argInt(e, 1, 1);
    const int count = n >= 200 ? 6 : n >= 80 ? 4 : n >= 30 ? 2 : std::min(6, 1 + n);
    const double s = std::min(c.width(), c.height()) * 0.42;
    static const double spots[][2] = {{0.5, 0.62}, {0.3, 0.66}, {0.7, 0.66},
                                      {0.4, 0.45}, {0.6, 0.45}, {0.5, 0.3}};
    for (int i = 0; i < count; ++i) {
        drawIcon(c, kind, c.width() * spots[i][0], c.height() * spots[i][1], s);
    }
}

// row_panel: a shop row.
void rowPanel(Canvas& c, const CatalogueEntry&) {
    panel(c, 4, 4, c.width() - 8, c.height() - 12, 24, hex(0xfff3d6), 3, 0.3);
}

// top_bar / bottom_bar: the translucent strips behind the HUD and map buttons.
void strip(Canvas& c, const CatalogueEntry& e) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    const bool top = arg(e, 0) == "top";
    roundedRect(cr, -30, top ? -30 : 0, w + 60, h + 30, 30);
    drawWithGradient(cr, cairo_pattern_create_linear(0, 0, 0, h),
                     {{0, 0.27, 0.2, 0.55, 0.92}, {1, 0.16, 0.11, 0.38, 0.92}},
                     cairo_fill_preserve);
    stroke(cr, hex(0xb9a6ff), 3);
}

// counter_bg: rounded badge behind the moves counter and similar numbers.
void counterBg(Canvas& c, const CatalogueEntry& e) {
    panel(c, 4, 4, c.width() - 8, c.height() - 10, 20, buttonColour(arg(e, 0, "purple")), 3, 0.3);
}

// pill COLOUR: a small rounded tag (prices, counts).
void pill(Canvas& c, const CatalogueEntry& e) {
    const double h = c.height();
    panel(c, 2, 2, c.width() - 4, h - 5, (h - 5) / 2, buttonColour(arg(e, 0, "orange")), 2, 0.2);
}

// tool_slot COLOUR [selected]: the round background of a tool button.
void toolSlot(Canvas& c, const CatalogueEntry& e) {
    const double s = std::min(c.width(), c.height());
    litShape(
        c, [&](cairo_t* p) { cairo_arc(p, c.cx(), c.cy(), s * 0.44, 0, 2 * M_PI); },
        buttonColour(arg(e, 0, "blue")), softStyle(s * 0.035));
    cairo_t* cr = c.cr();
    cairo_arc(cr, c.cx(), c.cy(), s * 0.34, 0, 2 * M_PI);
    setColor(cr, hex(0x000000), 0.15);
    cairo_fill(cr);
    if (arg(e, 1) == "selected") {
        cairo_arc(cr, c.cx(), c.cy(), s * 0.46, 0, 2 * M_PI);
        stroke(cr, hex(0xfff06b), 4);
        drawIcon(c, "check", c.width() * 0.78, c.height() * 0.78, s * 0.34);
    }
}

// badge COLOUR TEXT: a small round number badge.
void badge(Canvas& c, const CatalogueEntry& e) {
    const double s = std::min(c.width(), c.height());
    const Rgb col = buttonColour(arg(e, 0, "red"));
    litShape(
        c, [&](cairo_t* p) { cairo_arc(p, c.cx(), c.cy(), s * 0.42, 0, 2 * M_PI); }, col,
        softStyle(s * 0.05));
    const std::string text = joinArgs(e, 1);
    if (!text.empty()) {
        outlinedText(c.cr(), text, c.cx(), c.cy(), s * 0.5, hex(0xffffff), darker(col, 0.6), 1.5,
                     0);
    }
}

} // namespace

void registerWindowRecipes() {
    auto& r = recipes();
    r["button"] = button;
    r["round_button"] = roundButton;
    r["window_panel"] = windowPanel;
    r["inner_panel"] = innerPanel;
    r["bar"] = bar;
    r["pile"] = pile;
    r["row_panel"] = rowPanel;
    r["strip"] = strip;
    r["counter_bg"] = counterBg;
    r["pill"] = pill;
    r["tool_slot"] = toolSlot;
    r["badge"] = badge;
}

} // namespace art
