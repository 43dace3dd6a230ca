// How many copies of a picture stay in memory, and for how long: one per
// renderer, the decoded one given up to the program's output, cached
// pictures let go once nothing uses them.
#include "engine/platform/FileUtils.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "support/HeadlessHarness.h"
#include "tests/engine/fixtures/EngineFixtures.h"

#include <gtest/gtest.h>

namespace {

using engine::AffineTransform;
using engine::Color4B;
using engine::Image;
using engine::Rect;
using engine::SdlRenderer;
using engine::Texture;
using engine::TextureCache;

class PictureMemoryTest : public ::testing::Test {
protected:
    void SetUp() override { engine::FileUtils::getInstance().setResourceRoots({engine_test::fixture("")}); }
    void TearDown() override {
        // The cache is shared by the whole process; a rule or picture left in it would upset the
        // counts of the next test.
        cache().setKeepRule(nullptr);
        cache().removeAllTextures();
    }
    static TextureCache& cache() { return TextureCache::getInstance(); }

    // The 8 x 8 quadrants picture drawn at the bottom-left corner, read back.
    static Image drawnBy(SdlRenderer& renderer, const Texture& texture) {
        // Starting from the same opaque black makes the pixels read back from different renderers
        // comparable. The white tint below leaves the picture's colours as they are.
        renderer.clear(Color4B(0, 0, 0, 255));
        renderer.drawTexture(texture, AffineTransform::identity(), Rect(0, 0, 8, 8), Rect(0, 0, 8, 8),
                             Color4B(255, 255, 255, 255));
        return renderer.readPixels();
    }

    HeadlessHarness harness;
};

TEST_F(PictureMemoryTest, TheOutputHoldsTheOnlyCopyAndOtherRenderersDecodeTheFileAgain) {
    Texture* picture = cache().addImage("quadrants.png");
    ASSERT_TRUE(picture->holdsDecodedCopy());
    auto output = SdlRenderer::createOffscreen(16, 16);
    // Set before the first draw, since that draw uploads the picture and lets go of the decoded
    // copy. The upload then takes 8 x 8 pixels of 4 bytes, 256 in all.
    output->setHoldsPictures(true);
    const Image first = drawnBy(*output, *picture);
    EXPECT_FALSE(picture->holdsDecodedCopy()) << "the upload is the one copy";
    EXPECT_EQ(output->getUploadedBytes(), 8u * 8u * 4u);

    // This renderer does not hold pictures. It needs an upload of its own, and as the decoded copy
    // is gone, the pixels have to come from the file again.
    auto capture = SdlRenderer::createOffscreen(16, 16);
    EXPECT_EQ(drawnBy(*capture, *picture).getPixels(), first.getPixels());
    EXPECT_FALSE(picture->holdsDecodedCopy()) << "decoded for the capture's upload, then let go again";
    // Asking for the pixels works without a decoded copy in memory.
    EXPECT_EQ(picture->getImage().getPixel(0, 0), (Image::Pixel{255, 0, 0, 255}));
    capture.reset();
    output.reset();
    // The uploads went with their renderers. The picture now has neither an upload nor decoded
    // pixels, and the next draw has to start from the file.
    EXPECT_EQ(picture->getUploadCount(), 0u);
    auto next = SdlRenderer::createOffscreen(16, 16);
    EXPECT_EQ(drawnBy(*next, *picture).getPixels(), first.getPixels()) << "the file gives it again";

    // A picture made in memory has nothing to be decoded from: it keeps its pixels.
    Texture* made = Texture::create(Image::loadFromFile(picture->getSourceFile()));
    auto another = SdlRenderer::createOffscreen(16, 16);
    another->setHoldsPictures(true);
    EXPECT_EQ(drawnBy(*another, *made).getPixels(), first.getPixels());
    EXPECT_TRUE(made->holdsDecodedCopy());
}

TEST_F(PictureMemoryTest, UnusedPicturesGoUnlessTheKeepRuleNamesThem) {
    // The prefix covers button.png and button_pressed.png, but not dot.png.
    cache().setKeepRule([](const std::string& name) { return name.starts_with("button"); });
    engine::Scene* scene = engine::Scene::create();
    harness.runScene(scene);
    scene->addChild(engine::Sprite::create("quadrants.png"));
    cache().preload({"dot.png", "button.png", "button_pressed.png"});
    harness.advance(0); // the frame's pool lets go of the new textures
    const TextureCache::MemoryUse before = cache().getMemoryUse();
    // The sprite's quadrants.png and the three preloaded pictures.
    EXPECT_EQ(before.textures, 4u);

    // Only dot.png goes: the sprite uses one picture and the rule keeps two.
    EXPECT_EQ(cache().removeUnusedTextures(), 1u);
    EXPECT_NE(cache().getTextureForKey("quadrants.png"), nullptr) << "a sprite shows it";
    EXPECT_EQ(cache().getTextureForKey("dot.png"), nullptr);
    EXPECT_NE(cache().getTextureForKey("button.png"), nullptr) << "kept";
    EXPECT_NE(cache().getTextureForKey("button_pressed.png"), nullptr) << "kept";
    EXPECT_LT(cache().getMemoryUse().decodedBytes, before.decodedBytes);

    scene->removeAllChildren();
    cache().setKeepRule(nullptr);
    // With the sprite and the rule gone, nothing holds the remaining three.
    EXPECT_EQ(cache().removeUnusedTextures(), 3u);
    EXPECT_EQ(cache().size(), 0u);
}

TEST(ImageCoverage, RowsGoInBandsOfOneKindWithTheirColumns) {
    // Builds an image from text rows and returns its measured coverage. Each row needs at least
    // width characters, since they are indexed without a check.
    const auto picture = [](int width, const std::vector<std::string>& rows) {
        // One character per pixel: '.' clear, '#' solid, '+' half transparent.
        Image image(width, static_cast<int>(rows.size()));
        for (int y = 0; y < image.getHeight(); ++y) {
            for (int x = 0; x < width; ++x) {
                const char c = rows[static_cast<size_t>(y)][static_cast<size_t>(x)];
                image.setPixel(x, y, {1, 2, 3, static_cast<uint8_t>(c == '#' ? 255 : c == '+' ? 128 : 0)});
            }
        }
        return image.measureCoverage();
    };
    using O = Image::Opacity;
    const std::string clear(8, '.'), solid(8, '#');
    // Nine clear rows, enough to form a band of their own, unlike the single clear row between
    // mixed ones below.
    const std::vector<std::string> tall = {clear, clear, clear, clear, clear, clear, clear, clear, clear};
    {
        const Image::Coverage c = picture(8, {solid, solid});
        EXPECT_EQ(c.opacity, O::Opaque);
        ASSERT_EQ(c.bands.size(), 1u);
        // bottom is exclusive: two rows, 0 and 1, give 2.
        EXPECT_EQ(c.bands[0].bottom, 2);
    }
    {
        std::vector<std::string> rows = tall;
        rows.insert(rows.end(), {"..++#...", "...+#+..", clear, "#######."});
        // The picture is now 9 clear, 4 mixed and 9 clear rows, so the bands are expected to meet
        // at rows 9 and 13.
        rows.insert(rows.end(), tall.begin(), tall.end());
        const Image::Coverage c = picture(8, rows);
        EXPECT_EQ(c.opacity, O::Mixed);
        ASSERT_EQ(c.bands.size(), 3u);
        EXPECT_EQ(c.bands[0].opacity, O::Transparent);
        EXPECT_EQ(c.bands[0].bottom, 9);
        // The short clear row joins the mixed ones; their pixels lie in columns 0 to 6.
        EXPECT_EQ(c.bands[1].opacity, O::Mixed);
        EXPECT_EQ(c.bands[1].top, 9);
        EXPECT_EQ(c.bands[1].bottom, 13);
        EXPECT_EQ(c.bands[1].left, 0);
        // right is exclusive too: the widest row is solid in columns 0 to 6, which gives 7.
        EXPECT_EQ(c.bands[1].right, 7);
        EXPECT_EQ(c.bands[2].opacity, O::Transparent);
        EXPECT_EQ(c.bands[2].top, 13);
    }
    {
        // A frame: its middle rows draw around their clear columns 2 to 38.
        const std::string border(40, '+');
        const std::string middle = "++" + std::string(36, '.') + "++";
        // Twelve middle rows between two borders make 14 rows, so the middle band runs from row 1
        // up to, but not including, row 13. Its gap of 36 clear columns starts at 2 and ends
        // before 38.
        std::vector<std::string> rows(12, middle);
        rows.insert(rows.begin(), border);
        rows.push_back(border);
        const Image::Coverage c = picture(40, rows);
        ASSERT_EQ(c.bands.size(), 3u);
        EXPECT_EQ(c.bands[1].top, 1);
        EXPECT_EQ(c.bands[1].bottom, 13);
        EXPECT_EQ(c.bands[1].gapLeft, 2);
        EXPECT_EQ(c.bands[1].gapRight, 38);
        // Equal gap edges stand for no gap.
        EXPECT_EQ(c.bands[0].gapLeft, c.bands[0].gapRight) << "the borders have no gap";
    }
    EXPECT_EQ(picture(8, {clear}).opacity, O::Transparent);
    // An image without rows gives no bands at all, not one empty band.
    EXPECT_TRUE(Image().measureCoverage().bands.empty());
}

} // namespace
