// m3-sound: synthesises every sound of the list as MP3 into the sounds folder.
//
//   m3-sound SOUND_LIST OUT_DIR
//
// The list holds one "file-name recipe" pair per line; "#" starts a comment.
#include "tools/sound/Sounds.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: m3-sound SOUND_LIST OUT_DIR\n");
        return 2;
    }
    std::ifstream list(argv[1]);
    if (!list) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    std::filesystem::create_directories(argv[2]);
    int failures = 0;
    std::string line;
    while (std::getline(list, line)) {
        line = line.substr(0, line.find('#'));
        std::istringstream fields(line);
        std::string name, recipe;
        if (!(fields >> name >> recipe)) {
            continue;
        }
        sound::Buffer* raw = nullptr;
        if (!sound::makeSound(recipe, raw)) {
            std::fprintf(stderr, "%s: no recipe \"%s\"\n", name.c_str(), recipe.c_str());
            ++failures;
            continue;
        }
        std::unique_ptr<sound::Buffer> buffer(raw);
        const std::string path = std::string(argv[2]) + "/" + name;
        if (!sound::writeMp3(*buffer, path)) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
