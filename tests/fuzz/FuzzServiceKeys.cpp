// Service keys: a refused file is logged by its name; the keys read are whole texts.
#include "Classes/NativeBridge/TQServiceKeys.h"
#include "engine/base/JsonParse.h"
#include "tests/fuzz/support/FuzzSupport.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::setUpEngine();
    const std::string path = fuzz::scratchFile("services.json");
    fuzz::writeFile(path, data, size);
    // The last argument, 1, overwrites the variable, so a value already in the environment cannot
    // lead the loader to another file.
    setenv("M3_SERVICES_FILE", path.c_str(), 1);
    fuzz::LogLines log;
    const TQServiceKeys keys = TQServiceKeys::load();
    rapidjson::Document document;
    std::string error;
    const std::string text(reinterpret_cast<const char*>(data), size);
    // Parsing the input again here tells which files must be refused: broken JSON, and also valid
    // JSON with another top level, such as [1].
    if (!engine::parseJson(text, document, error) || !document.IsObject()) {
        fuzz::require(log.contains("[Services] services.json is"),
                      "a refused key file is logged by name");
    }
    for (const char* key :
         {"admob_banner", "admob_fullscreen", "flurry_key", "public_key", "share_app_key"}) {
        // The search covers the string's whole length, so it finds a NUL in the middle that a C
        // string would end at.
        fuzz::require(keys.value(key).find('\0') == std::string::npos, "no key holds a NUL");
    }
    return 0;
}
