// A night on the real island against the same island by day: the main game's
// scene on a store in which the whole island is owned (every tile, farm,
// turret, the medbay and the market; slimes on every floor), the player
// walking a circle with the joystick. By night 12 melee enemies on navigation
// agents chase the player and every turret scans twice a second and fires at
// them; the enemies and the player are made hard to kill so the night holds
// still for the measurement.
//
// Each iteration is one whole frame (logic, physics, navigation, animation),
// timed on its own; the median and the 99th percentile of those frames are
// the figures (counters median_us and p99_us). Frame cost depends on what the
// frame holds, so both runs warm up the same way before the timing starts.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "apps/islet/game_runner.h"
#include "apps/islet/window/alloc_count.h"
#include "bench/island_store.h"
#include "engine/core/scene.h"
#include "engine/data/game_file.h"
#include "engine/input/input.h"
#include "engine/prefs/prefs.h"
#include "game/common/game_manager.h"
#include "game/defence/day_night_cycle.h"
#include "game/defence/enemy_ai.h"
#include "game/defence/enemy_hp.h"
#include "game/defence/player_hp.h"
#include "game/defence/turret.h"

namespace islet {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kEnemies = 12;
constexpr int kHardToKill = 1'000'000'000;
constexpr float kFrame = 1.0f / 60;

// The player walks a circle of about 8 units around the island's middle, one turn in 10 s.
void Steer(Scene& scene) {
    const float angle = static_cast<float>(scene.time.time) * 2 * 3.14159265f / 10;
    Input::Of(scene).SetScriptedJoystick(Vec2(std::cos(angle), std::sin(angle)), true);
}

struct Island {
    fs::path folder = fs::temp_directory_path() / ("islet_night_bench_" + std::to_string(::getpid()));
    std::unique_ptr<Scene> scene = std::make_unique<Scene>();
    std::unique_ptr<app::GameRunner> runner;
    std::string error;

    Island() {
        fs::create_directories(folder);
        const fs::path store = folder / "save.sqlite3";
        {
            Scene scratch;
            StoreOpening opening = OpenSqliteStore(store.string(), scratch.log);
            ContentErrors errors;
            std::optional<GameInfo> game = ReadGame(bench::MainGameFolder(), errors);
            const bench::IslandIds ids = game ? bench::ReadIslandIds(*game) : bench::IslandIds{};
            if (!opening.store || ids.tiles.empty() || ids.turrets.empty()) {
                error = "cannot make the store (or read an island with turrets from content/main)";
                return;
            }
            bench::OwnWholeIsland(*opening.store, ids);
        }
        runner = std::make_unique<app::GameRunner>(*scene);
        app::GameRunSettings settings;
        settings.game = bench::MainGameFolder().string();
        settings.startScene = 1;
        settings.prefs = store.string();
        if (runner->Open(settings) != 0) error = "the main game does not open";
    }
    ~Island() {
        runner.reset();
        scene.reset();
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
    void Frames(double seconds) {
        const double end = scene->time.time + seconds;
        while (scene->time.time < end) {
            Steer(*scene);
            runner->Frame();
        }
    }
};

// Brings the night: 12 enemies allowed, the night switch, then every enemy and the player made hard to
// kill and every turret given an enemy, so all six keep firing. False when the night did not come.
bool BringTheNight(Island& island, std::string& error) {
    Scene& scene = *island.scene;
    game::GameManager* hub = game::GameManager::Instance.get();
    game::DayNightCycle* clock = hub ? hub->DayNightCycle.get() : nullptr;
    if (!clock || !hub->PlayerHP) {
        error = "no hub, clock or player health in the game scene";
        return false;
    }
    hub->PlayerHP->SetMaxHealth(kHardToKill);
    hub->enemySpawnCount = kEnemies;
    hub->ResetEnemies();
    clock->SetNight();
    island.Frames(3);
    std::vector<game::EnemyHP*> enemies = scene.FindObjectsOfType<game::EnemyHP>();
    // The store's own first night may bring a few more than those asked for.
    if (static_cast<int>(enemies.size()) < kEnemies) {
        error =
            "the night brought " + std::to_string(enemies.size()) + " enemies, fewer than " + std::to_string(kEnemies);
        return false;
    }
    for (game::EnemyHP* enemy : enemies) enemy->maxHealth = enemy->currentHealth = kHardToKill;
    std::vector<game::Turret*> turrets = scene.FindObjectsOfType<game::Turret>();
    for (std::size_t i = 0; i < turrets.size(); ++i) turrets[i]->target = &enemies[i % enemies.size()]->transform();
    return true;
}

// The argument: 0 by day, 1 by night.
void BM_IslandFrame(benchmark::State& state) {
    Island island;
    if (!island.error.empty()) {
        state.SkipWithError(island.error.c_str());
        return;
    }
    // The walkable mesh, the tiles and the first slimes settle in the first seconds.
    island.Frames(5);
    std::string error;
    if (state.range(0) == 1 && !BringTheNight(island, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    island.Frames(2);
    Scene& scene = *island.scene;
    std::vector<double> frames;
    frames.reserve(static_cast<std::size_t>(state.max_iterations));
    const std::uint64_t allocationsBefore = window::AllocationCount();
    for (auto _ : state) {
        Steer(scene);
        const Clock::time_point start = Clock::now();
        island.runner->Frame();
        frames.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    const double count = static_cast<double>(frames.size());
    const std::uint64_t allocations = window::AllocationCount() - allocationsBefore;
    std::sort(frames.begin(), frames.end());
    state.counters["median_us"] = frames[frames.size() / 2];
    state.counters["p99_us"] = frames[std::min(frames.size() - 1, static_cast<std::size_t>(count * 0.99))];
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / count;
    state.counters["enemies"] = static_cast<double>(scene.FindObjectsWithTag("Enemy").size());
    state.counters["objects"] = static_cast<double>(scene.objectCount());
    game::GameManager* hub = game::GameManager::Instance.get();
    if (state.range(0) == 1 && hub && hub->DayNightCycle && !hub->DayNightCycle->isNight)
        state.SkipWithError("the night ended during the measurement");
}
BENCHMARK(BM_IslandFrame)->Arg(0)->Arg(1)->Iterations(1800)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
}  // namespace islet

BENCHMARK_MAIN();
