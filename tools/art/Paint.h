#pragma once

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>

// Drawing helpers shared by every art recipe: colours, paths, and the lit look (soft shadow,
// gradient body, dark outline, gloss) that gives the game its friendly, polished style.
namespace art {

struct Rgb {
    double r = 0, g = 0, b = 0;
};

Rgb hex(std::uint32_t rgb);
Rgb mix(Rgb a, Rgb b, double t);
Rgb lighter(Rgb c, double t); // towards white
Rgb darker(Rgb c, double t);  // towards black

void setColor(cairo_t* cr, Rgb c, double alpha = 1.0);
// Strokes the current path in colour c with a line of `width`; strokePreserve keeps the path.
void stroke(cairo_t* cr, Rgb c, double width, double alpha = 1.0);
void strokePreserve(cairo_t* cr, Rgb c, double width, double alpha = 1.0);

// A drawing target: an ARGB image surface with its cairo context.
class Canvas {
public:
    Canvas(int width, int height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    cairo_t* cr() const { return m_cr; }
    cairo_surface_t* surface() const { return m_surface; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    double cx() const { return m_width / 2.0; }
    double cy() const { return m_height / 2.0; }

private:
    int m_width;
    int m_height;
    cairo_surface_t* m_surface;
    cairo_t* m_cr;
};

using PathFn = std::function<void(cairo_t*)>;

// Paths (added to the current path; the caller fills or strokes).
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
void polygon(cairo_t* cr, double cx, double cy, double r, int sides, double rotation);
void star(cairo_t* cr, double cx, double cy, double outer, double inner, int points,
          double rotation);
void heart(cairo_t* cr, double cx, double cy, double size);
void drop(cairo_t* cr, double cx, double cy, double r);
// An ellipse centred on (cx, cy) with radii rx and ry.
void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry);

// Box-blurs an image surface in place (three passes approximate a gaussian).
void blur(cairo_surface_t* surface, int radius);

// A blurred copy of the shape in colour c under everything drawn afterwards.
void softShadow(Canvas& c, const PathFn& path, double dx, double dy, int radius, double alpha,
                Rgb colour = Rgb{0, 0, 0});
// A blurred halo of the shape, drawn additively-looking with the given alpha.
void glow(Canvas& c, const PathFn& path, int radius, Rgb colour, double alpha);

struct LitStyle {
    double outline = 3.0; // width of the dark rim
    double gloss = 0.55;  // strength of the upper highlight
    double shadow = 0.35; // alpha of the drop shadow; 0 for none
    int shadowBlur = 3;
    double shadowOffset = 3.0;
    bool sparkle = true; // a small star-shaped glint on the highlight
};

// The house style: drop shadow, radial body from light to dark, dark rim, upper gloss and glint.
void litShape(Canvas& c, const PathFn& path, Rgb base, const LitStyle& style = LitStyle{});
// The quieter look of small parts and UI pieces: a lighter drop shadow and no glint.
LitStyle softStyle(double outline = 2.4);

// One colour stop of a gradient: offset along it, colour and alpha.
struct GradientStop {
    double offset, r, g, b, a = 1;
};
GradientStop stopAt(double offset, Rgb colour, double alpha = 1);
// Gives `pattern` its stops, makes it the source, runs `draw` (the path and its fill, or a
// cairo_fill, cairo_fill_preserve or cairo_paint) and frees the pattern.
void drawWithGradient(cairo_t* cr, cairo_pattern_t* pattern,
                      std::initializer_list<GradientStop> stops, const PathFn& draw);
// A radial glow filling the whole frame: a disc stretched to the frame's shape, coloured from
// the first stop in the middle to the last one at the rim.
void frameGlow(Canvas& c, std::initializer_list<GradientStop> stops);

// A small four-pointed glint.
void glint(cairo_t* cr, double x, double y, double size, double alpha);

// Text with an outline, centred on (x, y). The face is the bundled bold sans face.
void outlinedText(cairo_t* cr, const std::string& text, double x, double y, double size, Rgb fill,
                  Rgb outline, double outlineWidth, double shadowAlpha = 0.35);
// Width of the text at that size, for fitting.
double textWidth(cairo_t* cr, const std::string& text, double size);

// Lit panel with rounded corners: the base of windows, bars, buttons and tiles.
void panel(Canvas& c, double x, double y, double w, double h, double radius, Rgb base,
           double outline = 3.0, double shadow = 0.3);

} // namespace art
