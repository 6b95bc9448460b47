#pragma once

#include <cstddef>

namespace engine::file_limits {

// The largest file each reader accepts. A larger file is refused by its size, with a log line
// naming it, before a byte is read: a file a player can change must never make the game read
// gigabytes. Every limit is far above what the game ships or writes (docs/reliability.md).
constexpr std::size_t kSettingsBytes = 16u << 20;    // settings.dat and its backup
constexpr std::size_t kLevelBytes = 256u << 10;      // maps/m<level>.json
constexpr std::size_t kLayoutBytes = 4u << 20;       // ccs/*.csb
constexpr std::size_t kPlistBytes = 8u << 20;        // sprite sheets and particle effects
constexpr std::size_t kLanguageBytes = 4u << 20;     // langres/GameResources.<code>.json
constexpr std::size_t kCatalogueBytes = 1u << 20;    // the store's product catalogue
constexpr std::size_t kServiceKeysBytes = 64u << 10; // services.json
constexpr std::size_t kAnyFileBytes = 64u << 20;     // any other whole-file read

} // namespace engine::file_limits
