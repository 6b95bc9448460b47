/*
 * Finds the pixel size of PNG and JPEG files from their headers, without decoding pixels, and
 * hands out texture handles that carry it. loadTexture relies on readImageSize, which chooses a
 * parser by the file's first byte; the parser then checks the format's full opening bytes itself.
 */
#include "engine/render/Renderer.h"

#include "engine/base/Log.h"

#include <cstring>
#include <fstream>
#include <vector>

namespace engine {

namespace {

std::uint32_t bigEndian32(const unsigned char* p) {
    // Each byte is widened to unsigned before the shift; as an int, a first byte of 0x80 or more
    // would be shifted into the sign bit.
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) |
           std::uint32_t(p[3]);
}

int bigEndian16(const unsigned char* p) {
    return (p[0] << 8) | p[1];
}

// PNG: the 8-byte signature, then the IHDR chunk (length, "IHDR", width, height).
bool readPngSize(std::istream& in, int& width, int& height) {
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // 24 bytes reach exactly to the end of the height: signature at 0, chunk length at 8, type at
    // 12, width at 16, height at 20.
    unsigned char header[24];
    if (!in.read(reinterpret_cast<char*>(header), sizeof header) ||
        std::memcmp(header, signature, 8) != 0 || std::memcmp(header + 12, "IHDR", 4) != 0) {
        return false;
    }
    std::uint32_t w = bigEndian32(header + 16);
    std::uint32_t h = bigEndian32(header + 20);
    // Larger values would not fit the int results.
    if (w == 0 || h == 0 || w > 0x7fffffff || h > 0x7fffffff) {
        return false;
    }
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

// JPEG: walk the marker segments after SOI until a start-of-frame marker (baseline SOF0,
// extended SOF1 or progressive SOF2), whose payload holds precision, height and width.
bool readJpegSize(std::istream& in, int& width, int& height) {
    unsigned char soi[2];
    if (!in.read(reinterpret_cast<char*>(soi), 2) || soi[0] != 0xFF || soi[1] != 0xD8) {
        return false;
    }
    for (;;) {
        int c = in.get();
        if (c == EOF) {
            return false;
        }
        if (c != 0xFF) {
            return false;
        }
        int marker = in.get();
        while (marker == 0xFF) { // fill bytes
            marker = in.get();
        }
        if (marker == EOF) {
            return false;
        }
        if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            continue; // markers without a length
        }
        if (marker == 0xD9 || marker == 0xDA) {
            return false; // end of image or start of scan before any frame header
        }
        unsigned char lengthBytes[2];
        if (!in.read(reinterpret_cast<char*>(lengthBytes), 2)) {
            return false;
        }
        int length = bigEndian16(lengthBytes);
        // The length counts its own two bytes, so a smaller value is malformed and would make the
        // seek below go backwards.
        if (length < 2) {
            return false;
        }
        if (marker == 0xC0 || marker == 0xC1 || marker == 0xC2) {
            unsigned char frame[5];
            // 7 is the two length bytes already read plus the five read here.
            if (length < 7 || !in.read(reinterpret_cast<char*>(frame), 5)) {
                return false;
            }
            // Skips the precision byte; height is stored before width.
            height = bigEndian16(frame + 1);
            width = bigEndian16(frame + 3);
            return width > 0 && height > 0;
        }
        // Moves to the next marker: a length of 16 leaves 14 bytes to skip.
        in.seekg(length - 2, std::ios::cur);
        if (!in) {
            return false;
        }
    }
}

} // namespace

bool readImageSize(const std::string& fullPath, int& width, int& height) {
    std::ifstream in(fullPath, std::ios::binary);
    if (!in) {
        return false;
    }
    // peek leaves the byte in the stream, so the chosen parser still reads from the start of the
    // file.
    int first = in.peek();
    if (first == 0x89) {
        return readPngSize(in, width, height);
    }
    if (first == 0xFF) {
        return readJpegSize(in, width, height);
    }
    return false;
}

TextureHandle HeadlessRenderer::loadTexture(const std::string& fullPath) {
    TextureHandle handle;
    int width = 0, height = 0;
    if (!readImageSize(fullPath, width, height)) {
        log("cannot read image: %s", fullPath.c_str());
        return handle;
    }
    // Ids are taken only after a successful read and start at 1, so 0 keeps its meaning of not
    // loaded.
    handle.id = m_nextId++;
    handle.width = width;
    handle.height = height;
    return handle;
}

} // namespace engine
