#pragma once

#include <map>
#include <string>
#include <vector>

// The table of values the code puts into its asset-name patterns (tests/assets/name_ranges.txt).
// A line is a pattern and one value column per conversion of the pattern:
//
//   gem_sprite_%d.png                1..7
//   block_bomb_effect_t_%d_%d.png    3        0..5
//   langres/GameResources.%s.json    en-US
//   services.json                    outside
//
// A "%d" column takes numbers and ranges ("1..3,7"); a "%s" column takes words separated by
// commas. A pattern may have several lines; its names are the union of theirs. "outside" marks
// a name (or pattern) of a file that is not among the game's assets, such as the data folder.
namespace assets_test {

struct RangeLine {
    std::vector<std::vector<std::string>> columns; // one list of values per conversion
    int line = 0;
};

struct NameRanges {
    std::map<std::string, std::vector<RangeLine>> patterns;
    std::map<std::string, int> outside; // name or pattern -> line
    std::vector<std::string> errors;    // "line N: message"
};

NameRanges parseNameRanges(const std::string& text);
NameRanges loadNameRanges(const std::string& path);

// Every name the pattern's lines give, with the value each conversion took, in order.
struct Expansion {
    std::string name;
    std::vector<std::string> values;
};
std::vector<Expansion> expandPattern(const std::string& pattern,
                                     const std::vector<RangeLine>& lines);

// Writes value into one printf conversion ("%d", "%03d", "%s").
std::string formatOne(const std::string& conversion, const std::string& value);

} // namespace assets_test
