// The look back at the answers (ふりかえり): opened from the finish screen,
// every question of the situation in order with the answer chosen, its
// stamp and the good answers; a list that scrolls; and the way back to the
// finish screen, whose flows then go on.
#include "FinishFixture.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "game/app/AppInfo.h"
#include "game/data/GameManager.h"
#include "game/scenes/AnswerReviewScene.h"
#include "game/scenes/FinishScene.h"
#include "game/scenes/GradeStamp.h"

#include <string>
#include <vector>

namespace {

using engine::Vec2;
using SM = StageManager;

// One question of the smartphone situation: the grades of its four answers.
struct Question {
    std::string text;
    int scores[4];
    // The character's reply to each answer, "" for none.
    std::vector<std::string> reactions = {};
};

std::string document(const std::vector<Question>& questions, int situation = 1) {
    std::string sections;
    for (size_t i = 0; i < questions.size(); ++i) {
        const Question& q = questions[i];
        if (!sections.empty()) sections += ",";
        sections += R"({"sectionId": )" + std::to_string(i + 1) + R"(, "type": )" +
                    std::to_string(situation) + R"(, "text_question": ")" + q.text + "\"";
        for (size_t k = 0; k < q.reactions.size(); ++k) {
            if (!q.reactions[k].empty())
                sections += ", \"text_reaction_" + std::to_string(k + 1) + "\": \"" + q.reactions[k] + "\"";
        }
        for (int k = 0; k < 4; ++k) {
            sections += ", \"text_answer_" + std::to_string(k + 1) + "\": \"" + q.text + "の答え" +
                        std::to_string(k + 1) + "\", \"score" + std::to_string(k + 1) +
                        "\": " + std::to_string(q.scores[k]);
        }
        sections += "}";
    }
    return R"({"data_date_1": [{"stageId": 1, "charaId": 2, "name": "葵", "section": [)" + sections + "]}]}";
}

class AnswerReviewSceneTest : public FinishFixture {
protected:
    AnswerReviewSceneTest() {
        AppInfo::getInstance().shareLink = "https://quillmere.example/app";
        game_.runScene(below_.get());
    }

    // Plays the situation with these choices (-1: none recorded) and opens
    // the finish screen over the stage select stand-in.
    void play(const std::vector<Question>& questions, const std::vector<int>& choices,
              SM::kSituationType situation = SM::kSituationLine) {
        startPlay(document(questions, situation), 1, situation);
        auto& manager = GameManager::getInstance();
        for (const int choice : choices) {
            if (choice >= 0) manager.setCurrentAnswer(choice);
            manager.incrementCurrentSectionIndex();
        }
        engine::Scene* scene = FinishScene::createScene();
        finish_ = dynamic_cast<FinishScene*>(scene->getChildren().at(0));
        engine::Director::getInstance()->pushScene(scene);
        game_.advance(0.0);
    }

    // Taps the finish screen's button once it acts; true when the answers came up.
    bool openAnswers() {
        EXPECT_TRUE(waitFor([this] { return finish_->isButtonsReady(); }));
        EXPECT_TRUE(game_.tapNode("btn_answers"));
        game_.advance(0.6);
        return GameHarness::runningScreen<AnswerReviewScene>() != nullptr;
    }

    engine::ui::ScrollView* list() const {
        return dynamic_cast<engine::ui::ScrollView*>(game_.findNode("list/scroll"));
    }
    // The card's top and bottom in the world, and whether the list shows it whole.
    bool showsWhole(const std::string& card) const {
        const engine::Node* node = game_.findNode("scroll/" + card);
        const engine::Node* frame = game_.findNode("list");
        if (!node || !frame) return false;
        const float top = node->convertToWorldSpace(Vec2(0, 0)).y;
        const engine::Node* bottomPiece = node->getChildByName("card_bottom");
        const float bottom = bottomPiece ? bottomPiece->convertToWorldSpace(Vec2(0, 0)).y : top;
        const float frameBottom = frame->convertToWorldSpace(Vec2(0, 0)).y;
        return bottom >= frameBottom - 0.5f && top <= frameBottom + frame->getContentSize().height + 0.5f;
    }
    // The texts shown on a card (visible text nodes, in drawing order).
    std::vector<std::string> cardTexts(const std::string& card) const {
        std::vector<std::string> texts;
        const engine::Node* node = game_.findNode("scroll/" + card);
        if (!node) return texts;
        for (const engine::Node* child : node->getChildren()) {
            if (const auto* text = dynamic_cast<const engine::ui::Text*>(child); text && text->isVisible())
                texts.push_back(text->getString());
        }
        return texts;
    }

    engine::RefPtr<engine::Scene> below_ = engine::Scene::create();
    FinishScene* finish_ = nullptr;
};

const std::vector<Question> kFour = {
    {"一問目", {2, 1, 0, 0}},
    {"二問目", {0, 2, 1, 0}},
    {"三問目", {2, 0, 0, 2}},
    {"四問目", {1, 2, 0, 0}},
};

TEST_F(AnswerReviewSceneTest, EveryQuestionInOrderWithTheAnswerChosenItsStampAndTheGoodOnes) {
    play(kFour, {0, 2, 1, -1});
    ASSERT_TRUE(openAnswers());
    keepFrame("answer_review");
    EXPECT_EQ(textAt("label_title"), "葵 ／ スマホでやりとり編");
    EXPECT_FALSE(game_.findNode("label_empty")->isVisible());

    // A good answer needs nothing more; the others show the good ones.
    EXPECT_EQ(cardTexts("card_1"),
              (std::vector<std::string>{"1問目", "一問目", "あなたの答え ・ バッチリ！", "一問目の答え1"}));
    EXPECT_EQ(cardTexts("card_2"),
              (std::vector<std::string>{"2問目", "二問目", "あなたの答え ・ まあまあ", "二問目の答え3",
                                        "いい答えは…", "二問目の答え2"}));
    EXPECT_EQ(cardTexts("card_3"),
              (std::vector<std::string>{"3問目", "三問目", "あなたの答え ・ ざんねん", "三問目の答え2",
                                        "いい答えは…", "三問目の答え1", "三問目の答え4"}));
    EXPECT_EQ(cardTexts("card_4"),
              (std::vector<std::string>{"4問目", "四問目", "あなたの答え", "（答えていません）",
                                        "いい答えは…", "四問目の答え2"}));
    // Each grade drawn with the result screen's stamp.
    EXPECT_TRUE(showsImage("card_1/grade", GradeStamp::picture(SM::kScoreGood)));
    EXPECT_TRUE(showsImage("card_2/grade", GradeStamp::picture(SM::kScoreNormal)));
    EXPECT_TRUE(showsImage("card_3/grade", GradeStamp::picture(SM::kScoreBad)));
    EXPECT_FALSE(game_.findNode("card_4/grade")->isVisible());
    EXPECT_FALSE(game_.findNode("card_1/grade_good")->isVisible());
    EXPECT_TRUE(game_.findNode("card_3/grade_good")->isVisible());

    // In order down the list, and no piece of a card over another.
    float above = 1e9f;
    for (int n = 1; n <= 4; ++n) {
        const engine::Node* card = game_.findNode("scroll/card_" + std::to_string(n));
        ASSERT_NE(card, nullptr);
        EXPECT_LT(card->getPositionY(), above);
        above = card->getPositionY();
        float lowest = 1e9f;
        for (const engine::Node* piece : card->getChildren()) {
            if (!piece->isVisible() || !dynamic_cast<const engine::ui::Text*>(piece)) continue;
            const engine::Rect box = piece->getBoundingBox();
            EXPECT_LE(box.getMaxY(), lowest + 0.5f) << "overlaps the piece above: " << piece->getName();
            lowest = box.getMinY();
        }
    }
}

// The character's reply to the answer chosen stands under it, with its
// caption; an answer without one, or no answer, shows none.
TEST_F(AnswerReviewSceneTest, TheReplyToTheAnswerChosenStandsUnderIt) {
    const std::vector<Question> questions = {
        {"一問目", {2, 1, 0, 0}, {"ほんと？うれしい！", "", "そうなんだ", ""}},
        {"二問目", {0, 2, 1, 0}, {"えっ……", "", "", ""}},
        {"三問目",
         {2, 0, 0, 1},
         {"そう言ってもらえると、今日ここに来てよかったなって思えるよ。ありがとう", "", "", "ふうん"}},
        {"四問目", {1, 2, 0, 0}, {"まあね", "", "", ""}},
    };
    for (const auto situation : {SM::kSituationLine, SM::kSituationDate}) {
        SCOPED_TRACE(situation);
        play(questions, {0, 2, 0, -1}, situation);
        ASSERT_TRUE(openAnswers());
        keepFrame(std::string("answer_review_reactions_") +
                  (situation == SM::kSituationLine ? "line" : "date"));
        EXPECT_EQ(cardTexts("card_1"),
                  (std::vector<std::string>{"1問目", "一問目", "あなたの答え ・ バッチリ！", "一問目の答え1",
                                            "葵のひとこと", "ほんと？うれしい！"}));
        EXPECT_EQ(cardTexts("card_2"),
                  (std::vector<std::string>{"2問目", "二問目", "あなたの答え ・ まあまあ", "二問目の答え3",
                                            "いい答えは…", "二問目の答え2"}));
        EXPECT_EQ(cardTexts("card_3")[4], "葵のひとこと");
        EXPECT_EQ(cardTexts("card_4"),
                  (std::vector<std::string>{"4問目", "四問目", "あなたの答え", "（答えていません）",
                                            "いい答えは…", "四問目の答え2"}));
        // A reply of two lines pushes what follows down: nothing overlaps, and
        // the card ends below its last text.
        for (const char* name : {"card_1", "card_3"}) {
            const engine::Node* card = game_.findNode(std::string("scroll/") + name);
            ASSERT_NE(card, nullptr);
            float lowest = 1e9f;
            for (const engine::Node* piece : card->getChildren()) {
                if (!piece->isVisible() || !dynamic_cast<const engine::ui::Text*>(piece)) continue;
                const engine::Rect box = piece->getBoundingBox();
                EXPECT_LE(box.getMaxY(), lowest + 0.5f)
                    << name << ": overlaps the piece above: " << piece->getName();
                lowest = box.getMinY();
            }
            EXPECT_LE(card->getChildByName("card_bottom")->getPositionY(), lowest);
        }
        game_.tapNode("btn_close");
        game_.advance(0.6);
    }
}

// Eight questions are longer than the screen: a finger, a flick and the
// wheel bring the last card into view; two fit and do not move.
TEST_F(AnswerReviewSceneTest, AListLongerThanTheScreenScrollsToItsLastQuestion) {
    std::vector<Question> eight;
    for (int n = 1; n <= 8; ++n)
        eight.push_back({"とても長い質問のテキストで、二行にわたるくらいの長さにしておく" + std::to_string(n),
                         {0, 1, 2, 0}});
    play(eight, {0, 1, 0, 1, 0, 1, 0, 1});
    ASSERT_TRUE(openAnswers());
    engine::ui::ScrollView* view = list();
    ASSERT_NE(view, nullptr);
    ASSERT_GT(view->getMaxScrollOffset(), 0);
    EXPECT_TRUE(showsWhole("card_1"));
    EXPECT_FALSE(showsWhole("card_8"));

    const Vec2 middle = game_.worldCenter(game_.findNode("list"));
    game_.press(middle);
    game_.frame();
    game_.move(middle + Vec2(0, 150));
    game_.release(middle + Vec2(0, 150));
    EXPECT_NEAR(view->getScrollOffset(), 150, 0.5);
    game_.press(middle);
    for (int step = 1; step <= 6; ++step) {
        game_.frame();
        game_.move(middle + Vec2(0, 40.0f * static_cast<float>(step)));
    }
    game_.release(middle + Vec2(0, 240));
    EXPECT_TRUE(view->isGliding()) << "a flick glides on";
    game_.advance(3.0);
    EXPECT_GT(view->getScrollOffset(), 150 + 240 + 100);
    EXPECT_TRUE(game_.wheel(middle, -100));
    EXPECT_TRUE(view->isScrolledToEnd());
    EXPECT_TRUE(showsWhole("card_8"));
    EXPECT_FALSE(showsWhole("card_1"));
    keepFrame("answer_review_end");
    EXPECT_TRUE(game_.wheel(middle, 100));
    EXPECT_EQ(view->getScrollOffset(), 0);

    game_.tapNode("btn_close");
    game_.advance(0.6);
    play({eight[0], eight[1]}, {2, 2});
    ASSERT_TRUE(openAnswers());
    EXPECT_EQ(list()->getMaxScrollOffset(), 0);
    EXPECT_FALSE(game_.wheel(middle, -1)) << "nothing to scroll";
}

// The close button comes back to the same finish screen, its rectangle up
// again (it would lie over the list, so it goes while the list shows); the
// finish screen then shares, asks for a review and finishes as before.
TEST_F(AnswerReviewSceneTest, CloseComesBackToTheFinishScreenWhoseFlowsGoOn) {
    AppInfo::getInstance().reviewCount = 1;
    play(kFour, {0, 1, 2, 3});
    const size_t scenes = engine::Director::getInstance()->getSceneCount();
    ASSERT_TRUE(waitFor([this] { return finish_->isButtonsReady(); }));
    ASSERT_EQ(game_.host().rectangles().count(4), 1u);
    const int tapsBefore = taps();
    ASSERT_TRUE(openAnswers());
    EXPECT_EQ(taps(), tapsBefore + 1);
    EXPECT_EQ(game_.host().rectangles().count(4), 0u);
    EXPECT_EQ(engine::Director::getInstance()->getSceneCount(), scenes + 1);

    // Two presses before the fade: one way back.
    ASSERT_TRUE(game_.tapNode("btn_close"));
    ASSERT_TRUE(game_.tapNode("btn_close"));
    game_.advance(0.6);
    ASSERT_EQ(GameHarness::runningScreen<FinishScene>(), finish_);
    EXPECT_EQ(engine::Director::getInstance()->getSceneCount(), scenes);
    EXPECT_EQ(game_.host().rectangles().count(4), 1u);

    ASSERT_TRUE(game_.tapNode("btn_share"));
    EXPECT_EQ(lastField("shareTwitter", "image"), finish_->getScreenshotPath());
    ASSERT_TRUE(openAnswers()) << "opens again";
    game_.tapNode("btn_close");
    game_.advance(0.6);
    ASSERT_TRUE(game_.tapNode("btn_finish"));
    ASSERT_NE(game_.findNode("btn_yes"), nullptr) << "the review request of every finish";
    game_.advance(0.3);
    ASSERT_TRUE(game_.tapNode("btn_no"));
    game_.advance(0.6);
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), below_.get());
}

// Before the screenshot is done the button does nothing; then one press,
// however quick the second, opens one review.
TEST_F(AnswerReviewSceneTest, TheAnswersButtonWaitsForTheScreenAndOpensOnce) {
    play(kFour, {0, 0, 0, 0});
    const size_t scenes = engine::Director::getInstance()->getSceneCount();
    ASSERT_TRUE(game_.tapNode("btn_answers"));
    game_.advance(0.0);
    EXPECT_EQ(engine::Director::getInstance()->getSceneCount(), scenes);
    EXPECT_EQ(taps(), 0);
    ASSERT_TRUE(waitFor([this] { return finish_->isButtonsReady(); }));
    ASSERT_TRUE(game_.tapNode("btn_answers"));
    ASSERT_TRUE(game_.tapNode("btn_answers"));
    game_.advance(0.6);
    EXPECT_EQ(engine::Director::getInstance()->getSceneCount(), scenes + 1);
    EXPECT_NE(GameHarness::runningScreen<AnswerReviewScene>(), nullptr);
    EXPECT_EQ(taps(), 1);
}

// A desktop player reads the list with the up and down keys and leaves with
// Escape, as the close button does.
TEST_F(AnswerReviewSceneTest, TheKeysScrollTheListAndEscapeCloses) {
    std::vector<Question> eight;
    for (int n = 1; n <= 8; ++n) eight.push_back({"質問" + std::to_string(n), {2, 1, 0, 0}});
    play(eight, {1, 1, 1, 1, 1, 1, 1, 1});
    ASSERT_TRUE(openAnswers());
    engine::ui::ScrollView* view = list();
    ASSERT_GT(view->getMaxScrollOffset(), 2 * engine::ui::ScrollView::kWheelStep);
    game_.pressKey(engine::KeyCode::Down);
    game_.pressKey(engine::KeyCode::Down);
    EXPECT_FLOAT_EQ(view->getScrollOffset(), 2 * engine::ui::ScrollView::kWheelStep);
    game_.pressKey(engine::KeyCode::Up);
    EXPECT_FLOAT_EQ(view->getScrollOffset(), engine::ui::ScrollView::kWheelStep);
    game_.pressKey(engine::KeyCode::Escape);
    game_.advance(0.6);
    EXPECT_EQ(GameHarness::runningScreen<FinishScene>(), finish_);
}

TEST_F(AnswerReviewSceneTest, ASituationWithoutQuestionsSaysSo) {
    play({}, {});
    ASSERT_TRUE(openAnswers());
    EXPECT_TRUE(game_.findNode("label_empty")->isVisible());
    EXPECT_EQ(game_.findNode("scroll/card_1"), nullptr);
    EXPECT_EQ(list()->getMaxScrollOffset(), 0);
}

} // namespace
