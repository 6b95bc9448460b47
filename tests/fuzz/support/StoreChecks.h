#pragma once

#include "engine/storage/KeyValueStore.h"
#include "tests/fuzz/support/FuzzSupport.h"

#include <cstdio>
#include <string>

namespace fuzz {

// Loads `bytes` as the store file and reads every value with every getter, checking the
// store's promises: loading writes nothing to the device and calls no write; a refused file
// is logged by name; what decodes encodes and decodes back to the same entries.
inline void checkStoreFile(const std::string& bytes) {
    using engine::KeyValueStore;
    const std::string folder = scratchFile("store");
    writeFile(folder + "/" + KeyValueStore::kFileName, bytes);
    std::remove((folder + "/" + KeyValueStore::kBackupName).c_str());
    const std::string before = folderSnapshot(folder);

    KeyValueStore* store = KeyValueStore::getInstance();
    store->setWriteHook([](const std::string&) { require(false, "reading never writes"); });
    std::string reason;
    KeyValueStore::Entries decoded;
    const bool decodes = KeyValueStore::decode(bytes, decoded, reason);
    {
        LogLines log;
        store->setDataDirectory(folder);
        require(decodes || log.contains("settings.dat is damaged"),
                "a refused store file is logged by name");
    }
    {
        LogLines quiet; // conversion messages are expected
        for (const auto& [key, value] : store->entries()) {
            store->getBoolForKey(key.c_str());
            store->getIntegerForKey(key.c_str());
            store->getFloatForKey(key.c_str());
            store->getStringForKey(key.c_str());
        }
    }
    store->setWriteHook(nullptr);
    require(folderSnapshot(folder) == before, "loading leaves the files as they were");

    if (decodes) {
        require(store->entries() == decoded, "the store holds what the file decodes to");
        KeyValueStore::Entries again;
        require(KeyValueStore::decode(KeyValueStore::encode(decoded), again, reason) &&
                    again == decoded,
                "encode and decode round-trip");
    }
}

} // namespace fuzz
