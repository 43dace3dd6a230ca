// An author's local document is played in place of the stage file, and its
// edits come into play at the top or stage select screen, or at once on a
// warp's play screen, which is built again on the same question.
#include "PlayTestSupport.h"
#include "engine/text/Label.h"
#include "game/app/LiveContent.h"
#include "game/app/Warp.h"
#include "game/scenes/PlayScene.h"
#include "game/scenes/StageSelectScene.h"
#include "support/FileText.h"
#include "support/LogCapture.h"
#include "support/TempWritableDir.h"

#include <fstream>
#include <memory>

namespace {

using SM = StageManager;

// Each test starts from a written local copy that is already in play and reviewed once. Tests then
// change the file through edit or write, and let time pass with advance so that live_ notices it.
class LiveContentTest : public PlayTest {
protected:
    LiveContentTest() : path_(game_.writableDir().file("local.json")) {
        // Read before anything is played, so the destructor can compare the stored file with what
        // it held at the start.
        storedFile_ = readFileText(SM::stageFilePath());
        // The local copy differs from the stored stage file from the start.
        local_ = playStageFile();
        replace("名前1", "ローカルの名前");
        write(local_);
        // The document is handed over before the volumes are loaded, so that the stages come from
        // it.
        SM::getInstance().playDocument(local_);
        SM::getInstance().loadAllVolumes();
        GameManager::getInstance().setGameType(SM::kDate1);
        live_ = std::make_unique<LiveContent>(
            path_,
            [this](const std::string& text) {
                // The text is kept to show what was reviewed and how often. One finding is
                // returned per call, so the count of finding lines in the log equals the count of
                // reviews.
                reviewed_.push_back(text);
                return std::vector<std::string>{"a finding of the checker"};
            },
            0.0);
        live_->start();
    }
    ~LiveContentTest() override {
        EXPECT_EQ(readFileText(SM::stageFilePath()), storedFile_) << "the stored stage file was touched";
    }

    // Changes the first match in local_ and nothing on disk. The assertion sits in a void function
    // because it returns on failure, which a constructor cannot do; the caller goes on with local_
    // as it was.
    void replace(const std::string& from, const std::string& to) {
        const size_t at = local_.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        local_.replace(at, from.size(), to);
    }
    // The temporary stream closes at the end of the statement, so the file is whole before the
    // next advance. Binary mode keeps the bytes equal to the string, which the comparison with
    // reviewed_ relies on. local_ stays as it is.
    void write(const std::string& text) const {
        std::ofstream(path_, std::ios::binary | std::ios::trunc) << text;
    }
    void edit(const std::string& from, const std::string& to) {
        replace(from, to);
        write(local_);
    }

    // The index counts from 0, so 1 is the second question; at throws if there is none.
    static std::string question(int32_t stageId, SM::kSituationType situation, size_t index) {
        return SM::getInstance().getStageData(stageId).sections[situation].at(index).question;
    }
    // Takes the first child of the bubble as its label. A missing node, an empty one or another
    // type gives a marker text, so the comparison fails readably instead of crashing.
    std::string bubbleText() const {
        engine::Node* bubble = game_.findNode("question");
        auto* label = bubble && !bubble->getChildren().empty()
                          ? dynamic_cast<engine::Label*>(bubble->getChildren().front())
                          : nullptr;
        return label ? label->getString() : "<no question label>";
    }

    std::string path_;
    std::string storedFile_;
    std::string local_;
    std::vector<std::string> reviewed_;
    LogCapture log_;
    // Declared last and so destroyed first: its callback writes into reviewed_, which must outlive
    // it.
    std::unique_ptr<LiveContent> live_;
};

TEST_F(LiveContentTest, AnEditComesInAtTheStageSelectScreenWithTheCheckersFindingsLogged) {
    EXPECT_EQ(SM::getInstance().getStageData(1).name, "ローカルの名前")
        << "the local copy, not the stage file";
    game_.runScene(StageSelectScene::createScene());
    // Kept for its address alone, to tell a new screen from the old one; it is not to be
    // dereferenced after the edit.
    const auto* before = GameHarness::runningScreen<StageSelectScene>();
    edit("質問2", "書き直した質問");
    game_.advance(0.1);
    EXPECT_EQ(live_->getReloadCount(), 1);
    EXPECT_EQ(question(1, SM::kSituationLine, 1), "書き直した質問");
    const auto* after = GameHarness::runningScreen<StageSelectScene>();
    ASSERT_NE(after, nullptr);
    EXPECT_NE(after, before) << "the screen is built again on the new stages";
    ASSERT_EQ(reviewed_.size(), 2u) << "the document at the start and after its edit";
    EXPECT_EQ(reviewed_.back(), local_);
    // Two reviews with one finding each, the first made by start in the constructor. log_ is a
    // member, so it was already capturing then.
    EXPECT_EQ(log_.countMessage(path_ + ": a finding of the checker"), 2);
    EXPECT_EQ(log_.countContaining("its stages are in play (on the stage select screen)"), 1);

    game_.advance(0.5);
    EXPECT_EQ(live_->getReloadCount(), 1) << "an unchanged file is not read in again";
    EXPECT_EQ(reviewed_.size(), 2u);
}

TEST_F(LiveContentTest, OnAPlayScreenAnEditWaitsForTheStageSelectUnlessTheWarpOwnsThePlay) {
    // An empty string means the warp succeeded. The question is given counting from 1, so 2 is
    // section index 1.
    ASSERT_EQ(Warp::enter({SM::kDate1, 1, SM::kSituationLine, 2}), "");
    game_.advance(0.5);
    ASSERT_EQ(bubbleText(), "質問2");
    edit("質問2", "書き直した質問");
    game_.advance(0.5);
    EXPECT_TRUE(live_->hasPendingEdit()) << "a player's play keeps its stages";
    EXPECT_EQ(bubbleText(), "質問2");

    // The edit already waiting is taken up from here; the file is not written again.
    live_->followWarp();
    game_.advance(0.5);
    EXPECT_FALSE(live_->hasPendingEdit());
    ASSERT_NE(GameHarness::runningScreen<PlayScene>(), nullptr);
    EXPECT_EQ(bubbleText(), "書き直した質問") << "built again on the same question";
    EXPECT_EQ(textAt("label_rest"), "2問目");
    EXPECT_EQ(GameManager::getInstance().getCurrentSectionIndex(), 1);

    // The stage select screen beneath was made with the old stages: built again when it shows.
    ASSERT_TRUE(game_.tapNode("btn_retire"));
    game_.advance(0.1);
    ASSERT_TRUE(game_.tapNode("contents/btn_right"));
    game_.advance(1.0);
    ASSERT_NE(GameHarness::runningScreen<StageSelectScene>(), nullptr);
    // Leaving the play reads nothing in again, so the count stays at the one reload made on the
    // play screen.
    EXPECT_EQ(live_->getReloadCount(), 1);
}

TEST_F(LiveContentTest, AQuestionTheEditTookAwayGivesTheLastOneLeft) {
    ASSERT_EQ(Warp::enter({SM::kDate1, 1, SM::kSituationLine, 2}), "");
    live_->followWarp();
    game_.advance(0.5);
    // Stage 1's second chat question becomes a date question: the chat keeps one.
    edit("\"sectionId\": 2, \"type\": 1", "\"sectionId\": 3, \"type\": 2");
    game_.advance(0.5);
    EXPECT_EQ(live_->getReloadCount(), 1);
    // Index 1 is past the end of a chat with one question, so the play falls back to index 0.
    EXPECT_EQ(GameManager::getInstance().getCurrentSectionIndex(), 0);
    EXPECT_EQ(bubbleText(), "質問1");
    EXPECT_EQ(log_.countContaining("question 2 is no longer in"), 1);
}

TEST_F(LiveContentTest, ABrokenEditKeepsTheLastGoodStagesUntilItIsMended) {
    game_.runScene(StageSelectScene::createScene());
    const std::string good = local_;
    // Half of the JSON text leaves its brackets open, so it cannot be parsed. local_ still holds
    // the whole document.
    write(good.substr(0, good.size() / 2));
    game_.advance(0.1);
    // A document that cannot be read is dropped, not held back for a later screen.
    EXPECT_FALSE(live_->hasPendingEdit());
    EXPECT_EQ(live_->getReloadCount(), 0);
    EXPECT_EQ(log_.countContaining("is not well formed"), 1);
    EXPECT_EQ(SM::getInstance().getStageData(1).name, "ローカルの名前");

    write("[]");
    game_.advance(0.1);
    // The log count adds up over the test: one for the cut text and one for this valid JSON with
    // an array as its root.
    EXPECT_EQ(log_.countContaining("is not well formed"), 2) << "no object at the root: no stages to take";

    // edit starts from local_, which the two broken writes never changed, so the file becomes
    // whole again along with the new wording.
    edit("質問1", "直した質問");
    game_.advance(0.1);
    // The two refused documents were not counted as reloads.
    EXPECT_EQ(live_->getReloadCount(), 1);
    EXPECT_EQ(question(1, SM::kSituationLine, 0), "直した質問");
}

} // namespace
