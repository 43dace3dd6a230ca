#pragma once

#include "game/data/StageManager.h"

#include <string>

// How the game draws a grade: the result screen's reaction stamps, in the
// current volume's colours, and the word the answer review says beside one.
// A grade outside the three draws as bad, as the result screen shows it.
class GradeStamp {
public:
    // "good", "normal" or "bad": the stamp's name in the result pictures.
    static const char* name(StageManager::kScore grade);
    // The stamp's picture in the current volume ("<volume>/images/result/good.png" ...).
    static std::string picture(StageManager::kScore grade);
    // "バッチリ！", "まあまあ" or "ざんねん".
    static const char* word(StageManager::kScore grade);

private:
    struct Look {
        const char* name;
        const char* word;
    };
    static Look lookOf(StageManager::kScore grade);
};
