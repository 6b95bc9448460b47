// Image headers (PNG and JPEG sizes): a size read is a real one.
#include "engine/render/Renderer.h"
#include "tests/fuzz/support/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = fuzz::scratchFile("image");
    fuzz::writeFile(path, data, size);
    int width = 0, height = 0;
    if (engine::readImageSize(path, width, height)) {
        fuzz::require(width > 0 && height > 0, "a read size is positive");
    }
    return 0;
}
