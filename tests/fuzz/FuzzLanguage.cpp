// Language files: a refused file is logged by name and leaves the table in place; every text
// of an accepted one formats within its bound (or is refused by the placeholder check).
#include "Classes/TQLangManager.h"
#include "Classes/Utils/UIUtils.h"
#include "engine/platform/FileUtils.h"
#include "engine/ui/Text.h"
#include "tests/fuzz/support/FuzzSupport.h"

#include <rapidjson/document.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// The keys of the shipped English table: the texts the game asks for.
const std::vector<std::string>& shippedKeys() {
    // Built once, on the first call, and kept for the life of the process, so later inputs do not
    // parse the table again.
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> out;
        rapidjson::Document document;
        const std::string text = engine::FileUtils::getInstance()->getStringFromFile(
            TQLangManager::resourceFileName(TQLangManager::LANGUAGE_ENGLISH));
        document.Parse(text.c_str(), text.size());
        // A table that is missing, malformed or without a "Resources" object gives an empty list,
        // and the loop over the keys then does nothing.
        if (document.IsObject() && document.HasMember("Resources") &&
            document["Resources"].IsObject()) {
            for (const auto& member : std::as_const(document)["Resources"].GetObject()) {
                out.emplace_back(member.name.GetString());
            }
        }
        return out;
    }();
    return keys;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::setUpEngine();
    TQLangManager* lang = TQLangManager::getInstance();
    const std::vector<std::string>& keys = shippedKeys();
    const std::string file = TQLangManager::resourceFileName(TQLangManager::LANGUAGE_CHINESE);
    fuzz::writeFile(fuzz::scratchFile(file), data, size);
    // The manager is a singleton that keeps its language between inputs, so each run first goes
    // back to English; otherwise a table accepted earlier would spoil the check that a refusal
    // changes nothing.
    lang->setLanguage(TQLangManager::LANGUAGE_ENGLISH, false);
    {
        fuzz::LogLines log;
        if (!lang->setLanguage(TQLangManager::LANGUAGE_CHINESE, false)) {
            fuzz::require(log.contains(file), "a refused language file is logged by name");
            fuzz::require(lang->getCurrentLanguage() == TQLangManager::LANGUAGE_ENGLISH,
                          "a refused language file leaves the table in place");
            return 0;
        }
    }
    engine::ui::Text* text = engine::ui::Text::create();
    for (const std::string& key : keys) {
        std::string value, font;
        // A key the fuzzed table lacks leaves the font of the previous key in place.
        if (lang->getLocalStringAndFontName(key, value, font)) {
            text->setFontName(font);
        }
        // Each text is formatted with one integer, two integers, a floating-point number and a
        // string, whatever placeholders it holds, so most texts also meet arguments that do not
        // fit them.
        UIUtils::setTextWithKeyAndFormat(text, key, 7);
        UIUtils::setTextWithKeyAndFormat(text, key, 7, 12);
        UIUtils::setTextWithKeyAndFormat(text, key, 1.5);
        UIUtils::setTextWithKeyAndFormat(text, key, "name");
        // Strictly less, which leaves room for the terminating NUL in the buffer.
        fuzz::require(text->getString().size() < UIUtils::FORMAT_BUFFER_SIZE,
                      "a formatted text stays within its buffer");
    }
    // Releases the auto-released objects of this input, so they do not pile up over many runs.
    fuzz::drainPool();
    return 0;
}
