// The accessible mirror's look at the play screen, as the page makes it once
// a frame: when nothing changed (the common frame) and when the ring moved
// (a report), against the anchor of the focus ring's own walk of the same
// screen (the buttons that take touches now, in reading order), which the
// mirror does once and adds the texts and answers to.

#include "engine/ui/Mirror.h"

#include "engine/events/EventKeyboard.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/FocusScope.h"
#include "game/data/GameManager.h"
#include "game/data/StageManager.h"
#include "game/scenes/PlayScene.h"
#include "support/GameHarness.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// The sample document's first phone chat, its first question up.
void showQuestion(GameHarness& game) {
    game.writeStageFile(GameHarness::sampleDocument());
    GameManager::getInstance().setGameType(StageManager::kDate1);
    GameManager::getInstance().setCurrentStageId(1, StageManager::kSituationLine);
    game.runScene(PlayScene::createScene());
    game.advance(7.0);
}

engine::ui::Mirror makeMirror() {
    return engine::ui::Mirror(engine::ui::MirrorNames::parse(
        engine::FileUtils::getInstance().getStringFromFile("Common/mirror-names.json")));
}

// The anchor: the ring's walk of the screen's buttons.
void BM_RingTargets(benchmark::State& state) {
    GameHarness game;
    showQuestion(game);
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    engine::ui::FocusScope* scope = scene && !scene->getChildren().empty()
                                        ? engine::ui::FocusScope::of(scene->getChildren().front())
                                        : nullptr;
    if (!scope) {
        state.SkipWithError("no focus scope on the play screen");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(scope->getTargets());
}
BENCHMARK(BM_RingTargets)->Unit(benchmark::kMicrosecond);

void BM_MirrorUnchanged(benchmark::State& state) {
    GameHarness game;
    showQuestion(game);
    engine::ui::Mirror mirror = makeMirror();
    if (mirror.report().empty()) state.SkipWithError("no first report");
    for (auto _ : state) {
        const std::string report = mirror.report();
        if (!report.empty()) state.SkipWithError("a report with nothing changed");
        benchmark::DoNotOptimize(report);
    }
}
BENCHMARK(BM_MirrorUnchanged)->Unit(benchmark::kMicrosecond);

// The ring moves every time: a report each time.
void BM_MirrorRingMoved(benchmark::State& state) {
    GameHarness game;
    showQuestion(game);
    engine::ui::Mirror mirror = makeMirror();
    game.pressKey(engine::KeyCode::Tab);
    for (auto _ : state) {
        state.PauseTiming();
        game.pressKey(engine::KeyCode::Tab);
        state.ResumeTiming();
        const std::string report = mirror.report();
        if (report.empty()) state.SkipWithError("no report after the ring moved");
        benchmark::DoNotOptimize(report);
    }
}
BENCHMARK(BM_MirrorRingMoved)->Unit(benchmark::kMicrosecond);

} // namespace
