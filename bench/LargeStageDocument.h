/*
 * Builds the JSON text by plain string joining: largeStageFile calls stage for each id, and stage
 * calls question for both situations. The text depends on nothing random, so repeated calls give
 * the same bytes. Nothing is escaped, so a phrase added here must hold no bare quote or backslash.
 */
#pragma once

// The large stage file of the benchmarks: 6 volumes x 100 stages x 2
// situations x 10 questions, with the configuration members in front.
#include "game/data/StageManager.h"

#include <string>

namespace bench {

constexpr int kStagesPerVolume = 100;
constexpr int kQuestionsPerSituation = 10;

inline std::string question(int stage, int situation, int index) {
    const std::string id = std::to_string(index + 1);
    // The picture number cycles through 0 to 6: stage 6 gets bg_6.png and stage 7 bg_0.png.
    std::string text = R"({"sectionId": )" + id + R"(, "type": )" + std::to_string(situation) +
                       R"(, "bg": "bg_)" + std::to_string(stage % 7) + R"(.png", "text_question": ")";
    text += "今日はどこに行きたい気分？最近ちょっと疲れてて、ゆっくりできるところがいいな。" + id + R"(")";
    for (int answer = 1; answer <= 4; ++answer) {
        const std::string n = std::to_string(answer);
        text += R"(, "text_answer_)" + n +
                R"(": "じゃあ静かなカフェでのんびりしようか。甘いものでも食べよう)" + n + R"(")";
        // Scores rotate with the question: index 0 gives 1, 2, 0, 1 and index 1 gives 2, 0, 1, 2.
        text += R"(, "score)" + n + R"(": )" + std::to_string((answer + index) % 3);
    }
    return text + "}";
}

inline std::string stage(int id) {
    std::string text =
        R"({"stageId": )" + std::to_string(id) + R"(, "charaId": )" + std::to_string(id) +
        R"(, "first_open": )" + (id <= 2 ? "1" : "0") + R"(, "gender": )" + std::to_string(1 + id % 2) +
        R"(, "age": 24, "name": "さくら", "job": "デザイナー", "personality": "おっとりしていて聞き上手",)"
        R"( "profile": "休日はカフェ巡りと写真が好き。猫を二匹飼っている。", "section": [)";
    for (int situation = 1; situation <= 2; ++situation) {
        for (int index = 0; index < kQuestionsPerSituation; ++index) {
            // Both situations share one array, so only its very first question goes without a
            // comma; situation 2 at index 0 still needs one.
            if (situation != 1 || index != 0) {
                text += ",";
            }
            text += question(id, situation, index);
        }
    }
    return text + "]}";
}

inline std::string largeStageFile() {
    // These members come first, so every volume can start with a comma.
    std::string text = R"({"status_a": {"rectangle": [1, 2, 3]}, "trap_a": {"count": 5})";
    for (int volume = 0; volume < StageManager::kGameTypeCount; ++volume) {
        text += ", \"" + StageManager::getDataName(static_cast<StageManager::kGameType>(volume)) + "\": [";
        // Ids restart at 1 in each volume, so the volumes' arrays are equal and only their names
        // come from getDataName.
        for (int id = 1; id <= kStagesPerVolume; ++id) {
            text += (id == 1 ? "" : ",") + stage(id);
        }
        text += "]";
    }
    return text + "}";
}

} // namespace bench
