/*
 * Writes small files for tests: PNG and JPEG starts that carry a pixel size but no picture, and
 * plain text. The image writers gather their bytes in a vector, numbers going in high byte first
 * as both formats want, and pass it to one shared routine that makes the folders and writes the
 * file.
 */
#include "tests/support/ImageFiles.h"

#include <filesystem>
#include <fstream>
#include <vector>

namespace testing_support {

namespace {

void put32(std::vector<unsigned char>& out, unsigned int value) {
    // The shift must be signed: it runs 24, 16, 8, 0 and ends the loop at -8. A value of 13 gives
    // 0, 0, 0, 13.
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<unsigned char>(value >> shift));
    }
}

void put16(std::vector<unsigned char>& out, unsigned int value) {
    out.push_back(static_cast<unsigned char>(value >> 8));
    out.push_back(static_cast<unsigned char>(value));
}

void writeBytes(const std::string& path, const std::vector<unsigned char>& bytes) {
    std::filesystem::path file(path);
    // A bare file name has an empty parent path, which names no folder to create.
    if (file.has_parent_path()) {
        std::filesystem::create_directories(file.parent_path());
    }
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

} // namespace

void writePngHeader(const std::string& path, int width, int height) {
    std::vector<unsigned char> bytes = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // The chunk length counts the data alone, without name or CRC: 4 + 4 + 5 = 13.
    put32(bytes, 13);
    bytes.insert(bytes.end(), {'I', 'H', 'D', 'R'});
    put32(bytes, static_cast<unsigned int>(width));
    put32(bytes, static_cast<unsigned int>(height));
    bytes.insert(bytes.end(), {8, 6, 0, 0, 0}); // depth, RGBA, compression, filter, interlace
    put32(bytes, 0);                            // CRC, not checked by size readers
    writeBytes(path, bytes);
}

void writeJpegHeader(const std::string& path, int width, int height, int marker) {
    std::vector<unsigned char> bytes = {0xFF, 0xD8};
    // APP0 "JFIF" segment of 16 bytes.
    bytes.insert(bytes.end(), {0xFF, 0xE0});
    // A JPEG segment length includes its own two bytes: 2 + 14 = 16.
    put16(bytes, 16);
    bytes.insert(bytes.end(), {'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0});
    // Frame header: precision, height, width, one component.
    bytes.insert(bytes.end(), {0xFF, static_cast<unsigned char>(marker)});
    // 2 for the length, 1 precision, 2 + 2 for the size, 1 component count and 3 for the component
    // make 11.
    put16(bytes, 11);
    bytes.push_back(8);
    put16(bytes, static_cast<unsigned int>(height));
    put16(bytes, static_cast<unsigned int>(width));
    bytes.insert(bytes.end(), {1, 1, 0x11, 0});
    writeBytes(path, bytes);
}

void writeTextFile(const std::string& path, const std::string& text) {
    std::filesystem::path file(path);
    if (file.has_parent_path()) {
        std::filesystem::create_directories(file.parent_path());
    }
    std::ofstream(path, std::ios::binary) << text;
}

} // namespace testing_support
