// The content checker's surface tells on the sample document: the whole
// measure (200 shuffled copies, on the machine's threads and on one), the
// real grades alone (no copies), and, as the anchor, one reading of the
// same text by the game's stage file reader.
#include "contentcheck/SurfaceTells.h"
#include "game/data/StageFileReader.h"
#include "support/FileText.h"
#include "support/SourceDir.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

const std::string& sample() {
    static const std::string text =
        readFileText(sourcePath("resources/server/kw-json-bucket/date/quillmere_sample.json"));
    return text;
}

void BM_ReadSample(benchmark::State& state) {
    for (auto _ : state) {
        const StageFileReading reading = StageFileReader::read(std::string_view(sample()));
        benchmark::DoNotOptimize(reading.parsed);
    }
}
BENCHMARK(BM_ReadSample)->Unit(benchmark::kMillisecond);

// threads 0: the machine's (at most 8).
void BM_SurfaceTells(benchmark::State& state) {
    SurfaceTellOptions options;
    options.copies = static_cast<int>(state.range(0));
    options.threads = static_cast<int>(state.range(1));
    for (auto _ : state) {
        const auto report = SurfaceTells::analyze(sample(), options);
        benchmark::DoNotOptimize(report->document.model.share);
    }
}
BENCHMARK(BM_SurfaceTells)
    ->ArgNames({"copies", "threads"})
    ->Args({0, 1})
    ->Args({200, 1})
    ->Args({200, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
