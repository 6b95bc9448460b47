// The store file as found on the device, any bytes at all.
#include "tests/fuzz/support/StoreChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::checkStoreFile(std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}
