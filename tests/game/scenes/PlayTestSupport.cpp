/*
 * Builds the stage file as JSON text and gives it to the harness before a stage is opened, so a
 * derived test begins with stage 1 of the first date volume open and no sounds on record. The
 * helpers then read what the game sent to the host and end a movie, moving the host first and the
 * game after it.
 */
#include "PlayTestSupport.h"

#include <cstdio>

std::string playStageFile(const char* firstGrades) {
    auto grades = [](const std::string& list) {
        int g[4] = {0, 0, 0, 0};
        // Grades that cannot be read keep their 0, since sscanf stops at the first mismatch: "2,
        // 1" gives 2, 1, 0, 0.
        std::sscanf(list.c_str(), "%d, %d, %d, %d", &g[0], &g[1], &g[2], &g[3]);
        std::string out;
        for (int i = 0; i < 4; ++i)
            out += ", \"score" + std::to_string(i + 1) + "\": " + std::to_string(g[i]);
        return out;
    };
    auto section = [&](int id, int type, const std::string& list) {
        std::string out = "{\"sectionId\": " + std::to_string(id) + ", \"type\": " + std::to_string(type) +
                          ", \"bg\": \"cafe.png\", \"text_question\": \"質問" + std::to_string(id) + "\"";
        for (int i = 1; i <= 4; ++i)
            out += ", \"text_answer_" + std::to_string(i) + "\": \"答え" + std::to_string(i) + "\"";
        return out + grades(list) + "}";
    };
    auto sections = [&] {
        return "[" + section(1, 1, firstGrades) + ", " + section(2, 1, "2, 2, 0, 1") + ", " +
               section(1, 2, firstGrades) + ", " + section(2, 2, "2, 2, 0, 1") + "]";
    };
    auto stage = [&](int id, int chara, int gender, bool open) {
        return "{\"stageId\": " + std::to_string(id) + ", \"charaId\": " + std::to_string(chara) +
               ", \"first_open\": " + (open ? "1" : "0") + ", \"name\": \"名前" + std::to_string(id) +
               "\", \"gender\": " + std::to_string(gender) +
               ", \"age\": 24, \"job\": \"仕事\", \"personality\": \"明るい\"" +
               ", \"profile\": \"紹介文\", \"section\": " + sections() + "}";
    };
    return "{\"data_date_1\": [" + stage(1, 1, 2, true) + ", " + stage(2, 2, 1, false) + ", " +
           stage(3, 3, 2, false) + "]}";
}

PlayTest::PlayTest(const std::string& hostSettings) : ScreenTest(hostSettings) {
    game_.writeStageFile(playStageFile());
    audio().stopBackgroundMusic();
    // Cleared after the music is stopped, so a test counts only the sounds that follow.
    audio().clearPlayHistory();
    GameManager::getInstance().setGameType(StageManager::kDate1);
    StageManager::getInstance().openStage(StageManager::kDate1, 1);
}

std::string PlayTest::lastScreenName() {
    const auto names = hostField("sendScreen", "name");
    // Gives an empty string while no screen name has been sent.
    return names.empty() ? "" : names.back();
}

void PlayTest::endMovie(bool watched) {
    if (watched) {
        // Stepping by exactly the time left brings the movie to its end.
        game_.host().update(game_.host().movieSecondsLeft());
    } else {
        game_.host().closeFullScreenView();
    }
    // Both steps have zero length, so the report is passed on without using up any game time.
    game_.host().update(0.0);
    game_.advance(0.0);
}
