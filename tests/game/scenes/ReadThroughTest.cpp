// Reads the bundled sample as a player does: the phone chat of the first
// character of every volume, played by touches from the stage select screen
// to the finish screen, choosing good, normal and bad answers along the way.
// Every text must stand whole inside its bubble, and the stored score must be
// what the chosen grades add up to. With QUILLMERE_SCREENSHOT_DIR set, every
// screen of the road is kept there as a PNG (one folder per volume).
#include "ScreenWalk.h"
#include "engine/app/FrameCapture.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/text/Label.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/app/AppInfo.h"
#include "game/data/GameManager.h"
#include "game/data/StageManager.h"
#include "game/scenes/FinishScene.h"
#include "game/scenes/NextScene.h"
#include "game/scenes/PlayScene.h"
#include "game/scenes/ResultScene.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

using engine::Director;

// The running screen once no transition is under way.
template <class Screen>
Screen* running() {
    return Director::getInstance()->isInTransition() ? nullptr : GameHarness::runningScreen<Screen>();
}

// The body of a speech bubble picture: the tail takes the bottom 28 px, the
// rim 6 px on the other sides, and the outline 4 px more inside that.
struct BubbleBody {
    static constexpr float kTail = 28.0f;
    static constexpr float kRim = 6.0f + 4.0f;
};

std::string withoutBlanks(const std::string& text) {
    std::string out;
    for (const char c : text) {
        if (c != '\n' && c != ' ') out += c;
    }
    return out;
}

engine::Node* closeButtonOf(engine::Node* trap) {
    for (engine::Node* child : trap->getChildren()) {
        if (dynamic_cast<engine::ui::Button*>(child)) return child;
    }
    return trap;
}

// The grade to pick for each question in turn: every grade comes up in a
// five-question chat, good most often, as a thoughtful player would answer.
constexpr StageManager::kScore kPlan[] = {StageManager::kScoreGood, StageManager::kScoreNormal,
                                          StageManager::kScoreBad, StageManager::kScoreGood,
                                          StageManager::kScoreNormal};

class ReadThroughTest : public ::testing::TestWithParam<StageManager::kGameType> {
protected:
    ReadThroughTest() : game_("movie_warmup=0;interstitial_warmup=0;unclaimed=0") {
        bool arrived = false;
        AppInfo::getInstance().setConfigBase(GameHarness::sampleConfigBase());
        AppInfo::getInstance().initialize("quillmere_sample", [&arrived] { arrived = true; });
        EXPECT_TRUE(game_.runUntil([&arrived] { return arrived; }, 10.0));
        if (const char* dir = std::getenv("QUILLMERE_SCREENSHOT_DIR")) {
            shotDir_ = std::string(dir) + "/" + StageManager::getResourceDirName(GetParam());
            std::filesystem::create_directories(shotDir_);
        }
    }

    // Keeps one picture of each screen of the road.
    void shot(const std::string& name) {
        if (shotDir_.empty() || !taken_.insert(name).second) return;
        char prefix[16];
        std::snprintf(prefix, sizeof prefix, "%02d_", ++shots_);
        EXPECT_TRUE(engine::FrameCapture::saveRunningScene(shotDir_ + "/" + prefix + name + ".png")) << name;
    }

    // The text in a bubble stands whole (no character lost to wrapping) and
    // its laid-out lines stay inside the bubble's body.
    void expectInBubble(const std::string& path, const std::string& expected) {
        engine::Node* bubble = game_.findNode(path);
        ASSERT_NE(bubble, nullptr) << path;
        ASSERT_EQ(bubble->getChildren().size(), 1u) << path;
        auto* label = dynamic_cast<engine::Label*>(bubble->getChildren().front());
        ASSERT_NE(label, nullptr) << path;
        EXPECT_EQ(label->getString(), expected) << path;
        std::string laidOut;
        for (const auto& line : label->getLines()) laidOut += line;
        EXPECT_EQ(withoutBlanks(laidOut), withoutBlanks(expected)) << path;

        const engine::Size box = bubble->getContentSize();
        const engine::Size text = label->getContentSize();
        const engine::Vec2 anchor = label->getAnchorPoint();
        const float left = label->getPositionX() - text.width * anchor.x;
        const float bottom = label->getPositionY() - text.height * anchor.y;
        EXPECT_GE(left, BubbleBody::kRim) << path << ": " << expected;
        EXPECT_LE(left + text.width, box.width - BubbleBody::kRim) << path << ": " << expected;
        EXPECT_GE(bottom, BubbleBody::kTail + 4.0f)
            << path << ": " << label->getLineCount() << " lines of " << expected;
        EXPECT_LE(bottom + text.height, box.height - BubbleBody::kRim)
            << path << ": " << label->getLineCount() << " lines of " << expected;
    }

    // Picks the answer of the planned grade (the best one there is below it
    // when the question has none of that grade) and returns its grade.
    StageManager::kScore choose(int question) {
        const auto section = GameManager::getInstance().getCurrentSectionData();
        const auto wanted = kPlan[static_cast<size_t>(question) % std::size(kPlan)];
        for (int grade = wanted; grade >= StageManager::kScoreBad; --grade) {
            for (size_t i = 0; i < section.scores.size(); ++i) {
                if (section.scores[i] != grade) continue;
                EXPECT_TRUE(game_.tapNode("items/item_" + std::to_string(i + 1)));
                chosenText_ = section.answers[i];
                return static_cast<StageManager::kScore>(grade);
            }
        }
        ADD_FAILURE() << "question " << question << " has no answer of grade " << wanted << " or below";
        return StageManager::kScoreBad;
    }

    void readQuestion(int question) {
        const auto section = GameManager::getInstance().getCurrentSectionData();
        ASSERT_EQ(section.answers.size(), 4u);
        expectInBubble("question", section.question);
        for (size_t i = 0; i < section.answers.size(); ++i) {
            expectInBubble("items/item_" + std::to_string(i + 1), section.answers[i]);
        }
        shot("q" + std::to_string(question + 1) + "_question");
    }

    GameHarness game_;
    std::string shotDir_;
    int shots_ = 0;
    std::set<std::string> taken_;
    std::string chosenText_;
};

// The score rule written out: a good answer is worth 100 / n rounded up, a
// normal one half of that rounded up, and the total stops at 100.
int expectedScore(const std::vector<StageManager::kScore>& grades) {
    const int n = static_cast<int>(grades.size());
    const int good = (100 + n - 1) / n;
    int total = 0;
    for (const auto grade : grades) {
        if (grade == StageManager::kScoreGood) total += good;
        if (grade == StageManager::kScoreNormal) total += (good + 1) / 2;
    }
    return std::min(total, 100);
}

TEST_P(ReadThroughTest, ThePhoneChatOfTheFirstCharacterReadsWholeAndScoresItsGrades) {
    const auto volume = GetParam();
    auto& stages = StageManager::getInstance();
    GameManager::getInstance().setGameType(volume);
    stages.openStage(volume, 1);
    ScreenWalk walk(game_, [this](const std::string& name) { shot(name); });
    ASSERT_TRUE(walk.toStagePanel(1).tap("section/btn_line", 0).ok());

    std::vector<StageManager::kScore> grades;
    int question = -1;
    bool startShown = false;
    bool finished = false;
    for (int step = 0; step < 800 && !finished; ++step) {
        game_.play(0.25);
        if (game_.host().fullScreenView() != host::FullScreenView::None) game_.host().closeFullScreenView();
        if (auto* play = running<PlayScene>()) {
            if (game_.findNode("StartLayer")) {
                if (!startShown) shot("start_card");
                startShown = true;
                game_.tap({320, 568});
            } else if (play->getState() == PlayScene::kStateChoosing &&
                       question < GameManager::getInstance().getCurrentSectionIndex()) {
                question = GameManager::getInstance().getCurrentSectionIndex();
                readQuestion(question);
                grades.push_back(choose(question));
            } else if (play->getState() == PlayScene::kStateConfirming) {
                game_.advance(0.4);
                expectInBubble("answer", chosenText_);
                shot("q" + std::to_string(question + 1) + "_confirm");
                ASSERT_TRUE(game_.tapNode("confirm/btn_decision"));
            }
        } else if (auto* result = running<ResultScene>()) {
            if (engine::Node* trap = result->findDescendant("TrapAd")) {
                shot("q" + std::to_string(question + 1) + "_trap");
                ASSERT_FALSE(trap->getChildren().empty());
                game_.tap(HeadlessHarness::worldCenter(closeButtonOf(trap)));
                continue;
            }
            game_.advance(1.0);
            shot("q" + std::to_string(question + 1) + "_result");
            game_.tapNode("btn_ok");
        } else if (running<NextScene>()) {
            game_.advance(0.5);
            shot("q" + std::to_string(question + 1) + "_next");
            engine::Node* next = game_.findNode("btn_next");
            if (next && next->isVisible() && next->getParent()->isVisible()) {
                ASSERT_TRUE(game_.tapNode("btn_next"));
            } else {
                ASSERT_TRUE(game_.tapNode("btn_finish"));
            }
        } else if (auto* finish = running<FinishScene>()) {
            ASSERT_TRUE(game_.runUntil([finish] { return finish->isButtonsReady(); }, 10.0));
            game_.advance(1.0);
            shot("finish");
            auto* score = dynamic_cast<engine::ui::Text*>(game_.findNode("label_score"));
            ASSERT_NE(score, nullptr);
            EXPECT_EQ(score->getString(), std::to_string(expectedScore(grades)));
            finished = true;
        }
    }
    ASSERT_TRUE(finished) << "the chat never reached the finish screen";

    const auto stage = stages.getStageData(1);
    const auto chat = stage.sections.find(StageManager::kSituationLine);
    ASSERT_NE(chat, stage.sections.end());
    EXPECT_EQ(grades.size(), chat->second.size());
    for (const auto grade : {StageManager::kScoreGood, StageManager::kScoreNormal, StageManager::kScoreBad}) {
        EXPECT_NE(std::find(grades.begin(), grades.end(), grade), grades.end())
            << "grade " << grade << " never chosen";
    }
    EXPECT_EQ(stages.getStageScore(volume, 1, StageManager::kSituationLine), expectedScore(grades));
}

INSTANTIATE_TEST_SUITE_P(EveryVolume, ReadThroughTest,
                         ::testing::Values(StageManager::kDate1, StageManager::kDate2, StageManager::kDate3,
                                           StageManager::kFriend1, StageManager::kFriend2,
                                           StageManager::kFriend3),
                         [](const auto& test) { return StageManager::getResourceDirName(test.param); });

} // namespace
