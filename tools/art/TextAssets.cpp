/*
 * Builds particle effect property lists as text from catalogue entries. textAsset picks a builder
 * by the entry's recipe name, the builder states each setting as a key, a type and a value, and
 * plist wraps them into one XML dictionary. Nothing is written to disk here; the text goes back to
 * the caller.
 */
#include "tools/art/TextAssets.h"

#include <sstream>

namespace art {

namespace {

// The type doubles as the XML element name around the value, so numbers are kept as ready-made
// text.
struct Field {
    const char* key;
    const char* type; // "real", "integer" or "string"
    std::string value;
};

// Fields keep the order they are given in. Values go in unescaped, so they must already be valid
// XML text.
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
    // The entry's first argument, if there is one, replaces the default texture.
    const std::string texture = e.args.empty() ? "star_particle.png" : e.args[0];
    // 170 sparks a second for 0.35 seconds makes about 60, which matches maxParticles. A spark
    // thrown straight up at 330 against a pull of 650 turns after about 0.5 seconds, well inside
    // its 0.9 second life, so it is seen falling.
    return plist({
        {"textureFileName", "string", texture},
        {"maxParticles", "integer", "60"},
        {"duration", "real", "0.35"},
        {"emissionRate", "real", "170"},
        {"particleLifespan", "real", "0.9"},
        {"particleLifespanVariance", "real", "0.3"},
        {"emitterType", "integer", "0"},
        {"angle", "real", "90"},
        {"angleVariance", "real", "70"},
        {"speed", "real", "330"},
        {"speedVariance", "real", "120"},
        {"gravityx", "real", "0"},
        {"gravityy", "real", "-650"},
        {"sourcePositionVariancex", "real", "20"},
        {"sourcePositionVariancey", "real", "20"},
        {"startParticleSize", "real", "34"},
        {"startParticleSizeVariance", "real", "12"},
        {"finishParticleSize", "real", "8"},
        {"rotationStart", "real", "0"},
        {"rotationEnd", "real", "220"},
        {"rotationEndVariance", "real", "90"},
        {"startColorRed", "real", "1"},
        {"startColorGreen", "real", "0.93"},
        {"startColorBlue", "real", "0.55"},
        {"startColorAlpha", "real", "1"},
        {"finishColorRed", "real", "1"},
        {"finishColorGreen", "real", "0.6"},
        {"finishColorBlue", "real", "0.25"},
        {"finishColorAlpha", "real", "0"},
        {"positionType", "integer", "0"},
    });
}

} // namespace

std::string textAsset(const CatalogueEntry& entry) {
    if (entry.recipe == "particles_game_win") {
        return gameWin(entry);
    }
    // An empty text is the only sign that no builder matches the recipe.
    return "";
}

} // namespace art
