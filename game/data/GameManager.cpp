/*
 * Keeps the state of the play in progress and turns graded answers into a score out of 100.
 * Starting a play clears the score and the choices; after that, choices and points are recorded
 * against the current question index, which the caller moves on. Questions are looked up in
 * StageManager by the current stage and situation each time they are needed. The play lives in
 * memory only, while the review, advertisement and sound values go straight to the key-value store
 * and are read from it on each call.
 */
#include "game/data/GameManager.h"

#include "engine/platform/KeyValueStore.h"
#include "game/native/NativeManager.h"

#include <vector>

namespace {

constexpr int32_t kFullScore = 100;

constexpr const char* kAlreadyReviewKey = "already_review";
constexpr const char* kReviewCheckCountKey = "review_check_count";
constexpr const char* kInterstitialTimingKey = "interstitial_timing_count";
constexpr const char* kSoundEnableKey = "SoundEnable";

engine::KeyValueStore& store() { return engine::KeyValueStore::getInstance(); }

// Points into the stage's own map, so the result must not outlive that stage's data. Null stands
// both for an unknown stage and for a situation without a list.
const std::vector<StageManager::SectionData>* sectionsOf(const StageManager::StageData* stage,
                                                         StageManager::kSituationType situation) {
    if (!stage) {
        return nullptr;
    }
    const auto found = stage->sections.find(situation);
    return found == stage->sections.end() ? nullptr : &found->second;
}

// 100 / questions rounded up; 1 when the situation has no question.
int32_t pointsPerQuestion(int32_t questions) {
    if (questions == 0) {
        return 1;
    }
    // Three questions: 33 * 3 is 99, so each is worth 34, and three good answers make 102, which
    // addCurrentScore cuts to 100. Four questions divide evenly at 25.
    const int32_t points = kFullScore / questions;
    return points * questions == kFullScore ? points : points + 1;
}

} // namespace

// Leaves the stage, question index, score and choices of the current play as they are;
// setCurrentStageId or startPlayAt sets those.
void GameManager::setGameType(kGameType type) {
    currentGameType = type;
    StageManager::getInstance().changeGameType(type);
}

// The id is not checked here: for a stage without questions in this situation,
// getCurrentSectionData returns a default-made one.
void GameManager::setCurrentStageId(int32_t stageId, kSituationType situation) {
    currentStageId = stageId;
    currentSituation = situation;
    currentSectionIndex = 0;
    currentScore = 0;
    currentAnswers.clear();
}

void GameManager::setCurrentAnswer(int32_t choice) {
    // The index is -1 until a play starts, and there is no question to record a choice for.
    if (currentSectionIndex < 0) return;
    const auto index = static_cast<size_t>(currentSectionIndex);
    // Questions skipped over are filled with -1: after startPlayAt with index 2, a first choice of
    // 1 gives -1, -1, 1.
    if (currentAnswers.size() <= index) currentAnswers.resize(index + 1, -1);
    currentAnswers[index] = choice;
}

int32_t GameManager::getCurrentAnswer() const {
    const auto index = static_cast<size_t>(currentSectionIndex);
    // The sign is tested first, because a negative index converted to size_t would be a huge
    // number.
    return currentSectionIndex >= 0 && index < currentAnswers.size() ? currentAnswers[index] : -1;
}

void GameManager::startPlayAt(int32_t stageId, kSituationType situation, int32_t sectionIndex) {
    setCurrentStageId(stageId, situation);
    // Must follow setCurrentStageId, which puts the index back to 0.
    currentSectionIndex = sectionIndex;
}

// Call it once per answer: nothing here remembers which question was already scored, so a second
// call adds points again.
void GameManager::addCurrentScore(kScore score) {
    if (score == StageManager::kScoreBad) {
        return;
    }
    // Reads the record in place: scoring needs no copy of every question.
    int32_t questions = 0;
    if (const auto* sections =
            sectionsOf(StageManager::getInstance().findStageData(currentStageId), currentSituation)) {
        for (const auto& section : *sections) {
            // Counts only entries whose own type matches the situation, so that another kind of
            // entry in the list does not lower what each question is worth.
            questions += section.type == currentSituation ? 1 : 0;
        }
    }
    currentScore += pointsOfAnswer(score, questions);
    if (currentScore > kFullScore) {
        currentScore = kFullScore;
    }
}

int32_t GameManager::pointsOfAnswer(kScore score, int32_t questions) {
    if (score == StageManager::kScoreBad) return 0;
    const int32_t points = pointsPerQuestion(questions);
    // The low bit rounds the half up: with 15 questions a good answer is worth 7, and a lesser one
    // 3 + 1 = 4.
    return score == StageManager::kScoreGood ? points : (points >> 1) + (points & 1);
}

GameManager::StageData GameManager::getCurrentStageData() const {
    return StageManager::getInstance().getStageData(currentStageId);
}

GameManager::SectionData GameManager::getCurrentSectionData() const {
    const auto* sections =
        sectionsOf(StageManager::getInstance().findStageData(currentStageId), currentSituation);
    // A negative index, taken as unsigned, is past every list.
    const auto index = static_cast<uint32_t>(currentSectionIndex);
    // Also covers the index having moved one past the last question.
    if (!sections || index >= sections->size()) {
        return SectionData{};
    }
    return (*sections)[index];
}

std::string GameManager::getResourcePathWithGameType(const std::string& path) const {
    return StageManager::getResourceDirName(currentGameType) + "/" + path;
}

void GameManager::updateUnclaimeCount() { unclaimeCount = NativeManager::checkUnclaimeCount(); }

bool GameManager::isAlreadyReview() const { return store().getBoolForKey(kAlreadyReviewKey, false); }

void GameManager::setAlreadyReview() {
    store().setBoolForKey(kAlreadyReviewKey, true);
    // Unlike the counters and the sound flag, this one is flushed at once.
    store().flush();
}

int32_t GameManager::getReviewCheckCount() const { return store().getIntegerForKey(kReviewCheckCountKey, 0); }

void GameManager::incrementReviewCheckCount() {
    store().setIntegerForKey(kReviewCheckCountKey, getReviewCheckCount() + 1);
}

int32_t GameManager::getCountTimingInterstitial() const {
    return store().getIntegerForKey(kInterstitialTimingKey, 0);
}

void GameManager::incrementCountTimingInterstitial() {
    store().setIntegerForKey(kInterstitialTimingKey, getCountTimingInterstitial() + 1);
}

void GameManager::resetCountTimingInterstitial() { store().setIntegerForKey(kInterstitialTimingKey, 0); }

// Sound is on until a choice has been stored.
bool GameManager::isSoundEnable() const { return store().getBoolForKey(kSoundEnableKey, true); }

void GameManager::setSoundEnable(bool enable) { store().setBoolForKey(kSoundEnableKey, enable); }

// Sets back members only: the stored flags and counters keep their values, and StageManager is not
// called.
void GameManager::reset() {
    trapCounter = 0;
    unclaimeCount = 0;
    currentGameType = StageManager::kDate1;
    currentStageId = -1;
    currentSectionIndex = -1;
    currentSituation = static_cast<kSituationType>(0);
    currentScore = 0;
    currentAnswers.clear();
}
