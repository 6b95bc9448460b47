/*
 * Collects the service keys from a JSON settings file and the environment into one map, then hands
 * them out in the small maps each service takes. load() reads the file first and the environment
 * second, so the later write wins. A missing, oversized or malformed file does not stop it; the
 * environment is still applied.
 */
#include "Classes/NativeBridge/TQServiceKeys.h"

#include "engine/base/JsonParse.h"
#include "engine/base/Log.h"
#include "engine/platform/FileLimits.h"
#include "engine/platform/FileUtils.h"

#include <rapidjson/document.h>

#include <cstdlib>

namespace {

// Ties a key, used both in the file and in m_values, to its environment variable.
struct Setting {
    const char* key;
    const char* environment;
};

// Both passes of load() walk this table, so a key that is not listed here is ignored even if the
// file holds it.
const Setting kSettings[] = {
    {"admob_banner", "M3_ADMOB_BANNER"},   {"admob_fullscreen", "M3_ADMOB_FULLSCREEN"},
    {"flurry_key", "M3_FLURRY_KEY"},       {"public_key", "M3_STORE_PUBLIC_KEY"},
    {"share_app_key", "M3_SHARE_APP_KEY"},
};

const char* const kSettingsFile = "services.json";

std::string settingsPath() {
    // A variable set to "" counts as unset. A non-empty one is taken as the whole path, not as a
    // folder.
    if (const char* path = std::getenv("M3_SERVICES_FILE"); path && *path) {
        return path;
    }
    return engine::fs_util::joinPath(engine::FileUtils::getInstance()->getWritablePath(),
                                     kSettingsFile);
}

} // namespace

TQServiceKeys TQServiceKeys::load() {
    TQServiceKeys keys;
    const std::string path = settingsPath();
    std::string text;
    const auto readError =
        engine::fs_util::readFileAtMost(path, engine::file_limits::kServiceKeysBytes, text);
    // Other read errors get no message of their own; the keys then simply show up as not set
    // below.
    if (readError == engine::fs_util::ReadError::TooLarge) {
        engine::log("[Services] %s is larger than %zu bytes; it is ignored", kSettingsFile,
                    engine::file_limits::kServiceKeysBytes);
    } else if (readError == engine::fs_util::ReadError::None) {
        rapidjson::Document document;
        std::string parseError;
        if (!engine::parseJson(text, document, parseError) || !document.IsObject()) {
            engine::log("[Services] %s is not a JSON object; it is ignored", kSettingsFile);
        } else {
            const rapidjson::Value& root = document;
            for (const Setting& setting : kSettings) {
                const auto found = root.FindMember(setting.key);
                // A value of another type, such as the number 123, is skipped and not converted.
                if (found == root.MemberEnd() || !found->value.IsString()) {
                    continue;
                }
                std::string value(found->value.GetString(), found->value.GetStringLength());
                // A C text would end at the NUL and hand the service a shorter key.
                if (value.find('\0') != std::string::npos) {
                    engine::log("[Services] %s in %s holds a NUL; it is ignored", setting.key,
                                kSettingsFile);
                    continue;
                }
                keys.m_values[setting.key] = std::move(value);
            }
        }
    }
    for (const Setting& setting : kSettings) {
        // With "A" in the file, a variable holding "B" gives "B", while an empty variable leaves
        // "A" in place.
        if (const char* value = std::getenv(setting.environment); value && *value) {
            keys.m_values[setting.key] = value;
        }
        // Checked after both sources, so a key is reported once, whether it is absent or empty.
        if (keys.value(setting.key).empty()) {
            engine::log("[Services] %s is not set", setting.key);
        }
    }
    return keys;
}

std::string TQServiceKeys::value(const std::string& key) const {
    auto found = m_values.find(key);
    return found != m_values.end() ? found->second : std::string();
}

// Both entries are present even when their values are "", so a receiver finds its keys in the map.
TQServiceKeys::Params TQServiceKeys::advertising() const {
    return {{"admob_fullscreen", value("admob_fullscreen")},
            {"admob_banner", value("admob_banner")}};
}

TQServiceKeys::Params TQServiceKeys::analytics() const {
    return {{"flurry_key", value("flurry_key")}};
}

TQServiceKeys::Params TQServiceKeys::store() const {
    return {{"public_key", value("public_key")}};
}
