// The Verlet rope's costs: one physics step at several lengths (its 50
// constraint passes dominate), and drawing it into its line each frame.

#include <benchmark/benchmark.h>

#include "apps/islet/window/alloc_count.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/present/line_renderer.h"
#include "game/prototypes/softbody/rope_bridge.h"

namespace game {
namespace {

using namespace islet;

// The segment count is set before the first frame runs, and each argument gets a fresh scene, so
// no rope carries over from one length to the next.
void BM_RopeStep(benchmark::State& state) {
    Scene scene;
    SceneObject* start = scene.CreateObject("Start");
    start->transform().SetPosition({-3, 5, 0});
    SceneObject* end = scene.CreateObject("End");
    end->transform().SetPosition({3, 5, 0});
    SceneObject* holder = scene.CreateObject("Bridge");
    holder->AddComponent<LineRenderer>();
    auto* rope = holder->AddComponent<RopeBridge>();
    rope->StartPoint = &start->transform();
    rope->EndPoint = &end->transform();
    rope->segmentLength = static_cast<int>(state.range(0));
    scene.RunFrame(1.0f / 60);
    // These untimed steps move the rope on from its first layout, so the timed ones do not measure
    // its start.
    for (int i = 0; i < 100; ++i) rope->Simulate();
    // Read after the warm-up, so that allocations made by the setup stay out of the figure.
    std::uint64_t allocations = islet::window::AllocationCount();
    for (auto _ : state) {
        rope->Simulate();
        benchmark::DoNotOptimize(rope->ropeSegments.data());
    }
    // An average over the timed steps: 5 allocations in 1000 steps show as 0.005, so a small
    // fraction means occasional growth and 1 or more means a cost in a typical step.
    state.counters["allocs_per_step"] = benchmark::Counter(
        static_cast<double>(islet::window::AllocationCount() - allocations) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_RopeStep)->Arg(35)->Arg(70)->Arg(140)->Unit(benchmark::kMicrosecond);

// Simulate is not called here, so the loop draws the same rope again and again. The end point and
// the segment count stay at their defaults.
void BM_RopeDraw(benchmark::State& state) {
    Scene scene;
    SceneObject* start = scene.CreateObject("Start");
    SceneObject* holder = scene.CreateObject("Bridge");
    holder->AddComponent<LineRenderer>();
    auto* rope = holder->AddComponent<RopeBridge>();
    rope->StartPoint = &start->transform();
    scene.RunFrame(1.0f / 60);
    std::uint64_t allocations = islet::window::AllocationCount();
    for (auto _ : state) rope->DrawRope();
    state.counters["allocs_per_draw"] = benchmark::Counter(
        static_cast<double>(islet::window::AllocationCount() - allocations) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_RopeDraw)->Unit(benchmark::kNanosecond);

}  // namespace
}  // namespace game

BENCHMARK_MAIN();
