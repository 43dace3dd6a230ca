/*
 * Sends host events through the director's dispatcher and counts which handlers run, to pin down
 * how long a registration lasts. Listeners end with forget(), with the destruction of their owner
 * or, for those bound to a node, when that node leaves the scene.
 */
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "game/native/HostEvents.h"
#include "game/scenes/HostEventListeners.h"
#include "support/HeadlessHarness.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

void dispatch(const char* event) {
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(event);
}

TEST(HostEventListeners, HeardUntilForgottenOrGoneAndBoundOnesOnlyWhileTheirNodeIsShown) {
    HeadlessHarness harness;
    auto* scene = engine::Scene::create();
    auto* screen = engine::Layer::create();
    scene->addChild(screen);
    harness.runScene(scene);

    int rewards = 0;
    int portalCloses = 0;
    // Held in an optional so that the owner can be destroyed in mid-test while the dispatcher
    // lives on. The counters are declared first, as the handlers refer to them.
    std::optional<HostEventListeners> listeners(std::in_place);
    listeners->listen(HostEvents::kMovieReward, [&](engine::EventCustom*) { ++rewards; });
    listeners->listenWhileShown(screen, HostEvents::kPortalClose,
                                [&](engine::EventCustom*) { ++portalCloses; });
    dispatch(HostEvents::kMovieReward);
    dispatch(HostEvents::kPortalClose);
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(portalCloses, 1);

    listeners->forget();
    dispatch(HostEvents::kMovieReward);
    dispatch(HostEvents::kPortalClose);
    EXPECT_EQ(rewards, 1) << "forgotten";
    EXPECT_EQ(portalCloses, 1);

    // After forget() the same object can take new registrations, and the counts go on from 1.
    listeners->listen(HostEvents::kMovieReward, [&](engine::EventCustom*) { ++rewards; });
    listeners->listenWhileShown(screen, HostEvents::kPortalClose,
                                [&](engine::EventCustom*) { ++portalCloses; });
    // The scene held the layer, so screen is not touched after this.
    screen->removeFromParent();
    dispatch(HostEvents::kPortalClose);
    EXPECT_EQ(portalCloses, 1) << "the node left the scene";
    dispatch(HostEvents::kMovieReward);
    EXPECT_EQ(rewards, 2) << "an application-wide listener hears the event without the node";

    listeners.reset();
    dispatch(HostEvents::kMovieReward);
    EXPECT_EQ(rewards, 2) << "gone with its owner";
}

TEST(HostEventListeners, ForgettingFromWithinItsOwnHandlerIsSafe) {
    HeadlessHarness harness;
    HostEventListeners listeners;
    int closes = 0;
    // This handler removes its own registration while it is still running, together with the one
    // made after it. The first event thus brings closes to 1 and the second finds nobody
    // listening.
    listeners.listen(HostEvents::kMovieClose, [&](engine::EventCustom*) {
        ++closes;
        listeners.forget();
    });
    listeners.listen(HostEvents::kMovieClose, [&](engine::EventCustom*) { ++closes; });
    dispatch(HostEvents::kMovieClose);
    dispatch(HostEvents::kMovieClose);
    EXPECT_EQ(closes, 1) << "the first handler removed the second before it ran";
}

} // namespace
