#pragma once

#include <string>

namespace testing_support {

// Writes the first bytes of an image file: enough for a header reader to find the pixel size,
// no pixel data. Parent folders are created.
void writePngHeader(const std::string& path, int width, int height);
// A JPEG start with an APP0 segment, then a frame header (`marker` 0xC0 baseline, 0xC2
// progressive).
void writeJpegHeader(const std::string& path, int width, int height, int marker = 0xC0);
void writeTextFile(const std::string& path, const std::string& text);

} // namespace testing_support
