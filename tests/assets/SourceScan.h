#pragma once

#include <string>
#include <vector>

// Finds the asset names a C++ source file spells out: string literals ending in an asset
// extension, outside comments. A literal joined to other operands with "+" is read as the
// whole expression: literals keep their text, a call whose argument is a format or a lone
// literal stands for that literal, "to_string(...)" for "%d" and any other operand for "%s".
namespace assets_test {

struct NameUse {
    std::string name; // e.g. "gem_sprite_%d.png" or "langres/GameResources.%s.json"
    std::string file; // the label the caller gave the source
    int line = 0;
};

// Every asset name the text names, in source order (one per expression).
std::vector<NameUse> scanSource(const std::string& text, const std::string& fileLabel);

// True for names ending in .png .jpg .jpeg .plist .csb .mp3 .wav .ogg .ttf or .json with
// something before the extension.
bool hasAssetExtension(const std::string& name);

// The printf conversions of a name, in order ("%d", "%02d", "%s"); "%%" is not one.
std::vector<std::string> formatSpecifiers(const std::string& name);

// Every source file (.cpp .cc .h .hpp) below root/folder for each folder, sorted, as paths
// relative to root.
std::vector<std::string> sourceFiles(const std::string& root,
                                     const std::vector<std::string>& folders);

} // namespace assets_test
