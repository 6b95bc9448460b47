/*
 * Checks, before the game runs, that its files are there and its saves can be written. The asset
 * checks build on one another: requiredAssetFiles gives the names, missingAssetFiles tests them on
 * disk and assetFolderProblem words the result. The data folder is tested by really writing to it.
 */
#include "desktop/StartChecks.h"

#include "Classes/TQLangManager.h"
#include "engine/ui/FontLibrary.h"
#include "game/board/LevelFile.h"
#include "game/screens/GameScene.h"

#include <filesystem>
#include <fstream>

namespace desktop {

namespace fs = std::filesystem;

namespace {

// Names of the missing files shown before "and N more".
constexpr std::size_t LISTED_MISSING = 4;
// Written and removed again to learn whether the data folder takes files.
constexpr const char* WRITE_PROBE = ".match3-write-check";

} // namespace

const std::vector<std::string>& requiredAssetFiles() {
    // The level's sheets, the fonts and the English texts.
    static const std::vector<std::string> files = [] {
        // Runs once, on the first call; later calls return the same list, which lives until the
        // program exits.
        std::vector<std::string> out = GameScene::boardSheets();
        out.insert(out.end(), {engine::ui::FontLibrary::DEFAULT_FONT, "fonts/CarterOne.ttf",
                               TQLangManager::resourceFileName(TQLangManager::LANGUAGE_ENGLISH)});
        return out;
    }();
    return files;
}

std::vector<std::string> missingAssetFiles(const std::string& root) {
    std::vector<std::string> missing;
    for (const std::string& name : requiredAssetFiles()) {
        std::error_code ec;
        // With an error code nothing is thrown: a path that cannot be examined counts as missing.
        if (!fs::is_regular_file(fs::path(root) / name, ec)) {
            missing.push_back(name);
        }
    }
    return missing;
}

std::string assetFolderProblem(const std::string& root) {
    std::vector<std::string> missing = missingAssetFiles(root);
    if (missing.empty()) {
        return "";
    }
    std::string names;
    for (std::size_t i = 0; i < missing.size() && i < LISTED_MISSING; ++i) {
        names += (i ? ", " : "") + missing[i];
    }
    // Six missing files, for example, read "a, b, c, d and 2 more".
    if (missing.size() > LISTED_MISSING) {
        names += " and " + std::to_string(missing.size() - LISTED_MISSING) + " more";
    }
    return root + " is not the game's asset folder: it lacks " + names +
           " (build the m3_assets target, or pass --assets with the build's assets folder)";
}

std::string startLevelProblem(const std::string& root, int level) {
    const std::string name = levelFileName(level);
    std::error_code ec;
    if (fs::is_regular_file(fs::path(root) / name, ec)) {
        return "";
    }
    return "--level " + std::to_string(level) + ": " + root + " has no " + name;
}

bool prepareDataFolder(const std::string& folder, std::string& error) {
    std::error_code ec;
    fs::file_status status = fs::status(folder, ec);
    if (fs::exists(status) && !fs::is_directory(status)) {
        error = "the data folder " + folder + " is a file, not a folder";
        return false;
    }
    // A status that could not be determined also counts as not existing, so creation is tried and
    // its error gives the reason.
    if (!fs::exists(status)) {
        fs::create_directories(folder, ec);
        // is_directory reuses `ec`, so the message comes from whichever call failed; the fixed
        // text serves when neither reported an error.
        if (ec || !fs::is_directory(folder, ec)) {
            error = "cannot create the data folder " + folder + ": " +
                    (ec ? ec.message() : "something in its path is not a folder");
            return false;
        }
    }
    // Permission bits do not tell (root ignores them, a read-only mount keeps them): try.
    fs::path probe = fs::path(folder) / WRITE_PROBE;
    std::ofstream out(probe);
    out << "ok";
    out.close();
    // One test after closing covers a failed open, write and flush, since the stream keeps its
    // failure state.
    bool written = !out.fail();
    // Removed before the result is looked at, so a partly written probe goes too; a failed removal
    // is ignored.
    fs::remove(probe, ec);
    if (!written) {
        error = "cannot write in the data folder " + folder;
        return false;
    }
    return true;
}

} // namespace desktop
