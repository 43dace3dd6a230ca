/*
 * Checks opening, measuring and drawing with a Font, then the cache that shares fonts by file and
 * size. Drawing is checked pixel by pixel against what the font measured beforehand, using
 * whichever fallback font is installed, so the limits are relative and not exact glyph sizes.
 */
#include "engine/render/Image.h"
#include "engine/text/Font.h"
#include "engine/text/FontCache.h"
#include "engine/text/FontResolver.h"
#include "tests/engine/fixtures/EngineFixtures.h"

#include <gtest/gtest.h>

using engine::Color4B;
using engine::Font;
using engine::FontCache;
using engine::Image;

namespace {

// The installed fallback: the tests ship no font of their own.
std::string installedFont() { return engine::FontResolver::getInstance().fallbackFont(); }

} // namespace

TEST(Font, WhatIsNotAFontOpensNoFaceAndSaysWhichFile) {
    // One file exists but is an image, the other does not exist; both must give null and one log
    // entry naming the path.
    for (const std::string& path :
         {engine_test::fixture("button.png"), engine_test::fixture("no-such.ttf")}) {
        SCOPED_TRACE(path);
        LogCapture log;
        EXPECT_EQ(Font::open(path, 24), nullptr);
        EXPECT_EQ(log.countContaining(path), 1);
    }
}

TEST(Font, DrawsALineInsideWhatItMeasuredInTheTextColour) {
    const std::unique_ptr<Font> font = Font::open(installedFont(), 32);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->measure(""), 0);
    const float one = font->measure("あ");
    const float two = font->measure("あい");
    EXPECT_GT(one, 0);
    EXPECT_GT(two, one);
    EXPECT_GE(font->getLineHeight(), 32);

    Image image(200, 100);
    const Color4B color(200, 100, 50, 128);
    font->drawLine(image, "あい", 5, 7, color);
    int inked = 0;
    for (int y = 0; y < image.getHeight(); ++y) {
        for (int x = 0; x < image.getWidth(); ++x) {
            const Image::Pixel p = image.getPixel(x, y);
            if (p.a == 0) continue;
            ++inked;
            // Alpha is set to 0 on both sides to compare colour alone. Even a faint edge pixel
            // carries the full text colour; coverage shows only in alpha, which stays within the
            // colour's own 128.
            EXPECT_EQ((Image::Pixel{p.r, p.g, p.b, 0}), (Image::Pixel{200, 100, 50, 0}));
            EXPECT_LE(p.a, 128);
            EXPECT_GE(x, 5);
            EXPECT_LT(x, 5 + two);
            EXPECT_GE(y, 7);
            EXPECT_LT(y, 7 + font->getLineHeight());
        }
    }
    EXPECT_GT(inked, 50);

    // Drawn over itself, the line keeps its coverage instead of adding up.
    const Image once = image;
    font->drawLine(image, "あい", 5, 7, color);
    EXPECT_EQ(image.getPixels(), once.getPixels());
}

TEST(FontCache, OpensEachFileAndSizeOnce) {
    FontCache& cache = FontCache::getInstance();
    // The cache is shared by the whole process, so the test starts and ends with it empty.
    cache.clear();
    const Font* font = cache.getFont(installedFont(), 20);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(cache.getFont(installedFont(), 20), font);
    EXPECT_NE(cache.getFont(installedFont(), 21), font);
    // Sizes below one pixel are one pixel.
    EXPECT_EQ(cache.getFont(installedFont(), 0), cache.getFont(installedFont(), 1));
    cache.clear();
}
