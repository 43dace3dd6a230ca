// Touch dispatch (began + ended) through many scene-graph listeners, each on
// its own node, none claiming except the bottom one: the worst case of a
// touch walking the whole list.

#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "support/HeadlessHarness.h"

#include <benchmark/benchmark.h>

namespace {

void BM_TouchDispatch(benchmark::State& state) {
    HeadlessHarness harness;
    const auto listenerCount = static_cast<int>(state.range(0));
    engine::Scene* scene = engine::Scene::create();
    harness.runScene(scene);
    auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    int ended = 0;
    for (int i = 0; i < listenerCount; ++i) {
        engine::Node* node = engine::Node::create();
        scene->addChild(node, i % 7);
        auto* listener = engine::EventListenerTouchOneByOne::create();
        const bool claims = i == 0; // drawn lowest of its z, so last to be asked
        listener->onTouchBegan = [claims](engine::Touch*, engine::Event*) { return claims; };
        listener->onTouchEnded = [&ended](engine::Touch*, engine::Event*) { ++ended; };
        dispatcher->addEventListenerWithSceneGraphPriority(listener, node);
    }
    for (auto _ : state) {
        dispatcher->dispatchTouchBegan(engine::Vec2(10, 10));
        dispatcher->dispatchTouchEnded(engine::Vec2(10, 10));
    }
    if (ended != static_cast<int>(state.iterations())) state.SkipWithError("the claimer missed touches");
    // Seconds per touch (began + ended), printed with an SI prefix ("12u" = 12 us).
    state.counters["per_touch"] =
        benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TouchDispatch)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace
