#pragma once

#include <cstdint>
#include <random>

namespace engine {

// The shared Mersenne Twister every random draw of the game goes through, so that one seed
// replays a whole level.
std::mt19937& randomEngine();
void seedRandom(std::uint32_t seed);

// Uniform integer in the inclusive range [low, high].
int randomInt(int low, int high);
// Uniform float in [low, high).
float randomFloat(float low, float high);

} // namespace engine
