/*
 * Builds small scenes on a headless harness, captures the running scene as an image and checks
 * single pixels or pixel counts against values worked out by hand. Each test hangs its nodes on
 * the fixture's scene, which is already running, so a capture shows whatever has been added so
 * far. Expected points are given in design coordinates and turned into frame pixels by a helper,
 * while the counts run over the whole frame. The pictures come from the fixture directory through
 * the shared texture cache, which is emptied after each test.
 */
#include "engine/app/FrameCapture.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "support/HeadlessHarness.h"
#include "tests/engine/fixtures/EngineFixtures.h"

#include <gtest/gtest.h>

using engine::Color3B;
using engine::Color4B;
using engine::FileUtils;
using engine::FrameCapture;
using engine::Image;
using engine::LayerColor;
using engine::Scene;
using engine::Sprite;
using engine::Vec2;

namespace {

int countPixels(const Image& image, const std::function<bool(Image::Pixel)>& match) {
    int count = 0;
    for (int y = 0; y < image.getHeight(); ++y) {
        for (int x = 0; x < image.getWidth(); ++x) count += match(image.getPixel(x, y)) ? 1 : 0;
    }
    return count;
}

// Alpha plays no part: half-transparent white over black reads as grey 128 and counts as drawn.
bool notBlack(Image::Pixel p) { return p.r > 0 || p.g > 0 || p.b > 0; }

// A pixel of the capture at a design point (y up).
Image::Pixel at(const Image& image, float x, float y) {
    // The casts drop the fraction, so a point between two pixels reads the lower column and row.
    // Points in the middle of a flat area keep the checks clear of rounding at edges.
    const Vec2 frame = engine::Director::getInstance()->convertToFrame(Vec2(x, y));
    return image.getPixel(static_cast<int>(frame.x), static_cast<int>(frame.y));
}

class RenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The roots have to be set before a sprite is created, because pictures are looked up by
        // bare names such as "quadrants.png".
        FileUtils::getInstance().setResourceRoots({engine_test::fixture("")});
        scene = Scene::create();
        harness.runScene(scene);
    }
    // The cache is shared by the whole process. Without this, pictures loaded by one test would
    // still be counted by another that checks the cache's size. It runs before the harness member
    // is destroyed.
    void TearDown() override { engine::TextureCache::getInstance().removeAllTextures(); }

    // The position is the picture's centre. At scale 2 the 8 pixel picture placed at x 100 covers
    // 92 to 108, so its quadrants have their middles at 96 and 104, the offsets the checks use.
    Sprite* addSprite(const Vec2& position, float scale = 1) {
        Sprite* sprite = Sprite::create("quadrants.png");
        sprite->setPosition(position);
        sprite->setScale(scale);
        scene->addChild(sprite);
        return sprite;
    }

    HeadlessHarness harness;
    Scene* scene = nullptr;
};

} // namespace

TEST_F(RenderTest, ColourLayerAtHalfOpacityOverBlackReadsHalfRed) {
    LayerColor* layer = LayerColor::create(Color4B(255, 0, 0, 255));
    layer->setOpacity(128);
    scene->addChild(layer);
    const Image frame = FrameCapture::captureRunningScene();
    ASSERT_EQ(frame.getWidth(), 640);
    ASSERT_EQ(frame.getHeight(), 1136);
    // Two opposite corners, one unit in from the edge, and the centre: the layer was made without
    // a size and has to cover the whole design. Red is 255 * 128 / 255 = 128 over black, give or
    // take one for rounding.
    for (const Vec2 point : {Vec2(1, 1), Vec2(320, 568), Vec2(639, 1135)}) {
        const Image::Pixel p = at(frame, point.x, point.y);
        EXPECT_NEAR(p.r, 128, 1);
        EXPECT_EQ(p.g, 0);
        EXPECT_EQ(p.b, 0);
    }
}

TEST_F(RenderTest, SpriteTransformScalesAndTurnsThePicture) {
    // An 8 x 8 picture: red top-left, green top-right, blue bottom-left, half-transparent white bottom-right.
    Sprite* plain = addSprite(Vec2(100, 100));
    // All 8 * 8 = 64 pixels count, the half-transparent quadrant included.
    const int plainArea = countPixels(FrameCapture::captureRunningScene(), notBlack);
    EXPECT_EQ(plainArea, 64);
    plain->setScale(2);
    const Image scaled = FrameCapture::captureRunningScene();
    // Twice the width and twice the height make 4 * 64 = 256 pixels; a blurred edge spilling
    // outwards would raise the count.
    EXPECT_EQ(countPixels(scaled, notBlack), 4 * plainArea);
    // Up is up: the red quadrant is above and left of the centre.
    EXPECT_EQ(at(scaled, 96, 104), (Image::Pixel{255, 0, 0, 255}));
    EXPECT_EQ(at(scaled, 104, 104), (Image::Pixel{0, 255, 0, 255}));
    EXPECT_EQ(at(scaled, 96, 96), (Image::Pixel{0, 0, 255, 255}));
    EXPECT_NEAR(at(scaled, 104, 96).r, 128, 1);
    // A quarter turn clockwise brings red to the top right.
    plain->setRotation(90);
    // The turn carries top-left to top-right and bottom-left to top-left, so blue now stands where
    // red was.
    const Image turned = FrameCapture::captureRunningScene();
    EXPECT_EQ(at(turned, 104, 104), (Image::Pixel{255, 0, 0, 255}));
    EXPECT_EQ(at(turned, 96, 104), (Image::Pixel{0, 0, 255, 255}));
    // Flipped sideways, red and green swap places.
    plain->setRotation(0);
    // The rotation is back at 0 first, so the swap seen below comes from the flip alone.
    plain->setFlippedX(true);
    const Image flipped = FrameCapture::captureRunningScene();
    EXPECT_EQ(at(flipped, 104, 104), (Image::Pixel{255, 0, 0, 255}));
    EXPECT_EQ(at(flipped, 96, 104), (Image::Pixel{0, 255, 0, 255}));
}

TEST_F(RenderTest, OpacityTintVisibilityAndDrawingOrder) {
    Sprite* faded = addSprite(Vec2(50, 50), 2);
    faded->setOpacity(128);
    Sprite* tinted = addSprite(Vec2(150, 50), 2);
    // The tint multiplies channel by channel: green (0, 255, 0) times (255, 0, 0) gives black,
    // while red keeps its 255.
    tinted->setColor(Color3B(255, 0, 0)); // green becomes black, red stays
    Sprite* hidden = addSprite(Vec2(250, 50), 2);
    hidden->setVisible(false);
    hidden->addChild(Sprite::create("quadrants.png"));
    // Two overlapping sprites: the higher z draws on top whatever the insertion order.
    LayerColor* top = LayerColor::create(Color4B(0, 0, 255, 255), 20, 20);
    // A colour layer is placed by its lower left corner. This one covers x 340 to 360 and y 40 to
    // 60, the other 345 to 365 and 45 to 65. Both cover (350, 50), and only the green one reaches
    // (362, 62).
    top->setPosition(340, 40);
    scene->addChild(top, 2);
    LayerColor* bottom = LayerColor::create(Color4B(0, 255, 0, 255), 20, 20);
    bottom->setPosition(345, 45);
    scene->addChild(bottom, 1);

    const Image frame = FrameCapture::captureRunningScene();
    EXPECT_NEAR(at(frame, 46, 54).r, 128, 1);
    EXPECT_EQ(at(frame, 146, 54), (Image::Pixel{255, 0, 0, 255}));
    EXPECT_EQ(at(frame, 154, 54), (Image::Pixel{0, 0, 0, 255}));
    EXPECT_EQ(countPixels(frame, [](Image::Pixel p) { return p.r == 255 && p.g == 255; }), 0)
        << "nothing of the hidden sprite or its child is drawn";
    EXPECT_EQ(at(frame, 350, 50), (Image::Pixel{0, 0, 255, 255}));
    EXPECT_EQ(at(frame, 362, 62), (Image::Pixel{0, 255, 0, 255}));
}

TEST_F(RenderTest, MissingImageLogsOnceAndDrawsNothing) {
    // Capturing starts before the sprite is created, since creating it is what loads the picture
    // and logs the failure.
    LogCapture log;
    Sprite* sprite = Sprite::create("images/none.png");
    ASSERT_NE(sprite, nullptr);
    scene->addChild(sprite);
    sprite->setPosition(100, 100);
    EXPECT_EQ(log.countContaining("images/none.png"), 1);
    EXPECT_TRUE(sprite->getTexture()->isEmpty());
    EXPECT_EQ(countPixels(FrameCapture::captureRunningScene(), notBlack), 0);
    // An unreadable file (not an image) is the same.
    EXPECT_TRUE(engine::TextureCache::getInstance().addImage("burst.plist")->isEmpty());
}

TEST_F(RenderTest, PreloadedPicturesAreDecodedOnceAndFoundByLaterLoads) {
    auto& cache = engine::TextureCache::getInstance();
    const std::vector<std::string> pictures = {"quadrants.png",       "button.png", "button_pressed.png",
                                               "button_disabled.png", "dot.png",    "quadrants.png"};
    std::vector<std::string> withBadOnes = pictures;
    // The six good names hold "quadrants.png" twice, so five pictures are expected; the missing
    // file, the file that is no image and the empty name add no entry.
    withBadOnes.insert(withBadOnes.end(), {"images/none.png", "burst.plist", ""});
    cache.preload(withBadOnes);
    EXPECT_EQ(cache.size(), 5u) << "every readable picture once, nothing for the others";
    for (const std::string& name : pictures) {
        engine::Texture* preloaded = cache.getTextureForKey(name);
        ASSERT_NE(preloaded, nullptr) << name;
        EXPECT_FALSE(preloaded->isEmpty()) << name;
        // The same pointer coming back shows that the load was answered from the cache.
        EXPECT_EQ(cache.addImage(name), preloaded) << name << " is not decoded again";
    }
    EXPECT_EQ(cache.getTextureForKey("quadrants.png")->getImage().getPixel(0, 0),
              (Image::Pixel{255, 0, 0, 255}));
    // Started only after the preload, so the one message counted below comes from addImage.
    LogCapture log;
    EXPECT_TRUE(cache.addImage("images/none.png")->isEmpty());
    EXPECT_EQ(log.countContaining("images/none.png"), 1)
        << "a missing picture is still reported where it is used";
}

TEST_F(RenderTest, LetterboxedFrameShowsTheWholeDesign) {
    harness.setFrameSize(1136, 1136); // a square window: bars left and right
    scene->addChild(LayerColor::create(Color4B(255, 255, 255, 255)));
    const Image frame = FrameCapture::captureRunningScene();
    ASSERT_EQ(frame.getWidth(), 1136);
    const int expectedWidth = 640;
    // The design keeps scale 1, as its height already fills the window, which leaves (1136 - 640)
    // / 2 = 248 black columns on each side. White drawn into the bars would push the count above
    // 640 * 1136.
    EXPECT_EQ(countPixels(frame, notBlack), expectedWidth * 1136);
    EXPECT_EQ(frame.getPixel(5, 568), (Image::Pixel{0, 0, 0, 255}));
    EXPECT_EQ(frame.getPixel(568, 568), (Image::Pixel{255, 255, 255, 255}));
}
