/*
 * Saves a cairo surface to disk and reports success as a bool. writeImage chooses the format by
 * file extension; both writers flush the surface first so that pending drawing is in the pixels.
 * The JPEG writer reads those pixels itself, so it needs an image surface with 32-bit pixels.
 */
#include "tools/art/ImageFile.h"

#include <cstdint>
#include <cstdio>
#include <jpeglib.h>
#include <vector>

namespace art {

bool writePng(cairo_surface_t* surface, const std::string& path) {
    cairo_surface_flush(surface);
    return cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

bool writeJpeg(cairo_surface_t* surface, const std::string& path, int quality) {
    cairo_surface_flush(surface);
    const int w = cairo_image_surface_get_width(surface);
    const int h = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) {
        return false;
    }
    jpeg_compress_struct info{};
    jpeg_error_mgr err{};
    // The error manager must be set before jpeg_create_compress, which may already report through
    // it.
    info.err = jpeg_std_error(&err);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, out);
    info.image_width = static_cast<JDIMENSION>(w);
    info.image_height = static_cast<JDIMENSION>(h);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // The defaults depend on the colour space set above and would overwrite a quality set earlier,
    // so this order matters.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<unsigned char> row(static_cast<size_t>(w) * 3);
    while (info.next_scanline < info.image_height) {
        const unsigned char* src = data + static_cast<size_t>(info.next_scanline) * stride;
        for (int x = 0; x < w; ++x) {
            // cairo keeps native-endian premultiplied ARGB; backgrounds are opaque.
            const auto px = *reinterpret_cast<const std::uint32_t*>(src + x * 4);
            // The pixel 0xff3366cc becomes the bytes 33, 66, cc; alpha is dropped.
            row[x * 3 + 0] = static_cast<unsigned char>((px >> 16) & 0xff);
            row[x * 3 + 1] = static_cast<unsigned char>((px >> 8) & 0xff);
            row[x * 3 + 2] = static_cast<unsigned char>(px & 0xff);
        }
        JSAMPROW rows[1] = {row.data()};
        // This call advances next_scanline, which ends the loop.
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // Closing writes out buffered data, so a full disk may show only here.
    return std::fclose(out) == 0;
}

bool writeImage(cairo_surface_t* surface, const std::string& path) {
    const auto dot = path.rfind('.');
    const std::string ext = dot == std::string::npos ? "" : path.substr(dot);
    // The comparison is case-sensitive: ".JPG" goes to the PNG writer, as does a path without a
    // dot.
    if (ext == ".jpg" || ext == ".jpeg") {
        return writeJpeg(surface, path);
    }
    return writePng(surface, path);
}

} // namespace art
