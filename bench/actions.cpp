// Action updates for many nodes, each running
// repeat-forever(sequence(scale, scale, delay)), as the game's pulsing
// buttons and hearts do. Reported as nanoseconds per node per frame.

#include "engine/actions/Actions.h"

#include "engine/actions/ActionManager.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "support/HeadlessHarness.h"

#include <benchmark/benchmark.h>

namespace {

void BM_ActionUpdate(benchmark::State& state) {
    HeadlessHarness harness;
    const auto nodeCount = static_cast<int>(state.range(0));
    engine::Scene* scene = engine::Scene::create();
    harness.runScene(scene);
    for (int i = 0; i < nodeCount; ++i) {
        engine::Node* node = engine::Node::create();
        scene->addChild(node);
        node->runAction(engine::RepeatForever::create(engine::Sequence::create(
            {engine::ScaleTo::create(0.2f, 1.1f), engine::ScaleTo::create(0.2f, 1.0f),
             engine::DelayTime::create(0.6f)})));
    }
    harness.frame();
    auto* actions = engine::Director::getInstance()->getActionManager();
    for (auto _ : state) {
        actions->update(static_cast<float>(HeadlessHarness::kFrameTime));
    }
    // Seconds per node per frame, printed with an SI prefix ("25n" = 25 ns).
    state.counters["per_node_frame"] = benchmark::Counter(
        nodeCount, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.SetItemsProcessed(state.iterations() * nodeCount);
}
BENCHMARK(BM_ActionUpdate)->Arg(10000)->Unit(benchmark::kMicrosecond);

} // namespace
