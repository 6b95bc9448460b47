#pragma once

#include "engine/storage/KeyValueStore.h"

#include <cstdint>
#include <functional>
#include <string>

namespace engine::store_file {

// CRC-32 (the common reflected polynomial 0xEDB88320) of `size` bytes.
std::uint32_t crc32(const void* data, std::size_t size);

struct Paths {
    std::string main;
    std::string backup;
    std::string temp;
    std::string damaged;
    std::string directory;
};

enum class Result {
    Ok,
    CannotCreateTemp,
    CannotWrite,
    CannotSync,
    CannotSyncFolder, // before the rename: the main file is as it was
    CannotRename,
    RenameNotDurable, // the new file is in place but a power cut may undo the rename
};
const char* describe(Result result);

// Syncs a folder, making the names in it durable; false when it cannot be opened or synced.
bool syncDirectory(const std::string& directory);
// Creates `directory` and its missing parents, syncing the parent of each (and of
// `directory` itself even when it existed), so its name survives a power cut.
bool makeDurableFolder(const std::string& directory);

// Replaces the file at `paths.main` with `contents` so that a crash or a power cut at any
// moment leaves either the old or the new file in place: the contents go to the temporary
// file, which is synced; when `mainIsGood` the current main file is kept as the backup copy
// (a failure is logged and costs only that copy), otherwise it is kept aside as the damaged
// copy and the backup is left alone; the folder is synced; the temporary file is renamed over
// the main file and the folder synced again. Ok only when all of that is durable.
Result replace(const Paths& paths, const std::string& contents, bool mainIsGood,
               const std::function<void(KeyValueStore::FlushStep)>& hook);

} // namespace engine::store_file
