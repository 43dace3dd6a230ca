// One frame of the top screen (the busiest at start-up: a full-screen ground,
// the logo, six volume buttons with their labels, floating hearts) drawn
// offscreen at the design size and read back, as a headless run's picture is.

#include "engine/app/FrameCapture.h"
#include "game/scenes/TopScene.h"
#include "support/GameHarness.h"

#include <benchmark/benchmark.h>

namespace {

void BM_DrawTopScreen(benchmark::State& state) {
    GameHarness game;
    game.writeStageFile(GameHarness::sampleDocument());
    game.runScene(TopScene::createScene());
    game.advance(1.0);
    for (auto _ : state) {
        const engine::Image frame = engine::FrameCapture::captureRunningScene();
        if (frame.isEmpty()) {
            state.SkipWithError("nothing was drawn");
            break;
        }
        benchmark::DoNotOptimize(frame.getPixels().data());
    }
}
BENCHMARK(BM_DrawTopScreen)->Unit(benchmark::kMillisecond);

} // namespace
