// m3-art: draws every sprite frame and picture of the catalogue and writes the sprite sheets
// and stand-alone pictures into the asset folder.
//
//   m3-art CATALOGUE ASSET_DIR
#include "tools/art/Catalogue.h"
#include "tools/art/ImageFile.h"
#include "tools/art/Recipes.h"
#include "tools/art/SheetPacker.h"
#include "tools/art/TextAssets.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>

namespace {

// The size test comes first because the subtraction is unsigned and would wrap for a name shorter
// than the suffix.
bool endsWith(const std::string& s, const std::string& suffix) {
    return s.size() >= suffix.size() &&
           s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

} // namespace

// Exit status: 2 for wrong arguments, 1 for catalogue errors or counted failures, 0 otherwise.
// Stand-alone pictures are written as they are drawn, while sheet frames are collected and written
// at the end.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: m3-art CATALOGUE ASSET_DIR\n");
        return 2;
    }
    const std::string outDir = argv[2];
    const art::Catalogue cat = art::loadCatalogue(argv[1]);
    for (const auto& err : cat.errors) {
        std::fprintf(stderr, "%s: %s\n", argv[1], err.c_str());
    }
    // All catalogue errors are printed before giving up, and nothing has been drawn or written
    // yet.
    if (!cat.errors.empty()) {
        return 1;
    }
    // Recipes must be registered before the loop below looks them up in the table.
    art::registerAllRecipes();
    const auto& table = art::recipes();

    // One packer per known sheet exists before any drawing, so a target missing from this map is
    // an unknown sheet.
    std::map<std::string, std::unique_ptr<art::SheetPacker>> sheets;
    for (const auto& name : art::sheetNames()) {
        sheets[name] = std::make_unique<art::SheetPacker>(name);
    }
    // Failures are counted rather than ending the run, so one run reports as many as it can.
    int failures = 0;
    for (const auto& e : cat.entries) {
        const std::filesystem::path path = std::filesystem::path(outDir) / e.filePath();
        // Text entries leave the loop here, before the lookup in the table of drawing recipes.
        if (!e.inSheet() && endsWith(e.name, ".plist")) {
            std::filesystem::create_directories(path.parent_path());
            std::ofstream out(path, std::ios::binary);
            out << art::textAsset(e);
            continue;
        }
        const auto recipe = table.find(e.recipe);
        if (recipe == table.end()) {
            std::fprintf(stderr, "line %d: %s: no recipe \"%s\"\n", e.line, e.name.c_str(),
                         e.recipe.c_str());
            ++failures;
            continue;
        }
        art::Canvas canvas(e.width, e.height);
        recipe->second(canvas, e);
        // Cairo may hold back drawing, so it is flushed before the pixels are read.
        cairo_surface_flush(canvas.surface());
        if (e.inSheet()) {
            const auto sheet = sheets.find(e.target);
            if (sheet == sheets.end()) {
                std::fprintf(stderr, "line %d: %s: unknown sheet \"%s\"\n", e.line, e.name.c_str(),
                             e.target.c_str());
                ++failures;
                continue;
            }
            // The packer takes over a reference of its own, which keeps the pixels alive after
            // this pass's canvas goes out of scope.
            sheet->second->add(e.name, cairo_surface_reference(canvas.surface()));
            continue;
        }
        std::filesystem::create_directories(path.parent_path());
        if (!art::writeImage(canvas.surface(), path.string())) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            ++failures;
        }
    }
    // Packing waits until every entry has been drawn, since a layout needs all frames of its
    // sheet.
    std::filesystem::create_directories(std::filesystem::path(outDir) / "plist");
    for (auto& [name, sheet] : sheets) {
        sheet->pack();
        if (!sheet->write(outDir + "/plist")) {
            std::fprintf(stderr, "cannot write sheet %s\n", name.c_str());
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
