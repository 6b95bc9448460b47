/*
 * Keeps typed settings in a map in memory, filled from disk on first use and written back only by
 * flush(). Reads go through find() and then convert the stored type to the one asked for; writes
 * go through entryForWrite(), which hands back a blank entry to fill. Loading tries the main file,
 * then the backup, and otherwise leaves the map empty. What loading learns about the main file is
 * kept in m_mainFileGood and passed on by the next flush, so the two halves depend on each other.
 */
#include "engine/storage/KeyValueStore.h"

#include "engine/base/Log.h"
#include "engine/base/Singletons.h"
#include "engine/platform/FileUtils.h"
#include "engine/storage/StoreFile.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace engine {

namespace {

// Accepts text only when the number uses it up to the end: "12" gives 12, while "12a" stops at the
// "a" and is refused. `out` is written only on success.
bool parseWholeInt(const std::string& text, std::int32_t& out) {
    // strtoll stops at a zero byte, so "12" followed by a zero byte and more text would otherwise
    // pass as a whole number.
    if (text.empty() || text.find('\0') != std::string::npos) {
        return false;
    }
    // strtoll sets errno on overflow but never clears it, so an old error would make a good number
    // fail.
    errno = 0;
    char* end = nullptr;
    long long value = std::strtoll(text.c_str(), &end, 10);
    // The parse is done in long long so that 2147483648 arrives intact and is refused here instead
    // of wrapping in the cast below.
    if (errno != 0 || *end != '\0' || value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max()) {
        return false;
    }
    out = static_cast<std::int32_t>(value);
    return true;
}

// Same whole-text rule as parseWholeInt; the isfinite test also refuses the words "inf" and "nan",
// which strtof accepts.
bool parseWholeFloat(const std::string& text, float& out) {
    if (text.empty() || text.find('\0') != std::string::npos) {
        return false;
    }
    errno = 0;
    char* end = nullptr;
    float value = std::strtof(text.c_str(), &end);
    if (errno != 0 || *end != '\0' || !std::isfinite(value)) {
        return false;
    }
    out = value;
    return true;
}

const char* typeName(KeyValueStore::Type type) {
    switch (type) {
    case KeyValueStore::Type::Bool:
        return "bool";
    case KeyValueStore::Type::Integer:
        return "integer";
    case KeyValueStore::Type::Float:
        return "float";
    case KeyValueStore::Type::String:
        return "text";
    }
    return "unknown";
}

} // namespace

// Only the field that `type` selects is compared; the others don't count.
bool KeyValueStore::Value::operator==(const Value& other) const {
    if (type != other.type) {
        return false;
    }
    switch (type) {
    case Type::Bool:
        return boolValue == other.boolValue;
    case Type::Integer:
        return intValue == other.intValue;
    case Type::Float:
        // Comparing bytes makes a NaN equal to an identical NaN, which == would deny, and keeps
        // 0.0 and -0.0 apart.
        return std::memcmp(&floatValue, &other.floatValue, sizeof(float)) == 0;
    case Type::String:
        return stringValue == other.stringValue;
    }
    return false;
}

namespace {
Singleton<KeyValueStore> s_instance;
} // namespace

KeyValueStore* KeyValueStore::getInstance() {
    // The creating lambda sits inside a member function because the constructor is private.
    return s_instance.get([] { return new KeyValueStore(); },
                          [](KeyValueStore* instance) { delete instance; });
}

// Every path that touches m_entries calls this first; a write made before loading would be lost
// when load() clears the map.
void KeyValueStore::ensureLoaded() {
    if (m_loaded) {
        return;
    }
    if (m_directory.empty()) {
        m_directory = FileUtils::getInstance()->getWritablePath();
    }
    load();
}

// Returns null for a null key as well as an absent one, so the getters answer both with the
// default. The pointer refers into m_entries and must not be held across a delete or a reload.
const KeyValueStore::Value* KeyValueStore::find(const char* key) {
    ensureLoaded();
    if (!key) {
        return nullptr;
    }
    auto it = m_entries.find(key);
    return it == m_entries.end() ? nullptr : &it->second;
}

bool KeyValueStore::getBoolForKey(const char* key, bool def) {
    const Value* value = find(key);
    if (!value) {
        return def;
    }
    // Any non-zero integer is true, but text must be exactly one of four spellings: integer 2
    // reads as true, text "2" falls through to the log line and the default. Floats always do.
    switch (value->type) {
    case Type::Bool:
        return value->boolValue;
    case Type::Integer:
        return value->intValue != 0;
    case Type::String:
        if (value->stringValue == "true" || value->stringValue == "1") {
            return true;
        }
        if (value->stringValue == "false" || value->stringValue == "0") {
            return false;
        }
        break;
    case Type::Float:
        break;
    }
    log("[KeyValueStore] \"%s\": stored %s is not a bool, using the default", key,
        typeName(value->type));
    return def;
}

int KeyValueStore::getIntegerForKey(const char* key, int def) {
    const Value* value = find(key);
    if (!value) {
        return def;
    }
    switch (value->type) {
    case Type::Integer:
        return value->intValue;
    case Type::Bool:
        return value->boolValue ? 1 : 0;
    case Type::Float:
        // The limit is 2 to the power 31, tested before the cast because converting an
        // out-of-range float to int is undefined. 3.0 gives 3; 3.5 fails the trunc test and gives
        // the default.
        if (std::isfinite(value->floatValue) &&
            value->floatValue == std::trunc(value->floatValue) &&
            std::fabs(value->floatValue) < 2147483648.0f) {
            return static_cast<int>(value->floatValue);
        }
        log("[KeyValueStore] \"%s\": stored float is not a 32-bit integer, using the default", key);
        return def;
    case Type::String: {
        std::int32_t parsed = 0;
        if (parseWholeInt(value->stringValue, parsed)) {
            return parsed;
        }
        log("[KeyValueStore] \"%s\": stored text is not a 32-bit integer, using the default", key);
        return def;
    }
    }
    return def;
}

float KeyValueStore::getFloatForKey(const char* key, float def) {
    const Value* value = find(key);
    if (!value) {
        return def;
    }
    switch (value->type) {
    case Type::Float:
        return value->floatValue;
    case Type::Integer:
        return static_cast<float>(value->intValue);
    case Type::Bool:
        return value->boolValue ? 1.0f : 0.0f;
    case Type::String: {
        float parsed = 0;
        if (parseWholeFloat(value->stringValue, parsed)) {
            return parsed;
        }
        log("[KeyValueStore] \"%s\": stored text is not a number, using the default", key);
        return def;
    }
    }
    return def;
}

std::string KeyValueStore::getStringForKey(const char* key, const std::string& def) {
    const Value* value = find(key);
    if (!value) {
        return def;
    }
    switch (value->type) {
    case Type::String:
        return value->stringValue;
    case Type::Integer:
        return std::to_string(value->intValue);
    case Type::Bool:
        return value->boolValue ? "true" : "false";
    case Type::Float: {
        char text[32];
        // %g keeps six significant digits at most, so even a long result such as -1.17549e-38 fits
        // the buffer easily.
        std::snprintf(text, sizeof text, "%g", static_cast<double>(value->floatValue));
        return text;
    }
    }
    return def;
}

// Shared first half of the setters. The reference stays valid while the caller fills it in, since
// map nodes don't move.
KeyValueStore::Value& KeyValueStore::entryForWrite(const char* key) {
    ensureLoaded();
    if (m_writeHook) {
        m_writeHook(key);
    }
    Value& entry = m_entries[key];
    // Wiping the entry first means a key changing from text to integer doesn't keep its old text.
    // The type is String until the setter changes it.
    entry = Value{};
    return entry;
}

void KeyValueStore::setBoolForKey(const char* key, bool value) {
    Value& entry = entryForWrite(key);
    entry.type = Type::Bool;
    entry.boolValue = value;
}

void KeyValueStore::setIntegerForKey(const char* key, int value) {
    Value& entry = entryForWrite(key);
    entry.type = Type::Integer;
    entry.intValue = value;
}

void KeyValueStore::setFloatForKey(const char* key, float value) {
    Value& entry = entryForWrite(key);
    entry.type = Type::Float;
    entry.floatValue = value;
}

void KeyValueStore::setStringForKey(const char* key, const std::string& value) {
    Value& entry = entryForWrite(key);
    entry.type = Type::String;
    entry.stringValue = value;
}

bool KeyValueStore::hasKey(const char* key) {
    return find(key) != nullptr;
}

void KeyValueStore::deleteValueForKey(const char* key) {
    ensureLoaded();
    if (key) {
        // The hook runs even when the key isn't stored, as the erase that follows is then simply a
        // no-op.
        if (m_writeHook) {
            m_writeHook(key);
        }
        m_entries.erase(key);
    }
}

void KeyValueStore::setDataDirectory(const std::string& dir) {
    m_directory = dir.empty() ? FileUtils::getInstance()->getWritablePath() : dir;
    // "/data/app//" becomes "/data/app"; the size test keeps the root "/" from shrinking to an
    // empty path, which ensureLoaded() takes to mean unset.
    while (m_directory.size() > 1 && m_directory.back() == '/') {
        m_directory.pop_back();
    }
    m_entries.clear();
    m_mainFileGood = false;
    // Durability was established for the former folder, so the next flush has to establish it
    // again for this one.
    m_folderDurable = false;
    // Called directly because ensureLoaded() would do nothing once a folder has been loaded.
    load();
}

std::string KeyValueStore::getDataDirectory() {
    ensureLoaded();
    return m_directory;
}

const KeyValueStore::Entries& KeyValueStore::entries() {
    ensureLoaded();
    return m_entries;
}

void KeyValueStore::hook(FlushStep step) const {
    if (m_flushHook) {
        m_flushHook(step);
    }
}

// Gives one verdict for unreadable, oversized and undecodable files, with `reason` worded for the
// log. Callers pass a fresh map and use it only on true.
bool KeyValueStore::loadFile(const std::string& path, Entries& out, std::string& reason) {
    std::string bytes;
    const fs_util::ReadError error = fs_util::readFileAtMost(path, kMaxFileBytes, bytes);
    if (error == fs_util::ReadError::TooLarge) {
        reason = "larger than " + std::to_string(kMaxFileBytes) + " bytes, not read";
        return false;
    }
    if (error != fs_util::ReadError::None) {
        reason = "cannot be read";
        return false;
    }
    return decode(bytes, out, reason);
}

void KeyValueStore::load() {
    // Set before any outcome is known, so a failed load isn't retried on each access, which would
    // clear values set since.
    m_loaded = true;
    m_entries.clear();
    m_mainFileGood = false;
    // Loading changes nothing on the device; the first flush creates the folder.
    const std::string mainPath = fs_util::joinPath(m_directory, kFileName);
    const std::string backupPath = fs_util::joinPath(m_directory, kBackupName);
    const bool mainExists = fs_util::isRegularFile(mainPath);
    const bool backupExists = fs_util::isRegularFile(backupPath);

    std::string reason;
    if (mainExists) {
        Entries loaded;
        if (loadFile(mainPath, loaded, reason)) {
            m_entries = std::move(loaded);
            m_mainFileGood = true;
            return;
        }
        log("[KeyValueStore] %s is damaged (%s), trying %s", kFileName, reason.c_str(),
            kBackupName);
    } else if (!backupExists) {
        return; // first start: nothing saved yet
    } else {
        log("[KeyValueStore] %s is missing, trying %s", kFileName, kBackupName);
    }

    if (!backupExists) {
        log("[KeyValueStore] no %s; starting with empty settings", kBackupName);
        return;
    }
    Entries loaded;
    if (loadFile(backupPath, loaded, reason)) {
        // m_mainFileGood stays false here: the values came from the backup, and the next flush
        // must not put a damaged main file in that backup's place.
        m_entries = std::move(loaded);
        log("[KeyValueStore] loaded the previous copy %s", kBackupName);
        return;
    }
    log("[KeyValueStore] %s is damaged too (%s); starting with empty settings", kBackupName,
        reason.c_str());
}

bool KeyValueStore::flush() {
    ensureLoaded();
    // Once per folder: its name (and any parent created for it) made durable before the first
    // file in it is trusted to be.
    if (!m_folderDurable && !store_file::makeDurableFolder(m_directory)) {
        log("[KeyValueStore] cannot create the data folder; settings not saved");
        return false;
    }
    m_folderDurable = true;
    // The whole map is encoded each time; there is no partial write of changed keys.
    const std::string contents = encode(m_entries);
    store_file::Paths paths{fs_util::joinPath(m_directory, kFileName),
                            fs_util::joinPath(m_directory, kBackupName),
                            fs_util::joinPath(m_directory, kTempName),
                            fs_util::joinPath(m_directory, kDamagedName), m_directory};
    const store_file::Result result = store_file::replace(paths, contents, m_mainFileGood,
                                                          [this](FlushStep step) { hook(step); });
    // With RenameNotDurable the new file is already in place, so it counts as good for the next
    // backup, yet the flush still reports failure below. Other failures leave the flag as it was.
    if (result == store_file::Result::Ok || result == store_file::Result::RenameNotDurable) {
        m_mainFileGood = true; // the file in place is one we wrote whole
    }
    if (result != store_file::Result::Ok) {
        log("[KeyValueStore] flush failed (%s); settings kept in memory",
            store_file::describe(result));
        return false;
    }
    return true;
}

} // namespace engine
