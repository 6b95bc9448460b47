/*
 * Turns the catalogue text into a flat list of entries, one for each picture or frame to draw.
 * loadCatalogue reads the whole file and hands it to parseCatalogue, which splits each line into
 * fields, expands its values and builds one entry per value. Problems do not stop the run: they
 * are collected as messages beside the entries that did parse, so callers need to look at both
 * lists.
 */
#include "tools/art/Catalogue.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

namespace art {

// Drops the leading "@": "@ui" with "a.png" gives "ui/a.png", and "@." gives just "a.png". The
// target must not be empty, as substr(1) would throw; parseCatalogue always fills it.
std::string CatalogueEntry::filePath() const {
    if (inSheet()) {
        return "";
    }
    const std::string folder = target.substr(1);
    return (folder.empty() || folder == ".") ? name : folder + "/" + name;
}

// Clears out first, but a failure can leave the values read so far in it, so use out only when the
// result is true.
bool expandValues(const std::string& valueList, std::vector<int>& out) {
    out.clear();
    if (valueList == "-") {
        out.push_back(-1);
        return true;
    }
    std::stringstream parts(valueList);
    std::string part;
    while (std::getline(parts, part, ',')) {
        const auto dots = part.find("..");
        try {
            if (dots == std::string::npos) {
                out.push_back(std::stoi(part));
            } else {
                const int from = std::stoi(part.substr(0, dots));
                const int to = std::stoi(part.substr(dots + 2));
                // A falling range such as "5..3" is an error, while "3..3" gives one value.
                if (to < from) {
                    return false;
                }
                for (int v = from; v <= to; ++v) {
                    out.push_back(v);
                }
            }
        } catch (const std::exception&) {
            // std::stoi throws both for text without a number, such as the empty part in "1,,2",
            // and for numbers too big for int.
            return false;
        }
    }
    // Success guarantees at least one value, which parseCatalogue relies on when it calls front().
    return !out.empty();
}

std::string formatName(const std::string& pattern, int value) {
    const auto at = pattern.find("%d");
    if (at == std::string::npos) {
        return pattern;
    }
    // The + 2 skips the two characters of "%d".
    return pattern.substr(0, at) + std::to_string(value) + pattern.substr(at + 2);
}

Catalogue parseCatalogue(const std::string& text) {
    Catalogue cat;
    std::set<std::string> seen;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        // Counted before anything is skipped, so blank and comment lines keep the numbers in step
        // with the file.
        ++number;
        const auto hash = line.find('#');
        if (hash != std::string::npos) {
            line.erase(hash);
        }
        std::istringstream fields(line);
        std::string pattern, values, target, size, recipe;
        if (!(fields >> pattern)) {
            continue;
        }
        const std::string where = "line " + std::to_string(number) + ": ";
        if (!(fields >> values >> target >> size >> recipe)) {
            cat.errors.push_back(where + "expected name, values, target, size and recipe");
            continue;
        }
        std::vector<std::string> args;
        for (std::string arg; fields >> arg;) {
            args.push_back(arg);
        }
        int w = 0, h = 0;
        char x = 0;
        std::istringstream sizeIn(size);
        // For "64x32" the first number stops at the x, which is then read as the separator.
        if (!(sizeIn >> w >> x >> h) || x != 'x' || w <= 0 || h <= 0) {
            cat.errors.push_back(where + "bad size \"" + size + "\"");
            continue;
        }
        std::vector<int> numbers;
        if (!expandValues(values, numbers)) {
            cat.errors.push_back(where + "bad values \"" + values + "\"");
            continue;
        }
        const bool hasSlot = pattern.find("%d") != std::string::npos;
        // "-" expands to -1 and needs a pattern without "%d"; a first value of 0 or more needs one
        // with it.
        if (hasSlot != (numbers.front() >= 0)) {
            cat.errors.push_back(where + "values do not match the pattern");
            continue;
        }
        for (int v : numbers) {
            CatalogueEntry e;
            e.name = formatName(pattern, v);
            e.target = target;
            e.width = w;
            e.height = h;
            e.recipe = recipe;
            e.args = args;
            e.value = v;
            e.line = number;
            // The key leaves out the sheet, so one frame name may appear only once across all
            // sheets. Stand-alone files are compared by full path and may share a name in
            // different folders.
            const std::string key = e.inSheet() ? "sheet:" + e.name : e.filePath();
            if (!seen.insert(key).second) {
                cat.errors.push_back(where + "\"" + e.name + "\" listed twice");
                // Skips only this value; the line's other values are still added.
                continue;
            }
            cat.entries.push_back(std::move(e));
        }
    }
    return cat;
}

Catalogue loadCatalogue(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        Catalogue cat;
        // An unreadable file comes back as an empty catalogue with one error, not as an exception.
        cat.errors.push_back("cannot read " + path);
        return cat;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    return parseCatalogue(buffer.str());
}

const std::vector<std::string>& sheetNames() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::vector<std::string> names = {"Gems",
                                                   "NewGems",
                                                   "Blocks",
                                                   "normal_bomb_effect",
                                                   "special_bomb_effect",
                                                   "block_bomb_effect"};
    return names;
}

} // namespace art
