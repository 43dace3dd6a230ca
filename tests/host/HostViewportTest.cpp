// The host's views stand where a phone of the game's shape would show them:
// in the game's letterboxed viewport, whatever shape the window takes. The
// program runs headless with the top screen while its offscreen frame is
// resized to a wide, a tall and the design shape.
#include "engine/app/Application.h"
#include "engine/app/FrameOverlay.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "game/scenes/TopScene.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

using engine::Director;

// Opens the top scene, whose banner and buttons the test measures.
class TopScreenProgram : public engine::Application {
public:
    bool applicationDidFinishLaunching() override {
        Director::getInstance()->runWithScene(TopScene::createScene());
        return true;
    }
};

// The name also labels the failure traces and the saved pictures.
struct Shape {
    const char* name;
    int width, height;
};

// The host's views, driven by the program's loop, which also steps through
// the shapes: two frames in each, then a look at the last one drawn.
class ResizingScript : public engine::FrameOverlay {
public:
    // The program and the host are held by reference and must outlive the script.
    ResizingScript(engine::Application& program, host::DesktopHost& host, std::vector<Shape> shapes,
                   std::function<void(const Shape&, const engine::Image&)> look)
        : program_(program), host_(host), shapes_(std::move(shapes)), look_(std::move(look)) {}

    void frameChanged(const engine::FrameLayout& layout) override {
        ++layoutsHeard_;
        host_.frameChanged(layout);
    }
    // Between frames, as a window's resize event comes.
    void updateOverlay(double seconds) override {
        // The resize waits for this call instead of happening in drawOverlay, so the frame never
        // changes size while it is being drawn.
        host_.updateOverlay(seconds);
        if (!resizePending_) return;
        resizePending_ = false;
        // A valid index: the flag is raised only after shown_ has moved on to a shape that exists.
        const Shape& next = shapes_[static_cast<size_t>(shown_)];
        EXPECT_TRUE(program_.resizeFrame(next.width, next.height));
    }
    bool overlayTouch(engine::TouchPhase phase, float x, float y) override {
        return host_.overlayTouch(phase, x, y);
    }
    void drawOverlay(engine::Renderer& renderer, float width, float height) override {
        host_.drawOverlay(renderer, width, height);
        // Acts on even frames only. Frame 2 just asks for the first shape, frames 4, 6 and 8 look
        // at wide, tall and design, and frame 8 also quits. The host has already drawn, so the
        // picture read back includes its views.
        if (++frames_ % 2 != 0) return;
        if (shown_ >= 0) look_(shapes_[static_cast<size_t>(shown_)], offscreen(renderer));
        // The increment comes before the cast, so the starting value of -1 has become 0 by then.
        if (static_cast<size_t>(++shown_) == shapes_.size()) {
            program_.quit();
            return;
        }
        resizePending_ = true;
    }
    int layoutsHeard() const { return layoutsHeard_; }

private:
    // Gives an empty image for any other renderer, which then fails the size check in the look.
    static engine::Image offscreen(engine::Renderer& renderer) {
        auto* sdl = dynamic_cast<engine::SdlRenderer*>(&renderer);
        return sdl ? sdl->readPixels() : engine::Image();
    }

    engine::Application& program_;
    host::DesktopHost& host_;
    std::vector<Shape> shapes_;
    std::function<void(const Shape&, const engine::Image&)> look_;
    int frames_ = 0;
    // Index of the shape the frame has or is about to take; -1 while the program still runs at its
    // starting size.
    int shown_ = -1;
    int layoutsHeard_ = 0;
    bool resizePending_ = false;
};

// Walks the tree depth first and gathers hidden buttons too, so the caller has to sort them out.
void collectButtons(engine::Node* node, std::vector<engine::ui::Button*>& out) {
    if (auto* button = dynamic_cast<engine::ui::Button*>(node)) out.push_back(button);
    for (engine::Node* child : node->getChildren()) collectButtons(child, out);
}

// A node's box in frame pixels (y down).
host::FrameRect frameBox(const engine::Node* node) {
    const engine::Size size = node->getContentSize();
    const engine::Rect world =
        node->getNodeToWorldTransform().apply(engine::Rect(0, 0, size.width, size.height));
    const Director* director = Director::getInstance();
    // World y points up and frame y down, so the top left corner in the frame comes from the
    // smallest x and the largest y. Taking the corners this way keeps width and height positive.
    const engine::Vec2 a = director->convertToFrame(engine::Vec2(world.getMinX(), world.getMaxY()));
    const engine::Vec2 b = director->convertToFrame(engine::Vec2(world.getMaxX(), world.getMinY()));
    return {a.x, a.y, b.x - a.x, b.y - a.y};
}

// Strict comparisons: boxes that merely share an edge, such as a button ending where the banner
// begins, do not overlap.
bool overlap(const host::FrameRect& a, const host::FrameRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

bool isBlack(const engine::Image::Pixel& pixel) { return pixel.r < 8 && pixel.g < 8 && pixel.b < 8; }

TEST(HostViewport, TheViewsFollowTheLetterboxedGameThroughEveryResize) {
    GameHarness game;
    host::DesktopHost& host = game.host();
    TopScreenProgram program;
    // The wide frame leaves bars at the sides and the tall one above and below, 1600 - 1136 = 464
    // px in all; the design shape leaves none.
    const std::vector<Shape> shapes = {{"wide", 1000, 560}, {"tall", 640, 1600}, {"design", 640, 1136}};
    int looked = 0;
    ResizingScript script(program, host, shapes, [&](const Shape& shape, const engine::Image& frame) {
        SCOPED_TRACE(shape.name);
        // Counted before any ASSERT, since a failing one leaves only this lambda and the program's
        // loop runs on.
        ++looked;
        if (const char* dir = std::getenv("QUILLMERE_SCREENSHOT_DIR"))
            frame.savePng(std::string(dir) + "/host_views_" + shape.name + ".png");
        ASSERT_EQ(frame.getWidth(), shape.width);
        ASSERT_EQ(frame.getHeight(), shape.height);
        const engine::Rect viewport = Director::getInstance()->getViewportInFrame();
        ASSERT_TRUE(host.isBannerShown()) << "the top screen brings the banner";
        // The game is 320 units wide whatever the window, so a unit is 2 px in the design shape.
        const float unit = viewport.size.width / 320;
        EXPECT_NEAR(host.unit(), unit, 1e-3);

        const host::FrameRect banner = host.bannerRect();
        EXPECT_NEAR(banner.x, viewport.getMinX(), 0.5);
        EXPECT_NEAR(banner.width, viewport.size.width, 0.5);
        EXPECT_NEAR(banner.height, 50 * unit, 0.5);
        EXPECT_NEAR(banner.y + banner.height, viewport.getMaxY(), 0.5) << "on the game's bottom edge";

        // Distances are passed in frame pixels, hence the factor. The rectangle is hidden again at
        // once, or it would stay on the screen in the shapes that follow.
        host.showRectangle(2, 20 * unit);
        const host::FrameRect rectangle = host.rectangleRect(20 * unit);
        host.hideRectangle(2);
        EXPECT_NEAR(rectangle.x + rectangle.width / 2, viewport.getMidX(), 0.5);
        EXPECT_NEAR(rectangle.width, 300 * unit, 0.5);
        EXPECT_NEAR(rectangle.y + rectangle.height, viewport.getMaxY() - 20 * unit, 0.5);

        std::vector<engine::ui::Button*> buttons;
        collectButtons(Director::getInstance()->getRunningScene(), buttons);
        ASSERT_FALSE(buttons.empty());
        for (const engine::ui::Button* button : buttons) {
            // A hidden button cannot be pressed, so it may lie under the banner.
            if (!button->isVisible()) continue;
            EXPECT_FALSE(overlap(frameBox(button), banner)) << button->getName() << " lies under the banner";
        }

        // Drawn where it was placed: the bars beside and above the game stay black.
        const auto pixel = [&frame](float x, float y) {
            // Rounds to the nearest pixel, as the viewport's edges can fall on fractions.
            return frame.getPixel(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)));
        };
        EXPECT_FALSE(isBlack(pixel(viewport.getMidX(), banner.y + banner.height / 2)));
        const float midBanner = banner.y + banner.height / 2;
        // Samples 2 px into the bar and only where the bar has at least 4, which keeps the sample
        // clear of the viewport's edge. In the design shape all three bar checks are skipped.
        if (viewport.getMinX() >= 4) {
            EXPECT_TRUE(isBlack(pixel(2, midBanner)));
        }
        if (viewport.getMinY() >= 4) {
            EXPECT_TRUE(isBlack(pixel(viewport.getMidX(), viewport.getMinY() - 2)));
        }
        if (static_cast<float>(frame.getHeight()) - viewport.getMaxY() >= 4) {
            EXPECT_TRUE(isBlack(pixel(viewport.getMidX(), viewport.getMaxY() + 2)));
        }
    });
    program.setOverlay(&script);
    engine::AppOptions options;
    options.headless = true;
    // Ample room: the script quits on its eighth frame.
    options.frames = 60;
    EXPECT_EQ(program.run(options), 0);
    // The checks live in a callback, so without this count a run that never looked would pass.
    EXPECT_EQ(looked, 3);
    // One layout when the overlay is set and one for each of the three resizes.
    EXPECT_GE(script.layoutsHeard(), 4) << "on setting the overlay and after each resize";
}

} // namespace
