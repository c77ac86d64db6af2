// The start of the main game: from opening the game folder to the end of the
// first second of play (60 frames of 1/60 s), the way `islet run --scene 1`
// starts it, on a store whose player owns the whole island (the market's companion
// bought too) or on a new game.
//
// The store is a SQLite file (bench/island_store fills it) copied afresh
// before every start, so every start restores the same progress.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>

#include "apps/islet/game_runner.h"
#include "bench/island_store.h"
#include "engine/core/scene.h"

namespace islet {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kFramesInASecond = 60;

double Milliseconds(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// The argument: 1 for the whole island owned, 0 for a new game.
void BM_StartToFirstSecond(benchmark::State& state) {
    bench::StoreFolder store("startup_bench", state.range(0) != 0, {.companion = true});
    if (!store.ok()) {
        state.SkipWithError("cannot make the store (or read the island of content/main)");
        return;
    }
    double open = 0, frames = 0, worstFrame = 0;
    std::size_t objects = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto scene = std::make_unique<Scene>();
        app::GameRunner runner(*scene);
        app::GameRunSettings settings;
        settings.game = bench::MainGameFolder().string();
        settings.startScene = 1;
        settings.prefs = store.FreshCopy();
        state.ResumeTiming();

        const Clock::time_point start = Clock::now();
        if (runner.Open(settings) != 0) {
            state.SkipWithError("the main game does not open");
            break;
        }
        const Clock::time_point opened = Clock::now();
        Clock::time_point last = opened;
        double worst = 0;
        for (int i = 0; i < kFramesInASecond; ++i) {
            runner.Frame();
            const Clock::time_point now = Clock::now();
            worst = std::max(worst, Milliseconds(now - last));
            last = now;
        }
        open += Milliseconds(opened - start);
        frames += Milliseconds(last - opened);
        worstFrame += worst;

        state.PauseTiming();
        objects = scene->objectCount();
        scene.reset();
        state.ResumeTiming();
    }
    const double starts = static_cast<double>(state.iterations());
    state.counters["open_ms"] = open / starts;
    state.counters["frames_ms"] = frames / starts;
    state.counters["worst_frame_ms"] = worstFrame / starts;
    state.counters["objects"] = static_cast<double>(objects);
}
BENCHMARK(BM_StartToFirstSecond)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace islet

BENCHMARK_MAIN();
