/*
 * Reads sheets, pictures and sound files from the asset folder and reduces them to a few facts
 * that a test can compare. Pictures go by their extension to cairo or to the JPEG reader, and both
 * ways end in the same pixel count. File names are looked up through the folders in the order the
 * game searches them.
 */
#include "AssetProbe.h"

#include "engine/textures/Plist.h"

#include <cairo.h>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <jpeglib.h>
#include <set>
#include <sstream>

namespace assets_test {

namespace {
// A file that cannot be opened gives an empty string, the same as an empty file.
std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

// Sets the share of visible pixels and the number of different colours. With 25 of 100 pixels not
// fully transparent the coverage is 0.25; a picture without alpha always gets 1, and one without
// pixels 0.
void measure(Picture& pic, const unsigned char* data, int stride, int bytesPerPixel,
             bool hasAlpha) {
    long covered = 0;
    std::set<unsigned> colours;
    for (int y = 0; y < pic.height; ++y) {
        for (int x = 0; x < pic.width; ++x) {
            // Rows lie `stride` bytes apart, which can be more than width times bytesPerPixel when
            // the rows are padded.
            const unsigned char* p = data + y * stride + x * bytesPerPixel;
            unsigned value = 0;
            for (int k = 0; k < bytesPerPixel; ++k) {
                // Packs the pixel's bytes into one number, so 1, 2, 3 becomes 66051. It serves
                // only to tell pixels apart, so the byte order does not matter; four bytes just
                // fill 32 bits.
                value = value * 256 + p[k];
            }
            // Cairo stores ARGB32 as a native 32-bit word with alpha in the top eight bits, so the
            // whole word is read and shifted, whatever the machine's byte order. Three-byte pixels
            // must come with hasAlpha false, as this read takes four.
            const bool visible =
                hasAlpha ? (*reinterpret_cast<const std::uint32_t*>(p) >> 24) != 0 : true;
            covered += visible ? 1 : 0;
            // Stops collecting at 64 to keep the set small, so a result of 64 means 64 or more.
            if (colours.size() < 64) {
                colours.insert(value);
            }
        }
    }
    pic.coverage =
        pic.width * pic.height > 0 ? double(covered) / (double(pic.width) * pic.height) : 0;
    pic.distinctColours = static_cast<int>(colours.size());
}
} // namespace

Sheet readSheet(const std::string& path) {
    // The engine's own sheet reader is what the game uses, so the check reads sheets with it.
    Sheet sheet;
    engine::PlistResult parsed = engine::readPlistFile(path);
    if (!parsed.ok() || !parsed.value.isDict()) {
        return sheet;
    }
    if (const engine::PlistValue* frames = parsed.value.find("frames");
        frames && frames->isDict()) {
        for (const engine::PlistEntry& entry : frames->entries()) {
            engine::Rect rect;
            // A frame whose rectangle cannot be parsed is left out, and the others are still read.
            if (engine::parsePlistRect(entry.value.stringFor("frame"), rect)) {
                sheet.frames[entry.key] = FrameRect{
                    static_cast<int>(rect.origin.x), static_cast<int>(rect.origin.y),
                    static_cast<int>(rect.size.width), static_cast<int>(rect.size.height)};
            }
        }
    }
    if (const engine::PlistValue* metadata = parsed.value.find("metadata")) {
        engine::Size size;
        if (engine::parsePlistSize(metadata->stringFor("size"), size)) {
            sheet.width = static_cast<int>(size.width);
            sheet.height = static_cast<int>(size.height);
        }
        sheet.texture = metadata->stringFor("textureFileName");
    }
    // The sheet counts as read only with at least one frame, a positive width and a texture name.
    sheet.ok = !sheet.frames.empty() && sheet.width > 0 && !sheet.texture.empty();
    return sheet;
}

Picture readPicture(const std::string& path) {
    Picture pic;
    const std::string ext = std::filesystem::path(path).extension().string();
    if (ext == ".png") {
        // Cairo returns a surface object even on failure, so the status is what tells, and the
        // surface is destroyed on both paths.
        cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
        if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS) {
            pic.width = cairo_image_surface_get_width(s);
            pic.height = cairo_image_surface_get_height(s);
            const bool alpha = cairo_image_surface_get_format(s) == CAIRO_FORMAT_ARGB32;
            measure(pic, cairo_image_surface_get_data(s), cairo_image_surface_get_stride(s), 4,
                    alpha);
            pic.ok = true;
        }
        cairo_surface_destroy(s);
        return pic;
    }
    const RgbImage image = readJpeg(path);
    if (!image.pixels.empty()) {
        pic.width = image.width;
        pic.height = image.height;
        // The JPEG reader packs its rows without padding, so the stride is exactly three bytes per
        // pixel.
        measure(pic, image.pixels.data(), image.width * 3, 3, false);
        pic.ok = true;
    }
    return pic;
}

RgbImage readJpeg(const std::string& path) {
    RgbImage image;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        return image;
    }
    jpeg_decompress_struct info{};
    jpeg_error_mgr err{};
    info.err = jpeg_std_error(&err);
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, f);
    if (jpeg_read_header(&info, TRUE) == JPEG_HEADER_OK) {
        // Has to be set after the header is read, which chooses a default, and before
        // decompression starts. It makes a greyscale file come out with three bytes per pixel too,
        // as the buffer below expects.
        info.out_color_space = JCS_RGB;
        jpeg_start_decompress(&info);
        // The output size is settled by jpeg_start_decompress, so it is read only now.
        image.width = static_cast<int>(info.output_width);
        image.height = static_cast<int>(info.output_height);
        const int stride = image.width * 3;
        image.pixels.resize(static_cast<size_t>(stride) * image.height);
        // The library advances output_scanline with each row it delivers; the counter both ends
        // the loop and picks the row's place in the buffer.
        while (info.output_scanline < info.output_height) {
            JSAMPROW row = image.pixels.data() + static_cast<size_t>(info.output_scanline) * stride;
            jpeg_read_scanlines(&info, &row, 1);
        }
        jpeg_finish_decompress(&info);
    }
    jpeg_destroy_decompress(&info);
    std::fclose(f);
    return image;
}

// Skips an ID3 tag, if there is one, and looks for the eleven set bits that begin an MPEG audio
// frame. `bytes` receives the file's size whatever the answer.
bool looksLikeMp3(const std::string& path, long& bytes) {
    const std::string data = readAll(path);
    bytes = static_cast<long>(data.size());
    size_t at = 0;
    if (data.size() > 10 && data.compare(0, 3, "ID3") == 0) {
        // The tag's length is held in four bytes of seven bits each and leaves out the ten-byte
        // header: 0, 0, 2, 1 means 2 x 128 + 1 = 257, so the audio is looked for at 267.
        at = 10 + ((data[6] & 0x7f) << 21 | (data[7] & 0x7f) << 14 | (data[8] & 0x7f) << 7 |
                   (data[9] & 0x7f));
    }
    // The size check comes first, so a tag length pointing past the end gives false instead of a
    // read outside the data.
    return data.size() > at + 4 && static_cast<unsigned char>(data[at]) == 0xff &&
           (static_cast<unsigned char>(data[at + 1]) & 0xe0) == 0xe0;
}

std::string assetDir() {
    return M3_ASSET_DIR;
}

std::string resolve(const std::string& name) {
    // The resource root first, then the search paths the game appends at start-up.
    for (const char* folder : {"", "ccs/", "sounds/", "game/world/", "game/", "game/en/"}) {
        // The first folder that has the file wins when several hold the same name. Directories do
        // not count as a match, and an empty result means the name was not found.
        const std::string path = assetDir() + "/" + folder + name;
        if (std::filesystem::is_regular_file(path)) {
            return path;
        }
    }
    return "";
}

std::string join(const std::vector<std::string>& names) {
    std::string out;
    for (const auto& n : names) {
        // The separator goes before every name but the first, so "a" and "b" give "a, b" with
        // nothing trailing.
        out += (out.empty() ? "" : ", ") + n;
    }
    return out;
}

} // namespace assets_test
