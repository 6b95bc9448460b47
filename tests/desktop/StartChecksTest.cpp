// What match3 checks before it opens a window: the asset folder's layout and the data folder.

#include "desktop/StartChecks.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// Puts a one-byte file at `path`. The parent folders are made first because an ofstream creates
// files, not folders.
void writeFile(const std::string& path) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path) << "x";
}

} // namespace

TEST(AssetFolderCheck, TheBuiltAssetsPassAndAnythingLessIsNamed) {
    EXPECT_EQ(desktop::assetFolderProblem(M3_ASSET_DIR), "");

    testing_support::TempDir dir;
    std::string problem = desktop::assetFolderProblem(dir.path());
    // rfind with position 0 can match only at the start, so this is a "begins with" check and any
    // text after the prefix is left open. An empty folder lacks nine files: four named and five
    // counted.
    EXPECT_EQ(problem.rfind(dir.path() + " is not the game's asset folder: it lacks " +
                                "plist/Gems.plist, plist/NewGems.plist, plist/Blocks.plist, " +
                                "plist/normal_bomb_effect.plist and 5 more",
                            0),
              0u)
        << problem;

    // Everything but the language file: that one is named.
    for (const std::string& name : desktop::requiredAssetFiles()) {
        writeFile(dir.file(name));
    }
    // Every required file was just written, so removing one leaves a list with exactly this name.
    fs::remove(dir.file("langres/GameResources.en-US.json"));
    EXPECT_EQ(desktop::missingAssetFiles(dir.path()),
              std::vector<std::string>{"langres/GameResources.en-US.json"});
    // A folder where a file belongs does not count.
    fs::create_directories(dir.file("langres/GameResources.en-US.json"));
    EXPECT_EQ(desktop::missingAssetFiles(dir.path()).size(), 1u);
    // fs::remove also deletes an empty directory. It must go first, since an ofstream cannot open
    // a path that is a directory.
    fs::remove(dir.file("langres/GameResources.en-US.json"));
    writeFile(dir.file("langres/GameResources.en-US.json"));
    EXPECT_EQ(desktop::assetFolderProblem(dir.path()), "");
}

TEST(AssetFolderCheck, TheStartLevelMustBeAShippedLevelFile) {
    EXPECT_EQ(desktop::startLevelProblem(M3_ASSET_DIR, 1), "");
    EXPECT_EQ(desktop::startLevelProblem(M3_ASSET_DIR, 200), "");
    testing_support::TempDir dir;
    writeFile(dir.file("maps/m1.json"));
    EXPECT_EQ(desktop::startLevelProblem(dir.path(), 1), "");
    // The temporary folder holds m1.json alone, so level 2 is the nearest number that fails.
    EXPECT_EQ(desktop::startLevelProblem(dir.path(), 2),
              "--level 2: " + dir.path() + " has no maps/m2.json");
}

TEST(DataFolderCheck, AMissingFolderIsCreatedWithItsParents) {
    testing_support::TempDir dir;
    std::string deep = dir.file("a/b/c");
    std::string error;
    ASSERT_TRUE(desktop::prepareDataFolder(deep, error)) << error;
    EXPECT_TRUE(fs::is_directory(deep));
    EXPECT_TRUE(fs::is_empty(deep)) << "the write check leaves nothing behind";
    // The second call meets the folder that the first one made.
    EXPECT_TRUE(desktop::prepareDataFolder(deep, error)) << "an existing folder is fine";
}

TEST(DataFolderCheck, AFileOrAnUnwritableFolderIsRefusedByName) {
    testing_support::TempDir dir;
    writeFile(dir.file("saves"));
    struct Case {
        std::string folder;
        std::string error;
    };
    // In the second case "saves" is a file, so nothing can be created beneath it. "Not a
    // directory" is the system's own error text, and the whole message is compared.
    for (const Case& c : std::vector<Case>{
             {dir.file("saves"),
              "the data folder " + dir.file("saves") + " is a file, not a folder"},
             {dir.file("saves/deeper"),
              "cannot create the data folder " + dir.file("saves/deeper") + ": Not a directory"},
             // Nobody, root included, can add a file to /proc.
             {"/proc", "cannot write in the data folder /proc"}}) {
        // A fresh string for each case keeps an earlier message from passing for this one.
        std::string error;
        EXPECT_FALSE(desktop::prepareDataFolder(c.folder, error)) << c.folder;
        EXPECT_EQ(error, c.error);
    }
}
