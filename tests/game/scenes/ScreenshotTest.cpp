#include "PlayTestSupport.h"
#include "engine/app/FrameCapture.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "game/scenes/StageSelectScene.h"
#include "support/TempWritableDir.h"

#include <cstdlib>

namespace {

// Renders the screens as a player sees them. With QUILLMERE_SCREENSHOT_DIR
// set, the pictures are kept there to be looked at.
class ScreenshotTest : public PlayTest {
protected:
    void capture(const std::string& name) {
        const char* dir = std::getenv("QUILLMERE_SCREENSHOT_DIR");
        const std::string path = (dir ? std::string(dir) : game_.writableDir().path()) + "/" + name + ".png";
        EXPECT_TRUE(engine::FrameCapture::saveRunningScene(path)) << name;
        EXPECT_TRUE(engine::FileUtils::getInstance().isFileExist(path)) << name;
    }
};

TEST_F(ScreenshotTest, StageSelectAndPlay) {
    StageManager::getInstance().setStageScore(StageManager::kDate1, 1, StageManager::kSituationLine, 80);
    StageManager::getInstance().openStage(StageManager::kDate1, 3);
    game_.runScene(StageSelectScene::createScene());
    game_.advance(0.1);
    capture("stage_select");
    ASSERT_TRUE(game_.tapNode("thumbnails/1"));
    game_.advance(0.5);
    capture("stage_select_panel");
    ASSERT_TRUE(game_.tapNode("thumbnails/2"));
    game_.advance(0.3);
    capture("stage_select_locked");
    ASSERT_TRUE(game_.tapNode("contents/btn_left"));
    game_.advance(0.3);
    ASSERT_TRUE(game_.tapNode("section/btn_line"));
    game_.advance(0.6 + 0.5);
    capture("start_card");
    game_.advance(6);
    capture("question");
    ASSERT_TRUE(game_.tapNode("btn_hint"));
    game_.advance(0.3);
    capture("hint_dialog");
    ASSERT_TRUE(game_.tapNode("contents/btn_right"));
    endMovie(true);
    game_.advance(0.5);
    capture("hint_result");
    ASSERT_TRUE(game_.tapNode("items/item_2"));
    game_.advance(0.5);
    capture("confirm");
    ASSERT_TRUE(game_.tapNode("btn_profile"));
    game_.advance(0.3);
    capture("profile");
    ASSERT_TRUE(game_.tapNode("btn_ok"));
    game_.advance(0.3);
    ASSERT_TRUE(game_.tapNode("btn_retire"));
    game_.advance(0.3);
    capture("retire_dialog");
}

} // namespace
