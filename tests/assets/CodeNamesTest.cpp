// The asset check over the code's own names: every frame, picture, layout, sound, font and data
// file the game's sources spell out exists in the built asset folder, "%d" and "%s" patterns
// expanded over the ranges of tests/assets/name_ranges.txt; every font and picture a layout
// or a language file names exists too. Each failure names the file and line that asks.
#include "NameRanges.h"
#include "SourceScan.h"
#include "engine/platform/FileUtils.h"
#include "engine/textures/Plist.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <rapidjson/document.h>
#include <set>
#include <utility>

namespace {

using namespace assets_test;
namespace fs = std::filesystem;

// Folders below M3_SOURCE_DIR whose sources are scanned. A name spelled out elsewhere is not
// checked.
const char* const kSourceFolders[] = {"game", "Classes", "desktop"};

// Looks names up as the game does: files through the resource root and search paths,
// sprite frames in any sheet of the asset folder.
class BuiltAssets {
public:
    // Walks the asset folder once, collecting frame names and layout paths. With the error code, a
    // folder that cannot be opened gives an empty walk instead of an exception; the tests then
    // catch it through their floor on the frame count and their check that layouts were found.
    BuiltAssets() {
        std::error_code error;
        for (const auto& entry : fs::recursive_directory_iterator(M3_ASSET_DIR, error)) {
            if (entry.is_regular_file() && entry.path().extension() == ".plist") {
                // Every property list goes through here, whether or not it is a sprite sheet;
                // readSheet sorts that out by content.
                readSheet(entry.path().string());
            }
            if (entry.is_regular_file() && entry.path().extension() == ".csb") {
                // Kept relative and with forward slashes, so the path serves both as the label in
                // reports and as the part to append to the asset folder when the file is read.
                layouts.push_back(fs::relative(entry.path(), M3_ASSET_DIR).generic_string());
            }
        }
        // Directory order is unspecified; sorting keeps the reports in the same order from run to
        // run.
        std::sort(layouts.begin(), layouts.end());
    }

    // Points the file lookup at the asset folder (each test starts from a fresh FileUtils).
    static void useAssetFolder() {
        // The lookup settings live in a shared FileUtils object and not in this class, so isFile
        // depends on this having been called in the current test.
        auto* files = engine::FileUtils::getInstance();
        files->setResourceRoot(M3_ASSET_DIR);
        // The search paths of start-up, then "langres", which the language table adds.
        files->setSearchPaths({"ccs", "sounds", "game/world", "game", "game/en", "langres"});
    }

    bool isFile(const std::string& name) const {
        return engine::FileUtils::getInstance()->isFileExist(name);
    }
    bool isFrame(const std::string& name) const { return m_frames.count(name) > 0; }
    // Accepts a name found either way, for callers that cannot tell from a bare name whether a
    // file or a frame is meant. The layout check does know and calls isFile or isFrame directly.
    bool exists(const std::string& name) const { return isFile(name) || isFrame(name); }
    size_t frameCount() const { return m_frames.size(); }

    std::vector<std::string> layouts; // every layout file, relative to the asset folder

private:
    // Adds the keys of the "frames" dictionary. A file that does not parse, or has no such
    // dictionary, adds nothing and raises no error. A frame name that occurs in two sheets is kept
    // once.
    void readSheet(const std::string& path) {
        std::string text;
        engine::fs_util::readWholeFile(path, text);
        const engine::PlistResult sheet = engine::parsePlist(text);
        // The value is searched only after a successful parse; in the other case the null pointer
        // skips the loop.
        const engine::PlistValue* frames = sheet.ok() ? sheet.value.find("frames") : nullptr;
        if (frames && frames->isDict()) {
            for (const auto& entry : frames->entries()) {
                m_frames.insert(entry.key);
            }
        }
    }
    std::set<std::string> m_frames;
};

// The way for tests to reach the assets. The folder is walked on the first call only, but the
// lookup is set up again on each call, because the static outlives the FileUtils a single test
// works with.
const BuiltAssets& built() {
    static const BuiltAssets assets;
    BuiltAssets::useAssetFolder();
    return assets;
}

// Names the code uses, each with every place that names it.
using NameTable = std::map<std::string, std::vector<std::string>>;

// Scans the sources once and keeps the result. The keys are the names as written, with "%d" and
// "%s" still in them, so a pattern is one entry however many names it stands for.
const NameTable& codeNames() {
    static const NameTable table = [] {
        NameTable out;
        const std::vector<std::string> folders(std::begin(kSourceFolders),
                                               std::end(kSourceFolders));
        for (const auto& file : sourceFiles(M3_SOURCE_DIR, folders)) {
            std::string text;
            engine::fs_util::readWholeFile(std::string(M3_SOURCE_DIR) + "/" + file, text);
            for (const auto& use : scanSource(text, file)) {
                // A name used in two places becomes one entry with two "file:line" strings, so it
                // is checked once and reported with both.
                out[use.name].push_back(use.file + ":" + std::to_string(use.line));
            }
        }
        return out;
    }();
    return table;
}

// Loaded once. Lines that could not be read are kept in its errors, which the first test below
// reports; the other tests use the patterns and the outside names.
const NameRanges& ranges() {
    static const NameRanges table =
        loadNameRanges(std::string(M3_SOURCE_DIR) + "/tests/assets/name_ranges.txt");
    return table;
}

// Formats the places for a report, as in "(a.cpp:3, b.cpp:9)".
std::string places(const std::vector<std::string>& where) {
    std::string out;
    for (const auto& w : where) {
        out += (out.empty() ? "" : ", ") + w;
    }
    return "(" + out + ")";
}

// "1..3,7" for numbers, "a,b" for words, "(1,0),(1,2)" for several conversions.
std::string describeValues(const std::vector<Expansion>& list) {
    std::string out;
    const auto add = [&out](const std::string& part) { out += (out.empty() ? "" : ",") + part; };
    // Ranges are written only if every expansion has a single value made up of digits and minus
    // signs. One word or one tuple in the list switches the whole list to the plain form.
    bool numeric = !list.empty() && list.front().values.size() == 1;
    for (const auto& e : list) {
        numeric = numeric && e.values.size() == 1 &&
                  e.values[0].find_first_not_of("-0123456789") == std::string::npos;
    }
    if (!numeric) {
        for (const auto& e : list) {
            std::string tuple;
            for (const auto& v : e.values) {
                tuple += (tuple.empty() ? "" : ",") + v;
            }
            // A single value stands bare; several are put in parentheses so that the commas within
            // a tuple are not mistaken for those between tuples.
            add(e.values.size() == 1 ? tuple : "(" + tuple + ")");
        }
        return out;
    }
    // Merges runs of consecutive numbers. For 1, 2, 3, 7 the inner loop moves j to the 3, "1..3"
    // is added, i jumps to the 7, and that is added alone. The list is not sorted, so 3, 2, 1
    // stays "3,2,1".
    for (size_t i = 0; i < list.size();) {
        size_t j = i;
        while (j + 1 < list.size() &&
               std::stoi(list[j + 1].values[0]) == std::stoi(list[j].values[0]) + 1) {
            ++j;
        }
        add(j == i ? list[i].values[0] : list[i].values[0] + ".." + list[j].values[0]);
        i = j + 1;
    }
    return out;
}

TEST(CodeNames, TheScanFindsTheGamesNames) {
    // A sanity floor: the scan reads the real sources and the sheets were parsed.
    ASSERT_FALSE(codeNames().empty()) << "no asset names found below " << M3_SOURCE_DIR;
    EXPECT_GT(built().frameCount(), 100u) << "sprite sheets under " << M3_ASSET_DIR;
    // Reported without stopping, so that all unreadable lines of the range file show up in one
    // run.
    for (const auto& error : ranges().errors) {
        ADD_FAILURE() << "name_ranges.txt " << error;
    }
}

TEST(CodeNames, EveryPatternTheCodeUsesHasARange) {
    std::vector<std::string> unknown;
    for (const auto& [name, where] : codeNames()) {
        // A pattern is accounted for if it has a range or is listed as outside the assets. Names
        // without a conversion need neither.
        if (!formatSpecifiers(name).empty() && !ranges().patterns.count(name) &&
            !ranges().outside.count(name)) {
            unknown.push_back("no range known for " + name + " " + places(where));
        }
    }
    for (const auto& line : unknown) {
        ADD_FAILURE() << line << "; add it to tests/assets/name_ranges.txt";
    }
}

TEST(CodeNames, EveryNameTheCodeUsesIsBuilt) {
    std::vector<std::string> missing;
    for (const auto& [name, where] : codeNames()) {
        // Names listed as outside are exempt, whether plain or patterns, so this comes before the
        // split between the two.
        if (ranges().outside.count(name)) {
            continue;
        }
        if (formatSpecifiers(name).empty()) {
            if (!built().exists(name)) {
                missing.push_back(name + " " + places(where));
            }
            continue;
        }
        const auto lines = ranges().patterns.find(name);
        if (lines == ranges().patterns.end()) {
            continue; // reported by EveryPatternTheCodeUsesHasARange
        }
        std::vector<Expansion> absent;
        // The lines of a pattern are expanded together, and what is absent is gathered per pattern
        // so that it can be summed up below. Moving out of e is fine, as the expanded list is
        // discarded after the loop.
        for (auto& e : expandPattern(name, lines->second)) {
            if (!built().exists(e.name)) {
                absent.push_back(std::move(e));
            }
        }
        // Up to four absent names are spelled out one by one. From five on they share a line: if 3
        // to 9 are absent, the report has the pattern followed by "with 3..9" and the places. With
        // nothing absent the loop adds nothing.
        if (absent.size() <= 4) {
            for (const auto& e : absent) {
                missing.push_back(e.name + " " + places(where));
            }
        } else {
            missing.push_back(name + " with " + describeValues(absent) + " " + places(where));
        }
    }
    std::string report;
    for (const auto& m : missing) {
        report += "\n  " + m;
    }
    EXPECT_TRUE(missing.empty()) << missing.size()
                                 << " name(s) the code uses are not in the built assets ("
                                 << M3_ASSET_DIR << "):" << report;
}

TEST(CodeNames, EveryRangeIsForAPatternTheCodeUses) {
    // A stale line would hide that its pattern changed in the code.
    for (const auto& [pattern, lines] : ranges().patterns) {
        // A pattern can have several lines in the range file; the message points to the first of
        // them.
        EXPECT_TRUE(codeNames().count(pattern)) << "name_ranges.txt line " << lines.front().line
                                                << ": the code no longer names " << pattern;
    }
    // Exemptions go stale as well, and one left behind would excuse the name if the code took it
    // up again later.
    for (const auto& [name, line] : ranges().outside) {
        EXPECT_TRUE(codeNames().count(name))
            << "name_ranges.txt line " << line << ": the code no longer names " << name;
    }
}

// A font given as a file ("fonts/x.ttf"); other names are system fonts the text engine finds.
bool namesFontFile(const std::string& font) {
    // A slash anywhere is enough, as is either font extension at the end.
    // "fonts/MergePro-Bold.ttf" is a file; "DejaVu Sans" is not and is left unchecked.
    return font.find('/') != std::string::npos || font.ends_with(".ttf") || font.ends_with(".otf");
}

// Fonts and pictures a layout names, with the node that names them.
void checkLayoutNode(const rapidjson::Value& node, const std::string& where,
                     std::vector<std::string>& missing) {
    // Array items inherit the label of the node that holds the array until they bring a name of
    // their own.
    if (node.IsArray()) {
        for (const auto& item : node.GetArray()) {
            checkLayoutNode(item, where, missing);
        }
        return;
    }
    if (!node.IsObject()) {
        return;
    }
    // Replaces the parent's name instead of adding to it: "T.csb (Root)" is cut at the first space
    // and becomes "T.csb (Btn)". An object without a name, such as a button's title, keeps the
    // label it was given. The cut relies on layout paths that contain no spaces.
    const std::string here =
        node.HasMember("name") && node["name"].IsString()
            ? where.substr(0, where.find(' ')) + " (" + node["name"].GetString() + ")"
            : where;
    for (const auto& member : node.GetObject()) {
        const std::string key = member.name.GetString();
        const rapidjson::Value& v = member.value;
        const bool picture =
            key == "image" || key == "normal" || key == "pressed" || key == "disabled";
        if (key == "font" && v.IsString()) {
            // System fonts pass here, since the asset folder cannot show whether the text engine
            // will find them.
            if (namesFontFile(v.GetString()) && !built().isFile(v.GetString())) {
                missing.push_back(here + ": font " + v.GetString());
            }
        } else if (picture && v.IsString()) {
            // A picture given as a plain string is a file, so a sprite frame of that name does not
            // count; the "FrameAsFile" node in the test below pins this down.
            if (!built().isFile(v.GetString())) {
                missing.push_back(here + ": picture " + v.GetString());
            }
        } else if (picture && v.IsObject() && v.HasMember("frame") && v["frame"].IsString()) {
            // "frame" is looked at before "file", so an object that has both is checked by its
            // frame alone.
            if (!built().isFrame(v["frame"].GetString())) {
                missing.push_back(here + ": sprite frame " + v["frame"].GetString());
            }
        } else if (picture && v.IsObject() && v.HasMember("file") && v["file"].IsString()) {
            if (!built().isFile(v["file"].GetString())) {
                missing.push_back(here + ": picture " + v["file"].GetString());
            }
        } else {
            // Other members are searched in turn, which is how children and nested title fonts are
            // reached. Numbers, plain strings and the like end at the object check above.
            checkLayoutNode(v, here, missing);
        }
    }
}

std::vector<std::string> layoutProblems(const std::string& json, const std::string& label) {
    std::vector<std::string> missing;
    rapidjson::Document doc;
    doc.Parse(json.c_str());
    // A document that failed to parse has no tree to walk, so the syntax problem is the one thing
    // reported for it.
    if (doc.HasParseError()) {
        missing.push_back(label + ": not valid JSON");
    } else {
        checkLayoutNode(doc, label, missing);
    }
    return missing;
}

TEST(LayoutNames, TheLayoutCheckNamesEachMissingFontAndPicture) {
    // Runs against the real assets: the "Good" font, "ui/btn_green.png" and the frame
    // "gem_sprite_1.png" must exist there, while the other files and frames must not. The expected
    // list follows document order, so the button's pressed picture comes before its title font.
    const char* const layout = R"({"version": 1, "root": {"type": "Node", "name": "Root",
        "children": [
          {"type": "Text", "name": "Good", "font": "fonts/MergePro-Bold.ttf"},
          {"type": "Text", "name": "System", "font": "DejaVu Sans"},
          {"type": "Text", "name": "Lost", "font": "fonts/Nowhere.ttf"},
          {"type": "Button", "name": "Btn", "normal": "ui/btn_green.png",
           "pressed": "ui/no_such_button.png",
           "title": {"text": "OK", "font": "Resource/Font/Missing.ttf"}},
          {"type": "Sprite", "name": "Gem", "image": {"frame": "gem_sprite_1.png"}},
          {"type": "Sprite", "name": "NoGem", "image": {"frame": "gem_sprite_99.png"}},
          {"type": "ImageView", "name": "Pic", "image": {"file": "no_picture.png"}},
          {"type": "ImageView", "name": "FrameAsFile", "image": "gem_sprite_1.png"}
        ]}})";
    EXPECT_EQ(layoutProblems(layout, "T.csb"),
              (std::vector<std::string>{"T.csb (Lost): font fonts/Nowhere.ttf",
                                        "T.csb (Btn): picture ui/no_such_button.png",
                                        "T.csb (Btn): font Resource/Font/Missing.ttf",
                                        "T.csb (NoGem): sprite frame gem_sprite_99.png",
                                        "T.csb (Pic): picture no_picture.png",
                                        "T.csb (FrameAsFile): picture gem_sprite_1.png"}));
    EXPECT_EQ(layoutProblems("{", "Bad.csb"), std::vector<std::string>{"Bad.csb: not valid JSON"});
}

TEST(LayoutNames, EveryFontAndPictureALayoutNamesExists) {
    // Without this, an empty or wrong asset folder would leave the loop nothing to check and the
    // test would pass.
    ASSERT_FALSE(built().layouts.empty()) << "no layout files under " << M3_ASSET_DIR;
    std::vector<std::string> missing;
    for (const auto& layout : built().layouts) {
        std::string text;
        engine::fs_util::readWholeFile(std::string(M3_ASSET_DIR) + "/" + layout, text);
        for (auto& problem : layoutProblems(text, layout)) {
            missing.push_back(std::move(problem));
        }
    }
    std::string report;
    for (const auto& m : missing) {
        report += "\n  " + m;
    }
    EXPECT_TRUE(missing.empty()) << missing.size() << " layout name(s) missing:" << report;
}

TEST(LayoutNames, EveryFontALanguageFileNamesExists) {
    std::vector<std::string> missing;
    int files = 0;
    std::error_code error;
    for (const auto& entry :
         fs::directory_iterator(std::string(M3_ASSET_DIR) + "/langres", error)) {
        std::string text;
        engine::fs_util::readWholeFile(entry.path().string(), text);
        rapidjson::Document doc;
        doc.Parse(text.c_str());
        const std::string label = "langres/" + entry.path().filename().string();
        ++files;
        // The order matters: members may be asked for only on an object, and "FontList" may be
        // indexed only once it is known to be there.
        if (doc.HasParseError() || !doc.IsObject() || !doc.HasMember("FontList") ||
            !doc["FontList"].IsObject()) {
            missing.push_back(label + ": no \"FontList\" object");
            continue;
        }
        // Each member maps a style to a font; the style is the key and goes into the report.
        // as_const selects the read-only view of the document.
        for (const auto& font : std::as_const(doc)["FontList"].GetObject()) {
            const std::string file = font.value.IsString() ? font.value.GetString() : "";
            if (namesFontFile(file) && !built().isFile(file)) {
                missing.push_back(label + ": font " + file + " (style " + font.name.GetString() +
                                  ")");
            }
        }
    }
    EXPECT_GT(files, 0) << "no language files under " << M3_ASSET_DIR << "/langres";
    std::string report;
    for (const auto& m : missing) {
        report += "\n  " + m;
    }
    EXPECT_TRUE(missing.empty()) << report;
}

} // namespace
