#include "contentcheck/TextMeasure.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/text/FontResolver.h"
#include "engine/text/Label.h"

std::unique_ptr<TextMeasure> TextMeasure::create(const std::string& fontFile, int pixelSize) {
    const std::string resolved = engine::FontResolver::getInstance().resolve(fontFile);
    if (resolved.empty()) return nullptr;
    engine::Label* label = engine::Label::createWithTTF("", resolved, static_cast<float>(pixelSize));
    if (!label) return nullptr;
    label->retain();
    // The checker has no frame loop to drain the engine's autorelease pool:
    // hand back the pool's reference now, so the label lives as long as this.
    engine::AutoreleasePool::getInstance().drain();
    return std::unique_ptr<TextMeasure>(new TextMeasure(label, resolved));
}

TextMeasure::TextMeasure(engine::Label* label, std::string fontFile)
    : label_(label), fontFile_(std::move(fontFile)) {}

TextMeasure::~TextMeasure() { label_->release(); }

std::vector<std::string> TextMeasure::wrap(const std::string& text, float maxWidth, bool* cut) const {
    label_->setDimensions(maxWidth, 0);
    label_->setString(text);
    if (cut) *cut = label_->isCut();
    return label_->getLines();
}

float TextMeasure::width(const std::string& text) const {
    label_->setDimensions(0, 0);
    label_->setString(text);
    return label_->getContentSize().width;
}

float TextMeasure::lineHeight() const { return label_->getLineHeight(); }
