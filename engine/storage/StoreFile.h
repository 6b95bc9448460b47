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

enum class Result { Ok, CannotCreateTemp, CannotWrite, CannotSync, CannotRename };
const char* describe(Result result);

// Replaces the file at `paths.main` with `contents` so that a crash at any moment leaves
// either the old or the new file in place: the contents go to the temporary file, which is
// synced and renamed over the main file, then the folder is synced. When `mainIsGood` the
// current main file is first kept as the backup copy; otherwise it is kept aside as the
// damaged copy and the backup is left alone.
Result replace(const Paths& paths, const std::string& contents, bool mainIsGood,
               const std::function<void(KeyValueStore::FlushStep)>& hook);

} // namespace engine::store_file
