/*
 * Draws integers, indices and floats from one generator, so the order of calls after seeding
 * decides what each one gets.
 */
#include "engine/base/Random.h"

#include <limits>
#include <utility>

namespace engine {

Random& Random::getInstance() {
    static Random random;
    return random;
}

int Random::nextInt(int min, int max) {
    if (min > max) std::swap(min, max);
    std::uniform_int_distribution<int> distribution(min, max);
    return distribution(generator_);
}

uint64_t Random::nextIndex(uint64_t count) {
    if (count == 0) return 0;
    // The test is on count - 1, the largest index: a count of 2147483648 still takes the int path,
    // one more does not.
    if (count - 1 <= static_cast<uint64_t>(std::numeric_limits<int>::max())) {
        return static_cast<uint64_t>(nextInt(0, static_cast<int>(count - 1)));
    }
    std::uniform_int_distribution<uint64_t> distribution(0, count - 1);
    return distribution(generator_);
}

float Random::nextFloat01() {
    // 24 random bits map exactly onto the float grid below 1.
    return static_cast<float>(generator_() >> 8) * (1.0f / 16777216.0f);
}

} // namespace engine
