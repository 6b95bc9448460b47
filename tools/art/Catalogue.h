#pragma once

#include <string>
#include <vector>

// The art catalogue: every sprite frame and picture the game asks for, with where it goes, its
// size and the recipe that draws it. Read from tools/art/catalogue.txt by the generator and by
// the asset check. Line format (see docs/assets.md):
//
//   name-pattern   values   target   WxH   recipe [args...]
//
// "values" expands the one "%d" of the pattern: "-" (no number), "1..7", "11,12,20..25".
// "target" is a sprite sheet name (frame goes into plist/<sheet>.plist) or "@folder" (a
// stand-alone file at <folder>/<name> under the asset root; "@." is the root itself).
namespace art {

struct CatalogueEntry {
    std::string name;   // the name as the code asks for it
    std::string target; // sheet name, or "@folder"
    int width = 0;
    int height = 0;
    std::string recipe;
    std::vector<std::string> args;
    int value = -1; // the number put into the pattern, -1 without one
    int line = 0;   // line in the catalogue file, for messages

    bool inSheet() const { return !target.empty() && target.front() != '@'; }
    // Path of a stand-alone file below the asset root ("" for sheet frames).
    std::string filePath() const;
};

struct Catalogue {
    std::vector<CatalogueEntry> entries;
    std::vector<std::string> errors; // "line N: message"
};

// Expands "1..3,7" into {1, 2, 3, 7}; "-" gives {-1}. Returns false on bad syntax.
bool expandValues(const std::string& valueList, std::vector<int>& out);
// Puts value into the first "%d" of pattern (unchanged without one).
std::string formatName(const std::string& pattern, int value);

Catalogue parseCatalogue(const std::string& text);
Catalogue loadCatalogue(const std::string& path);

// The six sheet names in the order the game scene loads them.
const std::vector<std::string>& sheetNames();

} // namespace art
