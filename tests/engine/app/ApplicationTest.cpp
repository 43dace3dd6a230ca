/*
 * Runs whole programs through engine::Application in the test's own process and checks what they
 * leave behind: exit code, notes, counters, log lines, pictures and the stored window file. A
 * small game and a few overlays stand at the two ends of the loop. Tests steer a run from inside
 * it, by a callback on scene updates that puts SDL events into the queue for the loop to pick up.
 * The director is a singleton that outlives a run, so tables that run several games reset it
 * before the next row.
 */
#include "engine/app/Application.h"
#include "engine/app/FrameOverlay.h"
#include "engine/app/WindowState.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/events/EventListenerMouseWheel.h"
#include "engine/events/EventMouseWheel.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "support/EnvironmentValue.h"
#include "support/FileText.h"
#include "support/HeadlessHarness.h"
#include "support/LogCapture.h"
#include "support/TempWritableDir.h"
#include "tests/engine/fixtures/EngineFixtures.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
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
    // Each row gives all three variables, the absent ones too, so the display of the machine that
    // runs the tests can't decide a result. The three objects end with the loop body, before the
    // next row makes its own.
    for (const auto& c : cases) {
        const EnvironmentValue driver("SDL_VIDEODRIVER", c.driver);
        const EnvironmentValue x11("DISPLAY", c.x11);
        const EnvironmentValue wayland("WAYLAND_DISPLAY", c.wayland);
        EXPECT_EQ(engine::Application::hasDisplay(), c.expected)
            << c.driver.value_or("-") << " " << c.x11.value_or("-") << " " << c.wayland.value_or("-");
    }
}

// An accepted row compares the fields that were parsed. A refused row needs an empty optional and
// an error that contains the row's text, so the rest of the message may change freely.
TEST(AppOptions, ParsesTheDesktopOptionsAndRefusesBadOnes) {
    const struct {
        std::vector<std::string> arguments;
        bool accepted;
        bool headless;
        bool reducedMotion;
        long frames; // 0: none
        std::string screenshot;
        std::string dataDir;
        std::string error;
    } cases[] = {
        {{}, true, false, false, 0, "", "", ""},
        {{"--headless", "--frames", "3", "--screenshot", "out.png", "--data-dir", "/tmp/q"},
         true,
         true,
         false,
         3,
         "out.png",
         "/tmp/q",
         ""},
        {{"--reduced-motion"}, true, false, true, 0, "", "", ""},
        {{"--frames"}, false, false, false, 0, "", "", "--frames needs a value"},
        {{"--frames", "0"}, false, false, false, 0, "", "", "at least 1"},
        {{"--frames", "12x"}, false, false, false, 0, "", "", "\"12x\""},
        {{"--screenshot", ""}, false, false, false, 0, "", "", "--screenshot needs a value"},
        {{"--fullscreen"}, false, false, false, 0, "", "", "unknown option \"--fullscreen\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.empty() ? "(none)" : c.arguments[0]);
        std::string error;
        const auto options = AppOptions::parse(c.arguments, error);
        // Fatal, because the lines below read through the optional. The parser's message is
        // printed when a row that should pass is refused.
        ASSERT_EQ(options.has_value(), c.accepted) << error;
        if (!c.accepted) {
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
            // A refused row has no options to look at.
            continue;
        }
        EXPECT_EQ(options->headless, c.headless);
        EXPECT_EQ(options->reducedMotion, c.reducedMotion);
        // An absent frame count is compared as 0. That can't be mixed up with a parsed count,
        // since "--frames 0" is refused.
        EXPECT_EQ(options->frames.value_or(0), c.frames);
        EXPECT_EQ(options->screenshotPath, c.screenshot);
        EXPECT_EQ(options->dataDir, c.dataDir);
        EXPECT_TRUE(options->identity.name.empty()) << "the program names itself";
    }
    // rfind with position 0 looks at the start of the text and nowhere else, so 0 means the usage
    // begins with this and npos means it does not.
    EXPECT_EQ(AppOptions::usage("demo").rfind("usage: demo [--headless]", 0), 0u);
}

namespace {

// SDL copies the event into its queue, so a local one is enough. The braces zero the other fields,
// the window id among them.
void pushWindowEvent(Uint8 windowEvent) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = windowEvent;
    SDL_PushEvent(&event);
}

// Button presses and releases share the same member of the SDL union, so one helper serves both.
// The state field stays zero for a press as well, which leaves the type to tell the two apart. The
// y given here counts down from the top of the window.
void pushMouse(Uint32 type, int x, int y) {
    SDL_Event event{};
    event.type = type;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.x = x;
    event.button.y = y;
    SDL_PushEvent(&event);
}

// A small game: a red screen with a button, counting its frames.
// The game's design size, which a program gives the engine.
const engine::Size kDesign{640, 1136};

// The life-cycle overrides write to one list in the order they are called, so a test can compare
// the whole life of a run at once. Together the background and foreground overrides also carry a
// minimised run to its end without further help from the test.
class TestGame : public engine::Application {
public:
    // When false, the launch is noted and then fails before it makes a scene.
    bool launches = true;
    std::vector<std::string> notes;
    int updates = 0;
    int clicks = 0;
    // The size the launch hands to the director. The test of frame sizes sets it to the frame it
    // expects, so that the launch doesn't bring in another size.
    engine::Size design = kDesign;
    // Called during the scene's update with the count of updates so far, starting at 1. This
    // counts scene updates, which may be one behind the frames run.
    std::function<void(int frame)> onFrame;

    bool applicationDidFinishLaunching() override {
        // Noted before the early return, so a failed launch still shows that it was tried.
        notes.push_back("launch");
        if (!launches) return false;
        Director* director = Director::getInstance();
        director->setDesignResolution(design.width, design.height);
        director->setAnimationInterval(1.0 / 60);
        engine::Scene* scene = engine::Scene::create();
        // The ground is the first child added. The drawing test takes the first child of the scene
        // and casts it to LayerColor, so nothing may be put before it.
        scene->addChild(engine::LayerColor::create(engine::Color4B(255, 0, 0, 255)));
        auto* button = engine::ui::Button::create("button.png");
        // Measured up from the bottom: in a window 1136 high the centre lies at 1136 - 100 = 1036
        // from the top, which is where the input test presses.
        button->setPosition(320, 100);
        // This lambda and the scheduled one hold a bare pointer to the game, so the scene must not
        // be updated once the game is gone. The tests that run in a loop reset the director while
        // their game still exists.
        button->addClickEventListener([this](engine::Ref*) { ++clicks; });
        scene->addChild(button);
        scene->schedule(
            [this](float) {
                // Counted before the callback, so the first call gets 1 and not 0.
                ++updates;
                if (onFrame) onFrame(updates);
            },
            0, "count");
        director->runWithScene(scene);
        return true;
    }
    void applicationDidEnterBackground() override {
        notes.push_back("background");
        // Asks for the window back at once. The restore leads to the foreground call below, which
        // queues the quit, so one minimise event plays the whole chain.
        pushWindowEvent(SDL_WINDOWEVENT_RESTORED);
    }
    void applicationWillTerminate() override {
        // The count is read at the moment of ending, and tests compare it with the count after the
        // run, so a frame run after this call would show.
        notes.push_back("terminate after " + std::to_string(getFramesRun()) + " frames");
    }
    void applicationWillEnterForeground() override {
        notes.push_back("foreground");
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
    }
};

// Platform views over the game: counts the frames it is drawn on and the
// frames it is told about, and can end the loop.
class CountingOverlay : public engine::FrameOverlay {
public:
    // Not owned, and must be set before the run when quitAfterUpdates is not 0, as the update
    // calls through it.
    engine::Application* app = nullptr;
    int quitAfterUpdates = 0; // 0: never
    bool looks = false;       // at every frame
    int updates = 0;
    int draws = 0;
    // The run asks this to decide whether a headless frame has to be drawn although no picture is
    // taken of it.
    bool looksAtEveryFrame() const override { return looks; }
    void updateOverlay(double) override {
        // The count is raised first, so it is at least 1 here and a quitAfterUpdates of 0 never
        // matches.
        if (++updates == quitAfterUpdates) app->quit();
    }
    bool overlayTouch(engine::TouchPhase, float, float) override { return false; }
    void drawOverlay(engine::Renderer& renderer, float, float) override {
        ++draws;
        // A blue square in the bottom left corner, ten units each way. In a picture 1136 high it
        // covers the rows from 1126 down to 1135, so a look at (5, 1130) falls inside it.
        renderer.fillRect(engine::AffineTransform::identity(), engine::Rect(0, 0, 10, 10),
                          engine::Color4B(0, 0, 255, 255));
    }
};

class ApplicationTest : public ::testing::Test {
protected:
    // The game loads its button picture by a bare name, so the resource root has to point at the
    // fixtures before a launch.
    void SetUp() override { engine::FileUtils::getInstance().setResourceRoots({engine_test::fixture("")}); }
    // The texture cache is shared by the whole process. It is emptied here and not later because
    // gtest calls TearDown before it destroys the members, so the harness is still there.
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
    EXPECT_EQ(game.notes, (std::vector<std::string>{"launch", "terminate after 5 frames"}));
    // Every frame after the one that enters the scene updates it.
    EXPECT_GE(game.updates, 4);
    // Either count is right: the frame that enters the scene may or may not update it.
    EXPECT_LE(game.updates, 5);
    // Headless time moves by the animation interval and not by the clock: 5 frames of 1/60 give
    // about 0.0833 seconds, however long the run takes.
    EXPECT_NEAR(Director::getInstance()->getTotalTime(), 5.0 / 60, 1e-5);
    const engine::Image last = engine::Image::loadFromFile(options.screenshotPath);
    ASSERT_EQ(last.getWidth(), 640);
    ASSERT_EQ(last.getHeight(), 1136);
    // Row 300 from the top is far above the button, so this is the plain ground.
    EXPECT_EQ(last.getPixel(320, 300), (engine::Image::Pixel{255, 0, 0, 255}));
}

// Drawing is left out where nobody would see it, while updates still happen on each frame.
// Quitting early must still leave a picture if one was asked for, and it must show the last state.
TEST_F(ApplicationTest, HeadlessDrawsOnlyTheFrameThatIsSeen) {
    const struct {
        const char* name;
        long frames;
        int quitAfter; // the overlay ends the loop after this many frames; 0: never
        bool looks;    // the overlay looks at every frame
        int draws;
        bool screenshot;
    } cases[] = {
        {"last of the frames", 6, 0, false, 1, true},
        {"ended early, picture wanted", 6, 3, false, 1, true},
        {"ended early, no picture", 6, 3, false, 0, false},
        {"an overlay that looks at each", 6, 0, true, 6, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestGame game;
        // The ground turns green on the second update: a picture of an older frame would be red.
        game.onFrame = [](int frame) {
            if (frame != 2) return;
            // The cast is unchecked and relies on the ground being the scene's first child.
            auto* ground = static_cast<engine::LayerColor*>(
                Director::getInstance()->getRunningScene()->getChildren().front());
            ground->setColor(engine::Color3B(0, 255, 0));
        };
        CountingOverlay overlay;
        overlay.app = &game;
        overlay.quitAfterUpdates = c.quitAfter;
        overlay.looks = c.looks;
        game.setOverlay(&overlay);
        AppOptions options;
        options.identity.designSize = kDesign; // as the program gives it
        options.headless = true;
        options.frames = c.frames;
        if (c.screenshot) options.screenshotPath = harness.writableDir().file("seen.png");
        ASSERT_EQ(game.run(options), 0);
        EXPECT_EQ(overlay.draws, c.draws);
        // With a limit of 3 out of 6 frames the overlay hears 3 updates; without a limit it hears
        // all 6, even in the rows where one frame is drawn.
        EXPECT_EQ(overlay.updates, c.quitAfter ? c.quitAfter : c.frames) << "every frame runs";
        if (c.screenshot) {
            const engine::Image seen = engine::Image::loadFromFile(options.screenshotPath);
            // Green proves that the picture is of the end state. Even the run that ends after 3
            // frames gets the second scene update it needs for this.
            EXPECT_EQ(seen.getPixel(320, 300), (engine::Image::Pixel{0, 255, 0, 255}));
            EXPECT_EQ(seen.getPixel(5, 1130), (engine::Image::Pixel{0, 0, 255, 255})) << "the overlay too";
        }
        // Drops the scene while the game and the overlay of this row still exist, and gives the
        // next row a fresh director.
        Director::getInstance()->reset();
    }
}

// A size from the program wins over the director's. An empty size means none was given and is
// passed over silently, while {-1, 5} is logged once and then passed over as well.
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
        // Set before the run, since the frame is made before the game's launch has a chance to
        // name a size.
        Director::getInstance()->setDesignResolution(c.director.width, c.director.height);
        LogCapture log;
        TestGame game;
        game.design = c.frame;
        AppOptions options;
        options.headless = true;
        options.frames = 2;
        options.identity.designSize = c.option;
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

TEST_F(ApplicationTest, WithoutADesignSizeFromTheProgramOrTheDirectorNothingStarts) {
    // Leaves the director without a design size. The launch of this game would set one, so the
    // exit code of 1 also shows that the size is needed before the launch.
    Director::getInstance()->reset();
    LogCapture log;
    TestGame game;
    AppOptions options;
    options.headless = true;
    options.frames = 2;
    EXPECT_EQ(game.run(options), 1);
    EXPECT_EQ(log.countContaining("no design size"), 1);
}

// A program sets its overlay before the run: it hears of no frame until the
// run has made one, and then of that one.
TEST_F(ApplicationTest, AnOverlaySetBeforeTheRunHearsTheFrameOnceThereIsOne) {
    class LayoutOverlay : public engine::FrameOverlay {
    public:
        std::vector<engine::Size> frames;
        // Keeps each layout it is told about in order, so the first entry shows which frame was
        // heard first.
        void frameChanged(const engine::FrameLayout& layout) override { frames.push_back(layout.frame); }
        void updateOverlay(double) override {}
        bool overlayTouch(engine::TouchPhase, float, float) override { return false; }
        void drawOverlay(engine::Renderer&, float, float) override {}
    };
    Director::getInstance()->reset();
    LayoutOverlay overlay;
    TestGame game;
    game.setOverlay(&overlay);
    EXPECT_TRUE(overlay.frames.empty());
    AppOptions options;
    options.headless = true;
    options.frames = 1;
    options.identity.designSize = {320, 568};
    ASSERT_EQ(game.run(options), 0);
    // Fatal, because front() on an empty vector is undefined.
    ASSERT_FALSE(overlay.frames.empty());
    EXPECT_EQ(overlay.frames.front(), engine::Size(320, 568));
}

TEST_F(ApplicationTest, InputBecomesTouchesAndTheWindowLifeReachesTheGame) {
    TestGame game;
    game.onFrame = [](int frame) {
        // The button's centre, in window pixels (y down).
        if (frame == 1) {
            // Press at (320, 1036) and release at (322, 1034): a pointer that moves two pixels
            // between them must still make one click.
            pushMouse(SDL_MOUSEBUTTONDOWN, 320, 1136 - 100);
            pushMouse(SDL_MOUSEBUTTONUP, 322, 1136 - 102);
        }
        // Comes after the click has had time to arrive. From here the game's own overrides bring
        // the run back and end it.
        if (frame == 3) pushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    };
    AppOptions options;
    options.headless = true;
    // A ceiling and not the expected length: if the quit got lost the test would still finish, and
    // the check for at most 6 frames would fail.
    options.frames = 100;
    EXPECT_EQ(game.run(options), 0);
    EXPECT_EQ(game.clicks, 1);
    EXPECT_LE(game.getFramesRun(), 6) << "the quit sent on coming back ends the loop";
    EXPECT_EQ(game.notes, (std::vector<std::string>{"launch", "background", "foreground",
                                                    "terminate after " + std::to_string(game.getFramesRun()) +
                                                        " frames"}));
}

// The wheel reaches the game where the pointer is, turned the player's way
// round whatever the platform's "natural" setting flipped.
TEST_F(ApplicationTest, TheWheelBecomesAnEngineWheelTurnAtThePointer) {
    TestGame game;
    std::vector<std::string> turns;
    game.onFrame = [&turns](int frame) {
        // Registers one listener and queues one pair of events; without this each later update
        // would add more.
        if (frame != 1) return;
        auto* listener = engine::EventListenerMouseWheel::create();
        listener->onWheel = [&turns](engine::EventMouseWheel* wheel) {
            char line[64];
            std::snprintf(line, sizeof line, "%.0f,%.0f by %.1f", static_cast<double>(wheel->getLocation().x),
                          static_cast<double>(wheel->getLocation().y),
                          static_cast<double>(wheel->getScrollY()));
            turns.push_back(line);
            return true;
        };
        Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);
        // The two events differ in nothing but the direction, so the opposite signs in the result
        // come from the flipped flag alone.
        for (const auto direction : {SDL_MOUSEWHEEL_NORMAL, SDL_MOUSEWHEEL_FLIPPED}) {
            SDL_Event event{};
            event.type = SDL_MOUSEWHEEL;
            event.wheel.direction = static_cast<Uint32>(direction);
            event.wheel.y = 1;
            // Differs from the whole step of 1 on purpose: a result of 1.5 shows that the precise
            // value is the one used.
            event.wheel.preciseY = 1.5f;
            event.wheel.mouseX = 100;
            // 836 from the top of the window, which the listener must see as 300 from the bottom.
            event.wheel.mouseY = 1136 - 300;
            SDL_PushEvent(&event);
        }
    };
    AppOptions options;
    options.headless = true;
    options.frames = 4;
    EXPECT_EQ(game.run(options), 0);
    EXPECT_EQ(turns, (std::vector<std::string>{"100,300 by 1.5", "100,300 by -1.5"}));
}

TEST_F(ApplicationTest, FailedLaunchOrDirectorEndStopsTheLoop) {
    TestGame failing;
    failing.launches = false;
    AppOptions options;
    options.headless = true;
    options.frames = 10;
    EXPECT_EQ(failing.run(options), 1);
    EXPECT_EQ(failing.getFramesRun(), 0);
    // A game that never launched gets no terminate call, so overrides of it may count on a launch
    // that succeeded.
    EXPECT_EQ(failing.notes, std::vector<std::string>{"launch"}) << "nothing ran, nothing to end";

    TestGame ending;
    ending.onFrame = [](int frame) {
        if (frame == 2) Director::getInstance()->popScene(); // the last scene: the program ends
    };
    EXPECT_EQ(ending.run(options), 0);
    // Fewer than the 10 frames asked for, so it was the empty scene stack that ended the loop.
    EXPECT_LT(ending.getFramesRun(), 10);
    EXPECT_EQ(ending.notes.back(), "terminate after " + std::to_string(ending.getFramesRun()) + " frames");
}

namespace {

// Sets the key symbol and the modifiers and leaves the scancode zero, so the translation under
// test has to work from the symbol.
void pushKey(SDL_Keycode key, Uint16 modifiers = KMOD_NONE) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = key;
    event.key.keysym.mod = modifiers;
    SDL_PushEvent(&event);
}

// Views over the game that take the keys they are told to.
class KeyTakingOverlay : public engine::FrameOverlay {
public:
    bool takes = false;
    std::vector<engine::KeyCode> heard;
    void updateOverlay(double) override {}
    bool overlayTouch(engine::TouchPhase, float, float) override { return false; }
    void drawOverlay(engine::Renderer&, float, float) override {}
    // Records the key whether or not it takes it. Returning true keeps the key from the game,
    // false lets it go on.
    bool overlayKey(const engine::EventKeyboard& key) override {
        heard.push_back(key.getKeyCode());
        return takes;
    }
};

} // namespace

// The platform's keys arrive as the engine's; the window's own keys (full
// screen) and the desktop's (with Ctrl or Alt) never reach the game, and an
// overlay that covers the game hears keys first.
TEST_F(ApplicationTest, KeysReachTheGameAsEngineKeys) {
    const struct {
        const char* name;
        SDL_Keycode key;
        Uint16 modifiers;
        bool overlayTakes;
        std::vector<std::string> heard; // by the game
    } cases[] = {
        {"tab", SDLK_TAB, KMOD_NONE, false, {"tab"}},
        {"shift tab", SDLK_TAB, KMOD_LSHIFT, false, {"shift tab"}},
        {"keypad digit", SDLK_KP_3, KMOD_NONE, false, {"3"}},
        {"letter", SDLK_m, KMOD_NONE, false, {"M"}},
        {"keypad enter", SDLK_KP_ENTER, KMOD_NONE, false, {"enter"}},
        {"escape", SDLK_ESCAPE, KMOD_NONE, false, {"escape"}},
        {"full screen", SDLK_F11, KMOD_NONE, false, {}},
        {"alt enter", SDLK_RETURN, KMOD_LALT, false, {}},
        {"ctrl letter", SDLK_m, KMOD_LCTRL, false, {}},
        {"a key the engine does not name", SDLK_F5, KMOD_NONE, false, {}},
        {"overlay takes it", SDLK_ESCAPE, KMOD_NONE, true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestGame game;
        KeyTakingOverlay overlay;
        overlay.takes = c.overlayTakes;
        game.setOverlay(&overlay);
        std::vector<std::string> heard;
        game.onFrame = [&](int frame) {
            // The listener is added and the key queued in the first update, which leaves the later
            // frames of the run to deliver it.
            if (frame != 1) return;
            auto* listener = engine::EventListenerKeyboard::create();
            listener->onKeyPressed = [&](engine::EventKeyboard* key) {
                const auto code = key->getKeyCode();
                // Named keys are tried before the digit, and anything else becomes "other", so an
                // unexpected key shows up as a difference instead of going unnoticed.
                std::string name = code == engine::KeyCode::Tab      ? "tab"
                                   : code == engine::KeyCode::Enter  ? "enter"
                                   : code == engine::KeyCode::Escape ? "escape"
                                   : code == engine::KeyCode::M      ? "M"
                                   : key->getDigit() >= 0            ? std::to_string(key->getDigit())
                                                                     : "other";
                heard.push_back(key->getModifiers().shift ? "shift " + name : name);
                return true;
            };
            Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);
            pushKey(c.key, c.modifiers);
        };
        AppOptions options;
        options.identity.designSize = kDesign; // as the program gives it
        options.headless = true;
        options.frames = 4;
        ASSERT_EQ(game.run(options), 0);
        EXPECT_EQ(heard, c.heard);
        // Holds for the F11 and Alt+Enter rows too: the keys are kept from the game, yet change
        // nothing in a headless run.
        EXPECT_FALSE(game.isFullScreen()) << "without a window there is no screen to fill";
        Director::getInstance()->reset();
    }
}

namespace {

// The window's place as the run left it in the writable directory.
std::optional<engine::WindowState> storedWindow(const TempWritableDir& dir) {
    std::string error;
    return engine::WindowState::parse(readFileText(dir.file(engine::WindowState::kFileName)), error);
}

} // namespace

// A window on SDL's display-less driver: it opens where the file says (or
// the run would leave the first run's place there), and the run leaves its
// place, size and full-screen state there.
TEST_F(ApplicationTest, TheWindowOpensWhereTheLastRunLeftIt) {
    // Plays one run of the program with a real window, as headless is left off. Both runs share
    // the data directory, so the second starts from the file that the first one wrote.
    const auto run = [&](const std::function<void(int)>& onFrame) {
        TestGame game;
        game.onFrame = onFrame;
        AppOptions options;
        options.identity.designSize = kDesign; // as the program gives it
        options.frames = 4;
        options.dataDir = harness.writableDir().path();
        EXPECT_EQ(game.run(options), 0);
        Director::getInstance()->reset();
    };
    const std::string path = harness.writableDir().file(engine::WindowState::kFileName);
    // Unlike the design size in both place and shape, so a window that ignored the file would
    // leave other numbers behind.
    const engine::WindowState placed{40, 30, 300, 500, false};
    ASSERT_TRUE(placed.save(path));
    run([](int frame) {
        if (frame == 1) pushKey(SDLK_F11);
    });
    const std::optional<engine::WindowState> afterFullScreen = storedWindow(harness.writableDir());
    ASSERT_TRUE(afterFullScreen);
    EXPECT_EQ(*afterFullScreen, (engine::WindowState{40, 30, 300, 500, true}))
        << "the window's own place is kept while it fills the screen";

    // This run opens in full screen, as stored, so the same kind of toggle now leads back. The
    // right Alt key is used here, where the key table uses the left one.
    run([](int frame) {
        if (frame == 1) pushKey(SDLK_RETURN, KMOD_RALT);
    });
    EXPECT_EQ(storedWindow(harness.writableDir()), placed) << "back from full screen to its own place";
}

// A bad file must not stop the program. The first two rows can't be used as a window state and are
// logged once each; the third is well formed and is moved into view without a word, since a
// display that went away is no damage.
TEST_F(ApplicationTest, ADamagedOrStrayWindowFileGivesTheFirstRunsWindow) {
    const std::string path = harness.writableDir().file(engine::WindowState::kFileName);
    const struct {
        const char* name;
        std::string content;
        int logged;
    } cases[] = {
        {"torn", "{\"x\": 40, \"y\": 3", 1},
        {"not a size", R"({"x": 40, "y": 30, "width": -5, "height": 500, "fullScreen": false})", 1},
        {"on a display that is gone",
         R"({"x": 9000, "y": 30, "width": 300, "height": 500, "fullScreen": false})", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The stream is a temporary that closes at the end of this statement, so the whole text is
        // on disk before the run reads it.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << c.content;
        LogCapture log;
        TestGame game;
        AppOptions options;
        options.identity.designSize = kDesign; // as the program gives it
        options.frames = 2;
        options.dataDir = harness.writableDir().path();
        ASSERT_EQ(game.run(options), 0);
        Director::getInstance()->reset();
        EXPECT_EQ(log.countContaining(engine::WindowState::kFileName), c.logged);
        const std::optional<engine::WindowState> rewritten = storedWindow(harness.writableDir());
        ASSERT_TRUE(rewritten) << "the run leaves a sound file";
        // The row at x 9000 would fail here if its place were kept.
        EXPECT_LT(rewritten->x, 2000) << "the window is in view";
        EXPECT_GE(rewritten->width, engine::WindowState::kMinSide);
        EXPECT_FALSE(rewritten->fullScreen);
    }
}
