/*
 * Runs particle systems in a headless scene, moving time on by chosen amounts and looking at the
 * particle count, the active flag, the parent and the pixels of the captured frame. One system is
 * finite and removes itself; the other is endless and serves to compare runs with equal and
 * different random seeds. The times used in the tests follow from the values in the plists.
 */
#include "engine/app/FrameCapture.h"
#include "engine/base/Random.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "support/HeadlessHarness.h"
#include "tests/engine/fixtures/EngineFixtures.h"

#include <gtest/gtest.h>

using engine::ParticleSystem;

namespace {

class ParticleSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::FileUtils::getInstance().setResourceRoots({engine_test::fixture("")});
        scene = engine::Scene::create();
        harness.runScene(scene);
    }
    void TearDown() override { engine::TextureCache::getInstance().removeAllTextures(); }

    // Counts the pixels of the current frame that have any colour; alpha is ignored. The 0
    // expected when no particles show holds only on a black background.
    int litPixels() const {
        const engine::Image frame = engine::FrameCapture::captureRunningScene();
        int count = 0;
        for (int y = 0; y < frame.getHeight(); ++y) {
            for (int x = 0; x < frame.getWidth(); ++x) {
                const auto p = frame.getPixel(x, y);
                count += (p.r | p.g | p.b) != 0 ? 1 : 0;
            }
        }
        return count;
    }

    HeadlessHarness harness;
    engine::Scene* scene = nullptr;
};

} // namespace

TEST_F(ParticleSystemTest, FiniteSystemEmitsDrawsAndRemovesItselfWhenDone) {
    ParticleSystem* system = ParticleSystem::create("burst.plist");
    ASSERT_NE(system, nullptr);
    ASSERT_NE(system->getTexture(), nullptr) << "dot.png beside the plist";
    system->setAutoRemoveOnFinish(true);
    system->setPosition(320, 568);
    // Keeps the system alive after it leaves the scene by itself, so the checks at the end do not
    // read a deleted object.
    engine::RefPtr<ParticleSystem> watch(system);
    scene->addChild(system);

    harness.advance(0.1);
    // 60 a second for 0.1 s makes about 6 particles; the bound of 3 leaves some slack.
    const int early = system->getParticleCount();
    EXPECT_GT(early, 3);
    EXPECT_GT(litPixels(), 100);
    harness.advance(0.15); // past the 0.2 s duration: no more emitted
    EXPECT_FALSE(system->isActive());
    EXPECT_LE(system->getParticleCount(), 30);
    // Inactive only means that emission is over; the system stays in the scene while particles are
    // still alive.
    EXPECT_EQ(system->getParent(), scene);
    harness.advance(0.7); // longest life 0.6 s after the last emission
    // The clock is at 0.1 + 0.15 + 0.7 = 0.95 s, past the latest possible death at 0.2 + 0.6 = 0.8
    // s.
    EXPECT_EQ(system->getParticleCount(), 0);
    EXPECT_EQ(system->getParent(), nullptr);
    EXPECT_EQ(litPixels(), 0);
}

TEST_F(ParticleSystemTest, WithReducedMotionAnEffectShowsNothingAndStillEndsOnTime) {
    engine::Director::getInstance()->setReducedMotion(true);
    ParticleSystem* system = ParticleSystem::create("burst.plist");
    ASSERT_NE(system, nullptr);
    system->setAutoRemoveOnFinish(true);
    system->setPosition(320, 568);
    engine::RefPtr<ParticleSystem> watch(system);
    scene->addChild(system);
    harness.advance(0.1);
    EXPECT_EQ(system->getParticleCount(), 0);
    EXPECT_EQ(litPixels(), 0);
    EXPECT_TRUE(system->isActive()) << "it takes its 0.2 s as with motion";
    harness.advance(0.15);
    EXPECT_FALSE(system->isActive());
    EXPECT_EQ(system->getParent(), nullptr) << "nothing left to die out: it is gone";
}

TEST_F(ParticleSystemTest, EndlessSystemKeepsItsPoolAndTheSameSeedRepeatsARun) {
    const auto run = [this](uint32_t seed) {
        // Seeded before create, so that random draws made at creation are repeated as well as
        // those made while running.
        engine::Random::getInstance().seed(seed);
        ParticleSystem* system = ParticleSystem::create("ring.plist");
        EXPECT_NE(system, nullptr);
        system->setPosition(320, 568);
        scene->addChild(system);
        harness.advance(3.0);
        EXPECT_TRUE(system->isActive());
        EXPECT_EQ(system->getParticleCount(), 12); // the pool is full and stays full
        const engine::Image frame = engine::FrameCapture::captureRunningScene();
        // Removed so that the next run's frame does not also show this system's particles.
        system->removeFromParent();
        return frame;
    };
    const engine::Image first = run(7);
    const engine::Image again = run(7);
    const engine::Image other = run(8);
    EXPECT_EQ(first.getPixels(), again.getPixels());
    EXPECT_NE(first.getPixels(), other.getPixels());
    // The embedded texture is green: the ring shows green and no red.
    bool green = false, red = false;
    for (int y = 0; y < first.getHeight(); ++y) {
        for (int x = 0; x < first.getWidth(); ++x) {
            green = green || first.getPixel(x, y).g > 100;
            red = red || first.getPixel(x, y).r > 100;
        }
    }
    EXPECT_TRUE(green);
    EXPECT_FALSE(red);
}

TEST_F(ParticleSystemTest, MissingOrBadFileGivesNullAndALogLine) {
    // One name stands for a missing file, the other for a picture where a plist is expected; both
    // must give exactly one line with the name.
    for (const char* file : {"particles/none.plist", "quadrants.png"}) {
        SCOPED_TRACE(file);
        LogCapture log;
        EXPECT_EQ(ParticleSystem::create(file), nullptr);
        EXPECT_EQ(log.countContaining(file), 1);
    }
}
