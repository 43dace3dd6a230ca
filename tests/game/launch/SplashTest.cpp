#include "engine/platform/FileUtils.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"
#include "game/app/AppInfo.h"
#include "game/data/StageManager.h"
#include "game/launch/Splash.h"
#include "game/scenes/TopScene.h"
#include "support/GameHarness.h"
#include "support/LocalHttpsServer.h"
#include "support/LogCapture.h"
#include "support/TempWritableDir.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <thread>

namespace {

class SplashTest : public ::testing::Test {
protected:
    // Runs the splash until the top screen is entered after its fade.
    bool reachTopScreen() {
        // A failed download can end before the first frame, so look at the
        // splash before it runs.
        engine::Scene* splash = Splash::createScene();
        EXPECT_NE(splash->getChildByName("main_layer"), nullptr);
        game_.runScene(splash);
        return game_.runUntil(
            [this] {
                return game_.findNode("TopScene") && !engine::Director::getInstance()->isInTransition();
            },
            10.0);
    }
    std::string hearts(const std::string& path) {
        auto* text = dynamic_cast<engine::ui::Text*>(game_.findNode(path));
        return text ? text->getString() : "<missing>";
    }
    std::string sampleBase() const { return GameHarness::sampleConfigBase(); }

    GameHarness game_;
};

// The splash picture is decoded here, for the first frame; the top screen's
// pictures meanwhile on threads of their own (on a machine of more than one
// core), so neither waits for the other. The download is held open so that
// a quick failure cannot bring the top screen in meanwhile.
TEST_F(SplashTest, TheTopScreensPicturesAreDecodedBesideTheSplashNotBeforeIt) {
    LocalHttpsServer server(LocalHttpsServer::Transport::Plain);
    GameHarness::holdConfigurationDownload(server);
    auto& textures = engine::TextureCache::getInstance();
    textures.removeAllTextures();
    engine::Director::getInstance()->runWithScene(Splash::createScene());
    EXPECT_NE(textures.getTextureForKey("Common/images/splash.png"), nullptr);
    const bool helped = std::thread::hardware_concurrency() > 1;
    if (helped) {
        EXPECT_TRUE(textures.isDecoding("Common/images/top/bg.png"));
    }
    game_.frame();
    textures.finishBackgroundWork();
    EXPECT_FALSE(textures.isDecoding("Common/images/top/bg.png"));
    if (helped) {
        EXPECT_NE(textures.getTextureForKey("Common/images/top/bg.png"), nullptr);
    }
}

// Offline on the very first start the shipped document gives the volumes
// their stages, says so once, and stores nothing: the next start with a
// network downloads as ever.
TEST_F(SplashTest, AFirstStartWithoutAnAnswerPlaysTheBundledDocument) {
    AppInfo::getInstance().setConfigBase("file://" + game_.writableDir().path() + "no-server");
    rapidjson::Document bundled;
    bundled.Parse(GameHarness::sampleDocument().c_str());
    ASSERT_TRUE(bundled.IsObject());
    LogCapture log;
    ASSERT_TRUE(reachTopScreen());
    for (int volume = 0; volume < StageManager::kGameTypeCount; ++volume) {
        SCOPED_TRACE(volume);
        const auto type = static_cast<StageManager::kGameType>(volume);
        const auto stagesShipped = bundled[StageManager::getDataName(type).c_str()].Size();
        ASSERT_GT(stagesShipped, 0u);
        EXPECT_EQ(hearts("list/btn_" + std::to_string(volume + 1) + "/label_heart"),
                  "0/" + std::to_string(2 * stagesShipped));
        EXPECT_TRUE(StageManager::getInstance().isOpenStage(type, 1));
    }
    EXPECT_EQ(
        log.countMessage(std::string("no stage file is stored and none came with the download: the stages of "
                                     "this run come from the bundled document ") +
                         AppInfo::kBundledDocument),
        1);
    EXPECT_FALSE(engine::FileUtils::getInstance().isFileExist(game_.writableDir().file("data.json")));
}

TEST_F(SplashTest, AFailedDownloadUsesTheStageFileOfAnEarlierRun) {
    game_.writeStageFile(
        R"({"data_date_2": [{"stageId": 1, "first_open": 1}, {"stageId": 2}, {"stageId": 9, "first_open": 1}]})");
    AppInfo::getInstance().setConfigBase("file://" + game_.writableDir().path() + "no-server");
    ASSERT_TRUE(reachTopScreen());
    EXPECT_EQ(hearts("list/btn_2/label_heart"), "0/6");
    auto& stages = StageManager::getInstance();
    EXPECT_TRUE(stages.isOpenStage(StageManager::kDate2, 1));
    EXPECT_FALSE(stages.isOpenStage(StageManager::kDate2, 2));
    EXPECT_FALSE(stages.isOpenStage(StageManager::kDate2, 9)); // beyond the stage count
}

TEST_F(SplashTest, TheDownloadedDocumentOpensTheFirstStagesOfEveryVolume) {
    AppInfo::getInstance().setConfigBase(sampleBase());
    ASSERT_TRUE(reachTopScreen());
    auto& stages = StageManager::getInstance();
    for (int volume = 0; volume < StageManager::kGameTypeCount; ++volume) {
        const auto type = static_cast<StageManager::kGameType>(volume);
        EXPECT_GT(stages.getAllStageCount(type), 2) << volume;
        EXPECT_TRUE(stages.isOpenStage(type, 1)) << volume;
        EXPECT_TRUE(stages.isOpenStage(type, 2)) << volume;
        EXPECT_FALSE(stages.isOpenStage(type, 3)) << volume;
    }
    EXPECT_TRUE(engine::FileUtils::getInstance().isFileExist(game_.writableDir().file("data.json")));
    EXPECT_EQ(game_.host().log().entriesOf("setupRectangle").size(), 1u); // after the download
}

} // namespace
