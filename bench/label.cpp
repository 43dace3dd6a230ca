// Setting a label's text, laid out at a bubble's width: a line of the play
// screen, a paragraph, and a megabyte (what a downloaded stage file may put
// in an answer), which the label cuts after the lines it can show. The
// megabyte should cost about what the lines shown cost, not what the whole
// text would: the anchor is the paragraph of about as many lines, in the
// same run.

#include "engine/text/Label.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/text/FontResolver.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

std::string textOf(size_t bytes) {
    const std::string phrase = "ねえ、今度の日曜どこか行かない？ "; // 17 characters
    std::string text;
    while (text.size() < bytes) text += phrase;
    return text;
}

void BM_SetLabelText(benchmark::State& state) {
    const std::string font =
        engine::FontResolver::getInstance().resolve("Common/fonts/rounded-mplus-1m-medium.ttf");
    engine::Label* label = font.empty() ? nullptr : engine::Label::createWithTTF("", font, 28, {400, 0});
    if (!label) {
        state.SkipWithError("no Japanese font");
        return;
    }
    label->retain();
    engine::AutoreleasePool::getInstance().drain();
    const std::string text = textOf(static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        label->setString("");
        label->setString(text);
        benchmark::DoNotOptimize(label->getLineCount());
    }
    state.counters["lines"] = label->getLineCount();
    state.counters["cut"] = label->isCut();
    label->release();
}
// A line; a paragraph of about the lines a label shows; a megabyte.
BENCHMARK(BM_SetLabelText)->Arg(60)->Arg(2400)->Arg(1024 * 1024)->Unit(benchmark::kMillisecond);

} // namespace
