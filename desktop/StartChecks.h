#pragma once

#include <string>
#include <vector>

namespace desktop {

// The files a folder must hold to be the game's asset folder: the sprite sheets, the fonts
// and the language file, as names below the folder.
const std::vector<std::string>& requiredAssetFiles();
// The names of requiredAssetFiles() that `root` lacks.
std::vector<std::string> missingAssetFiles(const std::string& root);
// "" when `root` holds the asset layout, else one line naming the folder and what it lacks.
std::string assetFolderProblem(const std::string& root);

// "" when `root` holds the file of `level`, else one line naming the missing file.
std::string startLevelProblem(const std::string& root, int level);

// Makes sure the saved game can be kept in `folder`: creates it (with its parents) when
// missing, and refuses a file, a folder that cannot be made or one that cannot be written.
// False with `error` naming the folder and the problem.
bool prepareDataFolder(const std::string& folder, std::string& error);

} // namespace desktop
