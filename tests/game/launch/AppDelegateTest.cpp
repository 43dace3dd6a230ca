/*
 * Runs the real launch once inside the harness and checks what it leaves behind: the design size,
 * the frame interval, the search paths, one rectangle setup call and the splash screen. It then
 * sends the application to the background and back, which must stop and restart the director.
 */
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/app/AppInfo.h"
#include "game/launch/AppDelegate.h"
#include "support/GameHarness.h"
#include "support/LocalHttpsServer.h"

#include <gtest/gtest.h>

namespace {

TEST(AppDelegate, LaunchSetsTheEngineUpPreparesRectanglesAndRunsTheSplash) {
    GameHarness game;
    auto& files = engine::FileUtils::getInstance();
    // Starts from a single empty path, so the sound and layouts entries found later were added by
    // the launch.
    files.setSearchPaths({""});
    // The download is held open, so the splash is still the running screen
    // after the first frame whatever the timing.
    LocalHttpsServer server(LocalHttpsServer::Transport::Plain);
    GameHarness::holdConfigurationDownload(server);

    AppDelegate application;
    ASSERT_TRUE(application.applicationDidFinishLaunching());

    engine::Director* director = engine::Director::getInstance();
    EXPECT_EQ(director->getWinSize().width, 640);
    EXPECT_EQ(director->getWinSize().height, 1136);
    EXPECT_FLOAT_EQ(static_cast<float>(director->getAnimationInterval()), 1.0f / 60.0f);
    const std::vector<std::string> expected{"", "sound", "layouts"};
    EXPECT_EQ(files.getSearchPaths(), expected);

    const auto setups = game.host().log().entriesOf("setupRectangle");
    ASSERT_EQ(setups.size(), 1u);
    EXPECT_EQ(setups[0].field("argument"), "6");
    // Runs one frame without passing time, so that the splash scene is in place before its node is
    // looked up.
    game.advance(0.0);
    EXPECT_NE(game.findNode("main_layer"), nullptr);

    application.applicationDidEnterBackground();
    EXPECT_FALSE(director->isAnimating());
    application.applicationWillEnterForeground();
    EXPECT_TRUE(director->isAnimating());
}

} // namespace
