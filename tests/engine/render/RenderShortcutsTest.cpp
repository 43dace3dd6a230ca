// The renderer's shortcuts (opaque drawing unblended, hidden or transparent
// drawing left out, pictures copied band by band) against the same drawing
// with every quad blended as it comes: the pixels must be the same.
#include "engine/base/AutoreleasePool.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/Texture.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

namespace {

using engine::AffineTransform;
using engine::BlendMode;
using engine::Color4B;
using engine::Image;
using engine::Rect;
using engine::RefPtr;
using engine::SdlRenderer;
using engine::Texture;

constexpr int kWidth = 200;
constexpr int kHeight = 160;

// Every channel drawn from the generator, alpha in [alphaLow, alphaHigh].
Image noise(int width, int height, std::mt19937& random, int alphaLow, int alphaHigh) {
    Image image(width, height);
    std::uniform_int_distribution<int> channel(0, 255), alpha(alphaLow, alphaHigh);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            image.setPixel(x, y,
                           {static_cast<uint8_t>(channel(random)), static_cast<uint8_t>(channel(random)),
                            static_cast<uint8_t>(channel(random)), static_cast<uint8_t>(alpha(random))});
        }
    }
    return image;
}

// Rows of every kind a picture has: clear, solid, mixed across a few
// columns only, mixed across all, short solid and clear runs between them.
Image banded(std::mt19937& random) {
    Image image = noise(40, 64, random, 1, 254);
    const auto paintRows = [&](int from, int to, uint8_t alpha) {
        for (int y = from; y < to; ++y) {
            for (int x = 0; x < image.getWidth(); ++x) {
                Image::Pixel p = image.getPixel(x, y);
                p.a = alpha;
                image.setPixel(x, y, p);
            }
        }
    };
    paintRows(0, 10, 0);
    paintRows(10, 22, 255);
    paintRows(25, 27, 0);
    paintRows(27, 30, 255);
    for (int y = 34; y < 44; ++y) {
        for (int x = 0; x < image.getWidth(); ++x) {
            if (x < 5 + y % 7 || x > 30 - y % 5) image.setPixel(x, y, {9, 9, 9, 0});
        }
    }
    paintRows(54, 64, 0);
    return image;
}

// A frame: a border of mixed pixels around a clear middle.
Image framed(std::mt19937& random) {
    Image image = noise(70, 50, random, 1, 255);
    for (int y = 6; y < 44; ++y) {
        for (int x = 6; x < 64; ++x) image.setPixel(x, y, {7, 7, 7, 0});
    }
    return image;
}

struct Pictures {
    RefPtr<Texture> background, solid, bands, clear, frame;
};

Pictures makePictures() {
    std::mt19937 random(7);
    Pictures pictures;
    pictures.background = Texture::create(noise(50, 40, random, 0, 255));
    pictures.solid = Texture::create(noise(30, 20, random, 255, 255));
    pictures.bands = Texture::create(banded(random));
    // Clear, but with colour: drawn without blending it would show.
    pictures.clear = Texture::create(noise(16, 16, random, 0, 0));
    pictures.frame = Texture::create(framed(random));
    // Held by the pointers alone from here: no frame drains the pool in these tests.
    engine::AutoreleasePool::getInstance().drain();
    return pictures;
}

AffineTransform at(float x, float y) { return AffineTransform::translation(x, y); }

AffineTransform turned(float x, float y, float degrees) {
    return at(x, y) * AffineTransform::rotation(degrees);
}

Rect whole(const Texture& texture) {
    return Rect(0, 0, static_cast<float>(texture.getPixelsWide()),
                static_cast<float>(texture.getPixelsHigh()));
}

void drawPicture(SdlRenderer& renderer, const Texture& texture, const AffineTransform& where, float scale = 1,
                 Color4B tint = Color4B(255, 255, 255, 255)) {
    const Rect size = whole(texture);
    renderer.drawTexture(texture, where, Rect(0, 0, size.size.width * scale, size.size.height * scale), size,
                         tint);
}

using Scene = std::function<void(SdlRenderer&, const Pictures&)>;

Image drawn(const Scene& scene, const Pictures& pictures, bool shortcuts, Color4B clear) {
    auto renderer = SdlRenderer::createOffscreen(kWidth, kHeight);
    renderer->setShortcuts(shortcuts);
    renderer->clear(clear);
    scene(*renderer, pictures);
    return renderer->readPixels();
}

} // namespace

TEST(RenderShortcuts, DrawExactlyThePixelsOfBlendingEverything) {
    const Pictures pictures = makePictures();
    const struct {
        const char* name;
        Scene scene;
    } cases[] = {
        {"pictures of every kind, upright and unscaled",
         [](SdlRenderer& r, const Pictures& p) {
             drawPicture(r, *p.background, at(0, 0), 4);
             drawPicture(r, *p.solid, at(10, 10));
             drawPicture(r, *p.bands, at(60, 20));
             drawPicture(r, *p.bands, at(120.5f, 20.25f));
             drawPicture(r, *p.clear, at(150, 100));
             drawPicture(r, *p.bands, at(180, 140));   // partly outside
             drawPicture(r, *p.solid, at(-100, -100)); // wholly outside
         }},
        {"scaled, turned, mirrored and cut pictures",
         [](SdlRenderer& r, const Pictures& p) {
             drawPicture(r, *p.background, at(0, 0), 4);
             drawPicture(r, *p.solid, at(5, 5), 1.5f);
             drawPicture(r, *p.bands, at(50, 10), 2);
             drawPicture(r, *p.solid, turned(120, 40, 30));
             drawPicture(r, *p.bands, turned(150, 90, 200));
             r.drawTexture(*p.solid, at(100, 110), Rect(0, 0, 30, 20), Rect(30, 0, -30, 20),
                           Color4B(255, 255, 255, 255));
             r.drawTexture(*p.bands, at(10, 100), Rect(0, 0, 30, 25), Rect(3, 5, 30, 25),
                           Color4B(255, 255, 255, 255));
             r.drawTexture(*p.solid, at(60, 120), Rect(0, 0, 40, 30), Rect(0, 0, 40, 30),
                           Color4B(255, 255, 255, 255)); // reaches past the picture
         }},
        {"tinted, faded and added pictures",
         [](SdlRenderer& r, const Pictures& p) {
             drawPicture(r, *p.background, at(0, 0), 4);
             drawPicture(r, *p.solid, at(10, 10), 1, Color4B(200, 100, 50, 255));
             drawPicture(r, *p.solid, at(50, 10), 1, Color4B(255, 255, 255, 128));
             drawPicture(r, *p.bands, at(90, 10), 1, Color4B(30, 255, 90, 200));
             r.setBlendMode(BlendMode::Additive);
             drawPicture(r, *p.solid, at(10, 80));
             drawPicture(r, *p.bands, at(60, 80));
             drawPicture(r, *p.clear, at(110, 80));
             r.setBlendMode(BlendMode::Alpha);
         }},
        {"fills over pictures, covering some",
         [](SdlRenderer& r, const Pictures& p) {
             drawPicture(r, *p.background, at(0, 0), 4);
             r.fillRect(at(0, 0), Rect(0, 0, kWidth, kHeight), Color4B(10, 200, 30, 255));
             drawPicture(r, *p.bands, at(20, 20));
             r.fillRect(at(15, 15), Rect(0, 0, 60, 80), Color4B(200, 10, 30, 255)); // hides the bands
             r.fillRect(at(80.5f, 10.5f), Rect(0, 0, 30.3f, 40.6f), Color4B(0, 0, 250, 255));
             r.fillRect(at(90, 60), Rect(0, 0, 50, 50), Color4B(255, 255, 0, 100));
             r.fillRect(turned(150, 100, 45), Rect(0, 0, 30, 30), Color4B(255, 0, 255, 255));
             drawPicture(r, *p.solid, at(100, 120));
             r.fillRect(at(100.5f, 120.5f), Rect(0, 0, 29, 19), Color4B(1, 2, 3, 255)); // almost covers it
         }},
        {"clipped drawing, an opaque fill covering only within its clip",
         [](SdlRenderer& r, const Pictures& p) {
             drawPicture(r, *p.background, at(0, 0), 4);
             r.pushClip(at(20.5f, 30), Rect(0, 0, 100, 60));
             r.fillRect(at(0, 0), Rect(0, 0, kWidth, kHeight), Color4B(10, 200, 30, 255));
             drawPicture(r, *p.bands, at(40, 20));
             r.pushClip(at(60, 40), Rect(0, 0, 200, 200)); // within the first
             drawPicture(r, *p.solid, at(50, 50), 2);
             r.popClip();
             r.popClip();
             drawPicture(r, *p.bands, at(110, 70));
         }},
    };
    for (const auto& c : cases) {
        for (const Color4B ground : {Color4B(0, 0, 0, 255), Color4B(0, 0, 0, 0)}) {
            SCOPED_TRACE(std::string(c.name) + (ground.a ? ", on black" : ", on a clear picture"));
            const Image reference = drawn(c.scene, pictures, false, ground);
            const Image fast = drawn(c.scene, pictures, true, ground);
            ASSERT_EQ(fast.getWidth(), reference.getWidth());
            int differing = 0;
            for (int y = 0; y < kHeight; ++y) {
                for (int x = 0; x < kWidth; ++x) differing += fast.getPixel(x, y) != reference.getPixel(x, y);
            }
            EXPECT_EQ(differing, 0);
        }
    }
}

TEST(RenderShortcuts, OpaqueDrawingIsUnblendedAndWhatItHidesOrWhatIsClearIsNotDrawn) {
    const Pictures pictures = makePictures();
    auto renderer = SdlRenderer::createOffscreen(kWidth, kHeight);
    renderer->clear(Color4B(0, 0, 0, 255));
    drawPicture(*renderer, *pictures.background, at(0, 0), 4);
    drawPicture(*renderer, *pictures.clear, at(10, 10));
    renderer->fillRect(at(0, 0), Rect(0, 0, kWidth, kHeight), Color4B(10, 200, 30, 255));
    drawPicture(*renderer, *pictures.bands, at(20, 20));
    renderer->present();
    const SdlRenderer::Stats& stats = renderer->getStats();
    EXPECT_EQ(stats.covered, 2) << "the clear and the background are hidden by the fill";
    // The clear picture, and the bands' two long clear runs (the short one is blended).
    EXPECT_EQ(stats.invisible, 3);
    // The fill and the bands' solid run (the short solid run goes with the mixed rows).
    EXPECT_EQ(stats.unblended, 2);
    // The fill and two bands of the picture: the solid run, and the mixed
    // rows with the short runs between them.
    EXPECT_EQ(stats.drawn, 3);
}
