/*
 * Leads the game through its screens and writes a PNG at chosen moments, with capture checking
 * that each file was made. One test follows a single road with ScreenWalk, from the stage select
 * to the retire dialog; the other builds volumes of several sizes and pictures their pages and the
 * panel of a chosen character.
 */
#include "PlayTestSupport.h"
#include "ScreenWalk.h"
#include "engine/app/FrameCapture.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "game/scenes/StageSelectScene.h"
#include "support/TempWritableDir.h"
#include "support/VolumeDocument.h"

#include <cstdlib>

namespace {

// Renders the screens as a player sees them. With QUILLMERE_SCREENSHOT_DIR
// set, the pictures are kept there to be looked at.
class ScreenshotTest : public PlayTest {
protected:
    void capture(const std::string& name) {
        const char* dir = std::getenv("QUILLMERE_SCREENSHOT_DIR");
        // Without the variable the pictures go to the harness's writable directory, so rendering
        // and saving are still tested.
        const std::string path = (dir ? std::string(dir) : game_.writableDir().path()) + "/" + name + ".png";
        EXPECT_TRUE(engine::FrameCapture::saveRunningScene(path)) << name;
        EXPECT_TRUE(engine::FileUtils::getInstance().isFileExist(path)) << name;
    }
};

TEST_F(ScreenshotTest, StageSelectAndPlay) {
    StageManager::getInstance().setStageScore(StageManager::kDate1, 1, StageManager::kSituationLine, 80);
    // Stage 2 is left unopened, so the tap on its thumbnail brings up the lock dialog that
    // btn_left then closes.
    StageManager::getInstance().openStage(StageManager::kDate1, 3);
    ScreenWalk walk(game_, [this](const std::string& name) { capture(name); });
    walk.toStagePanel(1)
        .tap("thumbnails/2", 0.3, "stage_select_locked")
        .tap("contents/btn_left", 0.3)
        .tap("section/btn_line", 0.6 + 0.5, "start_card")
        .wait(6, "question")
        .tap("btn_hint", 0.3, "hint_dialog")
        .tap("contents/btn_right", 0);
    // Ending the movie is no step of the walk, so the chain is cut here, and a failed walk stops
    // before it.
    ASSERT_TRUE(walk.ok());
    endMovie(true);
    walk.wait(0.5, "hint_result")
        .tap("items/item_2", 0.5, "confirm")
        .tap("btn_profile", 0.3, "profile")
        .tap("btn_ok", 0.3)
        .tap("btn_retire", 0.3, "retire_dialog");
    EXPECT_TRUE(walk.ok());
}

// A volume of each size, every page, with characters never played, played
// below 70 and with hearts, and the last two still locked.
TEST_F(ScreenshotTest, StageSelectOfEachSize) {
    for (const auto volume : {StageManager::kDate1, StageManager::kFriend2}) {
        // The counts rise, so what a smaller volume opened is open in the next one too and the
        // last two stay locked.
        for (const int count : {1, 5, 8, 12, 30}) {
            StageManager& stages = StageManager::getInstance();
            stages.reset();
            game_.writeStageFile(volumeDocument(count, volume));
            GameManager::getInstance().setGameType(volume);
            // A volume of 5 opens stages 1 to 3; a volume of 1 still opens its only stage.
            for (int id = 1; id <= std::max(1, count - 2); ++id) {
                stages.openStage(volume, id);
                // The remainder picks the state: stage 1 gets 55 and 40, stage 2 gets 80 and 90,
                // stage 3 has -1 and stores nothing.
                const int line[] = {-1, 55, 80};
                const int date[] = {-1, 40, 90};
                if (line[id % 3] >= 0)
                    stages.setStageScore(volume, id, StageManager::kSituationLine, line[id % 3]);
                if (date[id % 3] >= 0)
                    stages.setStageScore(volume, id, StageManager::kSituationDate, date[id % 3]);
            }
            game_.runScene(StageSelectScene::createScene());
            game_.advance(0.6);
            const std::string name =
                "stage_select_" + StageManager::getResourceDirName(volume) + "_" + std::to_string(count);
            capture(name);
            while (game_.findNode("btn_next")->isVisible()) {
                ASSERT_TRUE(game_.tapNode("btn_next"));
                game_.advance(0.4);
            }
            if (count > 12) capture(name + "_last_page");
            // This stage is open and on the last page: 27 of 30, where 28 are open and the page
            // starts at 25.
            ASSERT_TRUE(game_.tapNode("thumbnails/" + std::to_string(std::max(1, count - 3))));
            game_.advance(0.5);
            capture(name + (count > 12 ? "_last_page_panel" : "_panel"));
        }
    }
}

} // namespace
