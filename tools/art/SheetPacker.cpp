/*
 * Packs frames into one texture and writes it as a PNG with a plist saying where each frame lies.
 * Call add for each frame, then pack, then write: pack sets the positions and sheet size that
 * write uses. Frames are placed left to right on shelves, with a new shelf when the next frame
 * does not fit.
 */
#include "tools/art/SheetPacker.h"

#include "tools/art/ImageFile.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace art {

namespace {
constexpr int kPadding = 2; // empty pixels around each frame, so filtering never bleeds

// The result is at least 64: 50 gives 64 and 65 gives 128.
int nextPowerOfTwo(int v) {
    int p = 64;
    while (p < v) {
        p *= 2;
    }
    return p;
}
} // namespace

SheetPacker::~SheetPacker() {
    for (auto& f : m_frames) {
        cairo_surface_destroy(f.image);
    }
}

// Takes over the caller's reference to the image, which the destructor releases; the caller must
// not destroy it.
void SheetPacker::add(const std::string& frameName, cairo_surface_t* image) {
    PackedFrame f;
    f.name = frameName;
    f.image = image;
    f.w = cairo_image_surface_get_width(image);
    f.h = cairo_image_surface_get_height(image);
    m_frames.push_back(f);
}

void SheetPacker::pack(int maxWidth) {
    // Tallest first, then by name: the layout depends only on the frames, never on order of
    // drawing.
    std::vector<PackedFrame*> order;
    int widest = 0;
    long area = 0;
    for (auto& f : m_frames) {
        // These pointers stay valid only while m_frames is neither resized nor reordered, so the
        // sort by name waits until the positions are stored.
        order.push_back(&f);
        widest = std::max(widest, f.w + 2 * kPadding);
        area += static_cast<long>(f.w + 2 * kPadding) * (f.h + 2 * kPadding);
    }
    std::sort(order.begin(), order.end(), [](const PackedFrame* a, const PackedFrame* b) {
        return a->h != b->h ? a->h > b->h : a->name < b->name;
    });
    // Aim for a roughly square texture, never narrower than the widest frame.
    int width = 64;
    // An area of 20000 passes 64 and 128 (16384) and stops at 256. Reaching maxWidth also ends the
    // doubling.
    while (static_cast<long>(width) * width < area && width < maxWidth) {
        width *= 2;
    }
    // The widest frame wins over maxWidth: a 300 pixel frame needs 304 with padding and gets 512
    // even if maxWidth is 256. Every frame therefore fits on an empty shelf.
    width = std::max(width, nextPowerOfTwo(widest));
    int x = 0, y = 0, shelf = 0;
    for (PackedFrame* f : order) {
        const int fw = f->w + 2 * kPadding;
        const int fh = f->h + 2 * kPadding;
        if (x + fw > width) {
            x = 0;
            y += shelf;
            shelf = 0;
        }
        // The stored position skips the padding and points at the frame's own pixels.
        f->x = x + kPadding;
        f->y = y + kPadding;
        x += fw;
        shelf = std::max(shelf, fh);
    }
    m_width = width;
    // The height is not rounded to a power of two, and it is 0 without frames.
    m_height = y + shelf;
    std::sort(m_frames.begin(), m_frames.end(),
              [](const PackedFrame& a, const PackedFrame& b) { return a.name < b.name; });
}

// Frames are stored whole and upright, so the offset is zero, rotated is false and the source size
// equals the frame size.
std::string plistText(const std::vector<PackedFrame>& frames, const std::string& textureFile,
                      int width, int height) {
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">\n<dict>\n    <key>frames</key>\n    <dict>\n";
    for (const auto& f : frames) {
        out << "        <key>" << f.name << "</key>\n        <dict>\n"
            << "            <key>frame</key>\n            <string>{{" << f.x << "," << f.y << "},{"
            << f.w << "," << f.h << "}}</string>\n"
            << "            <key>offset</key>\n            <string>{0,0}</string>\n"
            << "            <key>rotated</key>\n            <false/>\n"
            << "            <key>sourceColorRect</key>\n            <string>{{0,0},{" << f.w << ","
            << f.h << "}}</string>\n"
            << "            <key>sourceSize</key>\n            <string>{" << f.w << "," << f.h
            << "}</string>\n        </dict>\n";
    }
    out << "    </dict>\n    <key>metadata</key>\n    <dict>\n"
        << "        <key>format</key>\n        <integer>2</integer>\n"
        << "        <key>size</key>\n        <string>{" << width << "," << height << "}</string>\n"
        << "        <key>textureFileName</key>\n        <string>" << textureFile << "</string>\n"
        << "    </dict>\n</dict>\n</plist>\n";
    return out.str();
}

bool SheetPacker::write(const std::string& folder) const {
    // An empty sheet still gets one row of pixels. The new surface is transparent, so the padding
    // between frames stays clear.
    cairo_surface_t* sheet =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, m_width, std::max(1, m_height));
    cairo_t* cr = cairo_create(sheet);
    for (const auto& f : m_frames) {
        cairo_set_source_surface(cr, f.image, f.x, f.y);
        cairo_paint(cr);
    }
    cairo_destroy(cr);
    const bool pngOk = writePng(sheet, folder + "/" + m_name + ".png");
    cairo_surface_destroy(sheet);
    std::ofstream plist(folder + "/" + m_name + ".plist", std::ios::binary);
    plist << plistText(m_frames, m_name + ".png", m_width, m_height);
    // The plist is written even when the PNG failed, but success needs both; a stream that could
    // not be opened converts to false.
    return pngOk && static_cast<bool>(plist);
}

} // namespace art
