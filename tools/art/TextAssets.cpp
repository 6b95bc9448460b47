#include "tools/art/TextAssets.h"

#include <sstream>

namespace art {

namespace {

struct Field {
    const char* key;
    const char* type; // "real", "integer" or "string"
    std::string value;
};

std::string plist(const std::vector<Field>& fields) {
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">\n<dict>\n";
    for (const auto& f : fields) {
        out << "    <key>" << f.key << "</key>\n    <" << f.type << ">" << f.value << "</" << f.type
            << ">\n";
    }
    out << "</dict>\n</plist>\n";
    return out.str();
}

// The star burst of a won star: golden sparks thrown upwards that fall back and fade.
std::string gameWin(const CatalogueEntry& e) {
    const std::string texture = e.args.empty() ? "star_particle.png" : e.args[0];
    return plist({
        {"textureFileName", "string", texture},
        {"maxParticles", "integer", "60"},
        {"duration", "real", "0.35"},
        {"emissionRate", "real", "170"},
        {"lifespan", "real", "0.9"},
        {"lifespanVariance", "real", "0.3"},
        {"angle", "real", "90"},
        {"angleVariance", "real", "70"},
        {"speed", "real", "330"},
        {"speedVariance", "real", "120"},
        {"gravityX", "real", "0"},
        {"gravityY", "real", "-650"},
        {"positionVarianceX", "real", "20"},
        {"positionVarianceY", "real", "20"},
        {"startSize", "real", "34"},
        {"startSizeVariance", "real", "12"},
        {"endSize", "real", "8"},
        {"rotationPerSecond", "real", "220"},
        {"startColor", "string", "{255,236,140,255}"},
        {"endColor", "string", "{255,150,60,0}"},
        {"blendAdditive", "integer", "1"},
    });
}

} // namespace

std::string textAsset(const CatalogueEntry& entry) {
    if (entry.recipe == "particles_game_win") {
        return gameWin(entry);
    }
    return "";
}

} // namespace art
