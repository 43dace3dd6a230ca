#include "engine/app/FrameCapture.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/text/FontResolver.h"
#include "engine/text/Label.h"
#include "support/HeadlessHarness.h"
#include "tests/engine/fixtures/EngineFixtures.h"

#include <gtest/gtest.h>

using engine::Image;
using engine::Label;
using engine::Size;
using engine::TextHAlignment;
using engine::TextVAlignment;
using engine::Vec2;

namespace {

// The bounding box of drawn (non-black) pixels of the capture, in frame pixels.
struct Ink {
    int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1;
    bool any() const { return maxX >= 0; }
};

Ink inkOf(const Image& image) {
    Ink ink;
    for (int y = 0; y < image.getHeight(); ++y) {
        for (int x = 0; x < image.getWidth(); ++x) {
            const Image::Pixel p = image.getPixel(x, y);
            if (p.r < 40 && p.g < 40 && p.b < 40) continue;
            ink.minX = std::min(ink.minX, x);
            ink.maxX = std::max(ink.maxX, x);
            ink.minY = std::min(ink.minY, y);
            ink.maxY = std::max(ink.maxY, y);
        }
    }
    return ink;
}

std::string firstCharacter(const std::string& line) {
    const unsigned char lead = static_cast<unsigned char>(line.empty() ? 0 : line[0]);
    return line.substr(0, lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4);
}

class LabelTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::FontResolver::getInstance().clear();
        scene = engine::Scene::create();
        harness.runScene(scene);
    }
    Label* show(Label* label, const Vec2& position) {
        label->setAnchorPoint(Vec2(0, 0));
        label->setPosition(position);
        scene->addChild(label);
        return label;
    }

    HeadlessHarness harness;
    engine::Scene* scene = nullptr;
    // Not shipped in the tests: resolves through fontconfig.
    const std::string font = "Common/fonts/rounded-mplus-1m-medium.ttf";
};

} // namespace

TEST_F(LabelTest, JapaneseWrapsInsideItsWidthAndNoLineStartsWithClosingPunctuation) {
    const std::string text =
        "今日はとてもいい天気ですね。一緒に散歩に行きませんか？「ちょっと待って」と言われた。";
    Label* label = show(Label::createWithTTF(text, font, 28, Size(200, 0)), Vec2(20, 600));
    ASSERT_GT(label->getLineCount(), 2);
    for (const std::string& line : label->getLines()) {
        for (const char* mark : {"。", "、", "」", "！", "？", "っ", "ょ"})
            EXPECT_NE(firstCharacter(line), mark) << line;
    }
    // Height 0 follows the text: one line height per line.
    EXPECT_EQ(label->getContentSize().width, 200);
    EXPECT_FLOAT_EQ(label->getContentSize().height,
                    std::ceil(label->getLineHeight() * static_cast<float>(label->getLineCount())));
    const Ink ink = inkOf(engine::FrameCapture::captureRunningScene());
    ASSERT_TRUE(ink.any());
    EXPECT_GE(ink.minX, 20);
    EXPECT_LE(ink.maxX, 220);
    EXPECT_GT(ink.maxX, 150) << "the lines fill most of the width";
}

TEST_F(LabelTest, AlignmentPlacesTheTextInsideItsBox) {
    struct Case {
        TextHAlignment h;
        TextVAlignment v;
        float expectedLeft; // fraction of the free width left of the text
        float expectedTop;  // fraction of the free height above it
    };
    const Case cases[] = {{TextHAlignment::Left, TextVAlignment::Top, 0, 0},
                          {TextHAlignment::Center, TextVAlignment::Center, 0.5f, 0.5f},
                          {TextHAlignment::Right, TextVAlignment::Bottom, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.h));
        scene->removeAllChildren();
        Label* label = show(Label::createWithTTF("あい", font, 40, Size(400, 300), c.h, c.v), Vec2(100, 100));
        EXPECT_EQ(label->getContentSize(), Size(400, 300));
        const Ink ink = inkOf(engine::FrameCapture::captureRunningScene());
        ASSERT_TRUE(ink.any());
        const float textWidth = static_cast<float>(ink.maxX - ink.minX);
        const float freeLeft = static_cast<float>(ink.minX - 100) / (400 - textWidth);
        // The frame's y grows downwards: the box's top is at 1136 - 400.
        const float textHeight = label->getLineHeight();
        const float top = static_cast<float>(ink.minY - (1136 - 400));
        EXPECT_NEAR(freeLeft, c.expectedLeft, 0.05f);
        EXPECT_NEAR(top / (300 - textHeight), c.expectedTop, 0.12f);
    }
}

TEST_F(LabelTest, ContentSizeFollowsTheTextAndRedrawsOnlyOnChange) {
    Label* label = show(Label::createWithTTF("a", font, 30), Vec2(10, 10));
    const float narrow = label->getContentSize().width;
    label->setString("a longer line\nand a second");
    EXPECT_GT(label->getContentSize().width, 3 * narrow);
    EXPECT_EQ(label->getLineCount(), 2);
    EXPECT_FLOAT_EQ(label->getContentSize().height, std::ceil(2 * label->getLineHeight()));

    engine::FrameCapture::captureRunningScene();
    const int rendered = label->getRenderCount();
    engine::FrameCapture::captureRunningScene();
    label->setString("a longer line\nand a second"); // same text
    label->setPosition(20, 20);                      // moving does not change the pixels
    engine::FrameCapture::captureRunningScene();
    EXPECT_EQ(label->getRenderCount(), rendered);
    label->setTextColor(engine::Color4B(255, 0, 0, 255));
    engine::FrameCapture::captureRunningScene();
    EXPECT_EQ(label->getRenderCount(), rendered + 1);

    // A window twice the design size draws the text again at twice the pixels, same layout.
    const engine::Size laidOut = label->getContentSize();
    harness.setFrameSize(1280, 2272);
    const Ink ink = inkOf(engine::FrameCapture::captureRunningScene());
    EXPECT_EQ(label->getRenderCount(), rendered + 2);
    EXPECT_EQ(label->getContentSize(), laidOut);
    EXPECT_GT(ink.maxX - ink.minX, 2 * laidOut.width - 12);
}

TEST_F(LabelTest, ScaledTextIsNeverCutAtTheEdgeOfItsBox) {
    // The same line in a box as wide as the line and in a box twice as wide:
    // drawn at any window scale, both show the same ink.
    const std::string text = "じゃあ静かなカフェでのんびりしようか";
    Label* tight = show(Label::createWithTTF(text, font, 22), Vec2(10, 100));
    const float width = tight->getContentSize().width;
    Label* roomy = show(Label::createWithTTF(text, font, 22, Size(2 * width, 0)), Vec2(10, 300));
    for (const engine::Size frame : {Size(480, 852), Size(800, 1420), Size(1040, 1846)}) {
        harness.setFrameSize(frame.width, frame.height);
        roomy->setVisible(false);
        const Ink tightInk = inkOf(engine::FrameCapture::captureRunningScene());
        roomy->setVisible(true);
        tight->setVisible(false);
        const Ink roomyInk = inkOf(engine::FrameCapture::captureRunningScene());
        tight->setVisible(true);
        ASSERT_TRUE(tightInk.any() && roomyInk.any());
        EXPECT_NEAR(tightInk.maxX - tightInk.minX, roomyInk.maxX - roomyInk.minX, 1)
            << frame.width << " wide";
    }
}

// A text far beyond what a texture holds (a megabyte) is cut after the last
// line a label shows, with an ellipsis; what is shown is its beginning, and
// the label still draws.
TEST_F(LabelTest, ATextBeyondWhatATextureHoldsIsCutWithAnEllipsis) {
    const std::string ellipsis = "\xE2\x80\xA6";
    const auto endsWithEllipsis = [&ellipsis](const std::string& line) {
        return line.size() >= ellipsis.size() &&
               line.compare(line.size() - ellipsis.size(), ellipsis.size(), ellipsis) == 0;
    };
    const std::string phrase = "ねえ、今度の日曜どこか行かない？ ";
    std::string huge;
    while (huge.size() < 1024 * 1024) huge += phrase;
    const Size kinds[] = {Size(400, 0), Size()}; // wrapped at a width, and one line
    for (const Size& dimensions : kinds) {
        SCOPED_TRACE(dimensions.width);
        Label* label = show(Label::createWithTTF(huge, font, 28, dimensions), Vec2(0, 0));
        EXPECT_TRUE(label->isCut());
        EXPECT_LE(label->getContentSize().width, Label::kMaxTextSide);
        EXPECT_LE(label->getContentSize().height, Label::kMaxTextSide);
        ASSERT_GT(label->getLineCount(), 0);
        EXPECT_TRUE(endsWithEllipsis(label->getLines().back())) << label->getLines().back();
        EXPECT_EQ(label->getLines().front().substr(0, 12), huge.substr(0, 12));
        EXPECT_TRUE(inkOf(engine::FrameCapture::captureRunningScene()).any()) << "never blank";
        label->removeFromParent();
    }
    // A text within the limit is whole, and the same label comes back whole.
    Label* label =
        show(Label::createWithTTF(huge.substr(0, 20 * phrase.size()), font, 28, Size(400, 0)), Vec2(0, 0));
    EXPECT_FALSE(label->isCut());
    EXPECT_FALSE(endsWithEllipsis(label->getLines().back()));
    label->setString(huge);
    EXPECT_TRUE(label->isCut());
    // Bytes that are not UTF-8 (continuation bytes alone) are cut as well.
    label->setString(std::string(1024 * 1024, '\x80'));
    EXPECT_TRUE(label->isCut());
    EXPECT_LE(label->getContentSize().height, Label::kMaxTextSide);
    label->setString("short");
    EXPECT_FALSE(label->isCut());
    EXPECT_EQ(label->getLines(), std::vector<std::string>{"short"});
}

namespace {

// Keeps the size of every texture drawn; takes textures up to a side of limit.
class SizeRecordingRenderer : public engine::Renderer {
public:
    explicit SizeRecordingRenderer(int limit, float scale) : limit_(limit), scale_(scale) {}
    void fillRect(const engine::AffineTransform&, const engine::Rect&, engine::Color4B) override {}
    void drawTexture(const engine::Texture& texture, const engine::AffineTransform&, const engine::Rect&,
                     const engine::Rect&, engine::Color4B) override {
        widest = std::max(widest, texture.getImage().getWidth());
        tallest = std::max(tallest, texture.getImage().getHeight());
        ++drawn;
    }
    engine::AffineTransform getPixelTransform() const override { return {scale_, 0, 0, scale_, 0, 0}; }
    int getMaxTextureSize() const override { return limit_; }

    int widest = 0;
    int tallest = 0;
    int drawn = 0;

private:
    int limit_;
    float scale_;
};

} // namespace

// At a pixel density that would make its texture larger than the renderer
// takes, a label is drawn at a lower one, never left out.
TEST_F(LabelTest, ALabelNeverAsksForATextureBeyondTheRenderersLimit) {
    Label* label = Label::createWithTTF("あ\nい\nう", font, 28, Size(600, 1500));
    for (const int limit : {0, 1000, 4096}) {
        SCOPED_TRACE(limit);
        SizeRecordingRenderer renderer(limit, 3);
        label->draw(renderer, engine::AffineTransform::identity());
        const int most = limit > 0 ? limit : Label::kAssumedMaxTextureSize;
        EXPECT_EQ(renderer.drawn, 1);
        EXPECT_LE(renderer.tallest, most);
        EXPECT_LE(renderer.widest, most);
        EXPECT_GE(renderer.tallest, std::min(most - 4, 4500)) << "as sharp as the limit allows";
    }
}
