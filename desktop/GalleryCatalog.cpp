/*
 * Finds the pictures below a resource folder and groups them into titled sections, with helpers
 * that order and label them. collectGallery walks the folder once and splits the files into
 * property lists and images. Sheets come first because each one that loads records its texture's
 * path, and the folder pass then leaves those images out. naturalLess gives the order throughout;
 * breakName stands apart and lets its caller decide what fits a line.
 */
#include "desktop/GalleryCatalog.h"

#include "engine/textures/Plist.h"
#include "engine/textures/SpriteFrameCache.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <set>

namespace desktop {

namespace fs = std::filesystem;

// Steps through both names together, taking a run of digits as one number. Names that differ just
// in leading zeros, such as "frame01" and "frame1", are equivalent: neither is less.
bool naturalLess(const std::string& a, const std::string& b) {
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (std::isdigit(static_cast<unsigned char>(a[i])) &&
            std::isdigit(static_cast<unsigned char>(b[j]))) {
            std::size_t ei = i, ej = j;
            while (ei < a.size() && std::isdigit(static_cast<unsigned char>(a[ei]))) {
                ++ei;
            }
            while (ej < b.size() && std::isdigit(static_cast<unsigned char>(b[ej]))) {
                ++ej;
            }
            // Compare the numbers by value: fewer significant digits is smaller.
            std::string na = a.substr(i, ei - i), nb = b.substr(j, ej - j);
            // The digits stay text, so a long run cannot overflow an integer: "007" against "12"
            // becomes "7" against "12", one digit against two. A run of zeros becomes empty and
            // sorts before any other number.
            na.erase(0, std::min(na.find_first_not_of('0'), na.size()));
            nb.erase(0, std::min(nb.find_first_not_of('0'), nb.size()));
            if (na.size() != nb.size()) {
                return na.size() < nb.size();
            }
            if (na != nb) {
                return na < nb;
            }
            i = ei;
            j = ej;
        } else {
            if (a[i] != b[j]) {
                return a[i] < b[j];
            }
            ++i;
            ++j;
        }
    }
    // At least one name is used up here; the one with less left comes first, "gem" before "gem2".
    return a.size() - i < b.size() - j;
}

std::string breakName(const std::string& name,
                      const std::function<bool(const std::string&)>& fits) {
    std::vector<std::string> pieces;
    std::size_t dot = name.rfind('.');
    std::size_t start = 0;
    for (std::size_t i = 0; i < name.size(); ++i) {
        bool after = name[i] == '_' || name[i] == '-';
        // The last dot opens a piece instead of closing one: "gem_red-2.png" gives "gem_", "red-",
        // "2" and ".png".
        if (i == dot && i > start) {
            pieces.push_back(name.substr(start, i - start));
            start = i;
        } else if (after) {
            pieces.push_back(name.substr(start, i + 1 - start));
            start = i + 1;
        }
    }
    if (start < name.size()) {
        pieces.push_back(name.substr(start));
    }
    std::string text, line;
    for (const std::string& piece : pieces) {
        // With room for 8 characters that name becomes "gem_red-" over "2.png". An empty line
        // takes its piece untested, so an oversized one leaves no blank line before it.
        if (!line.empty() && !fits(line + piece)) {
            text += line + "\n";
            line.clear();
        }
        line += piece;
    }
    return text + line;
}

std::string sectionTitle(const std::string& place, std::size_t count, const std::string& unit) {
    std::string where = place.empty() || place == "." ? "the asset folder" : place;
    return where + " (" + std::to_string(count) + " " + unit + (count == 1 ? "" : "s") + ")";
}

std::vector<GallerySection> collectGallery(const std::string& root) {
    std::vector<std::string> plists, images;
    std::error_code ec;
    // Errors land in ec instead of being thrown, so a missing root gives an empty list. increment
    // overwrites what the body left in ec, so one bad entry does not end the walk.
    for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec)) {
            continue;
        }
        std::string relative = fs::relative(it->path(), root, ec).generic_string();
        std::string extension = it->path().extension().string();
        std::transform(extension.begin(), extension.end(), extension.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (extension == ".plist") {
            plists.push_back(relative);
        } else if (extension == ".png" || extension == ".jpg" || extension == ".jpeg") {
            images.push_back(relative);
        }
    }
    std::sort(plists.begin(), plists.end(), naturalLess);
    std::sort(images.begin(), images.end(), naturalLess);

    std::vector<GallerySection> sections;
    std::set<std::string> sheetTextures;
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    for (const std::string& plist : plists) {
        engine::PlistResult read = engine::readPlistFile(plist);
        const engine::PlistValue* frames = read.ok() ? read.value.find("frames") : nullptr;
        if (!frames || !frames->isDict()) {
            continue; // a particle effect or another kind of property list
        }
        std::string folder = fs::path(plist).parent_path().generic_string();
        std::string texture = fs::path(plist).replace_extension(".png").generic_string();
        if (const engine::PlistValue* meta = read.value.find("metadata")) {
            std::string named = meta->stringFor("textureFileName");
            if (named.empty()) {
                named = meta->stringFor("realTextureFileName");
            }
            if (!named.empty()) {
                // The sheet names its texture relative to its own folder; the path must match the
                // form used in images for the lookup below to find it.
                texture = folder.empty() ? named : folder + "/" + named;
            }
        }
        if (!cache->addSpriteFramesWithFile(plist)) {
            continue;
        }
        // Recorded only once the sheet has loaded, so the texture of a skipped sheet still appears
        // among its folder's pictures.
        sheetTextures.insert(texture);
        GallerySection section;
        for (const engine::PlistEntry& entry : frames->entries()) {
            section.items.push_back({entry.key, entry.key, ""});
        }
        std::sort(section.items.begin(), section.items.end(),
                  [](const GalleryItem& a, const GalleryItem& b) {
                      return naturalLess(a.label, b.label);
                  });
        section.title = sectionTitle(plist, section.items.size(), "frame");
        sections.push_back(std::move(section));
    }

    // The comparator is a function pointer and has to be passed in; a default-constructed map
    // would call a null one.
    std::map<std::string, GallerySection, decltype(&naturalLess)> folders(naturalLess);
    for (const std::string& image : images) {
        if (sheetTextures.count(image)) {
            continue;
        }
        fs::path path(image);
        std::string folder = path.parent_path().generic_string();
        folders[folder].items.push_back({path.filename().string(), "", image});
    }
    for (auto& [folder, section] : folders) {
        section.title = sectionTitle(folder, section.items.size(), "picture");
        sections.push_back(std::move(section));
    }
    return sections;
}

} // namespace desktop
