#pragma once
// Runs a scene's frames for a benchmark: a few warm-up frames, then one frame
// per iteration; reports items per second and heap allocations per frame.

#include <benchmark/benchmark.h>

#include <cstdint>

#include "apps/islet/window/alloc_count.h"
#include "engine/core/scene.h"

namespace islet::bench {

inline void RunFrames(benchmark::State& state, Scene& scene, std::int64_t itemsPerFrame) {
    for (int i = 0; i < 3; ++i) scene.RunFrame(1.0f / 60);
    std::uint64_t before = window::AllocationCount();
    std::size_t frames = 0;
    for (auto _ : state) {
        scene.RunFrame(1.0f / 60);
        ++frames;
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(frames) * itemsPerFrame);
    state.counters["allocs_per_frame"] =
        static_cast<double>(window::AllocationCount() - before) / static_cast<double>(frames);
}

}  // namespace islet::bench
