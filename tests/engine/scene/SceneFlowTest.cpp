/*
 * Checks how the Director changes scenes, draws, ends and maps its frame, by running real frames
 * in a headless harness and comparing what happened with an exact list. Scenes made by the fixture
 * write their life cycle into one shared journal, and each check empties it, so an expectation
 * covers just the events since the one before. A change asked for between frames is carried out by
 * the next advance or frame call, which is why requests are followed by one. Later tests cover
 * letterboxing of the design area, reset, and running without a design size.
 */
#include "SceneTestNodes.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/scene/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/TransitionFade.h"
#include "support/HeadlessHarness.h"

#include <gtest/gtest.h>

namespace {

using coretest::Journal;
using coretest::JournalScene;
using engine::Director;
using engine::TransitionFade;

// GoogleTest builds a new fixture for each test, so every test starts with an empty journal and a
// harness of its own.
class SceneFlow : public ::testing::Test {
protected:
    Director* director() { return Director::getInstance(); }
    // The scene comes back autoreleased and tied to this fixture's journal. Tests hand it to the
    // harness, the director or a transition and never delete it.
    JournalScene* scene(const std::string& name) { return JournalScene::create(name, &journal); }
    // What happened since the last call.
    Journal take() {
        Journal taken;
        // Swapping moves the entries out but leaves the journal object where it is. The scenes
        // hold its address, so they go on writing into the same, now empty, vector.
        taken.swap(journal);
        return taken;
    }

    // Members are destroyed in reverse order of declaration, so this must stay above the harness:
    // a JournalScene still writes "destroyed" through its pointer from its destructor.
    Journal journal; // outlives the harness, which destroys the scenes
    HeadlessHarness harness;
};

TEST_F(SceneFlow, ReplacePushAndPopWithoutTransitionEnterAndExitInOrder) {
    harness.runScene(scene("A"));
    EXPECT_EQ(take(), (Journal{"A enter"}));

    director()->replaceScene(scene("B"));
    // Advancing by zero carries out the pending change without using up any play time. A is
    // completely gone before B enters.
    harness.advance(0);
    EXPECT_EQ(take(), (Journal{"A exit", "A cleanup", "A destroyed", "B enter"}));

    director()->pushScene(scene("C"));
    harness.advance(0);
    EXPECT_EQ(take(), (Journal{"B exit", "C enter"})); // B waits below, not cleaned up
    // The two are B and C: a push adds to the stack, where a replace swaps the top.
    EXPECT_EQ(director()->getSceneCount(), 2u);

    director()->popScene();
    harness.advance(0);
    EXPECT_EQ(take(), (Journal{"C exit", "C cleanup", "C destroyed", "B enter"}));
    EXPECT_EQ(director()->getRunningScene()->getName(), "B");
}

TEST_F(SceneFlow, FadeEntersTheNewSceneAtTheStartAndExitsTheOldOneAtTheEnd) {
    harness.runScene(scene("A"));
    take();
    // The transition wraps the new scene and is itself what the director is asked to run. Between
    // the first frame and the end of the fade both A and B are entered.
    director()->replaceScene(TransitionFade::create(0.5f, scene("B")));
    harness.advance(0);
    EXPECT_EQ(take(), (Journal{"B enter"}));
    EXPECT_TRUE(director()->isInTransition());

    harness.advance(0.49);
    EXPECT_EQ(take(), Journal{});
    // 0.49 + 0.01 reaches the full 0.5 s. Only then is the outgoing scene let go, and the running
    // scene is B itself, no longer the transition.
    harness.advance(0.01);
    EXPECT_EQ(take(), (Journal{"A exit", "A cleanup", "A destroyed"}));
    EXPECT_FALSE(director()->isInTransition());
    EXPECT_EQ(director()->getRunningScene()->getName(), "B");
}

TEST_F(SceneFlow, TheSceneEndedHandlerRunsOnceAnEndedSceneIsGoneAndNotForAPush) {
    // Writing into the same journal also fixes the handler's place: last, after the old scene is
    // destroyed and the one below has entered again.
    director()->setSceneEndedHandler([this] { journal.push_back("handler"); });
    harness.runScene(scene("A"));
    take();
    director()->pushScene(scene("B"));
    harness.advance(0);
    // A pushed-over scene has exited but not ended, so no "handler" entry appears.
    EXPECT_EQ(take(), (Journal{"A exit", "B enter"}));
    director()->popScene();
    harness.advance(0);
    EXPECT_EQ(take(), (Journal{"B exit", "B cleanup", "B destroyed", "A enter", "handler"}));

    director()->replaceScene(TransitionFade::create(0.5f, scene("C")));
    harness.advance(0.49);
    EXPECT_EQ(take(), (Journal{"C enter"})) << "the outgoing scene is still shown";
    harness.advance(0.01);
    EXPECT_EQ(take(), (Journal{"A exit", "A cleanup", "A destroyed", "handler"}));
}

TEST_F(SceneFlow, PushedFadeKeepsTheSceneBelowAndPoppingFadeReentersIt) {
    harness.runScene(scene("S"));
    take();
    director()->pushScene(TransitionFade::create(0.5f, scene("P")));
    // Stops one frame short of the end, so that the single frame below is the one that completes
    // the fade.
    harness.advance(0.5 - HeadlessHarness::kFrameTime);
    EXPECT_EQ(take(), (Journal{"P enter"}));
    harness.frame(); // asked for between frames: the fade still ends 0.5 s later
    EXPECT_EQ(take(), (Journal{"S exit"}));

    // Going back, the roles turn round: S enters at once while P keeps running, and P is cleaned
    // up at the end because it leaves the stack for good. On the way in, S only exited.
    director()->popSceneWithTransition(0.5f);
    harness.advance(0);
    EXPECT_EQ(take(), (Journal{"S enter"})); // the one below comes back at the start
    harness.advance(0.5);
    EXPECT_EQ(take(), (Journal{"P exit", "P cleanup", "P destroyed"}));
    EXPECT_EQ(director()->getRunningScene()->getName(), "S");
    EXPECT_EQ(director()->getSceneCount(), 1u);
}

// At 0.3 s of a 1 s fade both scenes are running, so replacing the transition has to end both, the
// outgoing one first, before C enters.
TEST_F(SceneFlow, AFadeCutShortEndsBothOfItsScenes) {
    harness.runScene(scene("A"));
    director()->replaceScene(TransitionFade::create(1.0f, scene("B")));
    harness.advance(0.3);
    take();
    director()->replaceScene(scene("C"));
    harness.advance(0);
    const Journal events = take();
    EXPECT_EQ(events, (Journal{"A exit", "A cleanup", "A destroyed", "B exit", "B cleanup", "B destroyed",
                               "C enter"}));
    EXPECT_EQ(director()->getRunningScene()->getName(), "C");
    // Touches are held back while a fade runs; one that is cut short must give them back too, or C
    // would never receive any.
    EXPECT_TRUE(director()->getEventDispatcher()->isTouchEnabled());
    harness.advance(1.0); // the old fade's end never comes back
    EXPECT_EQ(take(), Journal{});
}

TEST_F(SceneFlow, SeveralChangesBetweenFramesSettleOnTheLastAndKeepTheStackRight) {
    harness.runScene(scene("S"));
    take();
    director()->pushScene(scene("A"));
    // The replace swaps only the top of the stack, which is A, so S stays below and the later pop
    // returns to it. A never entered, hence it has no exit or cleanup, only its destruction.
    director()->replaceScene(scene("B")); // replaces A before it ever ran
    harness.advance(0);
    EXPECT_EQ(take(), (Journal{"S exit", "B enter", "A destroyed"})); // S stays below: no cleanup
    director()->popScene();
    harness.advance(0);
    EXPECT_EQ(take(), (Journal{"B exit", "B cleanup", "B destroyed", "S enter"}));
}

TEST_F(SceneFlow, FadeDrawsOldSceneThenNewSceneUnderARisingThenFallingCurtain) {
    // MarkerNode::draw casts whatever renderer it gets to RecordingRenderer, so scenes holding
    // markers must be drawn with this type.
    coretest::RecordingRenderer renderer;
    director()->setRenderer(&renderer);
    auto* a = scene("A");
    a->addChild(coretest::MarkerNode::create("a-content"));
    harness.runScene(a);
    auto* b = scene("B");
    b->addChild(coretest::MarkerNode::create("b-content"));
    director()->replaceScene(TransitionFade::create(1.0f, b, engine::Color3B(10, 20, 30)));
    harness.advance(0);

    // Plays up to the frame that ends seconds later and records only that one.
    const auto sample = [&](double seconds) {
        // The time is counted from the previous sample, not from the start of the fade: the calls
        // below land on 0.25, 0.75 and 1.0 s.
        harness.advance(seconds - HeadlessHarness::kFrameTime);
        renderer.drawn.clear();
        renderer.fills.clear();
        harness.frame();
    };
    sample(0.25);
    EXPECT_EQ(renderer.drawn, (std::vector<std::string>{"a-content"}));
    ASSERT_EQ(renderer.fills.size(), 1u);
    // The curtain is opaque at half time, 0.5 s. At 0.25 s it is half way there: 255 * 0.5 =
    // 127.5, so 127 to 129 is accepted.
    EXPECT_NEAR(renderer.fills[0].color.a, 128, 1);
    EXPECT_EQ(renderer.fills[0].color.rgb(), engine::Color3B(10, 20, 30));
    sample(0.5); // at 0.75 s: second half, curtain half down again
    EXPECT_EQ(renderer.drawn, (std::vector<std::string>{"b-content"}));
    ASSERT_EQ(renderer.fills.size(), 1u);
    EXPECT_NEAR(renderer.fills[0].color.a, 128, 1);
    sample(0.25);
    EXPECT_EQ(renderer.drawn, (std::vector<std::string>{"b-content"}));
    EXPECT_TRUE(renderer.fills.empty()); // the plain scene again
    // The renderer is a local while the harness is a fixture member that outlasts it, so the
    // director is detached from it here.
    director()->setRenderer(nullptr);
}

TEST_F(SceneFlow, TouchesAreNotDeliveredDuringAFade) {
    harness.runScene(scene("A"));
    auto* b = scene("B");
    int began = 0;
    auto* listener = engine::EventListenerTouchOneByOne::create();
    // The increment makes the result true on every call, so the listener claims each touch it is
    // offered, and the counter shows how many there were.
    listener->onTouchBegan = [&](engine::Touch*, engine::Event*) { return ++began > 0; };
    // The listener hangs on b before b is running, so it is in place throughout the fade; only the
    // transition keeps the first tap from it.
    director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, b);
    director()->replaceScene(TransitionFade::create(0.5f, b));
    harness.advance(0);
    harness.advance(0.25);
    harness.tap(engine::Vec2(100, 100));
    EXPECT_EQ(began, 0);
    harness.advance(0.25);
    harness.tap(engine::Vec2(100, 100));
    EXPECT_EQ(began, 1);
}

TEST_F(SceneFlow, PoppingTheLastSceneEndsTheApplicationOnce) {
    int ended = 0;
    director()->setEndHandler([&] { ++ended; });
    harness.runScene(scene("A"));
    take();
    // With no scene to fade to, the 0.5 s are not played: a single zero advance is enough to end A
    // and call the handler.
    director()->popSceneWithTransition(0.5f); // nothing below: plain end
    harness.advance(0);
    EXPECT_TRUE(director()->isEndRequested());
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(director()->getRunningScene(), nullptr);
    EXPECT_EQ(take(), (Journal{"A exit", "A cleanup", "A destroyed"}));
    // Further frames after the end must not call the handler again.
    harness.advance(0.1);
    EXPECT_EQ(ended, 1);
}

TEST_F(SceneFlow, FrameRunsQueueThenSchedulerThenSceneChangeThenDraw) {
    coretest::RecordingRenderer renderer;
    director()->setRenderer(&renderer);
    auto* a = scene("A");
    harness.runScene(a);
    take();
    auto* b = scene("B");
    b->addChild(coretest::MarkerNode::create("b-content"));
    // The timer belongs to A and asks for A's own replacement. The change waits for its own step
    // later in the frame.
    a->scheduleOnce(
        [&](float) {
            journal.push_back("timer");
            director()->replaceScene(b);
        },
        0.0f, "swap");
    // Posted after the timer was set up, yet it runs first: the steps of the frame decide the
    // order, not the order of asking.
    engine::MainThreadQueue::getInstance().post([&] { journal.push_back("queued"); });
    harness.frame();
    // B is entered and drawn in the frame that asked for it; A is gone by the end.
    EXPECT_EQ(take(), (Journal{"queued", "timer", "A exit", "A cleanup", "A destroyed", "B enter"}));
    EXPECT_EQ(renderer.drawn, (std::vector<std::string>{"b-content"}));
    director()->setRenderer(nullptr);
}

TEST_F(SceneFlow, StoppedAnimationMakesFramesDoNothing) {
    harness.runScene(scene("A"));
    int ticks = 0;
    director()->getRunningScene()->schedule([&](float) { ++ticks; }, 0.0f, "tick");
    director()->stopAnimation();
    harness.advance(0.5);
    EXPECT_EQ(ticks, 0);
    // Total time stands still as well. After the restart it reads 0.5 and not 1.0, so the stopped
    // half second is not made up.
    EXPECT_EQ(director()->getTotalTime(), 0.0);
    director()->startAnimation();
    harness.advance(0.5);
    // An interval of 0 fires once a frame: 0.5 s at 60 frames a second is 30 calls.
    EXPECT_EQ(ticks, 30);
    EXPECT_NEAR(director()->getTotalTime(), 0.5, 1e-6);
}

// One frame size with the layout expected for the 640 x 1136 design. The scale is the smaller of
// frameWidth / 640 and frameHeight / 1136, so the whole design fits, and the space left over is
// split evenly between both sides.
struct LetterboxCase {
    const char* name;
    float frameWidth, frameHeight;
    float scale;
    engine::Rect viewport; // in frame pixels, top-left origin
};

class Letterbox : public ::testing::TestWithParam<LetterboxCase> {};

TEST_P(Letterbox, ShowsTheWholeDesignCentredAndMapsTouchesBack) {
    // Constructing the harness also puts the 640 x 1136 design size in place; the test itself sets
    // only the frame.
    HeadlessHarness harness;
    const LetterboxCase& c = GetParam();
    harness.setFrameSize(c.frameWidth, c.frameHeight);
    Director* director = Director::getInstance();
    EXPECT_FLOAT_EQ(director->getDesignScale(), c.scale);
    EXPECT_EQ(director->getViewportInFrame(), c.viewport);
    EXPECT_EQ(director->getWinSize(), engine::Size(640, 1136));
    EXPECT_EQ(director->getVisibleSize(), engine::Size(640, 1136));
    // The design's bottom-left corner is the viewport's bottom-left pixel corner.
    EXPECT_TRUE(director->convertToFrame(engine::Vec2(0, 0))
                    .fuzzyEquals(engine::Vec2(c.viewport.getMinX(), c.viewport.getMaxY()), 1e-3f));
    // The design's y grows upwards, the frame's downwards. In the half-size case this point
    // becomes (61.5, 568 - 228 = 340) in the frame and must come back unchanged.
    const engine::Vec2 design(123, 456);
    EXPECT_TRUE(director->convertToDesign(director->convertToFrame(design)).fuzzyEquals(design, 1e-3f));
}

// For Wider the scale is min(1.775, 1) = 1, which leaves 1136 - 640 = 496 pixels across and so 248
// on the left. For Taller, 1536 - 1136 = 400 leaves 200 above.
INSTANTIATE_TEST_SUITE_P(Frames, Letterbox,
                         ::testing::Values(LetterboxCase{"Exact", 640, 1136, 1.0f, {0, 0, 640, 1136}},
                                           LetterboxCase{"HalfSize", 320, 568, 0.5f, {0, 0, 320, 568}},
                                           LetterboxCase{"Wider", 1136, 1136, 1.0f, {248, 0, 640, 1136}},
                                           LetterboxCase{"Taller", 640, 1536, 1.0f, {0, 200, 640, 1136}}),
                         [](const ::testing::TestParamInfo<LetterboxCase>& row) {
                             // This becomes the suffix of the test's name, so each row needs a
                             // unique name of letters, digits or underscores.
                             return std::string(row.param.name);
                         });

TEST_F(SceneFlow, ResetEndsEverySceneAndRestoresDefaults) {
    harness.runScene(scene("S"));
    director()->pushScene(TransitionFade::create(1.0f, scene("P")));
    harness.advance(0.3); // mid-transition: both scenes running
    director()->setAnimationInterval(1.0 / 30.0);
    take();
    // Takes effect at once, without a frame in between.
    director()->reset();
    const Journal events = take();
    for (const char* expected :
         {"S exit", "P exit", "S cleanup", "P cleanup", "S destroyed", "P destroyed"}) {
        // Only the presence of each event is checked, so the order in which reset ends the two
        // scenes is left open.
        EXPECT_NE(std::find(events.begin(), events.end(), expected), events.end()) << expected;
    }
    EXPECT_EQ(director()->getRunningScene(), nullptr);
    EXPECT_EQ(director()->getSceneCount(), 0u);
    EXPECT_DOUBLE_EQ(director()->getAnimationInterval(), 1.0 / 60.0);
    EXPECT_TRUE(director()->getEventDispatcher()->isTouchEnabled());
    EXPECT_FALSE(director()->hasDesignResolution()) << "the engine has no design size of its own";
}

// Until the program sets a design resolution, the design area is the frame
// itself, a unit to a pixel.
TEST_F(SceneFlow, WithoutADesignResolutionTheDesignIsTheFrame) {
    // Drops the design size the harness had set, and the frame size with it, hence the 0 x 0
    // below.
    director()->reset();
    EXPECT_EQ(director()->getWinSize(), engine::Size(0, 0));
    director()->setFrameSize(300, 200);
    EXPECT_EQ(director()->getWinSize(), engine::Size(300, 200));
    EXPECT_EQ(director()->getVisibleSize(), engine::Size(300, 200));
    EXPECT_FLOAT_EQ(director()->getDesignScale(), 1.0f);
    EXPECT_EQ(director()->getViewportInFrame(), engine::Rect(0, 0, 300, 200));
    // Only y is flipped at scale 1: 200 - 20 = 180.
    EXPECT_TRUE(director()->convertToFrame(engine::Vec2(10, 20)).fuzzyEquals(engine::Vec2(10, 180), 1e-3f));
}

} // namespace
