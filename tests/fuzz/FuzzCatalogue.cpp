// The store's product catalogue: a refused catalogue is logged by name; product ids are whole.
#include "Classes/NativeBridge/Payment/Loader.h"
#include "Classes/NativeBridge/Payment/Manager.h"
#include "engine/base/JsonParse.h"
#include "tests/fuzz/support/FuzzSupport.h"

#include <memory>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::setUpEngine();
    const std::string path = fuzz::scratchFile("catalogue.json");
    fuzz::writeFile(path, data, size);
    // Collection has to start before the loader runs, or the line about a refused file would be
    // missed.
    fuzz::LogLines log;
    TQPayment::Loader loader(path.c_str());
    std::unique_ptr<TQPayment::Manager> manager(loader.getManager());
    rapidjson::Document document;
    std::string error;
    // Built with an explicit size, so NUL bytes in the input are kept and do not cut the text
    // short.
    const std::string text(reinterpret_cast<const char*>(data), size);
    // The input is parsed a second time here to decide independently whether the catalogue had to
    // be refused: it must be valid JSON with an array at the top.
    if (!engine::parseJson(text, document, error) || !document.IsArray()) {
        fuzz::require(manager->getProducts().empty() && log.contains(path),
                      "a refused catalogue is empty and logged by name");
    }
    for (const auto& [id, product] : manager->getProducts()) {
        fuzz::require(id.find('\0') == std::string::npos, "no product id holds a NUL");
    }
    return 0;
}
