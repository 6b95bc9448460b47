#pragma once

#include <functional>
#include <string>
#include <vector>

namespace desktop {

// One picture of the gallery: a frame of a sprite sheet, or an image file of its own.
struct GalleryItem {
    std::string label;     // the frame name, or the file name
    std::string frameName; // set for sheet frames
    std::string picture;   // set for stand-alone pictures: the path below the asset root
};

// A sheet with its frames, or a folder with its pictures.
struct GallerySection {
    std::string title;
    std::vector<GalleryItem> items;
};

// Everything the art gallery shows for the resources under `root`: each sprite sheet (".plist"
// with a "frames" dictionary) with every frame, in natural name order, then the pictures of
// each folder that are not a sheet's texture. Sheets are added to the sprite-frame cache; a
// damaged sheet is skipped with the cache's log line.
std::vector<GallerySection> collectGallery(const std::string& root);

// "frame2" before "frame10".
bool naturalLess(const std::string& a, const std::string& b);

// A picture name in lines that each `fit`: broken after "_" and "-" and before the
// extension's ".", never inside a word. A piece too long for a line by itself keeps a line.
std::string breakName(const std::string& name, const std::function<bool(const std::string&)>& fits);

// "plist/Gems.plist (1 frame)", "game/world (12 pictures)"; the asset folder's own files
// are "the asset folder (1 picture)".
std::string sectionTitle(const std::string& place, std::size_t count, const std::string& unit);

} // namespace desktop
