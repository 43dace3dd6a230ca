// Stage data costs on a large stage file (6 volumes x 100 stages x 2
// situations x 10 questions): the start-up loading of every volume against
// one plain parse of the same text, a lookup against one record copy, and
// the scoring of one answer.
#include "engine/platform/FileUtils.h"
#include "game/data/GameManager.h"
#include "game/data/StageManager.h"
#include "support/TempWritableDir.h"

#include <benchmark/benchmark.h>
#include <rapidjson/document.h>

#include <string>

namespace {

using SM = StageManager;

constexpr int kStagesPerVolume = 100;
constexpr int kQuestionsPerSituation = 10;

std::string question(int stage, int situation, int index) {
    const std::string id = std::to_string(index + 1);
    std::string text = R"({"sectionId": )" + id + R"(, "type": )" + std::to_string(situation) +
                       R"(, "bg": "bg_)" + std::to_string(stage % 7) + R"(.png", "text_question": ")";
    text += "今日はどこに行きたい気分？最近ちょっと疲れてて、ゆっくりできるところがいいな。" + id + R"(")";
    for (int answer = 1; answer <= 4; ++answer) {
        const std::string n = std::to_string(answer);
        text += R"(, "text_answer_)" + n + R"(": "じゃあ静かなカフェでのんびりしようか。甘いものでも食べよう)" + n + R"(")";
        text += R"(, "score)" + n + R"(": )" + std::to_string((answer + index) % 3);
    }
    return text + "}";
}

std::string stage(int id) {
    std::string text = R"({"stageId": )" + std::to_string(id) + R"(, "charaId": )" + std::to_string(id) +
                       R"(, "first_open": )" + (id <= 2 ? "1" : "0") + R"(, "gender": )" + std::to_string(1 + id % 2) +
                       R"(, "age": 24, "name": "さくら", "job": "デザイナー", "personality": "おっとりしていて聞き上手",)"
                       R"( "profile": "休日はカフェ巡りと写真が好き。猫を二匹飼っている。", "section": [)";
    for (int situation = 1; situation <= 2; ++situation) {
        for (int index = 0; index < kQuestionsPerSituation; ++index) {
            if (situation != 1 || index != 0) {
                text += ",";
            }
            text += question(id, situation, index);
        }
    }
    return text + "]}";
}

std::string largeStageFile() {
    std::string text = R"({"status_a": {"rectangle": [1, 2, 3]}, "trap_a": {"count": 5})";
    for (int volume = 0; volume < SM::kGameTypeCount; ++volume) {
        text += ", \"" + SM::getDataName(static_cast<SM::kGameType>(volume)) + "\": [";
        for (int id = 1; id <= kStagesPerVolume; ++id) {
            text += (id == 1 ? "" : ",") + stage(id);
        }
        text += "]";
    }
    return text + "}";
}

// One writable directory with the large stage file for the whole run.
class LargeStageFile {
public:
    LargeStageFile() : text_(largeStageFile()) {
        engine::FileUtils::getInstance().writeStringToFile(text_, dir_.file("data.json"));
    }
    const std::string& text() const { return text_; }

private:
    TempWritableDir dir_;
    std::string text_;
};

const LargeStageFile& largeFile() {
    static const LargeStageFile file;
    return file;
}

// What the splash does once the configuration request has ended.
void loadEveryVolume() {
    auto& stages = SM::getInstance();
    for (int volume = 0; volume < SM::kGameTypeCount; ++volume) {
        const auto type = static_cast<SM::kGameType>(volume);
        stages.changeGameType(type);
        const int32_t count = stages.getAllStageCount(type);
        for (int32_t id = 1; id <= count; ++id) {
            const SM::StageData record = stages.getStageData(id);
            if (record.firstOpen) {
                stages.openStage(type, record.stageId);
            }
        }
    }
}

void BM_PlainParse(benchmark::State& state) {
    const std::string& text = largeFile().text();
    for (auto _ : state) {
        rapidjson::Document document;
        document.Parse(text.c_str(), text.size());
        benchmark::DoNotOptimize(document.HasParseError());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_PlainParse)->Unit(benchmark::kMillisecond);

void BM_StartupLoading(benchmark::State& state) {
    largeFile();
    for (auto _ : state) {
        SM::getInstance().reset(); // a new process: nothing loaded, nothing kept
        loadEveryVolume();
    }
    SM::getInstance().reset();
}
BENCHMARK(BM_StartupLoading)->Unit(benchmark::kMillisecond);

void BM_CopyStageData(benchmark::State& state) {
    largeFile();
    SM::getInstance().reset();
    SM::getInstance().changeGameType(SM::kDate1);
    const SM::StageData* original = SM::getInstance().findStageData(50);
    for (auto _ : state) {
        SM::StageData copy = *original;
        benchmark::DoNotOptimize(copy);
    }
}
BENCHMARK(BM_CopyStageData);

void BM_GetStageData(benchmark::State& state) {
    largeFile();
    SM::getInstance().reset();
    loadEveryVolume();
    // Volumes picked in a run after the start-up: the cost must not grow with them.
    for (int64_t round = 0; round < state.range(0); ++round) {
        SM::getInstance().changeGameType(static_cast<SM::kGameType>(round % SM::kGameTypeCount));
    }
    int32_t id = 0;
    for (auto _ : state) {
        SM::StageData record = SM::getInstance().getStageData(id % kStagesPerVolume + 1);
        benchmark::DoNotOptimize(record);
        ++id;
    }
}
BENCHMARK(BM_GetStageData)->ArgName("choices")->Arg(0)->Arg(600);

void BM_AddCurrentScore(benchmark::State& state) {
    largeFile();
    SM::getInstance().reset();
    auto& game = GameManager::getInstance();
    game.setGameType(SM::kFriend2);
    game.setCurrentStageId(42, SM::kSituationDate);
    for (auto _ : state) {
        game.addCurrentScore(SM::kScoreNormal);
        benchmark::DoNotOptimize(game.getCurrentScore());
        game.setCurrentStageId(42, SM::kSituationDate);
    }
}
BENCHMARK(BM_AddCurrentScore);

} // namespace
