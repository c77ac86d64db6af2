// The start of the main game: from opening the game folder to the end of the
// first second of play (60 frames of 1/60 s), the way `islet run --scene 1`
// starts it, on a store whose player owns the whole island or on a new game.
//
// The store is a SQLite file (bench/island_store fills it) copied afresh
// before every start, so every start restores the same progress.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "apps/islet/game_runner.h"
#include "bench/island_store.h"
#include "engine/core/scene.h"
#include "engine/data/game_file.h"
#include "engine/prefs/prefs.h"

namespace islet {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kFramesInASecond = 60;

double Milliseconds(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// A folder with the filled store, removed at the end of the benchmark.
class StoreFolder {
public:
    explicit StoreFolder(bool wholeIsland)
        : folder_(fs::temp_directory_path() / ("islet_startup_bench_" + std::to_string(::getpid()))) {
        fs::create_directories(folder_);
        Scene scratch;
        StoreOpening opening = OpenSqliteStore(pristine().string(), scratch.log);
        ok_ = opening.store != nullptr;
        if (!ok_ || !wholeIsland) return;
        ContentErrors errors;
        std::optional<GameInfo> game = ReadGame(bench::MainGameFolder(), errors);
        const bench::IslandIds ids = game ? bench::ReadIslandIds(*game) : bench::IslandIds{};
        ok_ = !ids.tiles.empty();
        if (ok_) bench::OwnWholeIsland(*opening.store, ids);
    }
    ~StoreFolder() {
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }
    bool ok() const { return ok_; }

    // A fresh copy of the filled store for one start.
    std::string FreshCopy() const {
        const fs::path copy = folder_ / "save.sqlite3";
        std::error_code ignored;
        for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(copy.string() + suffix, ignored);
        fs::copy_file(pristine(), copy);
        // A log the store's close left behind holds writes too.
        if (fs::exists(pristine().string() + "-wal"))
            fs::copy_file(pristine().string() + "-wal", copy.string() + "-wal");
        return copy.string();
    }

private:
    fs::path pristine() const { return folder_ / "pristine.sqlite3"; }
    fs::path folder_;
    bool ok_ = false;
};

// The argument: 1 for the whole island owned, 0 for a new game.
void BM_StartToFirstSecond(benchmark::State& state) {
    StoreFolder store(state.range(0) != 0);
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
