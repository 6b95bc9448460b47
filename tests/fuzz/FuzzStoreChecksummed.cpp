// The store file with a valid header and checksum around the input, so the fuzzer reaches the
// entry decoder behind the checksum.
#include "engine/storage/StoreFile.h"
#include "tests/fuzz/support/StoreChecks.h"

namespace {

void putU32(std::string& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFFu));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string file("M3KV", 4);
    putU32(file, 1);
    putU32(file, static_cast<std::uint32_t>(size));
    putU32(file, engine::store_file::crc32(data, size));
    file.append(reinterpret_cast<const char*>(data), size);
    fuzz::checkStoreFile(file);
    return 0;
}
