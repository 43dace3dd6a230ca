/*
 * Builds the five screens one after another and asks each one's callback handler for every name in
 * a pooled list, expecting a callback for the names in the screen's own row and none for the
 * others. The table is the single source: it supplies both the pool and the expected answers, so a
 * name added to one row is also tried as a foreign name on the other four screens.
 */
#include "engine/scene/Scene.h"
#include "engine/ui/WidgetCallbackHandler.h"
#include "game/scenes/FinishScene.h"
#include "game/scenes/NextScene.h"
#include "game/scenes/PlayScene.h"
#include "game/scenes/StageSelectScene.h"
#include "game/scenes/TopScene.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Each screen answers exactly its own callback names, case-sensitively; a
// name two screens share reaches each screen's own handler.
TEST(ClickRouting, EachScreenAnswersOnlyItsOwnNames) {
    GameHarness game;
    struct Screen {
        const char* name;
        std::function<engine::Scene*()> create;
        std::vector<const char*> answers;
    };
    const Screen screens[] = {
        {"TopScene",
         &TopScene::createScene,
         {"onClickMusic", "onClickReview", "onClickRakuten", "onClickInfo", "onClickDate1", "onClickDate2",
          "onClickDate3", "onClickFriend1", "onClickFriend2", "onClickFriend3"}},
        {"StageSelectScene",
         &StageSelectScene::createScene,
         {"onClickTitle", "onClickThumbnail", "onClickDate", "onClickLine", "onClickPrev", "onClickNext"}},
        {"PlayScene",
         &PlayScene::createScene,
         {"onClickRethink", "onClickDecision", "onClickMusic", "onClickHint", "onClickProfile",
          "onClickRetire"}},
        {"NextScene", &NextScene::createScene, {"onClickNext", "onClickFinish"}},
        {"FinishScene", &FinishScene::createScene, {"onClickFinish", "onClickShare", "onClickReview"}},
    };
    // Names that several screens share, such as onClickFinish, come in more than once; that merely
    // repeats a check. The two entries added at the end differ from real names in case alone and
    // belong to no row, so all screens must refuse them.
    std::vector<std::string> everyName;
    for (const Screen& screen : screens)
        everyName.insert(everyName.end(), screen.answers.begin(), screen.answers.end());
    everyName.push_back("onclickmusic");
    everyName.push_back("OnClickFinish");

    for (const Screen& screen : screens) {
        SCOPED_TRACE(screen.name);
        engine::Scene* scene = screen.create();
        ASSERT_NE(scene, nullptr);
        // The screen is the scene's one child and is itself the handler, hence the cross-cast from
        // node to handler interface.
        ASSERT_EQ(scene->getChildrenCount(), 1u);
        auto* handler = dynamic_cast<engine::ui::WidgetCallbackHandler*>(scene->getChildren().front());
        ASSERT_NE(handler, nullptr);
        for (const std::string& name : everyName) {
            // name is a std::string, so the search compares text and not pointers.
            const bool own =
                std::find(screen.answers.begin(), screen.answers.end(), name) != screen.answers.end();
            EXPECT_EQ(static_cast<bool>(handler->onLocateClickCallback(name)), own) << name;
        }
    }
}

} // namespace
