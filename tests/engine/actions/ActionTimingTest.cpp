/*
 * Drives actions on nodes through a headless engine and checks when they finish, what they leave
 * behind and what ends them early. The harness runs a scene, a test starts actions on a node in
 * it, and time then passes either in the harness's fixed frames or in frames of a chosen length
 * through mainLoop. Call-backs at the end of sequences record the engine's total time, which shows
 * whether time left over from one step reaches the next. Further tests cover exact end values,
 * stopping, removal, pausing and reduced motion.
 */
#include "engine/actions/Actions.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "support/HeadlessHarness.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace engine;

class ActionTiming : public ::testing::Test {
protected:
    // The scene is running before the node is added, so the node's actions advance from the next
    // frame on. The node pointer does not own anything; the scene keeps the node alive.
    void SetUp() override {
        scene = Scene::create();
        harness.runScene(scene);
        node = Node::create();
        scene->addChild(node);
    }
    // The engine time at which fn runs, as a CallFunc would see it.
    std::function<void()> stamp(std::vector<double>& times) {
        // The returned function refers to the caller's vector and does not copy it, so no frame
        // may run the action once that vector is gone.
        return [&times] { times.push_back(Director::getInstance()->getTotalTime()); };
    }

    HeadlessHarness harness;
    Scene* scene = nullptr;
    Node* node = nullptr;
};

TEST_F(ActionTiming, SequenceStepsHandTheirLeftoverTimeOn) {
    std::vector<double> times;
    node->runAction(Sequence::create({MoveTo::create(0.1f, Vec2(100, 0)),
                                      MoveTo::create(0.1f, Vec2(100, 100)), CallFunc::create(stamp(times))}));
    // Stops one frame short of the end. At 60 frames a second each move takes six frames, so the
    // second one has done five of its six.
    harness.advance(0.2 - HeadlessHarness::kFrameTime);
    EXPECT_TRUE(times.empty());
    EXPECT_TRUE(node->getPosition().fuzzyEquals(Vec2(100, 100 * 5.0f / 6.0f), 1e-3f));
    harness.frame(); // the frame in which 0.2 s arrives
    ASSERT_EQ(times.size(), 1u);
    EXPECT_NEAR(times[0], 0.2, 1e-6);
    // Compared exactly: a finished move stands on its target, without a rounding error from
    // interpolation.
    EXPECT_EQ(node->getPosition(), Vec2(100, 100));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTiming, LongFramesCarryTimeAcrossSeveralSteps) {
    // One 0.25 s frame finishes the first two steps and is 0.05 s into the third.
    node->runAction(Sequence::create({MoveBy::create(0.1f, Vec2(10, 0)), MoveBy::create(0.1f, Vec2(10, 0)),
                                      MoveBy::create(0.1f, Vec2(10, 0))}));
    // The first two steps use 0.2 s and the third is half done, so x is 10 + 10 + 5 = 25.
    Director::getInstance()->mainLoop(0.25f);
    EXPECT_TRUE(node->getPosition().fuzzyEquals(Vec2(25, 0), 1e-3f));
}

TEST_F(ActionTiming, RepeatForeverWithADelayKeepsItsBeat) {
    std::vector<double> times;
    node->runAction(
        RepeatForever::create(Sequence::create({DelayTime::create(0.3f), CallFunc::create(stamp(times))})));
    harness.advance(1.0);
    // Beats fall at 0.3, 0.6 and 0.9 s. Each round has to start with the time left over from the
    // one before, or the error would grow with each beat.
    ASSERT_EQ(times.size(), 3u);
    for (size_t i = 0; i < times.size(); ++i) EXPECT_NEAR(times[i], 0.3 * static_cast<double>(i + 1), 1e-6);
    // Uneven frames do not make it drift.
    for (int i = 0; i < 20; ++i) Director::getInstance()->mainLoop(i % 2 ? 0.07f : 0.011f);
    // Ten frames of 0.011 s and ten of 0.07 s bring the beats due at 1.2, 1.5 and 1.8 s, three
    // more than before.
    ASSERT_EQ(times.size(), 6u);      // 1.0 s + 0.81 s of frames: the beat at 1.8 s came
    // A call-back sees the time of the frame it runs in, not the moment the beat was due, so it
    // can be late by up to the longest frame.
    EXPECT_NEAR(times[5], 1.8, 0.07); // within the frame that crossed it
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

TEST_F(ActionTiming, SpawnLastsAsLongAsItsLongestPart) {
    std::vector<double> times;
    node->runAction(Sequence::create({Spawn::create({ScaleTo::create(0.1f, 2.0f), FadeTo::create(0.3f, 0)}),
                                      CallFunc::create(stamp(times))}));
    harness.advance(0.15);
    // The shorter part has ended at 0.1 s and keeps its end value while the fade goes on.
    EXPECT_FLOAT_EQ(node->getScale(), 2.0f);
    // Half of 255 is 127.5, so either way of rounding is accepted.
    EXPECT_NEAR(node->getOpacity(), 128, 1);
    harness.advance(0.15);
    ASSERT_EQ(times.size(), 1u);
    EXPECT_NEAR(times[0], 0.3, 1e-6);
    EXPECT_EQ(node->getOpacity(), 0);
}

// The action is given as a function because the parameter values are built when the tests are
// registered, before a harness exists; the test calls it once its scene is running.
struct EndStateCase {
    const char* name;
    std::function<Action*()> make;
    std::function<bool(const Node*)> check;
};

class ActionEndState : public ::testing::TestWithParam<EndStateCase> {};

TEST_P(ActionEndState, ReachesItsExactEndValue) {
    HeadlessHarness harness;
    Scene* scene = Scene::create();
    harness.runScene(scene);
    Node* node = Node::create();
    const RefPtr<Node> keep(node); // still there to look at after RemoveSelf
    // These starting values differ from the end values in the table, so an action that did nothing
    // would fail its case.
    node->setPosition(10, 10);
    node->setScale(2.0f);
    node->setOpacity(100);
    scene->addChild(node);
    node->runAction(GetParam().make());
    // Longer than the longest action in the table, which lasts 0.3 s.
    harness.advance(0.5);
    EXPECT_TRUE(GetParam().check(node));
}

// Absolute targets are compared exactly. MoveBy adds its offset to the start, (10, 10) + (5, -5) =
// (15, 5), and is allowed a small rounding error. The last argument turns the case name into the
// test's name, so names must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Actions, ActionEndState,
    ::testing::Values(
        EndStateCase{"MoveTo", [] { return MoveTo::create(0.3f, Vec2(7, 9)); },
                     [](const Node* n) { return n->getPosition() == Vec2(7, 9); }},
        EndStateCase{"MoveBy", [] { return MoveBy::create(0.3f, Vec2(5, -5)); },
                     [](const Node* n) { return n->getPosition().fuzzyEquals(Vec2(15, 5), 1e-4f); }},
        EndStateCase{"ScaleToXY", [] { return ScaleTo::create(0.3f, 0.5f, 3.0f); },
                     [](const Node* n) { return n->getScaleX() == 0.5f && n->getScaleY() == 3.0f; }},
        EndStateCase{"FadeIn", [] { return FadeIn::create(0.3f); },
                     [](const Node* n) { return n->getOpacity() == 255; }},
        EndStateCase{"FadeOut", [] { return FadeOut::create(0.3f); },
                     [](const Node* n) { return n->getOpacity() == 0; }},
        EndStateCase{"FadeTo", [] { return FadeTo::create(0.3f, 40); },
                     [](const Node* n) { return n->getOpacity() == 40; }},
        EndStateCase{"RemoveSelf",
                     [] {
                         return Sequence::create({DelayTime::create(0.2f), RemoveSelf::create()});
                     },
                     [](const Node* n) { return n->getParent() == nullptr && !n->isRunning(); }}),
    [](const ::testing::TestParamInfo<EndStateCase>& row) { return std::string(row.param.name); });

TEST_F(ActionTiming, StoppingAllActionsCancelsAPendingCall) {
    int calls = 0;
    node->runAction(Sequence::create({DelayTime::create(0.2f), CallFunc::create([&] { ++calls; })}));
    harness.advance(0.1);
    node->stopAllActions();
    // Runs well past 0.2 s, when the call would have come.
    harness.advance(0.5);
    EXPECT_EQ(calls, 0);
}

TEST_F(ActionTiming, ACallThatStopsItsNodesActionsEndsTheRestOfItsSequence) {
    int later = 0;
    // Both steps take no time and would run in the same frame, so the sequence has to notice
    // between two steps that it was stopped by its own call-back.
    node->runAction(Sequence::create(
        {CallFunc::create([this] { node->stopAllActions(); }), CallFunc::create([&] { ++later; })}));
    harness.advance(0.1);
    EXPECT_EQ(later, 0);
}

TEST_F(ActionTiming, RemoveSelfInASequenceFreesTheNodeAndEndsTheSequence) {
    int later = 0;
    node->runAction(Sequence::create(
        {DelayTime::create(0.1f), RemoveSelf::create(), CallFunc::create([&] { ++later; })}));
    // Cleared before the frames run, since the pointer would be left dangling once RemoveSelf has
    // run.
    node = nullptr; // owned by the scene only; removal destroys it
    harness.advance(0.2);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    EXPECT_EQ(later, 0);
}

TEST_F(ActionTiming, ActionsWaitWhileTheirNodeIsNotRunning) {
    Node* detached = Node::create();
    // This node has no parent to keep it alive at first, nor between its removal and its return,
    // so the test holds its own reference until the release at the end.
    detached->retain();
    detached->runAction(MoveTo::create(0.2f, Vec2(100, 0)));
    harness.advance(0.5);
    EXPECT_EQ(detached->getPosition(), Vec2(0, 0)); // never entered yet
    scene->addChild(detached);
    harness.advance(0.1);
    // Half of the 0.2 s move: the 0.5 s that passed before the node entered the scene does not
    // count.
    EXPECT_TRUE(detached->getPosition().fuzzyEquals(Vec2(50, 0), 1e-3f));
    // Passing false leaves the actions on the node, so the move can go on from x = 50 later.
    detached->removeFromParentAndCleanup(false);
    harness.advance(0.5);
    EXPECT_TRUE(detached->getPosition().fuzzyEquals(Vec2(50, 0), 1e-3f)); // paused, not lost
    scene->addChild(detached);
    harness.advance(0.1);
    // The remaining 0.1 s finishes the move, so the time spent outside the scene was not counted
    // either.
    EXPECT_EQ(detached->getPosition(), Vec2(100, 0));
    detached->release();
}

TEST_F(ActionTiming, TagsFindAndStopSingleActions) {
    Action* move = node->runAction(MoveBy::create(1.0f, Vec2(100, 0)));
    move->setTag(5);
    node->runAction(ScaleTo::create(1.0f, 3.0f))->setTag(6);
    EXPECT_EQ(node->getActionByTag(5), move);
    // Stopped before a frame has run, so the move leaves no trace, while the scaling under the
    // other tag gets halfway from 1 to 3.
    node->stopActionByTag(5);
    harness.advance(0.5);
    EXPECT_EQ(node->getPosition(), Vec2(0, 0));
    EXPECT_NEAR(node->getScale(), 2.0f, 1e-3f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(node->getActionByTag(5), nullptr);
}

TEST_F(ActionTiming, StoppingAFinishedActionIsHarmless) {
    Action* quick = node->runAction(MoveBy::create(0.1f, Vec2(10, 0)));
    Action* slow = node->runAction(MoveBy::create(1.0f, Vec2(0, 10)));
    harness.advance(0.2); // quick is done and released at the end of the frame
    // The pointer is stale here and matches no running action, so the count stays at one and the
    // slow move is untouched.
    node->stopAction(quick);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    node->stopAction(slow);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// With reduced motion a pulse holds still, a slide is one instant move and a
// fade still fades, while every call-back comes when it does with motion.
TEST_F(ActionTiming, ReducedMotionHoldsPulsesAndSlidesAndKeepsTheBeat) {
    struct Seen {
        float largestScale = 0.0f;
        Vec2 slideAfterOneFrame;
        // No real opacity is negative, so -1 shows a sample that was never taken.
        int opacityHalfway = -1;
        std::vector<double> beats, slideEnd;
    };
    // Plays the same three animations with or without reduced motion and returns what was seen, so
    // the two runs can be compared value by value. The end states are checked inside, because they
    // must be the same in both.
    const auto play = [this](bool reduced) {
        Director::getInstance()->setReducedMotion(reduced);
        Seen seen;
        Node* balloon = Node::create();
        Node* panel = Node::create();
        Node* dialog = Node::create();
        for (Node* each : {balloon, panel, dialog}) scene->addChild(each);
        balloon->runAction(RepeatForever::create(
            Sequence::create({ScaleTo::create(0.1f, 1.1f), ScaleTo::create(0.1f, 1.0f),
                              DelayTime::create(0.8f), CallFunc::create(stamp(seen.beats))})));
        panel->runAction(
            Sequence::create({MoveBy::create(0.1f, Vec2(0, 20)), DelayTime::create(0.1f),
                              MoveTo::create(0.3f, Vec2(300, 0)), CallFunc::create(stamp(seen.slideEnd))}));
        dialog->setOpacity(0);
        dialog->setScale(0.0f);
        dialog->runAction(
            Spawn::create({FadeIn::create(0.2f),
                           Sequence::create({ScaleTo::create(0.1f, 1.1f), ScaleTo::create(0.1f, 1.0f)})}));
        // The engine's clock runs on from the first play to the second, so times are later made
        // relative to this start.
        const double start = Director::getInstance()->getTotalTime();
        harness.frame();
        seen.slideAfterOneFrame = panel->getPosition();
        // With the frame already played this makes 150 frames, or 2.5 s: enough for two beats of
        // the 1 s cycle but not a third.
        for (int frame = 1; frame < 150; ++frame) {
            // Sampled between frames, so the peak of 1.1 at 0.1 s, after six frames, is seen.
            seen.largestScale = std::max({seen.largestScale, balloon->getScaleX(), dialog->getScaleX()});
            // Six frames have been played at this point, which is 0.1 s and half of the fade.
            if (frame == 6) seen.opacityHalfway = dialog->getOpacity();
            harness.frame();
        }
        for (auto* times : {&seen.beats, &seen.slideEnd})
            for (double& time : *times) time -= start;
        EXPECT_EQ(panel->getPosition(), Vec2(300, 0));
        EXPECT_FLOAT_EQ(dialog->getScaleX(), 1.0f);
        EXPECT_EQ(dialog->getOpacity(), 255);
        // The pulse repeats forever and its call-back writes into this run's record, so the nodes
        // must leave the scene before the record goes out of scope.
        for (Node* each : {balloon, panel, dialog}) each->removeFromParent();
        return seen;
    };
    const Seen moving = play(false);
    const Seen still = play(true);
    EXPECT_GT(moving.largestScale, 1.05f);
    // The dialog starts at scale 0 and the balloon at 1, so a largest value of exactly 1 means
    // that neither went up to 1.1.
    EXPECT_FLOAT_EQ(still.largestScale, 1.0f) << "the pulse and the pop hold still";
    EXPECT_LT(moving.slideAfterOneFrame.y, 20.0f);
    // The panel is at its final place after one frame, although the hop, the pause and the slide
    // together last 0.5 s; the call-back still waits for that time.
    EXPECT_EQ(still.slideAfterOneFrame, Vec2(300, 0)) << "the hop and the slide are one instant move";
    // The fade plays either way: halfway through its 0.2 s it is about half seen.
    EXPECT_NEAR(moving.opacityHalfway, 127, 30);
    EXPECT_EQ(still.opacityHalfway, moving.opacityHalfway);
    // The call-backs keep their times: each beat at the end of a 1 s cycle, the slide's at 0.5 s.
    ASSERT_EQ(moving.beats.size(), 2u);
    // The sizes are asserted before the loop indexes both lists.
    ASSERT_EQ(still.beats.size(), moving.beats.size());
    ASSERT_EQ(still.slideEnd.size(), 1u);
    ASSERT_EQ(moving.slideEnd.size(), 1u);
    for (size_t i = 0; i < moving.beats.size(); ++i) {
        EXPECT_NEAR(moving.beats[i], static_cast<double>(i + 1), 1e-6);
        EXPECT_NEAR(still.beats[i], moving.beats[i], 1e-6);
    }
    // Hop 0.1 s, pause 0.1 s and slide 0.3 s add up to 0.5 s.
    EXPECT_NEAR(moving.slideEnd[0], 0.5, 1e-6);
    EXPECT_NEAR(still.slideEnd[0], 0.5, 1e-6);
}

TEST(ActionCreation, BadArgumentsGiveNoAction) {
    HeadlessHarness harness;
    // A list holding nothing but null counts as empty, and an empty sequence or spawn is not
    // created at all.
    EXPECT_EQ(Sequence::create({nullptr, nullptr}), nullptr);
    EXPECT_EQ(Spawn::create(std::vector<FiniteTimeAction*>{}), nullptr);
    EXPECT_EQ(RepeatForever::create(nullptr), nullptr);
    EXPECT_EQ(CallFunc::create(nullptr), nullptr);
    // Null steps are skipped, not fatal.
    EXPECT_FLOAT_EQ(
        Sequence::create({DelayTime::create(0.2f), nullptr, DelayTime::create(0.3f)})->getDuration(), 0.5f);
    // A negative duration is raised to zero, so it cannot shorten a sequence that contains it.
    EXPECT_FLOAT_EQ(DelayTime::create(-1.0f)->getDuration(), 0.0f);
}

} // namespace
