#include "engine/base/Random.h"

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

float Random::nextFloat01() {
    // 24 random bits map exactly onto the float grid below 1.
    return static_cast<float>(generator_() >> 8) * (1.0f / 16777216.0f);
}

} // namespace engine
