// A player's whole road through the game with the bundled sample: from the top
// screen through both situations of a character to the finish screen (and a
// look back at the answers) and back, by touches only, answering well; then
// what is stored, shown and reported.
#include "engine/app/FrameCapture.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"
#include "game/app/AppInfo.h"
#include "game/data/GameManager.h"
#include "game/data/StageManager.h"
#include "game/scenes/AnswerReviewScene.h"
#include "game/scenes/FinishScene.h"
#include "game/scenes/NextScene.h"
#include "game/scenes/PlayScene.h"
#include "game/scenes/ResultScene.h"
#include "game/scenes/StageSelectScene.h"
#include "game/scenes/TopScene.h"
#include "support/GameHarness.h"
#include "support/TempWritableDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>

namespace {

using engine::Director;

// The running screen once no transition is under way.
template <class Screen>
Screen* running() {
    return Director::getInstance()->isInTransition() ? nullptr : GameHarness::runningScreen<Screen>();
}

class WholeSituationTest : public ::testing::Test {
protected:
    // The sample configuration arrives as on a real start (offline, file base).
    WholeSituationTest() : game_("movie_warmup=0;interstitial_warmup=0;unclaimed=0") {
        bool arrived = false;
        AppInfo::getInstance().setConfigBase(GameHarness::sampleConfigBase());
        AppInfo::getInstance().initialize("quillmere_sample", [&arrived] { arrived = true; });
        EXPECT_TRUE(game_.runUntil([&arrived] { return arrived; }, 10.0));
    }

    // With QUILLMERE_SCREENSHOT_DIR set, keeps the first picture of each kind
    // of screen per situation, to look at.
    void shot(const std::string& name) {
        const char* dir = std::getenv("QUILLMERE_SCREENSHOT_DIR");
        if (!dir || !taken_.insert(name).second) return;
        engine::FrameCapture::saveRunningScene(std::string(dir) + "/journey_" + name + ".png");
    }

    // Answers with the good answer of the current question.
    void answerWell() {
        const auto section = GameManager::getInstance().getCurrentSectionData();
        for (size_t i = 0; i < section.scores.size(); ++i) {
            if (section.scores[i] == StageManager::kScoreGood) {
                ASSERT_TRUE(game_.tapNode("items/item_" + std::to_string(i + 1)));
                return;
            }
        }
        FAIL() << "a question without a good answer";
    }

    // Plays one situation of stage 1 of the first date volume from the stage
    // select screen until the stage select screen is back.
    void playSituation(const char* situationButton) {
        const std::string tag = situationButton;
        ASSERT_NE(running<StageSelectScene>(), nullptr);
        ASSERT_TRUE(game_.tapNode("thumbnails/1"));
        game_.advance(0.6);
        ASSERT_TRUE(game_.tapNode(std::string("section/") + situationButton));
        bool lookedBack = false;
        for (int step = 0; step < 600; ++step) {
            game_.play(0.25);
            // Host views and overlay layers come and go; close what is up.
            if (game_.host().fullScreenView() != host::FullScreenView::None)
                game_.host().closeFullScreenView();
            if (auto* play = running<PlayScene>()) {
                if (game_.findNode("StartLayer") || play->getState() == PlayScene::kStateNotShown) {
                    game_.tap({320, 568});
                } else if (play->getState() == PlayScene::kStateChoosing) {
                    shot(tag + "_question");
                    answerWell();
                } else if (play->getState() == PlayScene::kStateConfirming) {
                    shot(tag + "_confirm");
                    game_.tapNode("confirm/btn_decision");
                }
            } else if (running<ResultScene>()) {
                shot(tag + "_result");
                game_.tapNode("btn_ok");
            } else if (running<NextScene>()) {
                shot(tag + "_next");
                if (!game_.tapNode("btn_next")) game_.tapNode("btn_finish");
                if (engine::Node* next = game_.findNode("btn_next"); next && !next->isVisible())
                    game_.tapNode("btn_finish");
            } else if (auto* finish = running<FinishScene>()) {
                // The screenshot is written on a worker thread before the buttons act.
                ASSERT_TRUE(game_.runUntil([finish] { return finish->isButtonsReady(); }, 10.0));
                shot(tag + "_finish");
                if (!lookedBack) {
                    lookedBack = true;
                    game_.tapNode("btn_answers");
                } else if (!game_.tapNode("btn_no")) {
                    game_.tapNode("btn_finish");
                }
            } else if (running<AnswerReviewScene>()) {
                shot(tag + "_answers");
                expectEveryAnswerGood();
                game_.tapNode("btn_close");
            } else if (running<StageSelectScene>() && step > 4) {
                return;
            }
        }
        engine::Scene* scene = Director::getInstance()->getRunningScene();
        FAIL() << "the situation did not come back to the stage select screen; running: "
               << (scene && !scene->getChildren().empty() ? scene->getChildren().front()->getName() : "none")
               << " scenes " << Director::getInstance()->getSceneCount();
    }

    // The answers looked back at: one card a question, each answered well.
    void expectEveryAnswerGood() {
        const auto& game = GameManager::getInstance();
        const auto stage = game.getCurrentStageData();
        const size_t questions = stage.sections.at(game.getCurrentSituation()).size();
        ASSERT_GT(questions, 0u);
        for (size_t n = 1; n <= questions; ++n) {
            SCOPED_TRACE(n);
            const std::string card = "scroll/card_" + std::to_string(n);
            EXPECT_EQ(textAt(card + "/label_choice_caption"), "あなたの答え ・ バッチリ！");
            EXPECT_FALSE(game_.findNode(card + "/label_good")->isVisible());
        }
        EXPECT_EQ(game_.findNode("scroll/card_" + std::to_string(questions + 1)), nullptr);
    }

    std::string textAt(const std::string& path) const {
        auto* text = dynamic_cast<engine::ui::Text*>(game_.findNode(path));
        return text ? text->getString() : "<missing " + path + ">";
    }

    GameHarness game_;
    int nextSameGender_ = -1;
    std::set<std::string> taken_;
};

TEST_F(WholeSituationTest, BothSituationsOfTheFirstCharacterScoreStoreOpenAndReport) {
    game_.runScene(TopScene::createScene());
    auto& stages = StageManager::getInstance();
    // The splash opens these on a real start.
    stages.openStage(StageManager::kDate1, 1);
    stages.openStage(StageManager::kDate1, 2);
    ASSERT_TRUE(game_.tapNode("list/btn_1"));
    game_.advance(0.6);

    // The character who should open after the first date: the next locked
    // stage of the same gender as stage 1.
    const int gender = stages.getStageData(1).gender;
    for (int id = 2; id <= stages.getAllStageCount(StageManager::kDate1) && nextSameGender_ < 0; ++id) {
        if (stages.getStageData(id).gender == gender && !stages.isOpenStage(StageManager::kDate1, id))
            nextSameGender_ = id;
    }
    ASSERT_GT(nextSameGender_, 0);

    playSituation("btn_line");
    EXPECT_EQ(stages.getStageScore(StageManager::kDate1, 1, StageManager::kSituationLine), 100);
    playSituation("btn_date");
    EXPECT_EQ(stages.getStageScore(StageManager::kDate1, 1, StageManager::kSituationDate), 100);

    // After a first date, the next locked character of the same gender opens.
    EXPECT_TRUE(stages.isOpenStage(StageManager::kDate1, nextSameGender_));

    // Two hearts on the stage select screen and on a new top screen.
    game_.advance(1.0);
    EXPECT_EQ(textAt("frame_heart/label_heart").substr(0, 2), "2/");
    game_.runScene(TopScene::createScene());
    EXPECT_EQ(textAt("list/btn_1/label_heart").substr(0, 2), "2/");

    // What the host was told along the way: the rectangles of the result,
    // next and finish screens (every hide reaches the host), paced
    // interstitials (one in "interstitial_count" = 4 result screens), one
    // portal action code per finished situation, and the shared screenshot.
    auto& log = game_.host().log();
    std::set<std::string> hiddenPlaces;
    for (const auto& entry : log.entriesOf("hideRectangle")) hiddenPlaces.insert(entry.field("place"));
    EXPECT_EQ(hiddenPlaces, (std::set<std::string>{"2", "3", "4", "6"}));
    const size_t interstitials = log.entriesOf("showInterstitial").size();
    EXPECT_GE(interstitials, 2u);
    EXPECT_LE(interstitials, 4u);
    const auto codes = log.entriesOf("sendRakutenEvent");
    ASSERT_EQ(codes.size(), 2u);
    EXPECT_EQ(codes[0].field("actionCode"), "QM-CLEAR-0001");
    EXPECT_EQ(log.entriesOf("sendScreen").front().field("name"), "ステージセレクト0");
    EXPECT_TRUE(std::filesystem::exists(game_.writableDir().file("screenshot.png")));
}

} // namespace
