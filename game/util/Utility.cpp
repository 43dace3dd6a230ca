/*
 * Builds left-aligned, top-aligned labels that wrap at a given width. The public methods differ in
 * the font they pass on; createWrappedLabel() does the building, so a change there reaches them
 * all.
 */
#include "game/util/Utility.h"

#include "engine/text/Label.h"

namespace {

engine::Label* createWrappedLabel(const std::string& text, const char* fontFile, float fontSize, float width,
                                  const engine::Color4B& color) {
    engine::Label* label = engine::Label::createWithTTF(
        text, fontFile, fontSize, engine::Size(), engine::TextHAlignment::Left, engine::TextVAlignment::Top);
    // Tested before any styling, so a label that could not be made reaches the caller as null.
    if (!label) {
        return nullptr;
    }
    // A new label's height is 0, so only the width is fixed and the text wraps at it.
    label->setDimensions(width, label->getDimensions().height);
    label->setTextColor(color);
    return label;
}

} // namespace

engine::Label* Utility::createFukidashiLabel(const std::string& text, float fontSize, float width,
                                             const engine::Color4B& color) {
    return createWrappedLabel(text, kFukidashiFont, fontSize, width, color);
}

engine::Label* Utility::createCustomLabel(const std::string& text, float fontSize, float width,
                                          const engine::Color4B& color) {
    return createWrappedLabel(text, kCustomFont, fontSize, width, color);
}

engine::Label* Utility::createNumberLabel(const std::string& text, float fontSize, float width,
                                          const engine::Color4B& color) {
    // Goes through createCustomLabel(), so a new font or style there changes number labels too.
    return createCustomLabel(text, fontSize, width, color);
}
