// Which pictures stay decoded as a player goes from screen to screen: a
// volume's pictures while the player is in it, the shared ones always, and
// the screens players come back to (top, stage select) with their own.
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "game/data/StageManager.h"
#include "game/scenes/PlayScene.h"
#include "game/scenes/StageSelectScene.h"
#include "game/scenes/TopScene.h"
#include "support/GameHarness.h"
#include "support/SourceDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

using engine::Texture;
using engine::TextureCache;

// The picture names under a resource directory ("Date1/images/play").
std::vector<std::string> picturesUnder(const std::string& directory) {
    std::vector<std::string> names;
    const std::filesystem::path root = sourcePath("build/resources/");
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root / directory)) {
        if (entry.path().extension() == ".png")
            names.push_back(entry.path().lexically_relative(root).string());
    }
    return names;
}

// The cached textures of those names.
std::map<std::string, Texture*> cachedOf(const std::vector<std::string>& names) {
    std::map<std::string, Texture*> cached;
    for (const std::string& name : names) {
        if (Texture* texture = TextureCache::getInstance().getTextureForKey(name)) cached[name] = texture;
    }
    return cached;
}

class ScreenPicturesTest : public ::testing::Test {
protected:
    // No rewarded movie is ever ready: the title button goes straight to the top.
    ScreenPicturesTest() : game_("movie_warmup=100000;interstitial_warmup=0") {
        game_.writeStageFile(GameHarness::sampleDocument());
        StageManager::getInstance().openStage(StageManager::kDate1, 1);
    }

    template <class Screen>
    void waitFor(const char* what) {
        for (int frame = 0; frame < 600; ++frame) {
            if (!engine::Director::getInstance()->isInTransition() && GameHarness::runningScreen<Screen>())
                return;
            game_.frame();
        }
        FAIL() << "no " << what << " screen";
    }

    GameHarness game_;
};

TEST_F(ScreenPicturesTest, LeavingAVolumeLetsItsPicturesGoAndTheScreensPlayersReturnToKeepTheirs) {
    game_.runScene(TopScene::createScene());
    const auto top = cachedOf(picturesUnder("Common/images/top"));
    ASSERT_FALSE(top.empty());

    ASSERT_TRUE(game_.tapNode("list/btn_1"));
    waitFor<StageSelectScene>("stage select");
    const auto stageSelect = cachedOf(picturesUnder("Date1/images/stage_select"));
    ASSERT_FALSE(stageSelect.empty());
    EXPECT_FALSE(cachedOf(picturesUnder("Common/images/chara")).empty()) << "the thumbnails";

    // A play and a retire: the play's pictures go, the stage select's stay as they were.
    ASSERT_TRUE(game_.tapNode("thumbnails/1"));
    game_.advance(0.6);
    ASSERT_TRUE(game_.tapNode("section/btn_line"));
    waitFor<PlayScene>("play");
    ASSERT_FALSE(cachedOf(picturesUnder("Date1/images/play")).empty());
    game_.advance(6.3); // the start card, then the question
    ASSERT_TRUE(game_.tapNode("btn_retire"));
    game_.advance(0.1);
    ASSERT_TRUE(game_.tapNode("contents/btn_right"));
    waitFor<StageSelectScene>("stage select");
    EXPECT_TRUE(cachedOf(picturesUnder("Date1/images/play")).empty());
    EXPECT_EQ(cachedOf(picturesUnder("Date1/images/stage_select")), stageSelect)
        << "the same pictures, not decoded again";

    // Back on the top screen, nothing of the volume stays; the top's own pictures are the same.
    ASSERT_TRUE(game_.tapNode("btn_title"));
    waitFor<TopScene>("top");
    EXPECT_TRUE(cachedOf(picturesUnder("Date1")).empty());
    EXPECT_TRUE(cachedOf(picturesUnder("Common/images/chara")).empty());
    EXPECT_EQ(cachedOf(picturesUnder("Common/images/top")), top);

    // Another volume brings its own pictures only.
    ASSERT_TRUE(game_.tapNode("list/btn_4"));
    waitFor<StageSelectScene>("stage select");
    EXPECT_FALSE(cachedOf(picturesUnder("Friend1/images/stage_select")).empty());
    EXPECT_TRUE(cachedOf(picturesUnder("Date1")).empty());
}

} // namespace
