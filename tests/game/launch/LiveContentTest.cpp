// An author's local document is played in place of the stage file, and its
// edits come into play at the top or stage select screen, or at once on a
// warp's play screen, which is built again on the same question.
#include "../scenes/PlayTestSupport.h"
#include "engine/text/Label.h"
#include "game/launch/LiveContent.h"
#include "game/launch/Warp.h"
#include "game/scenes/PlayScene.h"
#include "game/scenes/StageSelectScene.h"
#include "support/FileText.h"
#include "support/LogCapture.h"
#include "support/TempWritableDir.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sys/stat.h>
#include <thread>

namespace {

using SM = StageManager;

class LiveContentTest : public PlayTest {
protected:
    LiveContentTest() : path_(game_.writableDir().file("local.json")) {
        storedFile_ = readFileText(SM::stageFilePath());
        // The local copy differs from the stored stage file from the start.
        local_ = playStageFile();
        replace("名前1", "ローカルの名前");
        write(local_);
        SM::getInstance().playDocument(local_);
        SM::getInstance().loadAllVolumes();
        GameManager::getInstance().setGameType(SM::kDate1);
        live_ = std::make_unique<LiveContent>(
            path_,
            [this](const std::string& text) {
                reviewed_.push_back(text);
                return std::vector<std::string>{"a finding of the checker"};
            },
            0.0);
        live_->start();
    }
    ~LiveContentTest() override {
        EXPECT_EQ(readFileText(SM::stageFilePath()), storedFile_) << "the stored stage file was touched";
    }

    void replace(const std::string& from, const std::string& to) {
        const size_t at = local_.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        local_.replace(at, from.size(), to);
    }
    void write(const std::string& text) const {
        std::ofstream(path_, std::ios::binary | std::ios::trunc) << text;
    }
    // The document's name made a link to target, as an editor or a script may swap it.
    void linkTo(const std::string& target) const {
        const std::string link = path_ + ".link";
        std::filesystem::remove(link);
        std::filesystem::create_symlink(target, link);
        std::filesystem::rename(link, path_);
    }
    void edit(const std::string& from, const std::string& to) {
        replace(from, to);
        write(local_);
    }

    static std::string question(int32_t stageId, SM::kSituationType situation, size_t index) {
        return SM::getInstance().getStageData(stageId).sections[situation].at(index).question;
    }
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
    std::unique_ptr<LiveContent> live_;
};

TEST_F(LiveContentTest, AnEditComesInAtTheStageSelectScreenWithTheCheckersFindingsLogged) {
    EXPECT_EQ(SM::getInstance().getStageData(1).name, "ローカルの名前")
        << "the local copy, not the stage file";
    game_.runScene(StageSelectScene::createScene());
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
    EXPECT_EQ(log_.countMessage(path_ + ": a finding of the checker"), 2);
    EXPECT_EQ(log_.countContaining("its stages are in play (on the stage select screen)"), 1);

    game_.advance(0.5);
    EXPECT_EQ(live_->getReloadCount(), 1) << "an unchanged file is not read in again";
    EXPECT_EQ(reviewed_.size(), 2u);
}

TEST_F(LiveContentTest, OnAPlayScreenAnEditWaitsForTheStageSelectUnlessTheWarpOwnsThePlay) {
    ASSERT_EQ(Warp::enter({SM::kDate1, 1, SM::kSituationLine, 2}), "");
    game_.advance(0.5);
    ASSERT_EQ(bubbleText(), "質問2");
    edit("質問2", "書き直した質問");
    game_.advance(0.5);
    EXPECT_TRUE(live_->hasPendingEdit()) << "a player's play keeps its stages";
    EXPECT_EQ(bubbleText(), "質問2");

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
    EXPECT_EQ(GameManager::getInstance().getCurrentSectionIndex(), 0);
    EXPECT_EQ(bubbleText(), "質問1");
    EXPECT_EQ(log_.countContaining("question 2 is no longer in"), 1);
}

TEST_F(LiveContentTest, ABrokenEditKeepsTheLastGoodStagesUntilItIsMended) {
    game_.runScene(StageSelectScene::createScene());
    const std::string good = local_;
    write(good.substr(0, good.size() / 2));
    game_.advance(0.1);
    EXPECT_FALSE(live_->hasPendingEdit());
    EXPECT_EQ(live_->getReloadCount(), 0);
    EXPECT_EQ(log_.countContaining("is not well formed"), 1);
    EXPECT_EQ(SM::getInstance().getStageData(1).name, "ローカルの名前");

    write("[]");
    game_.advance(0.1);
    EXPECT_EQ(log_.countContaining("is not well formed"), 2) << "no object at the root: no stages to take";

    edit("質問1", "直した質問");
    game_.advance(0.1);
    EXPECT_EQ(live_->getReloadCount(), 1);
    EXPECT_EQ(question(1, SM::kSituationLine, 0), "直した質問");
}

// The document swapped for a link to a device that never ends: refused
// unread (the program once read /dev/zero until it ran out of memory), the
// last good stages kept, one log line saying why; the mended file comes in.
TEST_F(LiveContentTest, ADeviceOrAFileLargerThanADownloadIsRefusedAndTheLastGoodStagesStay) {
    game_.runScene(StageSelectScene::createScene());
    const std::string good = local_;
    int refusals = 0;
    for (const char* device : {"/dev/zero", "/dev/urandom"}) {
        SCOPED_TRACE(device);
        linkTo(device);
        game_.advance(0.1);
        game_.advance(0.1);
        EXPECT_EQ(log_.countContaining(path_ + " is a character device, not a regular file: not read"),
                  ++refusals)
            << "once for each swap";
        EXPECT_FALSE(live_->hasPendingEdit());
        EXPECT_EQ(live_->getReloadCount(), 0);
        EXPECT_EQ(SM::getInstance().getStageData(1).name, "ローカルの名前");
        std::filesystem::remove(path_);
    }

    // Beyond the download cap: refused before anything is read (a sparse file).
    write(good);
    game_.advance(0.1);
    ASSERT_EQ(live_->getReloadCount(), 0) << "the same text as before";
    ASSERT_EQ(::truncate(path_.c_str(), static_cast<off_t>(LiveContent::kMaxDocumentBytes) + 1), 0);
    game_.advance(0.1);
    EXPECT_EQ(log_.countContaining(" holds more than " + std::to_string(LiveContent::kMaxDocumentBytes) +
                                   " bytes: not read"),
              1);
    EXPECT_EQ(live_->getReloadCount(), 0);
    EXPECT_EQ(reviewed_.size(), 1u) << "nothing reviewed";

    std::filesystem::remove(path_);
    edit("質問1", "直した質問");
    game_.advance(0.1);
    EXPECT_EQ(live_->getReloadCount(), 1);
    EXPECT_EQ(question(1, SM::kSituationLine, 0), "直した質問");
}

// The document swapped for a link to a FIFO: the frame loop goes on (it
// once blocked for good in open(), waiting for a writer).
TEST_F(LiveContentTest, AFifoInTheDocumentsPlaceIsRefusedWithoutWaitingForAWriter) {
    game_.runScene(StageSelectScene::createScene());
    const std::string fifo = path_ + ".fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Should a read wait for a writer, writers come after a while, so that the test ends.
    std::atomic<bool> done{false};
    std::thread rescuer([&fifo, &done] {
        const auto from = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            if (std::chrono::steady_clock::now() < from) continue;
            const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) ::close(fd);
        }
    });
    linkTo(fifo);
    const auto started = std::chrono::steady_clock::now();
    game_.advance(0.1);
    game_.advance(0.1);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    done = true;
    rescuer.join();
    EXPECT_LT(seconds, 2.0) << "the frames waited for a writer";
    EXPECT_EQ(log_.countContaining(path_ + " is a FIFO, not a regular file: not read"), 1);
    EXPECT_EQ(live_->getReloadCount(), 0);
    EXPECT_EQ(SM::getInstance().getStageData(1).name, "ローカルの名前");
    std::filesystem::remove(path_);
    std::filesystem::remove(fifo);

    edit("質問1", "直した質問");
    game_.advance(0.1);
    EXPECT_EQ(live_->getReloadCount(), 1);
}

} // namespace
