#include "game/scenes/GradeStamp.h"

#include "game/data/GameManager.h"

const char* GradeStamp::name(StageManager::kScore grade) {
    switch (grade) {
    case StageManager::kScoreGood:
        return "good";
    case StageManager::kScoreNormal:
        return "normal";
    default:
        return "bad";
    }
}

std::string GradeStamp::picture(StageManager::kScore grade) {
    return GameManager::getInstance().getResourcePathWithGameType(std::string("images/result/") +
                                                                  name(grade) + ".png");
}
