/*
 * Loads JSON language tables into two slots, current and default, and answers text and font
 * look-ups from them. getInstance builds the one manager and fills the default slot first;
 * setLanguage checks and parses a file completely before it replaces a slot's table. Look-ups try
 * the current slot and then the default, key by key, so gaps in one table are filled from the
 * other.
 */
#include "Classes/TQLangManager.h"

#include "engine/base/JsonParse.h"
#include "engine/base/Log.h"
#include "engine/base/Singletons.h"
#include "engine/platform/FileLimits.h"
#include "engine/platform/FileUtils.h"

#include <rapidjson/document.h>

// One loaded table. resources and fontList point into document and do not own anything, so the
// three must be replaced together.
struct TQLangManager::Slot {
    // -1 matches no language value, so the first load into the current slot is not skipped as
    // already done.
    int language = -1;
    std::string code;
    std::unique_ptr<rapidjson::Document> document;
    const rapidjson::Value* resources = nullptr;
    const rapidjson::Value* fontList = nullptr;

    // A value that is not a string counts as missing, so the look-up moves on to the default
    // table.
    bool hasKey(const std::string& key) const {
        return resources && resources->HasMember(key.c_str()) &&
               (*resources)[key.c_str()].IsString();
    }
    // Call only after hasKey returned true for the key; resources is null until a table is loaded.
    std::string text(const std::string& key) const { return (*resources)[key.c_str()].GetString(); }
    // Falls back from the style's entry to "default" and then to an empty name; an entry that is
    // not a string is passed over like a missing one.
    std::string font(const std::string& style) const {
        if (!fontList) {
            return "";
        }
        if (!style.empty() && fontList->HasMember(style.c_str()) &&
            (*fontList)[style.c_str()].IsString()) {
            return (*fontList)[style.c_str()].GetString();
        }
        if (fontList->HasMember("default") && (*fontList)["default"].IsString()) {
            return (*fontList)["default"].GetString();
        }
        return "";
    }
};

namespace {

// The style of "name.style.more" is "style": the part between the first and second dot.
std::string styleOf(const std::string& key) {
    std::size_t first = key.find('.');
    if (first == std::string::npos) {
        return "";
    }
    // For "name.style.more" the dots are at 4 and 10, so 5 characters from index 5 give "style";
    // without a second dot the rest of the key is taken.
    std::size_t second = key.find('.', first + 1);
    return key.substr(first + 1,
                      second == std::string::npos ? std::string::npos : second - first - 1);
}

} // namespace

namespace {
engine::Singleton<TQLangManager> s_instance;
} // namespace

TQLangManager* TQLangManager::getInstance() {
    return s_instance.get(
        [] {
            auto* manager = new TQLangManager();
            engine::FileUtils::getInstance()->addSearchPath("langres");
            // The default goes first: when the file for the current slot is missing, that slot
            // copies the default's language and code.
            manager->setLanguage(LANGUAGE_ENGLISH, true);
            manager->setLanguage(LANGUAGE_ENGLISH, false);
            return manager;
        },
        [](TQLangManager* instance) { delete instance; });
}

TQLangManager::TQLangManager()
    : m_current(std::make_unique<Slot>()), m_default(std::make_unique<Slot>()) {}

// Defined here because unique_ptr can destroy a Slot only where its type is complete.
TQLangManager::~TQLangManager() = default;

std::string TQLangManager::languageCode(int language) {
    switch (language) {
    case LANGUAGE_ENGLISH:
        return "en-US";
    case LANGUAGE_CHINESE:
        return "zh-CN";
    default:
        return "";
    }
}

std::string TQLangManager::resourceFileName(int language) {
    return "langres/GameResources." + languageCode(language) + ".json";
}

bool TQLangManager::setLanguage(int language, bool asDefault) {
    // Step 1: the current language is already loaded.
    if (!asDefault && language == m_current->language) {
        return true;
    }
    // Step 2.
    std::string code = languageCode(language);
    std::string file = resourceFileName(language);
    engine::FileUtils* files = engine::FileUtils::getInstance();

    // Step 4: no such file; the current slot reports the default language.
    if (!files->isFileExist(file)) {
        engine::log("[TQLangManager] language file not found: %s", file.c_str());
        if (!asDefault) {
            m_current->language = m_default->language;
            m_current->code = m_default->code;
        }
        return false;
    }

    // Step 3: parse; a bad file leaves the slot as it was.
    std::string json;
    const auto readError = files->readResource(file, engine::file_limits::kLanguageBytes, json);
    if (readError == engine::fs_util::ReadError::TooLarge) {
        engine::log("[TQLangManager] %s is larger than %zu bytes; refused unread", file.c_str(),
                    engine::file_limits::kLanguageBytes);
        return false;
    }
    if (readError != engine::fs_util::ReadError::None) {
        engine::log("[TQLangManager] %s: %s", file.c_str(), engine::fs_util::describe(readError));
        return false;
    }
    auto document = std::make_unique<rapidjson::Document>();
    std::string parseError;
    if (!engine::parseJson(json, *document, parseError)) {
        engine::log("[TQLangManager] %s is not valid JSON: %s", file.c_str(), parseError.c_str());
        return false;
    }
    if (!document->IsObject()) {
        engine::log("[TQLangManager] %s: the root is not an object", file.c_str());
        return false;
    }
    if (!document->HasMember("Resources") || !(*document)["Resources"].IsObject()) {
        engine::log("[TQLangManager] %s: no \"Resources\" object", file.c_str());
        return false;
    }

    Slot& slot = asDefault ? *m_default : *m_current;
    // Frees the old document, which leaves resources and fontList dangling until the next two
    // statements set them again.
    slot.document = std::move(document);
    slot.resources = &(*slot.document)["Resources"];
    slot.fontList = slot.document->HasMember("FontList") && (*slot.document)["FontList"].IsObject()
                        ? &(*slot.document)["FontList"]
                        : nullptr;
    slot.language = language;
    slot.code = code;
    return true;
}

std::string TQLangManager::getLocalString(const std::string& key) const {
    if (m_current->hasKey(key)) {
        return m_current->text(key);
    }
    if (m_default->hasKey(key)) {
        return m_default->text(key);
    }
    return "";
}

bool TQLangManager::getLocalStringAndFontName(const std::string& key, std::string& text,
                                              std::string& fontName) const {
    // One slot is chosen for both results, so a text from the default table never gets a font from
    // the current one.
    const Slot* slot = m_current->hasKey(key)   ? m_current.get()
                       : m_default->hasKey(key) ? m_default.get()
                                                : nullptr;
    if (!slot) {
        return false;
    }
    fontName = slot->font(styleOf(key));
    text = slot->text(key);
    return true;
}

int TQLangManager::getCurrentLanguage() const {
    return m_current->language;
}

// The reference stays valid as long as the manager, but its content changes when setLanguage fills
// the current slot.
const std::string& TQLangManager::getCurrentLanguageCode() const {
    return m_current->code;
}
