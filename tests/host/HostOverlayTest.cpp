#include "engine/base/AutoreleasePool.h"
#include "engine/render/Image.h"
#include "engine/render/SdlRenderer.h"
#include "host/DesktopHost.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

const host::FrameSize kFrame{640, 1136};

// Draws the host's views as the app loop does and returns the frame.
engine::Image drawFrame(host::DesktopHost& host, const std::string& name, int width = 640,
                        int height = 1136) {
    auto renderer = engine::SdlRenderer::createOffscreen(width, height);
    EXPECT_NE(renderer, nullptr);
    if (!renderer) return engine::Image();
    renderer->clear(engine::Color4B(255, 255, 255, 255));
    renderer->setViewTransform(engine::AffineTransform{1, 0, 0, -1, 0, static_cast<float>(height)});
    host.drawOverlay(*renderer, static_cast<float>(width), static_cast<float>(height));
    engine::Image frame = renderer->readPixels();
    // Kept for looking at: build/host-views/<name>.png
    const std::filesystem::path dir = std::filesystem::path(QUILLMERE_BINARY_DIR) / "host-views";
    std::filesystem::create_directories(dir);
    frame.savePng((dir / (name + ".png")).string());
    return frame;
}

// The views' nodes are autoreleased as the engine's are; a test has no frame
// loop to drain the pool, so each test drains it when its host is gone.
class HostOverlay : public ::testing::Test {
protected:
    void TearDown() override { engine::AutoreleasePool::getInstance().drain(); }
};

bool isWhite(const engine::Image::Pixel& pixel) { return pixel.r > 240 && pixel.g > 240 && pixel.b > 240; }

TEST_F(HostOverlay, BannerAtTheBottomAndARectangleAtItsHeight) {
    host::DesktopHost host(host::HostSettings{}, host::GameCallbacks{}, "", kFrame);
    host.showBanner();
    engine::Image frame = drawFrame(host, "banner");
    EXPECT_FALSE(isWhite(frame.getPixel(10, 1130))); // inside the 100 px strip
    EXPECT_TRUE(isWhite(frame.getPixel(10, 1000)));

    host.hideBanner();
    host.showRectangle(2, 20);
    frame = drawFrame(host, "rectangle");
    EXPECT_TRUE(isWhite(frame.getPixel(10, 1130)));
    EXPECT_FALSE(isWhite(frame.getPixel(320, 1136 - 20 - 10))); // just inside the panel's bottom
    EXPECT_TRUE(isWhite(frame.getPixel(320, 1136 - 20 - 520))); // above its 500 px
}

// A window made smaller (or back from full screen) keeps its captions inside their views.
TEST_F(HostOverlay, CaptionsFollowTheFrameSize) {
    host::DesktopHost host(host::HostSettings{}, host::GameCallbacks{}, "", kFrame);
    host.showBanner();
    drawFrame(host, "banner_large", 1280, 2272);
    const engine::Image small = drawFrame(host, "banner_small", 320, 568);
    const host::FrameRect banner = host.bannerRect();
    int lightAtTheEnds = 0;
    for (int y = static_cast<int>(banner.y) + 2; y < static_cast<int>(banner.y + banner.height) - 2; ++y) {
        for (const int x : {1, 2, 3, 316, 317, 318}) lightAtTheEnds += isWhite(small.getPixel(x, y)) ? 1 : 0;
    }
    EXPECT_EQ(lightAtTheEnds, 0);
}

TEST_F(HostOverlay, FullScreenViewsCoverTheGame) {
    host::HostSettings settings;
    settings.apply("movie_warmup=0;interstitial_warmup=0");
    host::DesktopHost host(settings, host::GameCallbacks{}, "", kFrame);
    for (const char* view : {"movie", "portal", "interstitial"}) {
        const std::string name = view;
        if (name == "movie") host.showMovieReward();
        if (name == "portal") host.openRakutenPortal();
        if (name == "interstitial") host.showInterstitial();
        const engine::Image frame = drawFrame(host, name);
        EXPECT_FALSE(isWhite(frame.getPixel(20, 600))) << name;
        const host::FrameRect close = host.closeButtonRect();
        EXPECT_TRUE(isWhite(frame.getPixel(static_cast<int>(close.x + 3), static_cast<int>(close.y + 3))))
            << name;
        host.closeFullScreenView();
        host.update(0);
    }
}

} // namespace
