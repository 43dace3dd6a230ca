#pragma once

#include "engine/base/Color4B.h"
#include "engine/text/TextAlignment.h"
#include "engine/ui/Widget.h"

#include <string>

namespace engine {

class Label;

namespace ui {

// A text as a widget: a label whose box is the widget's content size.
// With a text-area size the text wraps inside that box; without one the
// widget is as large as the text.
class Text : public Widget {
public:
    static Text* create();
    static Text* create(const std::string& text, const std::string& fontFile, float fontSize);

    void setString(const std::string& text);
    const std::string& getString() const;
    void setFontName(const std::string& fontFile);
    void setFontSize(float size);
    float getFontSize() const;
    void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const;
    // A width and height of 0 follow the text; a height of 0 alone follows the wrapped text.
    void setTextAreaSize(const Size& size);
    void setTextHorizontalAlignment(TextHAlignment alignment);
    void setTextVerticalAlignment(TextVAlignment alignment);
    Label* getLabel() const { return label_; }

protected:
    Text() = default;
    ~Text() override;
    bool initWithText(const std::string& text, const std::string& fontFile, float fontSize);

private:
    void fitToLabel();

    Label* label_ = nullptr; // a child
};

} // namespace ui
} // namespace engine
