/*
 * Carries edits of one file on disk into the running game in two steps. poll notices a changed
 * file, reads and checks it, and parks a good text in pending_; applyWhereAllowed hands that text
 * to StageManager once the running screen may be replaced. Both are driven by the per-frame update
 * that start registers. A newer good edit overwrites one still waiting, so only the latest reaches
 * the game.
 */
#include "game/launch/LiveContent.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scheduler/Scheduler.h"
#include "game/data/GameManager.h"
#include "game/data/PlayPoint.h"
#include "game/data/StageFileReader.h"
#include "game/scenes/PlayScene.h"
#include "game/scenes/StageSelectScene.h"
#include "game/scenes/TopScene.h"

#include <chrono>
#include <sys/stat.h>

namespace {

constexpr const char* kTag = "content";
// File times move in steps: whole seconds on some file systems, a
// scheduler tick on the others. A file changed within one step of being
// read may change again without its time moving.
constexpr int64_t kFineStepNs = 20'000'000;
constexpr int64_t kCoarseStepNs = 2'000'000'000;

int64_t wallClockNs() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

double steadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// JSON with an object at its root: what the game can take stages from.
bool isWellFormed(const std::string& text) {
    // The reader works on a copy, so parsing cannot alter the text that later becomes pending_.
    std::string copy = text;
    const StageFileReading reading = StageFileReader::read(copy);
    return reading.parsed && reading.rootIsObject;
}

// A missing stage and a stage without the situation both count as 0, which rebuildPlay takes as
// "no longer there".
int32_t questionCount(const StageManager::StageData* stage, StageManager::kSituationType situation) {
    if (!stage) return 0;
    const auto questions = stage->sections.find(situation);
    return questions == stage->sections.end() ? 0 : static_cast<int32_t>(questions->second.size());
}

// The screen is taken to be the scene's first child. Null when there is no scene or it is empty;
// the casts in applyWhereAllowed then all fail and nothing is replaced.
engine::Node* runningScreen() {
    const engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    return scene && !scene->getChildren().empty() ? scene->getChildren().front() : nullptr;
}

} // namespace

LiveContent::LiveContent(std::string path, Review review, double pollSeconds)
    : path_(std::move(path)), review_(std::move(review)), pollSeconds_(pollSeconds) {}

LiveContent::~LiveContent() {
    // The scheduled callback captures this, so it has to be gone before the object is.
    if (engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler())
        scheduler->unscheduleUpdate(this);
}

void LiveContent::start() {
    const engine::FileUtils::RegularFileReading reading =
        engine::FileUtils::readRegularFile(path_, kMaxDocumentBytes);
    if (!reading.ok) {
        refusal_ = reading.error;
        engine::Log::warning(kTag, reading.error + ": not read");
    }
    // Following begins even after a refusal, so a file put right later is still picked up.
    start(reading.text);
}

void LiveContent::start(std::string text) {
    // Taken before the text was read: a later edit moves it.
    seen_ = stampOf(path_);
    // The longer step is used here whatever the file system: a file changed less than two seconds
    // ago is simply read once more by poll, and an equal text ends there.
    settled_ = seen_.modified + kCoarseStepNs < wallClockNs();
    lastText_ = std::move(text);
    logReview(lastText_);
    lastPoll_ = steadySeconds();
    engine::Director::getInstance()->getScheduler()->scheduleUpdate(
        this, [this](float) { update(); }, 0, false);
}

void LiveContent::update() {
    const double now = steadySeconds();
    // Measured on the steady clock, so setting the system time neither stalls nor hurries the
    // polling.
    if (now - lastPoll_ >= pollSeconds_) {
        lastPoll_ = now;
        poll();
    }
    // Tried on each frame while something waits, not at the polling rate, because the screen can
    // change at any moment between two polls.
    if (hasPending_ || stageSelectStale_) applyWhereAllowed();
}

LiveContent::FileStamp LiveContent::stampOf(const std::string& path) {
    struct stat info {};
    // A failed stat gives the default stamp, whose size of -1 tells poll that the file cannot be
    // reached. The inode is part of the stamp so that a different file moved into place shows even
    // with equal size and time.
    if (::stat(path.c_str(), &info) != 0) return {};
    const int64_t modified = static_cast<int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec;
    return {modified, static_cast<int64_t>(info.st_size), static_cast<uint64_t>(info.st_ino)};
}

void LiveContent::poll() {
    const FileStamp stamp = stampOf(path_);
    // An equal stamp is enough only once settled; until then the file is read again on each poll.
    if (stamp == seen_ && settled_) return;
    // Taken before the read, so that a write during or after the read is judged against a time no
    // later than the read itself.
    const int64_t readAt = wallClockNs();
    seen_ = stamp;
    // A time without a fraction may come from a file system that counts whole seconds. Modified at
    // 100.000 s and read at 101 s is not settled, since 102 is not below 101; modified at 100.350
    // s and read at 100.400 s is, since 100.370 is below it.
    const int64_t step = stamp.modified % 1'000'000'000 == 0 ? kCoarseStepNs : kFineStepNs;
    settled_ = stamp.modified + step < readAt;
    if (stamp.size < 0) {
        if (!unreadableLogged_)
            engine::Log::warning(kTag, path_ + " cannot be read; the stages in play stay until it is back");
        unreadableLogged_ = true;
        return;
    }
    unreadableLogged_ = false;
    engine::FileUtils::RegularFileReading reading =
        engine::FileUtils::readRegularFile(path_, kMaxDocumentBytes);
    if (!reading.ok) {
        // Logged again only when the reason or the file's stamp differs from the last refusal, not
        // on each poll.
        if (reading.error != refusal_ || !(stamp == refusedStamp_))
            engine::Log::error(kTag, reading.error + ": not read; the last good stages stay in play");
        refusal_ = reading.error;
        refusedStamp_ = stamp;
        return;
    }
    refusal_.clear();
    std::string text = std::move(reading.text);
    // Repeated reads of an unsettled file, a save without changes and a file that returns with its
    // old text all end here.
    if (text == lastText_) return;
    // Remembered before it is checked, so a broken text is reported once. Undoing the break gives
    // a text that differs from this one and is taken as a new edit.
    lastText_ = std::move(text);
    takeEdit(lastText_);
}

void LiveContent::takeEdit(const std::string& text) {
    engine::Log::info(kTag, path_ + " changed");
    logReview(text);
    // A good edit that is still waiting stays in pending_ when a broken one follows, and still
    // comes in.
    if (!isWellFormed(text)) {
        engine::Log::error(
            kTag, path_ + " is not well formed (" +
                      (review_ ? "see where it broke above" : "not JSON with an object at its root") +
                      "): the last good stages stay in play");
        return;
    }
    pending_ = text;
    hasPending_ = true;
    engine::Log::info(kTag,
                      path_ + " is well formed: its stages come in at the next top or stage select " +
                          std::string(warpPlay_ ? "screen, or now on the warp's play screen" : "screen"));
}

void LiveContent::logReview(const std::string& text) const {
    if (!review_) return;
    const std::vector<std::string> lines = review_(text);
    for (const std::string& line : lines) engine::Log::info(kTag, path_ + ": " + line);
    if (lines.empty()) engine::Log::info(kTag, path_ + ": no problems found");
}

void LiveContent::applyWhereAllowed() {
    engine::Director* director = engine::Director::getInstance();
    // Never in the middle of a change of screen, nor in place of one asked for.
    if (director->isInTransition() || director->hasPendingScene()) return;
    engine::Node* screen = runningScreen();
    if (dynamic_cast<TopScene*>(screen)) {
        warpPlay_ = false;
        stageSelectStale_ = false;
        if (!hasPending_) return;
        putInPlay("top");
        director->replaceScene(TopScene::createScene());
        return;
    }
    if (dynamic_cast<StageSelectScene*>(screen)) {
        warpPlay_ = false;
        // After a warp's play was rebuilt, this screen still shows the old stages when the play
        // pops, so it is built again even with no new edit.
        if (!hasPending_ && !stageSelectStale_) return;
        if (hasPending_) putInPlay("stage select");
        stageSelectStale_ = false;
        director->replaceScene(StageSelectScene::createScene());
        return;
    }
    auto* play = dynamic_cast<PlayScene*>(screen);
    // A decided answer is on its way to the result screen: that goes first.
    if (!play || !warpPlay_ || !hasPending_ || play->getState() == PlayScene::kStateDecided) return;
    // The stages go in before the rebuild, because rebuildPlay counts the questions StageManager
    // holds by then.
    putInPlay("play");
    stageSelectStale_ = true;
    rebuildPlay();
}

void LiveContent::putInPlay(const char* screen) {
    auto& stages = StageManager::getInstance();
    stages.playDocument(pending_);
    stages.reloadVolumes(GameManager::getInstance().getCurrentGameType());
    pending_.clear();
    hasPending_ = false;
    ++reloads_;
    engine::Log::info(kTag, path_ + ": its stages are in play (on the " + screen + " screen)");
}

// The same question again, of the stages now in play; the nearest one left
// when the edit took it away.
void LiveContent::rebuildPlay() {
    auto& game = GameManager::getInstance();
    const auto records = StageManager::getInstance().getVolumeStages(game.getCurrentGameType());
    const int32_t count =
        questionCount(findStage(records, game.getCurrentStageId()), game.getCurrentSituation());
    engine::Director* director = engine::Director::getInstance();
    if (count == 0) {
        engine::Log::warning(kTag, "the situation in play is no longer in " + path_ +
                                       ": back to the stage select screen");
        // The stage select screen this returns to is rebuilt in turn, since stageSelectStale_ was
        // set before the call.
        director->popSceneWithTransition(0.5f);
        return;
    }
    // The index counts from 0, the log from 1. With index 7 and 5 questions left, the log names
    // question 8 and its replacement 5, and play starts at index 4.
    if (game.getCurrentSectionIndex() >= count) {
        engine::Log::warning(kTag, "question " + std::to_string(game.getCurrentSectionIndex() + 1) +
                                       " is no longer in " + path_ + ": its last question, " +
                                       std::to_string(count) + ", instead");
        game.startPlayAt(game.getCurrentStageId(), game.getCurrentSituation(), count - 1);
    }
    director->replaceScene(PlayScene::createScene());
}
