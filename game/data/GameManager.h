#pragma once

#include "game/data/StageManager.h"
#include "game/util/Singleton.h"

#include <cstdint>
#include <string>
#include <vector>

// The current play (volume, stage, situation, question, score), the scoring
// rule, and the stored flags and counters of the game. Main thread only.
class GameManager : public Singleton<GameManager> {
public:
    using kGameType = StageManager::kGameType;
    using kSituationType = StageManager::kSituationType;
    using kScore = StageManager::kScore;
    using StageData = StageManager::StageData;
    using SectionData = StageManager::SectionData;

    // Result screens shown since the trap advertisement was last shown.
    int32_t trapCounter = 0;

    kGameType getCurrentGameType() const { return currentGameType; }
    // Chooses the volume and loads its stages.
    void setGameType(kGameType type);

    int32_t getCurrentStageId() const { return currentStageId; }
    // Starts a play: first question, no points, no answers.
    void setCurrentStageId(int32_t stageId, kSituationType situation);
    // Starts a play on the question at sectionIndex (from 0), as if the
    // questions before it had not been answered: no points.
    void startPlayAt(int32_t stageId, kSituationType situation, int32_t sectionIndex);
    kSituationType getCurrentSituation() const { return currentSituation; }
    int32_t getCurrentSectionIndex() const { return currentSectionIndex; }
    void incrementCurrentSectionIndex() { ++currentSectionIndex; }

    int32_t getCurrentScore() const { return currentScore; }
    // A good answer earns 100 / n points rounded up (n questions in the
    // situation), any other grade but bad half of that rounded up; the total
    // stops at 100.
    void addCurrentScore(kScore score);
    // The points an answer of that grade earns in a situation of that many
    // questions (before the total is cut at 100).
    static int32_t pointsOfAnswer(kScore score, int32_t questions);

    // The answer chosen (0 to 3) for the current question, in place of an
    // earlier choice for it. Kept with the play for its review, never stored.
    void setCurrentAnswer(int32_t choice);
    // The current play's choices, one per question in order: -1 for a
    // question passed by without one.
    const std::vector<int32_t>& getCurrentAnswers() const { return currentAnswers; }
    // The choice made for the current question, -1 when there is none.
    int32_t getCurrentAnswer() const;

    StageData getCurrentStageData() const;
    // The current question, or a default-made one when the index is outside
    // the situation's questions.
    SectionData getCurrentSectionData() const;

    // The chosen volume's resource directory, "/" and path.
    std::string getResourcePathWithGameType(const std::string& path) const;

    int32_t getUnclaimeCount() const { return unclaimeCount; }
    // Asks the host for the reward portal's unclaimed count (-1 when it cannot tell).
    void updateUnclaimeCount();

    // Stored flags and counters.
    bool isAlreadyReview() const;
    void setAlreadyReview();
    int32_t getReviewCheckCount() const;
    void incrementReviewCheckCount();
    int32_t getCountTimingInterstitial() const;
    void incrementCountTimingInterstitial();
    void resetCountTimingInterstitial();
    bool isSoundEnable() const;
    static void setSoundEnable(bool enable);

    // Back to the values of a new process (tests).
    void reset();

private:
    friend class Singleton<GameManager>;
    GameManager() = default;

    int32_t unclaimeCount = 0;
    kGameType currentGameType = StageManager::kDate1;
    int32_t currentStageId = -1;
    int32_t currentSectionIndex = -1;
    kSituationType currentSituation = static_cast<kSituationType>(0);
    int32_t currentScore = 0;
    std::vector<int32_t> currentAnswers;
};
