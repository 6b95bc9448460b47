/*
 * Builds the look of the art out of cairo calls: colour arithmetic, path builders that add to the
 * current path, and painters that fill, stroke, blur and shade. Larger painters take a shape as a
 * PathFn, because the same outline is replayed on a separate shadow layer and then on the canvas.
 * litShape and panel work from back to front: shadow, gradient body, outline, gloss. Gradients go
 * through drawWithGradient, which takes ownership of the pattern. The steps are linked by the
 * cairo context's path, source, clip and transform, so their order matters.
 */
#include "tools/art/Paint.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace art {

// Takes 0xRRGGBB and scales each byte to 0..1: 0xff8000 gives r 1, g 128/255 (about 0.5) and b 0.
// Bits above the low 24 are ignored.
Rgb hex(std::uint32_t rgb) {
    return Rgb{((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0};
}

// t = 0 gives a and t = 1 gives b; t is not clamped, so values outside that range overshoot the
// two colours.
Rgb mix(Rgb a, Rgb b, double t) {
    return Rgb{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Rgb lighter(Rgb c, double t) {
    return mix(c, Rgb{1, 1, 1}, t);
}
Rgb darker(Rgb c, double t) {
    return mix(c, Rgb{0, 0, 0}, t);
}

void setColor(cairo_t* cr, Rgb c, double alpha) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
}

// The colour and line width stay set on the context afterwards; only the path is consumed.
void stroke(cairo_t* cr, Rgb c, double width, double alpha) {
    setColor(cr, c, alpha);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

void strokePreserve(cairo_t* cr, Rgb c, double width, double alpha) {
    setColor(cr, c, alpha);
    cairo_set_line_width(cr, width);
    cairo_stroke_preserve(cr);
}

// The context is created from m_surface, so m_surface must stay declared before m_cr in the class.
// A new ARGB32 surface starts fully transparent.
Canvas::Canvas(int width, int height)
    : m_width(width), m_height(height),
      m_surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      m_cr(cairo_create(m_surface)) {
    cairo_set_antialias(m_cr, CAIRO_ANTIALIAS_BEST);
}

Canvas::~Canvas() {
    cairo_destroy(m_cr);
    cairo_surface_destroy(m_surface);
}

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // Caps the radius so that opposite corners cannot overlap: a 100 by 20 box with r = 30 gets
    // 10, which makes its ends half circles.
    r = std::min({r, w / 2, h / 2});
    // Without a new sub-path, cairo_arc would draw a line from the previous path's current point
    // to the first corner.
    cairo_new_sub_path(cr);
    // The corners run clockwise from the top right, and cairo_arc itself adds the straight edge
    // from the end of one arc to the start of the next.
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void polygon(cairo_t* cr, double cx, double cy, double r, int sides, double rotation) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < sides; ++i) {
        // With y pointing down, -M_PI / 2 puts the first vertex straight above the centre at
        // rotation 0, so four sides give a diamond.
        const double a = rotation + i * 2 * M_PI / sides - M_PI / 2;
        cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
}

void star(cairo_t* cr, double cx, double cy, double outer, double inner, int points,
          double rotation) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        // Outer and inner vertices alternate, so the step is half that of a polygon: 36 degrees
        // for five points. Even indexes are outer, which puts a tip at the top.
        const double a = rotation + i * M_PI / points - M_PI / 2;
        const double r = (i % 2 == 0) ? outer : inner;
        cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
}

void heart(cairo_t* cr, double cx, double cy, double s) {
    cairo_new_sub_path(cr);
    // Starts at the bottom tip, rises along the left side to the notch at 0.45 s above the centre,
    // then returns along the mirrored right side. Both curves need the same factors to stay
    // symmetric.
    cairo_move_to(cr, cx, cy + s * 0.95);
    cairo_curve_to(cr, cx - s * 1.25, cy + s * 0.1, cx - s * 1.0, cy - s * 1.05, cx, cy - s * 0.45);
    cairo_curve_to(cr, cx + s * 1.0, cy - s * 1.05, cx + s * 1.25, cy + s * 0.1, cx, cy + s * 0.95);
    cairo_close_path(cr);
}

void drop(cairo_t* cr, double cx, double cy, double r) {
    // A teardrop: round bottom, point at the top.
    cairo_new_sub_path(cr);
    // Centre of the round bottom. With an arc radius of 0.9 r the shape reaches from 1.12 r above
    // cy to 1.18 r below it.
    const double by = cy + r * 0.28;
    cairo_move_to(cr, cx, cy - r * 1.12);
    cairo_curve_to(cr, cx + r * 0.35, cy - r * 0.6, cx + r * 0.9, cy - r * 0.2, cx + r * 0.9, by);
    // Angles 0 to pi pass through the bottom because y points down; this joins the right curve's
    // end to the left curve's start.
    cairo_arc(cr, cx, by, r * 0.9, 0, M_PI);
    cairo_curve_to(cr, cx - r * 0.9, cy - r * 0.2, cx - r * 0.35, cy - r * 0.6, cx, cy - r * 1.12);
    cairo_close_path(cr);
}

// Draws a unit circle under a scaled transform. The restore undoes the scale but keeps the path,
// so a later stroke has an even width. Both radii must be non-zero, as cairo rejects a scale of 0.
void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
}

namespace {
// One horizontal and one vertical running-sum pass over all four channels.
void boxPass(std::vector<double>& buf, std::vector<double>& tmp, int w, int h, int r) {
    const double n = 2.0 * r + 1;
    for (int y = 0; y < h; ++y) {
        for (int ch = 0; ch < 4; ++ch) {
            double sum = 0;
            // Fills the window for x = 0, repeating the edge pixel outside the image: with r = 2
            // it sums pixels 0, 0, 0, 1, 2. The window therefore always holds n samples.
            for (int x = -r; x <= r; ++x) {
                sum += buf[(y * w + std::clamp(x, 0, w - 1)) * 4 + ch];
            }
            for (int x = 0; x < w; ++x) {
                tmp[(y * w + x) * 4 + ch] = sum / n;
                // Slides the window by one: the pixel entering on the right is added and the one
                // leaving on the left dropped, so the cost per pixel does not grow with r.
                sum += buf[(y * w + std::min(x + r + 1, w - 1)) * 4 + ch];
                sum -= buf[(y * w + std::max(x - r, 0)) * 4 + ch];
            }
        }
    }
    // The vertical pass reads tmp and writes buf, so the result ends where the next call expects
    // its input.
    for (int x = 0; x < w; ++x) {
        for (int ch = 0; ch < 4; ++ch) {
            double sum = 0;
            for (int y = -r; y <= r; ++y) {
                sum += tmp[(std::clamp(y, 0, h - 1) * w + x) * 4 + ch];
            }
            for (int y = 0; y < h; ++y) {
                buf[(y * w + x) * 4 + ch] = sum / n;
                sum += tmp[(std::min(y + r + 1, h - 1) * w + x) * 4 + ch];
                sum -= tmp[(std::max(y - r, 0) * w + x) * 4 + ch];
            }
        }
    }
}
} // namespace

void blur(cairo_surface_t* surface, int radius) {
    if (radius <= 0) {
        return;
    }
    // Finishes pending drawing so that the bytes read below are current; cairo_surface_mark_dirty
    // at the end is its counterpart after writing.
    cairo_surface_flush(surface);
    const int w = cairo_image_surface_get_width(surface);
    const int h = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    std::vector<double> buf(static_cast<size_t>(w) * h * 4);
    std::vector<double> tmp(buf.size());
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            for (int ch = 0; ch < 4; ++ch) {
                // Rows are found by stride, which may exceed w * 4. Cairo's ARGB32 colours are
                // premultiplied by alpha, so all four channels can be averaged alike without
                // transparent pixels tinting the edge.
                buf[(y * w + x) * 4 + ch] = data[y * stride + x * 4 + ch];
            }
        }
    }
    for (int pass = 0; pass < 3; ++pass) {
        // Each pass uses half the radius, at least 1, so the blur spreads three times that: radius
        // 5 gives 2 per pass and reaches 6 pixels. Working in doubles avoids rounding between
        // passes.
        boxPass(buf, tmp, w, h, std::max(1, radius / 2));
    }
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            for (int ch = 0; ch < 4; ++ch) {
                const double v = std::round(buf[(y * w + x) * 4 + ch]);
                data[y * stride + x * 4 + ch] =
                    static_cast<unsigned char>(std::clamp(v, 0.0, 255.0));
            }
        }
    }
    cairo_surface_mark_dirty(surface);
}

void softShadow(Canvas& c, const PathFn& path, double dx, double dy, int radius, double alpha,
                Rgb colour) {
    // The shape is blurred on its own layer, since blur works on a whole surface and would also
    // smear what is already on the canvas.
    Canvas layer(c.width(), c.height());
    cairo_translate(layer.cr(), dx, dy);
    path(layer.cr());
    // Drawn opaque here; alpha is applied once, when the finished layer is painted onto the
    // canvas.
    setColor(layer.cr(), colour, 1.0);
    cairo_fill(layer.cr());
    blur(layer.surface(), radius);
    cairo_save(c.cr());
    cairo_set_source_surface(c.cr(), layer.surface(), 0, 0);
    cairo_paint_with_alpha(c.cr(), alpha);
    cairo_restore(c.cr());
}

void glow(Canvas& c, const PathFn& path, int radius, Rgb colour, double alpha) {
    softShadow(c, path, 0, 0, radius, alpha, colour);
}

GradientStop stopAt(double offset, Rgb colour, double alpha) {
    return {offset, colour.r, colour.g, colour.b, alpha};
}

void drawWithGradient(cairo_t* cr, cairo_pattern_t* pattern,
                      std::initializer_list<GradientStop> stops, const PathFn& draw) {
    for (const GradientStop& s : stops) {
        cairo_pattern_add_color_stop_rgba(pattern, s.offset, s.r, s.g, s.b, s.a);
    }
    cairo_set_source(cr, pattern);
    draw(cr);
    // The context took its own reference in cairo_set_source, so this releases the creator's. Pass
    // a newly created pattern and do not use or destroy it afterwards.
    cairo_pattern_destroy(pattern);
}

void glint(cairo_t* cr, double x, double y, double size, double alpha) {
    cairo_save(cr);
    drawWithGradient(cr, cairo_pattern_create_radial(x, y, 0, x, y, size),
                     {{0, 1, 1, 1, alpha}, {1, 1, 1, 1, 0}}, [&](cairo_t* p) {
                         star(p, x, y, size, size * 0.18, 4, 0);
                         cairo_fill(p);
                     });
    cairo_restore(cr);
}

void litShape(Canvas& c, const PathFn& path, Rgb base, const LitStyle& style) {
    cairo_t* cr = c.cr();
    if (style.shadow > 0) {
        softShadow(c, path, 0, style.shadowOffset, style.shadowBlur, style.shadow);
    }
    double x1, y1, x2, y2;
    // Drops any leftover path, which would otherwise enlarge the extents that place all the
    // highlights.
    cairo_new_path(cr);
    path(cr);
    cairo_path_extents(cr, &x1, &y1, &x2, &y2);
    const double w = x2 - x1;
    const double h = y2 - y1;
    // In a square the corner lies 0.707 of a side from the centre, so 0.75 lets the gradient run
    // just past it.
    const double r = std::max(w, h) * 0.75;

    // Body: light from the upper left, deepening towards the lower right.
    drawWithGradient(
        cr,
        cairo_pattern_create_radial(x1 + w * 0.38, y1 + h * 0.3, r * 0.05, x1 + w * 0.5,
                                    y1 + h * 0.5, r),
        {stopAt(0, lighter(base, 0.45)), stopAt(0.45, base), stopAt(1, darker(base, 0.35))},
        cairo_fill_preserve);

    // Rim: a dark outline; a thin lighter line inside it reads as a bevel.
    if (style.outline > 0) {
        cairo_save(cr);
        // The clip keeps only the inner half of the light line. An outline of 3 gives a 7.8 line
        // with 3.9 inside; the dark rim then covers 1.5 of that and leaves 2.4 as the bevel.
        cairo_clip_preserve(cr);
        strokePreserve(cr, lighter(base, 0.25), style.outline * 2.6, 0.55);
        // Lifts the clip so that the dark rim can straddle the edge. The path is not part of the
        // saved state and survives.
        cairo_restore(cr);
        setColor(cr, darker(base, 0.6), 0.95);
        cairo_set_line_width(cr, style.outline);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr);
    }

    // Gloss: a soft white sheen over the upper part of the shape.
    cairo_save(cr);
    // Uses up the path preserved by the steps above and confines the gloss to the shape.
    cairo_clip(cr);
    if (style.gloss > 0) {
        drawWithGradient(cr, cairo_pattern_create_linear(0, y1, 0, y1 + h * 0.55),
                         {{0, 1, 1, 1, style.gloss}, {1, 1, 1, 1, 0.0}}, [&](cairo_t* p) {
                             // The ellipse spans 0.06 h to 0.5 h, just inside the gradient's end
                             // at 0.55 h, so its lower edge is almost faded out.
                             ellipse(p, x1 + w * 0.5, y1 + h * 0.28, w * 0.36, h * 0.22);
                             cairo_fill(p);
                         });
        // Reflected light along the lower edge.
        drawWithGradient(cr, cairo_pattern_create_linear(0, y2, 0, y2 - h * 0.3),
                         {{0, 1, 1, 1, 0.22}, {1, 1, 1, 1, 0}}, cairo_paint);
    }
    cairo_restore(cr);
    cairo_new_path(cr);
    if (style.sparkle) {
        glint(cr, x1 + w * 0.3, y1 + h * 0.26, std::min(w, h) * 0.16, 0.95);
    }
}

LitStyle softStyle(double outline) {
    LitStyle s;
    s.outline = outline;
    s.shadow = 0.3;
    s.sparkle = false;
    return s;
}

void frameGlow(Canvas& c, std::initializer_list<GradientStop> stops) {
    cairo_t* cr = c.cr();
    cairo_save(cr);
    cairo_translate(cr, c.cx(), c.cy());
    // Maps the unit circle to an ellipse touching all four edges: radii 100 and 50 in a 200 by 100
    // frame. The gradient is given in the same unit coordinates, so it is set after this scale.
    cairo_scale(cr, c.width() / 2.0, c.height() / 2.0);
    drawWithGradient(cr, cairo_pattern_create_radial(0, 0, 0, 0, 0, 1), stops, [](cairo_t* p) {
        cairo_arc(p, 0, 0, 1, 0, 2 * M_PI);
        cairo_fill(p);
    });
    cairo_restore(cr);
}

namespace {
void selectFace(cairo_t* cr, double size) {
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, size);
}
} // namespace

double textWidth(cairo_t* cr, const std::string& text, double size) {
    selectFace(cr, size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text.c_str(), &ext);
    // The advance, not the inked width, is what outlinedText centres by, so both agree.
    return ext.x_advance;
}

void outlinedText(cairo_t* cr, const std::string& text, double x, double y, double size, Rgb fill,
                  Rgb outline, double outlineWidth, double shadowAlpha) {
    cairo_save(cr);
    selectFace(cr, size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text.c_str(), &ext);
    const double tx = x - ext.x_advance / 2;
    // Centres the inked box, not the baseline. y_bearing is negative above the baseline: y = 50,
    // bearing -20 and height 20 put the baseline at 60.
    const double ty = y - (ext.y_bearing + ext.height / 2);
    if (shadowAlpha > 0) {
        cairo_move_to(cr, tx, ty + size * 0.07);
        cairo_text_path(cr, text.c_str());
        setColor(cr, Rgb{0, 0, 0}, shadowAlpha);
        cairo_set_line_width(cr, outlineWidth * 2);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr);
        cairo_fill(cr);
    }
    // The shadow's fill consumed the path, so the text is laid out again at its true position.
    cairo_move_to(cr, tx, ty);
    cairo_text_path(cr, text.c_str());
    if (outlineWidth > 0) {
        setColor(cr, outline);
        // Doubled because the stroke is centred on the glyph edge and the fill below covers its
        // inner half, leaving outlineWidth visible.
        cairo_set_line_width(cr, outlineWidth * 2);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr);
    }
    drawWithGradient(cr, cairo_pattern_create_linear(0, ty + ext.y_bearing, 0, ty),
                     {stopAt(0, lighter(fill, 0.35)), stopAt(1, fill)}, cairo_fill);
    cairo_restore(cr);
}

void panel(Canvas& c, double x, double y, double w, double h, double radius, Rgb base,
           double outline, double shadow) {
    cairo_t* cr = c.cr();
    const PathFn path = [=](cairo_t* p) { roundedRect(p, x, y, w, h, radius); };
    if (shadow > 0) {
        softShadow(c, path, 0, 4, 5, shadow);
    }
    path(cr);
    drawWithGradient(
        cr, cairo_pattern_create_linear(0, y, 0, y + h),
        {stopAt(0, lighter(base, 0.3)), stopAt(0.5, base), stopAt(1, darker(base, 0.18))},
        cairo_fill_preserve);
    stroke(cr, darker(base, 0.55), outline);
    // Inner bevel line and a gloss band on the upper half.
    const double inset = outline * 1.2 + 1;
    // An outline of 3 gives an inset of 4.6, which keeps this line clear of the rim. The radius
    // shrinks by the same amount so the corners stay parallel, stopping at 0.
    roundedRect(cr, x + inset, y + inset, w - 2 * inset, h - 2 * inset,
                std::max(0.0, radius - inset));
    stroke(cr, Rgb{1, 1, 1}, std::max(1.0, outline * 0.6), 0.35);
    cairo_save(cr);
    roundedRect(cr, x + inset, y + inset, w - 2 * inset, h * 0.45, std::max(0.0, radius - inset));
    drawWithGradient(cr, cairo_pattern_create_linear(0, y, 0, y + h * 0.45),
                     {{0, 1, 1, 1, 0.28}, {1, 1, 1, 1, 0.04}}, cairo_fill);
    cairo_restore(cr);
}

} // namespace art
