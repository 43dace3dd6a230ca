#include "engine/text/Label.h"

#include "engine/base/Autoreleased.h"
#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/text/FontCache.h"
#include "engine/text/LineBreaker.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

const Font* fontOf(const std::string& file, float size) {
    return FontCache::getInstance().getFont(file, static_cast<int>(std::lround(size)));
}

float measure(const Font* font, const std::string& text) { return font ? font->measure(text) : 0; }

constexpr const char* kTag = "Label";
constexpr const char* kEllipsis = "\xE2\x80\xA6";
// The beginning of a text laid out first; it doubles until the text is
// whole or its lines reach beyond what a label shows.
constexpr size_t kFirstLaidOutBytes = 4 * 1024;

// The position at or before at where a UTF-8 character starts (at most
// three bytes back: in text that is not UTF-8, at or near at).
size_t characterStart(const std::string& text, size_t at) {
    at = std::min(at, text.size());
    for (int back = 0;
         back < 3 && at > 0 && at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80;
         ++back)
        --at;
    return at;
}

// The longest beginning of line that, with an ellipsis after it, is no
// wider than width (a binary search: a line may be long).
std::string withEllipsis(const std::string& line, float width,
                         const std::function<float(const std::string&)>& measureText) {
    if (measureText(line + kEllipsis) <= width) return line + kEllipsis;
    size_t fits = 0;
    size_t over = line.size();
    while (fits < over) {
        const size_t middle = characterStart(line, fits + (over - fits + 1) / 2);
        if (middle <= fits) break;
        if (measureText(line.substr(0, middle) + kEllipsis) <= width) {
            fits = middle;
        } else {
            over = middle - 1;
        }
    }
    return line.substr(0, characterStart(line, fits)) + kEllipsis;
}

} // namespace

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    return autoreleased(new Label(), [&](Label& label) {
        return label.initWithTTF(text, fontFile, fontSize, dimensions, hAlignment, vAlignment);
    });
}

Label::~Label() = default;

bool Label::initWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                        const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    text_ = text;
    fontFile_ = fontFile;
    fontSize_ = fontSize > 0 ? fontSize : 12;
    dimensions_ = dimensions;
    hAlignment_ = hAlignment;
    vAlignment_ = vAlignment;
    texture_ = Texture::createEmpty();
    layout();
    return true;
}

void Label::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    layout();
}

void Label::setFont(const std::string& fontFile, float fontSize) {
    if (fontFile == fontFile_ && fontSize == fontSize_) return;
    fontFile_ = fontFile;
    fontSize_ = fontSize > 0 ? fontSize : 12;
    layout();
}

void Label::setTextColor(const Color4B& color) {
    if (color == textColor_) return;
    textColor_ = color;
    dirty_ = true;
}

void Label::setDimensions(float width, float height) {
    if (Size(width, height) == dimensions_) return;
    dimensions_ = Size(std::max(0.0f, width), std::max(0.0f, height));
    layout();
}

void Label::setHorizontalAlignment(TextHAlignment alignment) {
    if (alignment == hAlignment_) return;
    hAlignment_ = alignment;
    dirty_ = true;
}

void Label::setVerticalAlignment(TextVAlignment alignment) {
    if (alignment == vAlignment_) return;
    vAlignment_ = alignment;
    dirty_ = true;
}

void Label::layout() {
    const Font* font = fontOf(fontFile_, fontSize_);
    lineHeight_ = font ? font->getLineHeight() : fontSize_;
    const auto measureText = [font](const std::string& piece) { return measure(font, piece); };
    const size_t mostLines =
        std::max<size_t>(1, static_cast<size_t>(kMaxTextSide / std::max(1.0f, lineHeight_)));
    const auto overflows = [&] {
        if (lines_.size() > mostLines) return true;
        if (dimensions_.width > 0 && dimensions_.width <= kMaxTextSide) return false; // lines fit their width
        return std::any_of(lines_.begin(), lines_.end(),
                           [&](const std::string& line) { return measureText(line) > kMaxTextSide; });
    };
    // A beginning of the text breaks into lines no more and no longer than
    // the whole text's, so once one overflows the rest need not be laid out.
    size_t laidOut = std::min(text_.size(), kFirstLaidOutBytes);
    for (;;) {
        laidOut = characterStart(text_, laidOut);
        const bool whole = laidOut == text_.size();
        lines_ = LineBreaker::breakLines(whole ? text_ : text_.substr(0, laidOut), dimensions_.width,
                                         measureText, !whole);
        cut_ = overflows();
        if (cut_ || laidOut == text_.size()) break;
        laidOut = std::min(text_.size(), laidOut * 2);
    }
    if (cut_) cutToFit(measureText);
    lineWidths_.clear();
    float widest = 0;
    for (const std::string& line : lines_) {
        lineWidths_.push_back(measure(font, line));
        widest = std::max(widest, lineWidths_.back());
    }
    const bool empty = text_.empty();
    textHeight_ = empty ? 0 : lineHeight_ * static_cast<float>(lines_.size());
    const float width = dimensions_.width > 0 ? dimensions_.width : std::ceil(widest);
    const float height = dimensions_.height > 0 ? dimensions_.height : std::ceil(textHeight_);
    setContentSize(Size(width, height));
    dirty_ = true;
}

void Label::cutToFit(const std::function<float(const std::string&)>& measureText) {
    const size_t mostLines =
        std::max<size_t>(1, static_cast<size_t>(kMaxTextSide / std::max(1.0f, lineHeight_)));
    if (lines_.size() > mostLines) lines_.resize(mostLines);
    const float width = dimensions_.width > 0 ? std::min(dimensions_.width, kMaxTextSide) : kMaxTextSide;
    for (std::string& line : lines_) {
        if (measureText(line) > width) line = withEllipsis(line, width, measureText);
    }
    const std::string& last = lines_.back();
    const size_t ellipsis = std::string(kEllipsis).size();
    if (last.size() < ellipsis || last.compare(last.size() - ellipsis, ellipsis, kEllipsis) != 0)
        lines_.back() = withEllipsis(last, width, measureText);
    Log::warning(kTag, "a text of " + std::to_string(text_.size()) + " bytes is cut with an ellipsis after " +
                           std::to_string(lines_.size()) + (lines_.size() == 1 ? " line" : " lines") +
                           ": a label shows at most " + std::to_string(static_cast<int>(kMaxTextSide)) +
                           " units either way");
}

// Drawn at the screen's pixel density (the layout stays in design units), so
// text is sharp in a window larger than the design.
void Label::render(float pixelScale) {
    dirty_ = false;
    renderedScale_ = pixelScale;
    ++renderCount_;
    const Size size = getContentSize();
    Image image(static_cast<int>(std::ceil(size.width * pixelScale)),
                static_cast<int>(std::ceil(size.height * pixelScale)));
    // The lines were laid out (and broken) with the font at its whole size.
    // Scaled, they are drawn with the largest whole size not above that size
    // times the scale: rounding up would make a full line wider than its box
    // and cut its end off.
    const float laidOutSize = std::round(fontSize_);
    const Font* font = fontOf(fontFile_, std::max(1.0f, std::floor(laidOutSize * pixelScale + 0.001f)));
    if (font && !image.isEmpty()) {
        float top = 0;
        if (vAlignment_ == TextVAlignment::Center) top = (size.height - textHeight_) / 2;
        if (vAlignment_ == TextVAlignment::Bottom) top = size.height - textHeight_;
        for (size_t i = 0; i < lines_.size(); ++i) {
            float left = 0;
            if (hAlignment_ == TextHAlignment::Center) left = (size.width - lineWidths_[i]) / 2;
            if (hAlignment_ == TextHAlignment::Right) left = size.width - lineWidths_[i];
            const float lineTop = top + lineHeight_ * static_cast<float>(i);
            font->drawLine(image, lines_[i], static_cast<int>(std::lround(left * pixelScale)),
                           static_cast<int>(std::lround(lineTop * pixelScale)), textColor_);
        }
    }
    texture_->setImage(std::move(image));
}

void Label::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    // Pixels per design unit on the output, from the world-to-pixel scale of this node.
    const AffineTransform toPixels = renderer.getPixelTransform() * nodeToWorld;
    const float scale =
        std::clamp(std::sqrt(std::fabs(toPixels.a * toPixels.d - toPixels.b * toPixels.c)), 0.25f, 4.0f);
    float pixelScale = std::round(scale * 4) / 4; // steps, so tiny changes do not redraw
    // Never a texture larger than the renderer takes: a huge box is drawn coarser.
    const int limit =
        renderer.getMaxTextureSize() > 0 ? renderer.getMaxTextureSize() : kAssumedMaxTextureSize;
    const Size box = getContentSize();
    const float side = std::max(box.width, box.height);
    if (side > 0 && std::ceil(side * pixelScale) > static_cast<float>(limit))
        pixelScale = std::floor(static_cast<float>(limit) / side * 1024) / 1024;
    if (dirty_ || pixelScale != renderedScale_) render(pixelScale);
    if (texture_->isEmpty()) return;
    const Size size = getContentSize();
    renderer.drawTexture(*texture_, nodeToWorld, Rect(0, 0, size.width, size.height),
                         Rect(Vec2(0, 0), texture_->getContentSize()),
                         Color4B(getDisplayedColor(), getDisplayedOpacity()));
}

} // namespace engine
