#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

enum class EmitterMode { Gravity, Radius };
// Free: particles stay where they were emitted when the system moves.
// Relative: they follow the system's parent. Grouped: they move with the system.
enum class ParticlePositionType { Free, Relative, Grouped };

// A particle system's settings, read from a particle plist (an XML property
// list of one dictionary). Sizes and speeds are in design units, times in
// seconds, angles in degrees (counter-clockwise, 0 pointing right), colour
// channels 0 to 1.
struct ParticleConfig {
    struct Color {
        float r = 1, g = 1, b = 1, a = 1;
    };

    EmitterMode mode = EmitterMode::Gravity;
    ParticlePositionType positionType = ParticlePositionType::Free;
    int totalParticles = 0;
    float duration = -1;    // -1: emits for ever
    float emissionRate = 0; // particles per second; totalParticles / life when the file has none
    float life = 0, lifeVariance = 0;
    float angle = 0, angleVariance = 0;
    float startSize = 0, startSizeVariance = 0;
    float endSize = -1, endSizeVariance = 0; // -1: keeps the start size
    float startSpin = 0, startSpinVariance = 0, endSpin = 0, endSpinVariance = 0;
    Color startColor, startColorVariance{0, 0, 0, 0}, endColor, endColorVariance{0, 0, 0, 0};
    float sourcePositionX = 0, sourcePositionY = 0, positionVarianceX = 0, positionVarianceY = 0;
    // Gravity mode
    float gravityX = 0, gravityY = 0;
    float speed = 0, speedVariance = 0;
    float radialAcceleration = 0, radialAccelerationVariance = 0;
    float tangentialAcceleration = 0, tangentialAccelerationVariance = 0;
    // Radius mode
    float startRadius = 0, startRadiusVariance = 0, endRadius = 0, endRadiusVariance = 0;
    float rotatePerSecond = 0, rotatePerSecondVariance = 0;
    // Blend factors as the files store them (OpenGL enum values: 1 one, 770 source alpha,
    // 771 one minus source alpha).
    int blendSource = 770, blendDestination = 771;
    std::string textureFileName;           // relative to the plist's directory
    std::vector<uint8_t> textureImageData; // decoded embedded image (PNG bytes), may be empty

    // Parses the plist text. False (and one log line naming sourceName) when
    // the text is not a property list with a dictionary or the values are unusable.
    static bool parse(const std::string& text, const std::string& sourceName, ParticleConfig& out);
};

} // namespace engine
