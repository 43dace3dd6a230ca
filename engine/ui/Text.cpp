/*
 * Presents a child label as a widget, forwarding text, font, colour and alignment to it, so the
 * label is the one holder of that state. The setters for text, font and area size end in
 * fitToLabel, which copies the label's size to the widget and so keeps the rectangle used for hit
 * tests in line with the text.
 */
#include "engine/ui/Text.h"

#include "engine/base/Autoreleased.h"
#include "engine/text/Label.h"

namespace engine::ui {

Text* Text::create() { return create("", "", 20); }

Text* Text::create(const std::string& text, const std::string& fontFile, float fontSize) {
    return autoreleased(new Text(),
                        [&](Text& widget) { return widget.initWithText(text, fontFile, fontSize); });
}

Text::~Text() = default;

bool Text::initWithText(const std::string& text, const std::string& fontFile, float fontSize) {
    if (!Widget::init()) return false;
    label_ = Label::createWithTTF(text, fontFile, fontSize);
    if (!label_) return false;
    // Anchored at its bottom-left corner, the label starts at the widget's origin and covers
    // exactly the content rectangle that fitToLabel sets.
    label_->setAnchorPoint(Vec2(0, 0));
    // The label draws with the widget's displayed colour and opacity through cascading.
    addChild(label_);
    fitToLabel();
    return true;
}

void Text::fitToLabel() { setContentSize(label_->getContentSize()); }

void Text::setString(const std::string& text) {
    label_->setString(text);
    fitToLabel();
}

const std::string& Text::getString() const { return label_->getString(); }

void Text::setFontName(const std::string& fontFile) {
    // setFont takes file and size together, so the part that stays is read back from the label.
    label_->setFont(fontFile, label_->getFontSize());
    fitToLabel();
}

void Text::setFontSize(float size) {
    label_->setFont(label_->getFontFile(), size);
    fitToLabel();
}

float Text::getFontSize() const { return label_->getFontSize(); }

void Text::setTextColor(const Color4B& color) { label_->setTextColor(color); }

const Color4B& Text::getTextColor() const { return label_->getTextColor(); }

void Text::setTextAreaSize(const Size& size) {
    label_->setDimensions(size.width, size.height);
    fitToLabel();
}

void Text::setTextHorizontalAlignment(TextHAlignment alignment) { label_->setHorizontalAlignment(alignment); }

void Text::setTextVerticalAlignment(TextVAlignment alignment) { label_->setVerticalAlignment(alignment); }

} // namespace engine::ui
