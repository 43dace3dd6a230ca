#pragma once

#include "engine/base/Color4B.h"
#include "engine/base/Ref.h"
#include "engine/scene/Node.h"
#include "engine/text/TextAlignment.h"

#include <functional>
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
//
// A label's texture stays within what every renderer takes: text whose
// lines would reach beyond kMaxTextSide (design units, either way) is cut
// after the last line that fits, which ends in an ellipsis (with a log
// line); only a beginning of a long text is laid out, so that the cut costs
// what the lines shown cost. Drawn at a pixel density that would make the
// texture larger than the renderer takes, the text is drawn at a lower one.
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

    // The side, in design units, a label's text reaches at most.
    static constexpr float kMaxTextSide = 2048;
    // The texture side assumed of a renderer that tells none, in pixels.
    static constexpr int kAssumedMaxTextureSize = 4096;

    // The laid-out lines (after wrapping).
    const std::vector<std::string>& getLines() const { return lines_; }
    int getLineCount() const { return static_cast<int>(lines_.size()); }
    // True when the text was cut to fit kMaxTextSide.
    bool isCut() const { return cut_; }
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
    // Cuts lines_ to what kMaxTextSide holds, the last one ending in an ellipsis.
    void cutToFit(const std::function<float(const std::string&)>& measure);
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
    bool cut_ = false;
    float renderedScale_ = 1;
    int renderCount_ = 0;
    RefPtr<Texture> texture_;
};

} // namespace engine
