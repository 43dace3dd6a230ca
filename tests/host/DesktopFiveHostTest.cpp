#include "engine/plugins/five/FiveAd.h"
#include "engine/scene/Director.h"
#include "game/launch/AppDelegate.h"
#include "game/native/KwFiveManager.h"
#include "host/DesktopFiveHost.h"
#include "host/DesktopHost.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

namespace {

TEST(DesktopFiveHost, ShowsOneReadyPanelWhereTheManagerPlacesItAndTakesItAway) {
    GameHarness game;
    engine::FiveAd::setHost(std::make_shared<host::DesktopFiveHost>(game.host()));
    game.setFrameSize(720, 1280);
    KwFiveManager::setupFIVEAd();

    KwFiveManager::showFIVERectangle(2);
    // A second show while a panel is up must not add another one.
    KwFiveManager::showFIVERectangle(3);
    ASSERT_EQ(game.host().fivePanels().size(), 1u);
    const host::FrameRect panel = game.host().fivePanels().begin()->second.rect;
    EXPECT_FLOAT_EQ(panel.x, 0);
    EXPECT_FLOAT_EQ(panel.width, 720);
    EXPECT_FLOAT_EQ(panel.height, 600);
    // 150 above the bottom of the game's viewport (1278 high, 1 below the
    // frame's top: the frame is a little taller than the game).
    EXPECT_FLOAT_EQ(panel.y, 1 + 1278 - 600 - 150);

    KwFiveManager::hideFIVERectangle();
    EXPECT_TRUE(game.host().fivePanels().empty());
    // Showing twice must still leave a single initialization in the log.
    const auto setup = game.host().log().entriesOf("fiveInitialize");
    ASSERT_EQ(setup.size(), 1u);
    EXPECT_EQ(setup[0].field("test"), "false");
    // Cleared while the harness still lives, because the ad host was built on the harness's
    // desktop host.
    engine::FiveAd::setHost(nullptr);
}

TEST(DesktopFiveHost, AnEndingApplicationLetsTheSlotGoAndASlotOutlivingItsHostDoesNothing) {
    GameHarness game;
    engine::FiveAd::setHost(std::make_shared<host::DesktopFiveHost>(game.host()));
    KwFiveManager::setupFIVEAd();
    KwFiveManager::showFIVERectangle(2);
    ASSERT_EQ(game.host().fivePanels().size(), 1u);
    AppDelegate application;
    application.applicationWillTerminate();
    EXPECT_TRUE(game.host().fivePanels().empty()) << "the slot outlives the run";
    engine::FiveAd::setHost(nullptr);

    // A host that goes first (as main's does, made on its stack).
    auto desktop = std::make_unique<host::DesktopHost>(host::HostSettings{}, host::GameCallbacks{}, "",
                                                       host::FrameSize{720, 1280});
    host::DesktopFiveHost five(*desktop);
    five.enableLoading(true);
    const auto slot = five.createCustomLayout("slot", 600);
    ASSERT_NE(slot, nullptr);
    slot->loadAd();
    slot->add(0, 0);
    ASSERT_EQ(desktop->fivePanels().size(), 1u);
    // The slot and the ad host outlive the desktop host from here on. Adding and removing must
    // then do nothing, and asking for a new slot gives null.
    desktop.reset();
    slot->add(0, 0);
    slot->remove();
    EXPECT_EQ(five.createCustomLayout("slot", 600), nullptr);
    five.initialize(engine::FiveAdConfig("app"));
}

} // namespace
