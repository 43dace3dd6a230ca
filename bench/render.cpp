// Drawn frames of the top screen (the busiest at start-up: a full-screen
// ground and picture, the logo, six volume buttons with their labels,
// floating hearts) and of the play screen (a phone chat with its question,
// answers and buttons), as the program draws them: into one offscreen
// renderer of the design size that keeps its uploads, cleared, drawn and
// presented every frame. Each is measured with the renderer's shortcuts on
// (opaque drawing unblended, hidden and transparent drawing left out: what
// the program does) and off (every quad blended as it comes: the drawing as
// it was before them), in the same run. A screenshot (a fresh renderer that
// uploads every picture, draws and reads back) is measured too.

#include "engine/app/FrameCapture.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/data/GameManager.h"
#include "game/data/StageManager.h"
#include "game/scenes/PlayScene.h"
#include "game/scenes/TopScene.h"
#include "support/GameHarness.h"

#include <benchmark/benchmark.h>

namespace {

enum Screen { kTop = 0, kPlay = 1 };

void showScreen(GameHarness& game, int screen) {
    game.writeStageFile(GameHarness::sampleDocument());
    if (screen == kTop) {
        game.runScene(TopScene::createScene());
    } else {
        // The second question of the first character's phone chat starts at once.
        GameManager& manager = GameManager::getInstance();
        manager.setGameType(StageManager::kDate1);
        StageManager::getInstance().openStage(StageManager::kDate1, 1);
        manager.setCurrentStageId(1, StageManager::kSituationLine);
        manager.incrementCurrentSectionIndex();
        game.runScene(PlayScene::createScene());
    }
    game.advance(2.0);
}

void draw(engine::SdlRenderer& renderer, engine::Scene& scene) {
    renderer.clear(engine::Color4B(0, 0, 0, 255));
    scene.visit(renderer, engine::AffineTransform::identity());
    renderer.present();
}

// Frames drawn by drawFrame in this process, warm-up runs included.
long framesMeasured = 0;

// One measured frame, in a function of its own so that an instruction count
// can be taken of these frames alone:
//   valgrind --tool=callgrind --toggle-collect='*drawFrame*' bench_render --benchmark_filter=...
// then the instructions collected divided by the frames_total counter.
[[gnu::noinline]] void drawFrame(engine::SdlRenderer& renderer, engine::Scene& scene) {
    draw(renderer, scene);
    ++framesMeasured;
}

void BM_DrawFrame(benchmark::State& state) {
    GameHarness game;
    showScreen(game, static_cast<int>(state.range(0)));
    engine::Director* director = engine::Director::getInstance();
    const engine::Size frame = director->getFrameSize();
    auto renderer =
        engine::SdlRenderer::createOffscreen(static_cast<int>(frame.width), static_cast<int>(frame.height));
    renderer->setShortcuts(state.range(1) != 0);
    renderer->setHoldsPictures(true);
    renderer->setViewTransform(director->getDesignToFrameTransform());
    engine::Scene* scene = director->getRunningScene();
    draw(*renderer, *scene); // uploads the pictures once, as the program's first frame does
    for (auto _ : state) drawFrame(*renderer, *scene);
    const engine::SdlRenderer::Stats& stats = renderer->getStats();
    state.counters["drawn"] = stats.drawn;
    state.counters["unblended"] = stats.unblended;
    state.counters["covered"] = stats.covered;
    state.counters["invisible"] = stats.invisible;
    state.counters["frames_total"] = static_cast<double>(framesMeasured);
    engine::TextureCache::getInstance().removeAllTextures();
}
BENCHMARK(BM_DrawFrame)
    ->ArgNames({"screen", "shortcuts"})
    ->ArgsProduct({{kTop, kPlay}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

void BM_Screenshot(benchmark::State& state) {
    GameHarness game;
    showScreen(game, kTop);
    for (auto _ : state) {
        const engine::Image frame = engine::FrameCapture::captureRunningScene();
        if (frame.isEmpty()) {
            state.SkipWithError("nothing was drawn");
            break;
        }
        benchmark::DoNotOptimize(frame.getPixels().data());
    }
}
BENCHMARK(BM_Screenshot)->Unit(benchmark::kMillisecond);

} // namespace
