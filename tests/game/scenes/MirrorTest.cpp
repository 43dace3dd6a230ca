#include "PlayTestSupport.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/ui/Mirror.h"
#include "game/scenes/FinishScene.h"
#include "game/scenes/NextScene.h"
#include "game/scenes/PlayScene.h"
#include "game/scenes/ResultScene.h"
#include "game/scenes/StageSelectScene.h"
#include "game/scenes/TopScene.h"

#include <rapidjson/document.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using engine::KeyCode;
using engine::ui::Mirror;
using engine::ui::MirrorNames;
using engine::ui::MirrorState;
using Names = std::vector<std::string>;

Names itemNames(const MirrorState& state) {
    Names names;
    for (const auto& item : state.items) names.push_back(item.name);
    return names;
}

int indexOf(const MirrorState& state, const std::string& name) {
    for (size_t i = 0; i < state.items.size(); ++i) {
        if (state.items[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

class MirrorTest : public PlayTest {
protected:
    MirrorTest()
        : mirror_(MirrorNames::parse(
              engine::FileUtils::getInstance().getStringFromFile("Common/mirror-names.json"))) {}

    PlayScene* showQuestion(StageManager::kSituationType situation = StageManager::kSituationLine) {
        GameManager::getInstance().setCurrentStageId(1, situation);
        game_.runScene(PlayScene::createScene());
        game_.advance(7.0); // the start card goes, the question comes
        return GameHarness::runningScreen<PlayScene>();
    }
    // Presses the item of that name as the page would.
    bool press(const std::string& name) {
        const MirrorState state = mirror_.look();
        const int index = indexOf(state, name);
        return index >= 0 && mirror_.press(mirror_.generation(), index);
    }

    Mirror mirror_;
};

// Each screen and layer offers what a touch could press now, by the names
// a person would say, in reading order; the screen's name and texts with it.
TEST_F(MirrorTest, EachScreenOffersItsButtonsByNameInReadingOrder) {
    const struct {
        const char* name;
        std::function<void()> show;
        const char* title;
        Names items;
        bool dialog;
    } cases[] = {
        {"top",
         [&] { game_.runScene(TopScene::createScene()); },
         "タイトル",
         {"プライバシーポリシー", "音楽", "デート編 Vol.1", "友だち編 Vol.1", "デート編 Vol.2",
          "友だち編 Vol.2", "デート編 Vol.3", "友だち編 Vol.3", "レビューを書く"},
         false},
        {"stage select",
         [&] { game_.runScene(StageSelectScene::createScene()); },
         "話す相手をえらぶ",
         {"タイトルへ", "名前1", "名前2 (ロック中)", "名前3 (ロック中)"},
         false},
        {"start card",
         [&] {
             GameManager::getInstance().setCurrentStageId(1, StageManager::kSituationLine);
             game_.runScene(PlayScene::createScene());
         },
         "質問",
         {"はじめる"},
         true},
        {"question",
         [&] { showQuestion(); },
         "質問",
         {"音楽", "答え1", "答え2", "答え3", "答え4", "ヒント", "プロフィール", "リタイア"},
         false},
        {"confirm",
         [&] {
             showQuestion();
             game_.pressKey(KeyCode::Digit2);
             game_.advance(0.6);
         },
         "質問",
         {"音楽", "考えなおす", "これに決める", "プロフィール", "リタイア"},
         false},
        {"retire dialog",
         [&] {
             showQuestion();
             game_.pressKey(KeyCode::Escape);
             game_.advance(0.3);
         },
         "質問",
         {"キャンセル", "OK"},
         true},
        {"profile",
         [&] {
             showQuestion();
             game_.tapNode("btn_profile");
             game_.advance(0.3);
         },
         "質問",
         {"OK"},
         true},
        {"result",
         [&] { game_.runScene(ResultScene::createScene(StageManager::kScoreGood)); },
         "答えの結果",
         {"この答えに意見を送る", "OK"},
         false},
        {"next question",
         [&] {
             GameManager::getInstance().setCurrentStageId(1, StageManager::kSituationLine);
             game_.runScene(NextScene::createScene());
         },
         "つぎの質問",
         {"つぎの質問へ"},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.show();
        game_.advance(0.5);
        const MirrorState state = mirror_.look();
        EXPECT_EQ(state.title, c.title);
        EXPECT_EQ(itemNames(state), c.items);
        EXPECT_EQ(state.dialog, c.dialog);
        for (const auto& item : state.items) {
            EXPECT_GT(item.box.size.width, 0) << item.name;
            EXPECT_GE(item.box.getMinX(), 0) << item.name;
            EXPECT_LE(item.box.getMaxY(), 1) << item.name;
        }
    }
}

// The play screen's texts are its number and question (the answers are
// items); the question is announced once, as it comes.
TEST_F(MirrorTest, TheQuestionIsReadAndAnnouncedOnce) {
    showQuestion();
    const MirrorState state = mirror_.look();
    EXPECT_EQ(state.texts, (Names{"1問目", "質問1"}));
    EXPECT_EQ(state.announcement, "1問目\n質問1");

    rapidjson::Document first;
    first.Parse(mirror_.report().c_str());
    ASSERT_TRUE(first.IsObject());
    EXPECT_STREQ(first["announce"].GetString(), "1問目\n質問1");
    EXPECT_EQ(mirror_.report(), "") << "nothing changed: nothing to report";

    // The ring moves: reported, but the question is not said again.
    game_.pressKey(KeyCode::Tab);
    game_.pressKey(KeyCode::Tab);
    rapidjson::Document moved;
    moved.Parse(mirror_.report().c_str());
    ASSERT_TRUE(moved.IsObject());
    EXPECT_FALSE(moved.HasMember("announce"));
}

// Pressing through the mirror is pressing as the keys do: an answer as its
// digit, a button as Enter on it, with their sounds and flow.
TEST_F(MirrorTest, PressingAnItemPlaysTheQuestionAsATapWould) {
    PlayScene* play = showQuestion();
    ASSERT_NE(play, nullptr);
    const int tapsBefore = taps();
    ASSERT_TRUE(press("答え2"));
    EXPECT_EQ(play->getSelectedIndex(), 2);
    EXPECT_EQ(play->getState(), PlayScene::kStateChosen);
    EXPECT_EQ(taps(), tapsBefore + 1);

    // A second press of what went is refused: the items are of another generation.
    const int stale = mirror_.generation();
    game_.advance(0.6);
    EXPECT_EQ(mirror_.look().announcement, "");
    EXPECT_FALSE(mirror_.press(stale, 1));
    EXPECT_EQ(play->getSelectedIndex(), 2);

    ASSERT_TRUE(press("これに決める"));
    game_.advance(1.0);
    ASSERT_NE(GameHarness::runningScreen<ResultScene>(), nullptr);
    EXPECT_EQ(mirror_.look().announcement, "よい答え") << "答え2 is graded good; the document has no reply";
}

// The ring's button is the focused item once the ring shows, and focusing an
// item through the mirror moves the ring there.
TEST_F(MirrorTest, TheFocusedItemIsTheRingsAndFocusingMovesTheRing) {
    showQuestion();
    const auto focusedName = [&] {
        for (const auto& item : mirror_.look().items)
            if (item.focused) return item.name;
        return std::string("(none)");
    };
    EXPECT_EQ(focusedName(), "(none)") << "no key used yet: no ring";
    game_.pressKey(KeyCode::Tab);
    EXPECT_EQ(focusedName(), "音楽");
    const MirrorState state = mirror_.look();
    ASSERT_TRUE(mirror_.focus(mirror_.generation(), indexOf(state, "リタイア")));
    EXPECT_EQ(focusedName(), "リタイア");
    EXPECT_FALSE(mirror_.focus(mirror_.generation(), indexOf(state, "答え1"))) << "an answer has no ring";
    game_.pressKey(KeyCode::Enter);
    game_.advance(0.3);
    EXPECT_TRUE(mirror_.look().dialog) << "Enter pressed the ring's button, リタイア";
}

// The music switch says whether the music is on, and says it again once
// pressed; no other button is a switch.
TEST_F(MirrorTest, TheMusicSwitchSaysWhetherItIsOn) {
    showQuestion();
    const auto musicOn = [&]() -> std::optional<bool> {
        const MirrorState state = mirror_.look();
        const int index = indexOf(state, "音楽");
        if (index < 0) return std::nullopt;
        for (const auto& item : state.items) {
            if (item.name != "音楽") {
                EXPECT_FALSE(item.switchedOn) << item.name << " is no switch";
            }
        }
        return state.items[static_cast<size_t>(index)].switchedOn;
    };
    const bool before = GameManager::getInstance().isSoundEnable();
    EXPECT_EQ(musicOn(), std::optional<bool>(before));
    ASSERT_TRUE(press("音楽"));
    game_.advance(0.1);
    EXPECT_EQ(GameManager::getInstance().isSoundEnable(), !before);
    EXPECT_EQ(musicOn(), std::optional<bool>(!before));

    rapidjson::Document reported;
    reported.Parse(mirror_.toJson(mirror_.look(), false).c_str());
    ASSERT_TRUE(reported.IsObject());
    for (const auto& item : reported["items"].GetArray()) {
        const std::string name = item["name"].GetString();
        EXPECT_EQ(item.HasMember("pressed"), name == "音楽") << name;
        if (name == "音楽") {
            EXPECT_EQ(item["pressed"].GetBool(), !before);
        }
    }
}

// The retire question is a dialog with its message; its buttons go by kind.
TEST_F(MirrorTest, ADialogIsItsMessageAndItsButtons) {
    showQuestion();
    ASSERT_TRUE(press("リタイア"));
    game_.advance(0.3);
    const MirrorState state = mirror_.look();
    ASSERT_TRUE(state.dialog);
    EXPECT_EQ(state.dialogTitle, "お知らせ");
    ASSERT_EQ(state.dialogTexts.size(), 1u);
    EXPECT_EQ(state.announcement, state.dialogTexts.front());
    ASSERT_TRUE(press("キャンセル"));
    game_.advance(0.5);
    EXPECT_FALSE(mirror_.look().dialog);
    EXPECT_NE(GameHarness::runningScreen<PlayScene>(), nullptr);
}

// A table that is no table: the buttons still show, by their node names.
TEST_F(MirrorTest, WithoutItsTableTheButtonsGoByTheirNodeNames) {
    Mirror bare(MirrorNames::parse("{not json"));
    game_.runScene(ResultScene::createScene(StageManager::kScoreGood));
    game_.advance(0.5);
    EXPECT_EQ(itemNames(bare.look()), (Names{"btn_report", "btn_ok"}));
}

} // namespace
