// The frame's fixed costs: dispatching per-frame hooks and resuming routines.
// Each benchmark also counts heap allocations per frame in the steady state.

#include <benchmark/benchmark.h>

#include "bench/frame_runner.h"
#include "engine/core/scene.h"
#include "engine/data/registry.h"
#include "engine/routine/routine.h"

namespace islet {

// Times frames of a scene where 10,000 objects each carry either one near-empty frame hook or one
// waiting routine. Each benchmark fills its own Scene, then hands it to bench::RunFrames, which
// warms it up and times one frame per iteration.
class EmptyFrame : public Component {
    ISLET_COMPONENT(EmptyFrame)
public:
    void OnFrame() override { benchmark::ClobberMemory(); }
};

class Waiter : public Component {
    ISLET_COMPONENT(Waiter)
public:
    Routine Loop() {
        for (;;) co_await NextFrame();
    }
    // Each run waits a frame, starts its successor and ends, so every resume costs a new
    // coroutine, while Loop keeps resuming the same one.
    Routine Restarting() {
        co_await NextFrame();
        StartRoutine(Restarting());
    }
};

ISLET_REGISTER(EmptyFrame) {}
ISLET_REGISTER(Waiter) {}

namespace {

void BM_FrameDispatch(benchmark::State& state) {
    Scene scene;
    scene.time.fixedDeltaTime = 1000;  // no physics steps
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) scene.CreateObject("O")->AddComponent<EmptyFrame>();
    bench::RunFrames(state, scene, count);
}
BENCHMARK(BM_FrameDispatch)->Arg(10000);

template <bool restarting>
void BM_RoutineResume(benchmark::State& state) {
    Scene scene;
    // One step spans 60,000 frames of 1/60 s, which keeps physics out of the figures.
    scene.time.fixedDeltaTime = 1000;
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        Waiter* w = scene.CreateObject("W")->AddComponent<Waiter>();
        w->StartRoutine(restarting ? w->Restarting() : w->Loop());
    }
    // Each object has one routine waiting per frame, so items per second means resumes per second.
    bench::RunFrames(state, scene, count);
}
BENCHMARK_TEMPLATE(BM_RoutineResume, false)->Name("BM_RoutineResume")->Arg(10000);
BENCHMARK_TEMPLATE(BM_RoutineResume, true)->Name("BM_RoutineRestart")->Arg(10000);

}  // namespace
}  // namespace islet

BENCHMARK_MAIN();
