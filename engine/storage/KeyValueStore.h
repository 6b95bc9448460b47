#pragma once

#include "engine/platform/FileLimits.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace engine {

// The persistent key-value store that holds all player state. Values are typed (bool, 32-bit
// integer, float, byte string; strings may hold zero bytes) and live in memory; `flush()`
// writes them to one file in the data directory, replacing the old file atomically and
// keeping the previous good copy beside it. Loading checks the file's checksum; a damaged,
// truncated or foreign file is reported in the log and the previous copy is used instead.
// The file format is described in docs/formats.md, section "Key-value store".
class KeyValueStore {
public:
    enum class Type : std::uint8_t { Bool = 1, Integer = 2, Float = 3, String = 4 };

    struct Value {
        Type type = Type::String;
        bool boolValue = false;
        std::int32_t intValue = 0;
        float floatValue = 0;
        std::string stringValue;

        bool operator==(const Value& other) const;
    };
    using Entries = std::map<std::string, Value>;

    // Steps of a flush, in order, for tests that stop a process part-way through one.
    enum class FlushStep {
        WriteStarted,    // temporary file created, nothing written yet
        HalfWritten,     // half of the new contents written to the temporary file
        TempSynced,      // temporary file complete and synced
        BackupKept,      // the previous file kept as the backup copy, the folder synced
        Renamed,         // temporary file renamed over the store file
        DirectorySynced, // the folder synced: the flush is complete
    };
    using FlushHook = std::function<void(FlushStep)>;
    // Called with the key of every write and removal, before it takes effect.
    using WriteHook = std::function<void(const std::string& key)>;

    static KeyValueStore* getInstance();

    // Typed reads. An absent key gives `def`. A value stored with another type is converted
    // when that is exact (integer text "12" reads as 12); otherwise the key and the reason are
    // logged and `def` is returned.
    bool getBoolForKey(const char* key, bool def = false);
    int getIntegerForKey(const char* key, int def = 0);
    float getFloatForKey(const char* key, float def = 0);
    // Any stored value reads as text: integers in decimal, booleans "true"/"false".
    std::string getStringForKey(const char* key, const std::string& def = "");

    void setBoolForKey(const char* key, bool value);
    void setIntegerForKey(const char* key, int value);
    void setFloatForKey(const char* key, float value);
    void setStringForKey(const char* key, const std::string& value);

    bool hasKey(const char* key);
    void deleteValueForKey(const char* key);

    // Writes every value to the device. True only when the new file, its name and the folder
    // holding it are durable (synced); false (and a log line) otherwise, the values then stay
    // in memory for the next flush and the device holds the old or the new file whole. A
    // backup copy that cannot be kept is logged; the flush still succeeds.
    bool flush();

    // Points the store at another folder and loads it from there; values not flushed are
    // dropped. Defaults to FileUtils' writable path on first use.
    void setDataDirectory(const std::string& dir);
    std::string getDataDirectory();

    // Everything held in memory, for diagnostics and tests.
    const Entries& entries();

    // Test hook called at each step of every flush; empty to remove.
    void setFlushHook(FlushHook hook) { m_flushHook = std::move(hook); }
    // Test hook called by every set and delete; empty to remove.
    void setWriteHook(WriteHook hook) { m_writeHook = std::move(hook); }

    // File names inside the data folder. Fixed: never taken from outside input.
    static constexpr const char* kFileName = "settings.dat";
    static constexpr const char* kBackupName = "settings.dat.bak";
    static constexpr const char* kTempName = "settings.dat.tmp";
    static constexpr const char* kDamagedName = "settings.dat.damaged";
    // A store file larger than this is refused unread (as damaged).
    static constexpr std::size_t kMaxFileBytes = file_limits::kSettingsBytes;

    // Encodes and decodes the file contents (exposed for tests of the format).
    static std::string encode(const Entries& entries);
    // False with `reason` set when the bytes are not a complete, intact store file.
    static bool decode(const std::string& bytes, Entries& out, std::string& reason);

private:
    KeyValueStore() = default;
    void ensureLoaded();
    void load();
    bool loadFile(const std::string& path, Entries& out, std::string& reason);
    const Value* find(const char* key);
    void hook(FlushStep step) const;
    Value& entryForWrite(const char* key);

    std::string m_directory;
    bool m_loaded = false;
    // True when the store file on the device is known to be intact (loaded from it or written
    // by us); only then is it kept as the backup copy on the next flush.
    bool m_mainFileGood = false;
    // True once the data folder's name is known to be durable (synced into its parent).
    bool m_folderDurable = false;
    Entries m_entries;
    FlushHook m_flushHook;
    WriteHook m_writeHook;
};

} // namespace engine
