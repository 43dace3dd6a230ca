#include "engine/app/Application.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "support/EnvironmentValue.h"
#include "support/HeadlessHarness.h"
#include "support/TempWritableDir.h"
#include "tests/engine/fixtures/EngineFixtures.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>

using engine::AppOptions;
using engine::Director;

TEST(Application, HasADisplayWhenAVideoDriverOrADisplayIsNamed) {
    const struct {
        std::optional<std::string> driver, x11, wayland;
        bool expected;
    } cases[] = {
        {std::nullopt, std::nullopt, std::nullopt, false}, {"", std::nullopt, std::nullopt, false},
        {"dummy", std::nullopt, std::nullopt, true},       {std::nullopt, ":0", std::nullopt, true},
        {std::nullopt, std::nullopt, "wayland-0", true},
    };
    for (const auto& c : cases) {
        const EnvironmentValue driver("SDL_VIDEODRIVER", c.driver);
        const EnvironmentValue x11("DISPLAY", c.x11);
        const EnvironmentValue wayland("WAYLAND_DISPLAY", c.wayland);
        EXPECT_EQ(engine::Application::hasDisplay(), c.expected)
            << c.driver.value_or("-") << " " << c.x11.value_or("-") << " " << c.wayland.value_or("-");
    }
}

TEST(AppOptions, ParsesTheDesktopOptionsAndRefusesBadOnes) {
    const struct {
        std::vector<std::string> arguments;
        bool accepted;
        bool headless;
        long frames; // 0: none
        std::string screenshot;
        std::string dataDir;
        std::string error;
    } cases[] = {
        {{}, true, false, 0, "", "", ""},
        {{"--headless", "--frames", "3", "--screenshot", "out.png", "--data-dir", "/tmp/q"},
         true,
         true,
         3,
         "out.png",
         "/tmp/q",
         ""},
        {{"--frames"}, false, false, 0, "", "", "--frames needs a value"},
        {{"--frames", "0"}, false, false, 0, "", "", "at least 1"},
        {{"--frames", "12x"}, false, false, 0, "", "", "\"12x\""},
        {{"--screenshot", ""}, false, false, 0, "", "", "--screenshot needs a value"},
        {{"--fullscreen"}, false, false, 0, "", "", "unknown option \"--fullscreen\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.empty() ? "(none)" : c.arguments[0]);
        std::string error;
        const auto options = AppOptions::parse(c.arguments, error);
        ASSERT_EQ(options.has_value(), c.accepted) << error;
        if (!c.accepted) {
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
            continue;
        }
        EXPECT_EQ(options->headless, c.headless);
        EXPECT_EQ(options->frames.value_or(0), c.frames);
        EXPECT_EQ(options->screenshotPath, c.screenshot);
        EXPECT_EQ(options->dataDir, c.dataDir);
    }
}

namespace {

void pushWindowEvent(Uint8 windowEvent) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = windowEvent;
    SDL_PushEvent(&event);
}

void pushMouse(Uint32 type, int x, int y) {
    SDL_Event event{};
    event.type = type;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.x = x;
    event.button.y = y;
    SDL_PushEvent(&event);
}

// A small game: a red screen with a button, counting its frames.
class TestGame : public engine::Application {
public:
    bool launches = true;
    std::vector<std::string> notes;
    int updates = 0;
    int clicks = 0;
    engine::Size design{640, 1136};
    std::function<void(int frame)> onFrame;

    bool applicationDidFinishLaunching() override {
        notes.push_back("launch");
        if (!launches) return false;
        Director* director = Director::getInstance();
        director->setDesignResolution(design.width, design.height);
        director->setAnimationInterval(1.0 / 60);
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(engine::LayerColor::create(engine::Color4B(255, 0, 0, 255)));
        auto* button = engine::ui::Button::create("button.png");
        button->setPosition(320, 100);
        button->addClickEventListener([this](engine::Ref*) { ++clicks; });
        scene->addChild(button);
        scene->schedule(
            [this](float) {
                ++updates;
                if (onFrame) onFrame(updates);
            },
            0, "count");
        director->runWithScene(scene);
        return true;
    }
    void applicationDidEnterBackground() override {
        notes.push_back("background");
        pushWindowEvent(SDL_WINDOWEVENT_RESTORED);
    }
    void applicationWillEnterForeground() override {
        notes.push_back("foreground");
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
    }
};

class ApplicationTest : public ::testing::Test {
protected:
    void SetUp() override { engine::FileUtils::getInstance().setResourceRoots({engine_test::fixture("")}); }
    void TearDown() override { engine::TextureCache::getInstance().removeAllTextures(); }

    HeadlessHarness harness; // resets the director before and after
};

} // namespace

TEST_F(ApplicationTest, HeadlessRunPlaysTheFramesAndWritesTheLastOne) {
    TestGame game;
    AppOptions options;
    options.headless = true;
    options.frames = 5;
    options.screenshotPath = harness.writableDir().file("last.png");
    EXPECT_EQ(game.run(options), 0);
    EXPECT_EQ(game.getFramesRun(), 5);
    // Every frame after the one that enters the scene updates it.
    EXPECT_GE(game.updates, 4);
    EXPECT_LE(game.updates, 5);
    EXPECT_NEAR(Director::getInstance()->getTotalTime(), 5.0 / 60, 1e-5);
    const engine::Image last = engine::Image::loadFromFile(options.screenshotPath);
    ASSERT_EQ(last.getWidth(), 640);
    ASSERT_EQ(last.getHeight(), 1136);
    EXPECT_EQ(last.getPixel(320, 300), (engine::Image::Pixel{255, 0, 0, 255}));
}

TEST_F(ApplicationTest, TheFrameFollowsTheProgramsDesignSizeElseTheDirectors) {
    const struct {
        const char* name;
        engine::Size option;
        engine::Size director; // set before the run
        engine::Size frame;
        int logged; // lines about a size that is not positive
    } cases[] = {
        {"program", {320, 568}, {640, 1136}, {320, 568}, 0},
        {"director", {}, {360, 640}, {360, 640}, 0},
        {"not positive", {-1, 5}, {360, 640}, {360, 640}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Director::getInstance()->setDesignResolution(c.director.width, c.director.height);
        LogCapture log;
        TestGame game;
        game.design = c.frame;
        AppOptions options;
        options.headless = true;
        options.frames = 2;
        options.designSize = c.option;
        options.screenshotPath = harness.writableDir().file(std::string(c.name) + ".png");
        ASSERT_EQ(game.run(options), 0);
        EXPECT_EQ(log.countContaining("must be positive"), c.logged);
        const engine::Image last = engine::Image::loadFromFile(options.screenshotPath);
        EXPECT_EQ(last.getWidth(), static_cast<int>(c.frame.width));
        EXPECT_EQ(last.getHeight(), static_cast<int>(c.frame.height));
        EXPECT_EQ(last.getPixel(last.getWidth() / 2, last.getHeight() / 2),
                  (engine::Image::Pixel{255, 0, 0, 255}));
        Director::getInstance()->reset();
    }
}

TEST_F(ApplicationTest, InputBecomesTouchesAndTheWindowLifeReachesTheGame) {
    TestGame game;
    game.onFrame = [](int frame) {
        // The button's centre, in window pixels (y down).
        if (frame == 1) {
            pushMouse(SDL_MOUSEBUTTONDOWN, 320, 1136 - 100);
            pushMouse(SDL_MOUSEBUTTONUP, 322, 1136 - 102);
        }
        if (frame == 3) pushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    };
    AppOptions options;
    options.headless = true;
    options.frames = 100;
    EXPECT_EQ(game.run(options), 0);
    EXPECT_EQ(game.clicks, 1);
    EXPECT_EQ(game.notes, (std::vector<std::string>{"launch", "background", "foreground"}));
    EXPECT_LE(game.getFramesRun(), 6) << "the quit sent on coming back ends the loop";
}

TEST_F(ApplicationTest, FailedLaunchOrDirectorEndStopsTheLoop) {
    TestGame failing;
    failing.launches = false;
    AppOptions options;
    options.headless = true;
    options.frames = 10;
    EXPECT_EQ(failing.run(options), 1);
    EXPECT_EQ(failing.getFramesRun(), 0);

    TestGame ending;
    ending.onFrame = [](int frame) {
        if (frame == 2) Director::getInstance()->popScene(); // the last scene: the program ends
    };
    EXPECT_EQ(ending.run(options), 0);
    EXPECT_LT(ending.getFramesRun(), 10);
}
