#pragma once

#include "engine/base/Color4B.h"

#include <string>

namespace engine {
class Label;
} // namespace engine

// Ready-styled text labels. Each returns a new, not yet attached label
// (autoreleased, like every engine create()), or null when it cannot be
// made; the text wraps at width and the height follows the text.
// Main thread only.
class Utility {
public:
    static constexpr const char* kFukidashiFont = "Common/fonts/rounded-mplus-1m-medium.ttf";
    static constexpr const char* kCustomFont = "Common/fonts/TsukushiAMaruGothic.ttc";

    // Answer balloons.
    static engine::Label* createFukidashiLabel(const std::string& text, float fontSize, float width,
                                               const engine::Color4B& color);
    static engine::Label* createCustomLabel(const std::string& text, float fontSize, float width,
                                            const engine::Color4B& color);
    static engine::Label* createNumberLabel(const std::string& text, float fontSize, float width,
                                            const engine::Color4B& color);
};
