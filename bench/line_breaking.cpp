// Line breaking of one long Japanese paragraph (phrases ending in 、 and 。)
// into lines of 24 characters, with a measure that counts characters: the
// time per character should stay flat as the paragraph grows, whatever text
// a downloaded stage file puts in a label.

#include "engine/text/LineBreaker.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

float tenPerCharacter(const std::string& text) {
    float width = 0;
    for (const char c : text) width += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 10.0f : 0.0f;
    return width;
}

void BM_BreakLongParagraph(benchmark::State& state) {
    const std::string phrase = "今日はとても楽しかったね、また行こう。"; // 19 characters
    std::string text;
    while (text.size() / 3 < static_cast<size_t>(state.range(0))) text += phrase;
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine::LineBreaker::breakLines(text, 240.0f, tenPerCharacter));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(text.size() / 3));
}
BENCHMARK(BM_BreakLongParagraph)->Arg(60)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

} // namespace
