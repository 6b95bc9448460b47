#pragma once

#include <cairo.h>

#include <string>
#include <vector>

// Packs drawn frames into one texture (shelf packing, tallest first) and writes the sprite
// sheet as a ".png" texture and a ".plist" frame list (format in docs/formats.md).
namespace art {

struct PackedFrame {
    std::string name;
    cairo_surface_t* image = nullptr; // owned by the caller until write()
    int x = 0, y = 0, w = 0, h = 0;
};

class SheetPacker {
public:
    explicit SheetPacker(std::string sheetName) : m_name(std::move(sheetName)) {}
    ~SheetPacker();
    SheetPacker(const SheetPacker&) = delete;
    SheetPacker& operator=(const SheetPacker&) = delete;

    // Takes ownership of the surface.
    void add(const std::string& frameName, cairo_surface_t* image);
    // Lays the frames out; returns the texture size.
    void pack(int maxWidth = 2048);
    // Writes <folder>/<sheet>.png and <folder>/<sheet>.plist. False on a write failure.
    bool write(const std::string& folder) const;

    const std::vector<PackedFrame>& frames() const { return m_frames; }
    int width() const { return m_width; }
    int height() const { return m_height; }

private:
    std::string m_name;
    std::vector<PackedFrame> m_frames;
    int m_width = 0;
    int m_height = 0;
};

// The plist text for frames packed into a texture of the given size.
std::string plistText(const std::vector<PackedFrame>& frames, const std::string& textureFile,
                      int width, int height);

} // namespace art
