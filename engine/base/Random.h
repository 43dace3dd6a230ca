#pragma once

#include <cstdint>
#include <random>

namespace engine {

// The shared seedable pseudo-random engine (particles, the game's draws).
// Seeding makes every later draw repeatable, which tests rely on.
class Random {
public:
    static Random& getInstance();

    void seed(uint32_t value) { generator_.seed(value); }
    // A uniform integer in [min, max], both included; min > max swaps them.
    int nextInt(int min, int max);
    // A uniform index in [0, count - 1] for any count (0 for none). A count
    // that fits an int gives the draw nextInt(0, count - 1) gives.
    uint64_t nextIndex(uint64_t count);
    // A uniform float in [0, 1).
    float nextFloat01();
    // A uniform float in [min, max).
    float nextFloat(float min, float max) { return min + (max - min) * nextFloat01(); }

private:
    Random() = default;
    std::mt19937 generator_{5489u};
};

} // namespace engine
