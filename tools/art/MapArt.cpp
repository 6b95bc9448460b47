// World map images with their winding road, the level buttons, full-screen backgrounds,
// leaderboard portraits and the star particle.
#include "game/progress/MapSpots.h"
#include "tools/art/Icons.h"
#include "tools/art/Recipes.h"

#include <cmath>
#include <string>
#include <vector>

namespace art {

namespace {

struct Pt {
    double x, y;
};

double noise(int i) {
    const double v = std::sin(i * 37.719 + 4.1) * 15731.743;
    return v - std::floor(v);
}

// Level positions per map image, in design units from the image's bottom-left (map scale 5/3):
// the spots the world map puts its level buttons on.
const std::vector<std::vector<Pt>>& mapPositions() {
    static const std::vector<std::vector<Pt>> lists = [] {
        std::vector<std::vector<Pt>> out;
        for (const std::vector<MapSpot>& spots : mapLevelSpots()) {
            std::vector<Pt>& picture = out.emplace_back();
            for (const MapSpot& spot : spots) {
                picture.push_back(Pt{spot.x, spot.y});
            }
        }
        return out;
    }();
    return lists;
}

struct Theme {
    std::uint32_t ground, groundDark, road, tree;
};

Theme theme(int map) {
    static const Theme themes[] = {
        {0x7fd45a, 0x4fa83a, 0xf3dba0, 0x2f8f3a}, {0x5cb85a, 0x3a8a45, 0xe6cf96, 0x1f6b35},
        {0xf2dc8f, 0x7fd0e8, 0xfff2cc, 0x3aa24a}, {0xeab86a, 0xc98a45, 0xfbe3b0, 0x6a9a3a},
        {0xe8f4ff, 0xa9d2f0, 0xffffff, 0x3a7a6a}, {0xffc2dc, 0xf08cbc, 0xfff0f6, 0xd05aa0},
        {0xf0a060, 0xc8603a, 0xffe0b0, 0xb0402a}, {0x6a5ab8, 0x3a2f7a, 0xd8ccff, 0x2a6a8a},
    };
    return themes[(map - 1) % 8];
}

// Scaled image point of a design position.
Pt toImage(Pt p, double h) {
    return Pt{p.x * 0.6, h - p.y * 0.6};
}

// The map numbers stack 1, 2 … 8, 1, 2 …: the one above and the one below map `n`.
int mapAbove(int n) {
    return n % 8 + 1;
}
int mapBelow(int n) {
    return (n + 6) % 8 + 1;
}

// Where the road crosses from the top edge of map `n` into the bottom edge of the map above,
// in design units: halfway between the last level of one and the first level of the other.
double seamX(int n) {
    return (mapPositions()[n - 1].back().x + mapPositions()[mapAbove(n) - 1].front().x) / 2;
}

// The colour both sides of a seam fade to at their shared edge, ground and road alike.
Rgb groundOf(const Theme& t) {
    return mix(hex(t.ground), hex(t.groundDark), 0.25);
}
Rgb seamGround(int n) {
    return mix(groundOf(theme(n)), groundOf(theme(mapAbove(n))), 0.5);
}
Rgb seamRoad(int n) {
    return mix(hex(theme(n).road), hex(theme(mapAbove(n)).road), 0.5);
}

// How far from an edge the picture has faded to the seam's colours (image pixels).
constexpr double SEAM_BAND = 90;
constexpr double ROAD_SEAM_BAND = 60;

// A vertical gradient over a picture `h` high: `top` (opaque) at the top edge, `middle` from
// `band` below it to `band` above the bottom edge, `bottom` at the bottom edge, with the
// given opacities.
cairo_pattern_t* edgeFade(double h, double band, Rgb top, Rgb middle, double middleAlpha,
                          Rgb bottom, double bottomAlpha) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, 1);
    cairo_pattern_add_color_stop_rgba(p, band / h, middle.r, middle.g, middle.b, middleAlpha);
    cairo_pattern_add_color_stop_rgba(p, 1 - band / h, middle.r, middle.g, middle.b, middleAlpha);
    cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, bottomAlpha);
    return p;
}

void roadPath(cairo_t* cr, const std::vector<Pt>& pts) {
    cairo_move_to(cr, pts[0].x, pts[0].y);
    for (size_t i = 1; i < pts.size(); ++i) {
        const Pt p0 = pts[i > 1 ? i - 2 : 0], p1 = pts[i - 1], p2 = pts[i],
                 p3 = pts[i + 1 < pts.size() ? i + 1 : i];
        cairo_curve_to(cr, p1.x + (p2.x - p0.x) / 6, p1.y + (p2.y - p0.y) / 6,
                       p2.x - (p3.x - p1.x) / 6, p2.y - (p3.y - p1.y) / 6, p2.x, p2.y);
    }
}

void tree(Canvas& c, double x, double y, double s, Rgb col) {
    LitStyle st;
    st.outline = 1.5;
    st.shadow = 0.25;
    st.shadowBlur = 2;
    st.sparkle = false;
    st.gloss = 0.3;
    cairo_t* cr = c.cr();
    cairo_rectangle(cr, x - s * 0.12, y, s * 0.24, s * 0.5);
    setColor(cr, hex(0x7a4a24));
    cairo_fill(cr);
    litShape(
        c,
        [&](cairo_t* p) {
            cairo_new_sub_path(p);
            cairo_arc(p, x, y - s * 0.3, s * 0.5, 0, 2 * M_PI);
            cairo_new_sub_path(p);
            cairo_arc(p, x - s * 0.35, y, s * 0.35, 0, 2 * M_PI);
            cairo_new_sub_path(p);
            cairo_arc(p, x + s * 0.35, y, s * 0.35, 0, 2 * M_PI);
        },
        col, st);
}

// map N [start]: one map image. The road passes every level position and crosses the top and
// bottom edges upright at the seam x it shares with the neighbouring image, and near those
// edges ground and road fade to the seam's colours, so stacked images join into one landscape
// with one road. The start image begins at a village instead of a seam below.
void mapImage(Canvas& c, const CatalogueEntry& e) {
    cairo_t* cr = c.cr();
    const int n = e.value > 0 ? e.value : 1;
    const double w = c.width(), h = c.height();
    const Theme t = theme(n);
    const Rgb g = hex(t.ground), gd = hex(t.groundDark);
    drawWithGradient(cr, cairo_pattern_create_linear(0, 0, w, h),
                     {stopAt(0, g), stopAt(1, mix(g, gd, 0.5))}, cairo_paint);
    // Soft patches of texture.
    for (int i = 0; i < 40; ++i) {
        ellipse(cr, noise(i + n * 100) * w, noise(i + n * 100 + 50) * h, 30 + 40 * noise(i + 7),
                12 + 16 * noise(i + 9));
        setColor(cr, i % 2 ? lighter(g, 0.25) : gd, 0.25);
        cairo_fill(cr);
    }
    const bool start = arg(e, 0) == "start";
    const int map = (n - 1) % 8 + 1;
    std::vector<Pt> pts;
    // Five points in a vertical line at each edge: the curve is straight and upright from the
    // edge to 20 pixels inside, wider than the road is thick, so its sides meet the
    // neighbour's road in line.
    const double entryX = seamX(mapBelow(map)) * 0.6, exitX = seamX(map) * 0.6;
    for (double y : {h + 40, h + 20, h, h - 20, h - 40}) {
        pts.push_back(Pt{entryX, y});
    }
    for (const Pt& q : mapPositions()[map - 1]) {
        pts.push_back(toImage(q, h));
    }
    for (double y : {40.0, 20.0, 0.0, -20.0, -40.0}) {
        pts.push_back(Pt{exitX, y});
    }
    // Trees and flowers away from the road, and away from the edges where the ground fades.
    int placed = 0;
    for (int i = 0; i < 200 && placed < 16; ++i) {
        const double x = 15 + noise(i * 3 + n * 31) * (w - 30),
                     y = SEAM_BAND + noise(i * 3 + n * 31 + 1) * (h - 2 * SEAM_BAND);
        bool clear = true;
        for (size_t k = 0; k + 1 < pts.size() && clear; ++k) {
            for (int s = 0; s <= 8; ++s) {
                const double qx = pts[k].x + (pts[k + 1].x - pts[k].x) * s / 8.0;
                const double qy = pts[k].y + (pts[k + 1].y - pts[k].y) * s / 8.0;
                if (std::hypot(qx - x, qy - y) < 55) {
                    clear = false;
                    break;
                }
            }
        }
        if (!clear) {
            continue;
        }
        ++placed;
        tree(c, x, y, 16 + 10 * noise(i + 5), hex(t.tree));
    }
    for (int i = 0; i < 30; ++i) {
        const double x = noise(i + n * 7 + 300) * w, y = noise(i + n * 7 + 400) * h;
        cairo_arc(cr, x, y, 2.2, 0, 2 * M_PI);
        setColor(cr, gemColour(1 + i % 6), 0.85);
        cairo_fill(cr);
    }
    // The ground fades to the seams' colour at the edges (the start image's bottom stays).
    cairo_pattern_t* fade = edgeFade(h, SEAM_BAND, seamGround(map), groundOf(t), 0,
                                     seamGround(mapBelow(map)), start ? 0 : 1);
    cairo_set_source(cr, fade);
    cairo_paint(cr);
    cairo_pattern_destroy(fade);
    // Road: a dark edge, the light surface and dashed stepping stones, each fading to the
    // seam's road colour at the edges; the dashes stop short of the edges.
    const Rgb road = hex(t.road);
    const Rgb roadBelow = start ? road : seamRoad(mapBelow(map));
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    roadPath(cr, pts);
    strokePreserve(cr, Rgb{0, 0, 0}, 34, 0.18);
    for (const auto& [width, shade] : {std::pair{28.0, 0.3}, std::pair{22.0, 0.0}}) {
        cairo_pattern_t* colour = edgeFade(h, ROAD_SEAM_BAND, darker(seamRoad(map), shade),
                                           darker(road, shade), 1, darker(roadBelow, shade), 1);
        cairo_set_source(cr, colour);
        cairo_set_line_width(cr, width);
        cairo_stroke_preserve(cr);
        cairo_pattern_destroy(colour);
    }
    cairo_save(cr);
    cairo_rectangle(cr, 0, ROAD_SEAM_BAND * 0.5, w, h - ROAD_SEAM_BAND);
    cairo_clip(cr);
    const double dash[] = {6, 14};
    cairo_set_dash(cr, dash, 2, 0);
    stroke(cr, Rgb{1, 1, 1}, 5, 0.7);
    cairo_set_dash(cr, nullptr, 0, 0);
    cairo_restore(cr);
    cairo_new_path(cr);
    if (start) {
        // The first image ends in a little village at the bottom.
        for (int i = 0; i < 3; ++i) {
            const double x = 60 + i * 130, y = h - 40;
            panel(c, x, y - 30, 50, 34, 4, hex(0xfff0d0), 2, 0.25);
            cairo_move_to(cr, x - 6, y - 28);
            cairo_line_to(cr, x + 25, y - 52);
            cairo_line_to(cr, x + 56, y - 28);
            cairo_close_path(cr);
            setColor(cr, hex(0xe8434e));
            cairo_fill(cr);
        }
    }
}

// background game|start|shop: full-screen pictures shown at scale 2.
void background(Canvas& c, const CatalogueEntry& e) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    const std::string kind = arg(e, 0, "game");
    const Rgb top = kind == "shop"    ? hex(0xff9a5a)
                    : kind == "start" ? hex(0x7fd0ff)
                                      : hex(0x3a2f8a);
    const Rgb bottom = kind == "shop"    ? hex(0x8a3ab8)
                       : kind == "start" ? hex(0xc8f0ff)
                                         : hex(0x1a1445);
    drawWithGradient(cr, cairo_pattern_create_linear(0, 0, 0, h),
                     {stopAt(0, top), stopAt(1, bottom)}, cairo_paint);
    if (kind == "shop") {
        for (int i = -10; i < 20; i += 2) {
            cairo_move_to(cr, i * 40, 0);
            cairo_line_to(cr, i * 40 + 40, 0);
            cairo_line_to(cr, i * 40 + 40 + h * 0.5, h);
            cairo_line_to(cr, i * 40 + h * 0.5, h);
            cairo_close_path(cr);
        }
        setColor(cr, Rgb{1, 1, 1}, 0.08);
        cairo_fill(cr);
    }
    if (kind == "start") {
        for (int layer = 0; layer < 3; ++layer) {
            const double base = h * (0.62 + 0.12 * layer);
            cairo_move_to(cr, 0, h);
            for (int x = 0; x <= 36; ++x) {
                cairo_line_to(cr, w * x / 36.0,
                              base - 30 * std::sin(x * 0.35 + layer * 2.1) -
                                  14 * std::sin(x * 0.9));
            }
            cairo_line_to(cr, w, h);
            cairo_close_path(cr);
            setColor(cr, mix(hex(0x9be86a), hex(0x3f9a3a), layer / 2.0));
            cairo_fill(cr);
        }
    }
    // Soft bokeh lights.
    for (int i = 0; i < 24; ++i) {
        const double x = noise(i + 11) * w, y = noise(i + 61) * h * (kind == "start" ? 0.6 : 1.0);
        const double r = 8 + 26 * noise(i + 33);
        drawWithGradient(cr, cairo_pattern_create_radial(x, y, 0, x, y, r),
                         {{0, 1, 1, 1, kind == "game" ? 0.16 : 0.3}, {1, 1, 1, 1, 0}},
                         [&](cairo_t* p) {
                             cairo_arc(p, x, y, r, 0, 2 * M_PI);
                             cairo_fill(p);
                         });
    }
    if (kind == "game") {
        for (int i = 0; i < 12; ++i) {
            glint(cr, noise(i + 200) * w, noise(i + 240) * h, 4 + 5 * noise(i + 280), 0.6);
        }
    }
}

// level_button current|locked|stars N: the map's level buttons.
void levelButton(Canvas& c, const CatalogueEntry& e) {
    const std::string state = arg(e, 0, "stars");
    const double s = std::min(c.width(), c.height());
    const double cx = c.cx(), cy = c.cy() - s * 0.04;
    const Rgb col = state == "current"  ? hex(0xff9a1f)
                    : state == "locked" ? hex(0x9aa0ad)
                                        : hex(0x3aa0ff);
    LitStyle st;
    st.outline = s * 0.04;
    st.shadow = 0.4;
    st.sparkle = state != "locked";
    litShape(
        c, [&](cairo_t* p) { cairo_arc(p, cx, cy, s * 0.34, 0, 2 * M_PI); }, col, st);
    if (state == "locked") {
        drawIcon(c, "lock", cx, cy, s * 0.5);
    } else if (state == "stars") {
        const int stars = e.value;
        for (int i = 0; i < 3; ++i) {
            const double x = cx + (i - 1) * s * 0.25, y = cy + s * 0.34 - (i == 1 ? s * 0.04 : 0);
            drawIcon(c, i < stars ? "star" : "star_empty", x, y, s * 0.26);
        }
    }
}

// A glowing disc under the current level's button.
void levelFoot(Canvas& c, const CatalogueEntry&) {
    frameGlow(c, {{0, 1, 0.95, 0.5, 0.95}, {0.6, 1, 0.7, 0.2, 0.6}, {1, 1, 0.6, 0.1, 0}});
}

// The marker over the current level: a map pin.
void levelTip(Canvas& c, const CatalogueEntry&) {
    const double w = c.width(), h = c.height();
    LitStyle st;
    st.outline = 3;
    st.shadow = 0.35;
    litShape(
        c,
        [&](cairo_t* p) {
            cairo_move_to(p, w / 2, h - 4);
            cairo_curve_to(p, w * 0.2, h * 0.6, w * 0.06, h * 0.45, w * 0.06, h * 0.36);
            cairo_arc(p, w / 2, h * 0.36, w * 0.44, M_PI, 2 * M_PI);
            cairo_curve_to(p, w * 0.94, h * 0.45, w * 0.8, h * 0.6, w / 2, h - 4);
            cairo_close_path(p);
        },
        hex(0xf0474f), st);
    drawIcon(c, "star", w / 2, h * 0.36, w * 0.5);
}

// portrait N | me: a friendly round avatar for the leaderboard.
void portrait(Canvas& c, const CatalogueEntry& e) {
    cairo_t* cr = c.cr();
    const bool me = arg(e, 0) == "me";
    const int n = me ? 0 : e.value;
    const double s = std::min(c.width(), c.height());
    const double cx = c.cx(), cy = c.cy();
    static const std::uint32_t skins[] = {0xffd9b8, 0xf1c08f, 0xc98a5a, 0x8a5a3a, 0xffe2c8};
    static const std::uint32_t hairs[] = {0x3a2414, 0xe8b03a, 0x8a3a1a,
                                          0x1a1a24, 0xd05a2a, 0x6a4a2a};
    const Rgb bg = me ? hex(0xffc61a) : gemColour(1 + n % 6);
    cairo_arc(cr, cx, cy, s * 0.48, 0, 2 * M_PI);
    setColor(cr, lighter(bg, 0.35));
    cairo_fill_preserve(cr);
    cairo_save(cr);
    cairo_clip(cr);
    const Rgb skin = hex(skins[n % 5]);
    LitStyle st;
    st.outline = 2;
    st.shadow = 0.2;
    st.sparkle = false;
    st.gloss = 0.25;
    litShape(
        c, [&](cairo_t* p) { cairo_arc(p, cx, cy + s * 0.62, s * 0.4, 0, 2 * M_PI); }, bg, st);
    litShape(
        c, [&](cairo_t* p) { cairo_arc(p, cx, cy - s * 0.02, s * 0.26, 0, 2 * M_PI); }, skin, st);
    cairo_arc(cr, cx, cy - s * 0.08, s * 0.27, M_PI * (1.0 + 0.05 * (n % 3)), M_PI * 2);
    setColor(cr, hex(hairs[n % 6]));
    cairo_fill(cr);
    for (int side = -1; side <= 1; side += 2) {
        cairo_arc(cr, cx + side * s * 0.09, cy, s * 0.03, 0, 2 * M_PI);
        setColor(cr, hex(0x2a2030));
        cairo_fill(cr);
    }
    cairo_arc(cr, cx, cy + s * 0.06, s * 0.08, 0.15 * M_PI, 0.85 * M_PI);
    stroke(cr, hex(0x8a2a2a), s * 0.025);
    cairo_restore(cr);
    cairo_arc(cr, cx, cy, s * 0.47, 0, 2 * M_PI);
    stroke(cr, Rgb{1, 1, 1}, s * 0.04);
}

// portrait_frame [me]: the ring behind a portrait; the player's own is gold.
void portraitFrame(Canvas& c, const CatalogueEntry& e) {
    const double s = std::min(c.width(), c.height());
    LitStyle st;
    st.outline = 2.5;
    st.shadow = 0.3;
    st.sparkle = false;
    litShape(
        c, [&](cairo_t* p) { cairo_arc(p, c.cx(), c.cy(), s * 0.47, 0, 2 * M_PI); },
        arg(e, 0) == "me" ? hex(0xffc61a) : hex(0x7fb8ff), st);
}

// A soft star for particles.
void particleStar(Canvas& c, const CatalogueEntry&) {
    glint(c.cr(), c.cx(), c.cy(), c.width() * 0.5, 1.0);
    cairo_t* cr = c.cr();
    drawWithGradient(
        cr, cairo_pattern_create_radial(c.cx(), c.cy(), 0, c.cx(), c.cy(), c.width() * 0.3),
        {{0, 1, 1, 1, 1}, {1, 1, 1, 1, 0}}, cairo_paint);
}

} // namespace

void registerMapRecipes() {
    auto& r = recipes();
    r["map"] = mapImage;
    r["background"] = background;
    r["level_button"] = levelButton;
    r["level_foot"] = levelFoot;
    r["level_tip"] = levelTip;
    r["portrait"] = portrait;
    r["portrait_frame"] = portraitFrame;
    r["particle_star"] = particleStar;
}

} // namespace art
