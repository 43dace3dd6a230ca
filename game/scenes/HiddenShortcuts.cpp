/*
 * Counts taps on two spots of a screen and, from a threshold on, opens stages and stores scores
 * through StageManager. The heart frame's count keeps growing, while the angel's starts over.
 */
#include "game/scenes/HiddenShortcuts.h"

bool HiddenShortcuts::tapHeartFrame(StageManager::kGameType volume, int stageCount) {
    ++heartFrameTaps_;
    if (heartFrameTaps_ < kTaps) return false;
    // The tap that reaches kTaps gives past 0: stage 1, line. With past 1 it is stage 1, date;
    // with past 5 it is 5 / 2 + 1 = stage 3, date.
    const int past = heartFrameTaps_ - kTaps;
    const int stageId = past / 2 + 1;
    if (stageId > stageCount) return false;
    StageManager& stages = StageManager::getInstance();
    stages.openStage(volume, stageId);
    stages.setStageScore(volume, stageId,
                         past % 2 == 0 ? StageManager::kSituationLine : StageManager::kSituationDate,
                         kFullScore);
    return true;
}

bool HiddenShortcuts::tapAngel(StageManager::kGameType volume, int stageCount) {
    const int taps = angelTaps_ + 1;
    if (taps < kTaps) {
        angelTaps_ = taps;
        return false;
    }
    angelTaps_ = 0;
    StageManager& stages = StageManager::getInstance();
    for (int stageId = 1; stageId <= stageCount; ++stageId) {
        for (const auto situation : {StageManager::kSituationLine, StageManager::kSituationDate}) {
            stages.openStage(volume, stageId);
            stages.setStageScore(volume, stageId, situation, kHeartShortScore);
        }
    }
    return true;
}
