#include "engine/app/FrameCapture.h"
#include "engine/platform/FileUtils.h"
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
