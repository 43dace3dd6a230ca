// Stage data costs on a large stage file (6 volumes x 100 stages x 2
// situations x 10 questions): the start-up loading of every volume against
// one plain parse of the same text, a lookup against one record copy, and
// the scoring of one answer.
#include "LargeStageDocument.h"
#include "engine/platform/FileUtils.h"
#include "game/data/GameManager.h"
#include "game/data/StageManager.h"
#include "support/TempWritableDir.h"

#include <benchmark/benchmark.h>
#include <rapidjson/document.h>

#include <string>

namespace {

using SM = StageManager;

using bench::kStagesPerVolume;
using bench::largeStageFile;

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
