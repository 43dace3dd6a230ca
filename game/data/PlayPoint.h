#pragma once

#include "game/data/StageManager.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One question of the content, as a player reaches it: a volume, a stage of
// it, one of its two situations and a question of that (counted from 1).
struct PlayPoint {
    StageManager::kGameType volume = StageManager::kDate1;
    int32_t stageId = 0;
    StageManager::kSituationType situation = StageManager::kSituationLine;
    int32_t question = 1;

    // "VOLUME:STAGE:SITUATION[:QUESTION]": volume 0 to 5, a stage id,
    // situation 1 (phone chat) or 2 (date), question from 1 (default 1).
    // Nothing, with error set, when the text is not of that shape.
    static std::optional<PlayPoint> parse(std::string_view text, std::string& error);
    std::string toString() const;
};

// The record the game plays for the point's stage among a volume's records
// (the last one with its id), or null.
const StageManager::StageData* findStage(const std::vector<StageManager::StageData>& volumeStages,
                                         int32_t stageId);

// "" when the volume's records hold the point's question; otherwise what is
// missing and what there is instead (the volume's stage ids, the
// situation's question count).
std::string describeMissing(const PlayPoint& point, const std::vector<StageManager::StageData>& volumeStages);
