#pragma once

#include <map>
#include <string>
#include <vector>

// Reads what the build assembled: sprite-sheet frame lists, decoded pictures and MP3 headers.
namespace assets_test {

struct FrameRect {
    int x = 0, y = 0, w = 0, h = 0;
};

struct Sheet {
    std::map<std::string, FrameRect> frames;
    std::string texture;
    int width = 0, height = 0;
    bool ok = false;
};

// Parses a sprite-sheet property list (frames dictionary and metadata).
Sheet readSheet(const std::string& path);

struct Picture {
    int width = 0, height = 0;
    double coverage = 0;     // share of pixels that are not fully transparent
    int distinctColours = 0; // capped count of different pixel values seen
    bool ok = false;
};

// Decodes a PNG or JPEG file.
Picture readPicture(const std::string& path);

// A decoded JPEG: rows top first, three bytes (R, G, B) a pixel. Empty when unreadable.
struct RgbImage {
    int width = 0, height = 0;
    std::vector<unsigned char> pixels;
    const unsigned char* at(int x, int y) const {
        return pixels.data() + (static_cast<size_t>(y) * width + x) * 3;
    }
};
RgbImage readJpeg(const std::string& path);

// True when the file starts with an MP3 frame (optionally after an ID3 tag). Sets the byte size.
bool looksLikeMp3(const std::string& path, long& bytes);

// The asset folder the game runs from, and how it resolves a name through its search paths.
std::string assetDir();
std::string resolve(const std::string& name);

std::string join(const std::vector<std::string>& names);

} // namespace assets_test
