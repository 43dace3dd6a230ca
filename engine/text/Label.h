#pragma once

#include "engine/base/Color4B.h"
#include "engine/base/Ref.h"
#include "engine/scene/Node.h"
#include "engine/text/TextAlignment.h"

#include <string>
#include <vector>

namespace engine {

class Texture;

// Text from a TrueType font. With a width in its dimensions the text wraps
// at that width where the Unicode rules allow (Japanese included) and is
// aligned inside the box; a height of 0 follows the text. Without dimensions
// the box is the text's own size. "\n" always breaks a line. The content size
// is always that of the laid-out box, and the text is drawn again only when
// something that shows has changed. The anchor point defaults to the centre.
class Label : public Node {
public:
    static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                const Size& dimensions = Size(),
                                TextHAlignment hAlignment = TextHAlignment::Left,
                                TextVAlignment vAlignment = TextVAlignment::Top);

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    void setFont(const std::string& fontFile, float fontSize);
    const std::string& getFontFile() const { return fontFile_; }
    float getFontSize() const { return fontSize_; }
    void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const { return textColor_; }
    void setDimensions(float width, float height);
    const Size& getDimensions() const { return dimensions_; }
    void setHorizontalAlignment(TextHAlignment alignment);
    void setVerticalAlignment(TextVAlignment alignment);
    TextHAlignment getHorizontalAlignment() const { return hAlignment_; }
    TextVAlignment getVerticalAlignment() const { return vAlignment_; }

    // The laid-out lines (after wrapping).
    const std::vector<std::string>& getLines() const { return lines_; }
    int getLineCount() const { return static_cast<int>(lines_.size()); }
    float getLineHeight() const { return lineHeight_; }
    // How often the text has been drawn into its texture (to check that unchanged labels are not redrawn).
    int getRenderCount() const { return renderCount_; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

protected:
    Label() = default;
    ~Label() override;
    bool initWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                     const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment);

private:
    void layout();
    void render(float pixelScale);

    std::string text_;
    std::string fontFile_;
    float fontSize_ = 12;
    Size dimensions_;
    TextHAlignment hAlignment_ = TextHAlignment::Left;
    TextVAlignment vAlignment_ = TextVAlignment::Top;
    Color4B textColor_{255, 255, 255, 255};

    std::vector<std::string> lines_;
    std::vector<float> lineWidths_;
    float lineHeight_ = 0;
    float textHeight_ = 0;
    bool dirty_ = true;
    float renderedScale_ = 1;
    int renderCount_ = 0;
    RefPtr<Texture> texture_;
};

} // namespace engine
