#include "engine/base/Random.h"

namespace engine {

std::mt19937& randomEngine() {
    static std::mt19937 engine(5489u);
    return engine;
}

void seedRandom(std::uint32_t seed) {
    randomEngine().seed(seed);
}

// The standard distributions differ between standard libraries; the mapping below is ours, so
// one seed deals the same board with any compiler.
int randomInt(int low, int high) {
    if (high <= low) {
        return low;
    }
    const std::uint64_t range =
        static_cast<std::uint64_t>(static_cast<std::int64_t>(high) - low) + 1;
    std::mt19937& engine = randomEngine();
    if (range > 0xffffffffull) {
        return static_cast<int>(static_cast<std::int64_t>(low) + engine());
    }
    // Rejection keeps every value equally likely: draws past the last whole multiple of the
    // range are thrown away.
    const std::uint64_t limit = (0x100000000ull / range) * range;
    std::uint64_t draw = engine();
    while (draw >= limit) {
        draw = engine();
    }
    return static_cast<int>(static_cast<std::int64_t>(low) +
                            static_cast<std::int64_t>(draw % range));
}

float randomFloat(float low, float high) {
    if (!(high > low)) {
        return low;
    }
    const double unit = static_cast<double>(randomEngine()()) / 4294967296.0;
    float value = static_cast<float>(low + (high - low) * unit);
    return value < high ? value : low;
}

} // namespace engine
