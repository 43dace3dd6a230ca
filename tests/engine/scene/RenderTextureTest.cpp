/*
 * Draws a node tree into an off-screen texture and saves it as a PNG in the writable directory.
 * The order is begin, visit, end, then saveToFile, which either refuses at once by returning false
 * or takes the request and calls the completion during a later frame. Tests with an accepted
 * request must therefore keep running frames until the completion has come, since it writes to
 * their local variables. An empty path in the completion means that the write failed.
 */
#include "engine/base/MainThreadQueue.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/PngWriter.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Scene.h"
#include "support/HeadlessHarness.h"
#include "support/TempWritableDir.h"
#include "tests/engine/fixtures/EngineFixtures.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using engine::Color4B;
using engine::Image;
using engine::RenderTexture;

namespace {

class RenderTextureTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene = engine::Scene::create();
        harness.runScene(scene);
        // A container with a red bar across design y 650..700 and a half-transparent blue square above.
        container = engine::Node::create();
        auto* red = engine::LayerColor::create(Color4B(255, 0, 0, 255), 640, 50);
        red->setPosition(0, 650);
        container->addChild(red);
        auto* blue = engine::LayerColor::create(Color4B(0, 0, 255, 128), 100, 100);
        blue->setPosition(10, 1000);
        container->addChild(blue);
        // The scene owns the container from here, so the bare pointer stays valid through the
        // frames that waitFor runs.
        scene->addChild(container);
    }

    // Runs frames until the completion arrives (bounded).
    void waitFor(const bool& done) {
        // The flag is a reference, so a completion that runs inside frame() ends the loop. After
        // 500 rounds, about a second of sleeping, it gives up silently, and the caller has to
        // check the flag itself.
        for (int i = 0; i < 500 && !done; ++i) {
            harness.frame();
            if (!done) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    HeadlessHarness harness;
    engine::Scene* scene = nullptr;
    engine::Node* container = nullptr;
};

} // namespace

TEST_F(RenderTextureTest, CapturedPartIsSavedAsPngWithAlphaAndCompletesOnTheMainThread) {
    // The upper part of the screen, as the finish screen takes it: move the container 650 down.
    RenderTexture* target = RenderTexture::create(640, 1136 - 650);
    ASSERT_NE(target, nullptr);
    // Design y 650 becomes the target's bottom edge: the red bar lands on 0 to 50 and the blue
    // square on 350 to 450.
    container->setPosition(0, -650);
    target->begin();
    target->visit(container);
    target->end();
    // Put back before any frame runs, so the scene on screen never shows the shifted container.
    container->setPosition(0, 0);

    const std::thread::id mainThread = std::this_thread::get_id();
    bool done = false;
    std::string savedPath;
    ASSERT_TRUE(target->saveToFile("screenshot.png", [&](RenderTexture* sender, const std::string& path) {
        EXPECT_EQ(sender, target);
        EXPECT_EQ(std::this_thread::get_id(), mainThread);
        savedPath = path;
        done = true;
    }));
    EXPECT_FALSE(done) << "the completion comes later, from the queue";
    waitFor(done);
    ASSERT_TRUE(done);
    EXPECT_EQ(savedPath, harness.writableDir().file("screenshot.png"));

    const Image saved = Image::loadFromFile(savedPath);
    ASSERT_EQ(saved.getWidth(), 640);
    ASSERT_EQ(saved.getHeight(), 486);
    // Image rows run top-down: the red bar (design 650..700 before the move) sits at the bottom.
    EXPECT_EQ(saved.getPixel(300, 486 - 25), (Image::Pixel{255, 0, 0, 255}));
    // Row 426 lies 60 above the bottom, 10 clear of the bar's top, and x 300 is well to the right
    // of the blue square.
    EXPECT_EQ(saved.getPixel(300, 486 - 60), (Image::Pixel{0, 0, 0, 0}))
        << "transparent where nothing was drawn";
    // The square's lower edge is at row 486 - 350 = 136, and 50 rows higher is its middle, row 86.
    // Colour multiplied by alpha would read about 128 here instead of 255.
    const Image::Pixel blue = saved.getPixel(50, 1136 - 650 - (1000 - 650) - 50);
    EXPECT_NEAR(blue.b, 255, 2) << "straight alpha: the colour is not darkened by its coverage";
    EXPECT_NEAR(blue.a, 128, 1);
}

TEST_F(RenderTextureTest, RequestsThatCannotStartAreRefusedAtOnce) {
    LogCapture log;
    RenderTexture* undrawn = RenderTexture::create(10, 10);
    EXPECT_FALSE(undrawn->saveToFile("screenshot.png", nullptr));

    RenderTexture* drawn = RenderTexture::create(10, 10);
    drawn->begin();
    drawn->visit(container);
    drawn->end();
    // An empty name, one that climbs out of the writable directory and an absolute path.
    for (const char* name : {"", "../outside.png", "/tmp/absolute.png"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(drawn->saveToFile(name, [](RenderTexture*, const std::string&) { FAIL(); }));
    }
    EXPECT_EQ(RenderTexture::create(0, 10), nullptr);
    // One message at least for each refusal: the undrawn texture, the three names and the zero
    // width.
    EXPECT_GE(log.lines().size(), 5u);
    // Pending writes are finished first, because they may queue completions; draining the queue
    // then runs these inside this test, where a call would hit FAIL.
    engine::PngWriter::waitForAll();
    engine::MainThreadQueue::getInstance().drain();
}

TEST_F(RenderTextureTest, FailedWriteStillCompletesWithoutAPath) {
    RenderTexture* target = RenderTexture::create(10, 10);
    // Nothing is visited, yet begin and end alone make the texture count as drawn, so the save
    // below is accepted.
    target->begin();
    target->end();
    // A directory where the file should go: the write fails after the request was taken.
    ASSERT_TRUE(engine::FileUtils::getInstance().createDirectories(harness.writableDir().file("taken.png")));
    // The entry inside keeps the directory from being empty, so a plain remove cannot clear it out
    // of the way.
    ASSERT_TRUE(
        engine::FileUtils::getInstance().createDirectories(harness.writableDir().file("taken.png/x")));
    bool done = false;
    // Starts as something other than empty, so the empty path checked below must have come from
    // the completion.
    std::string path = "unset";
    LogCapture log;
    ASSERT_TRUE(target->saveToFile("taken.png", [&](RenderTexture*, const std::string& written) {
        path = written;
        done = true;
    }));
    waitFor(done);
    EXPECT_TRUE(done);
    EXPECT_EQ(path, "");
    EXPECT_GE(log.countContaining("taken.png"), 1);
}
