/*
 * Maps a grade to its picture name and its word through one switch, lookOf, so the two stay in
 * step; picture builds the name into a path that depends on the current volume.
 */
#include "game/scenes/GradeStamp.h"

#include "game/data/GameManager.h"

GradeStamp::Look GradeStamp::lookOf(StageManager::kScore grade) {
    switch (grade) {
    case StageManager::kScoreGood:
        return {"good", "バッチリ！"};
    case StageManager::kScoreNormal:
        return {"normal", "まあまあ"};
    default:
        return {"bad", "ざんねん"};
    }
}

const char* GradeStamp::name(StageManager::kScore grade) { return lookOf(grade).name; }

const char* GradeStamp::word(StageManager::kScore grade) { return lookOf(grade).word; }

std::string GradeStamp::picture(StageManager::kScore grade) {
    return GameManager::getInstance().getResourcePathWithGameType(std::string("images/result/") +
                                                                  name(grade) + ".png");
}
