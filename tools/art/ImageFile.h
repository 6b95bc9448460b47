#pragma once

#include <cairo.h>

#include <string>

// Writes drawn pictures to disk: PNG through cairo, JPEG (opaque backgrounds and maps) through
// libjpeg. Both are byte-for-byte reproducible: no time stamps or other varying metadata.
namespace art {

bool writePng(cairo_surface_t* surface, const std::string& path);
bool writeJpeg(cairo_surface_t* surface, const std::string& path, int quality = 90);
// Picks the writer from the extension (".jpg"/".jpeg" or PNG otherwise).
bool writeImage(cairo_surface_t* surface, const std::string& path);

} // namespace art
