// The island's frame on the main game's own content, headless, the frame
// `islet run --game main --scene 1` runs: an input script player's work, then
// one frame of 1/60 s. Each benchmark opens the island on a fresh copy of a
// store, lets it settle for a few seconds of play, then times one frame per
// iteration and reports
//   - the frame's median, 99th percentile and mean, in microseconds of wall time;
//   - x_real_time: simulated seconds per second of wall time at the fixed frame time;
//   - the same in the game thread's CPU time (cpu_median_us, cpu_p99_us, cpu_x_real_time): on a shared
//     machine a frame the thread was switched out in counts its wait in wall time, not in CPU time;
//   - the mean frame split into physics (the systems' simulation at every physics step: Bullet, poses,
//     contacts and their events), navigation (the crowd and tweens) and the rest (game logic, routines,
//     animation, removals);
//   - what was on the island: wild and farm slimes, objects, touching collider pairs and awake bodies at the
//     end; while playing, how far the player walked.
//
// The islands: a new game (nothing bought); the whole island owned (bench/island_store: every tile,
// farm, turret, the medbay and the market); the same with ten times the wild and the farm slimes. Each at
// rest (nobody at the controls) and, owned, while playing: the player walks from tile to tile and chases
// the nearest slime in turns, as input scripts drive it.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "apps/islet/game_runner.h"
#include "bench/island_store.h"
#include "engine/core/ref.h"
#include "engine/core/scene.h"
#include "engine/core/system.h"
#include "engine/data/clone.h"
#include "engine/physics/colliders.h"
#include "engine/physics/physics_world.h"
#include "engine/script/input_script.h"
#include "engine/script/script_player.h"
#include "game/slimes/farm_slime_handler.h"
#include "game/slimes/slime_farm_handler.h"
#include "game/slimes/slime_movement.h"
#include "game/slimes/slime_spawn_handler.h"
#include "game/world/map_tile.h"

namespace islet {
namespace {

using Clock = std::chrono::steady_clock;

double Microseconds(Clock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count();
}

// The CPU time of the calling thread, in microseconds.
double ThreadCpuMicroseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) * 1e-3;
}

// Time spent in one stage of the frame between two marks: a system that runs first in the stage starts the
// clock and one that runs last stops it.
struct PhaseClock {
    Clock::time_point started;
    Clock::duration spent{};
};

class PhysicsMark : public System {
public:
    PhysicsMark(PhaseClock& clock, bool first) : clock_(clock), first_(first) {}
    int order() const override { return first_ ? INT_MIN : INT_MAX; }
    void Simulate(Scene&, float) override {
        if (first_)
            clock_.started = Clock::now();
        else
            clock_.spent += Clock::now() - clock_.started;
    }

private:
    PhaseClock& clock_;
    bool first_;
};

// Navigation and tweens advance at order 20, after animation (10).
class NavigationMark : public System {
public:
    NavigationMark(PhaseClock& clock, bool first) : clock_(clock), first_(first) {}
    int order() const override { return first_ ? 19 : 21; }
    void Advance(Scene&, float) override {
        if (first_)
            clock_.started = Clock::now();
        else
            clock_.spent += Clock::now() - clock_.started;
    }

private:
    PhaseClock& clock_;
    bool first_;
};

struct IslandSetup {
    bool owned = true;
    bool playing = false;
    int slimeTimes = 1;  // the wild and the farm slimes, times this
};

constexpr double kSettleSeconds = 5;
constexpr double kScriptSeconds = 3600;
constexpr double kStepSeconds = 4;

// The player's day: to a tile, then after the nearest slime, in turns, a step every few seconds.
InputScript PlayingScript(const std::vector<Vec3>& tiles) {
    std::string text;
    int next = 0;
    for (double at = 0.5; at < kScriptSeconds; at += kStepSeconds, ++next) {
        text += "- {at: " + std::to_string(at) + ", ";
        if (next % 2 == 1 || tiles.empty()) {
            text += "chase: SlimeMovement, radius: 1.2}\n";
        } else {
            const Vec3& tile = tiles[static_cast<std::size_t>(next / 2) % tiles.size()];
            text += "walk_to: [" + std::to_string(tile.x) + ", " + std::to_string(tile.z) + "], radius: 1}\n";
        }
    }
    ContentErrors errors;
    std::optional<InputScript> script = InputScript::Read(text, "playing.yaml", errors);
    return script ? std::move(*script) : InputScript{};
}

template <class T>
std::vector<T*> Enabled(const Scene& scene) {
    return scene.FindObjectsOfType<T>();
}

// Nine more wild slimes for each on a floor, placed as the floor places its own, and room in every farm for
// ten times its slimes (the store holds that many).
void MoreWildSlimes(Scene& scene, int times) {
    const std::vector<game::SlimeMovement*> wild = Enabled<game::SlimeMovement>(scene);
    for (game::SlimeSpawnHandler* floor : Enabled<game::SlimeSpawnHandler>(scene)) {
        if (!floor->slimeTemplate || !floor->col) continue;
        const Bounds box = floor->col->WorldBounds();
        int on = 0;
        for (game::SlimeMovement* slime : wild) {
            const Vec3 at = slime->object().transform().position();
            if (at.x >= box.min().x && at.x <= box.max().x && at.z >= box.min().z && at.z <= box.max().z) ++on;
        }
        for (int i = 0; i < on * (times - 1); ++i) {
            SceneObject* clone = Clone(floor->slimeTemplate->object());
            if (clone) floor->StartRoutine(floor->RandomPoint(clone));
        }
    }
}

class Island {
public:
    Island(const bench::StoreFolder& store, const IslandSetup& setup) : runner_(scene_) {
        app::GameRunSettings settings;
        settings.game = bench::MainGameFolder().string();
        settings.startScene = 1;
        settings.prefs = store.FreshCopy();
        if (runner_.Open(settings) != 0) return;
        opened_ = true;
        scene_.AddSystem(std::make_unique<PhysicsMark>(physics_, true));
        scene_.AddSystem(std::make_unique<PhysicsMark>(physics_, false));
        scene_.AddSystem(std::make_unique<NavigationMark>(navigation_, true));
        scene_.AddSystem(std::make_unique<NavigationMark>(navigation_, false));
        if (setup.slimeTimes > 1)
            for (game::SlimeFarmHandler* farm : scene_.FindObjectsOfType<game::SlimeFarmHandler>(true))
                farm->slimeCapacity *= setup.slimeTimes;
        // The wild slimes are out half a second after their floors wake.
        Run(1.0);
        if (setup.slimeTimes > 1) MoreWildSlimes(scene_, setup.slimeTimes);
        if (setup.playing) {
            std::vector<Vec3> tiles;
            for (game::MapTile* tile : Enabled<game::MapTile>(scene_))
                tiles.push_back(tile->object().transform().position());
            player_ = std::make_unique<InputScriptPlayer>(scene_, PlayingScript(tiles), [](const std::string&) {});
        }
        Run(kSettleSeconds - 1.0);
    }
    bool opened() const { return opened_; }

    void Frame() {
        if (player_) player_->BeforeFrame(runner_.frameTime());
        runner_.Frame();
        if (player_) player_->AfterFrame();
    }
    void Run(double seconds) {
        for (double t = 0; t < seconds; t += runner_.frameTime()) Frame();
    }
    Vec3 PlayerAt() {
        if (!player) player = scene_.FindWithTag("Player");
        return player ? player->transform().position() : Vec3(0);
    }

    Scene scene_;
    app::GameRunner runner_;
    std::unique_ptr<InputScriptPlayer> player_;
    Ref<SceneObject> player;
    PhaseClock physics_, navigation_;
    bool opened_ = false;
};

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    const auto at = static_cast<std::size_t>(std::min(v.size() - 1.0, std::floor(p * static_cast<double>(v.size()))));
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(at), v.end());
    return v[at];
}

void MeasureIsland(benchmark::State& state, const IslandSetup& setup) {
    bench::OwnedIsland owned;
    owned.farmSlimes *= setup.slimeTimes;
    bench::StoreFolder store("island_bench", setup.owned, owned);
    if (!store.ok()) {
        state.SkipWithError("cannot make the store (or read the island of content/main)");
        return;
    }
    Island island(store, setup);
    if (!island.opened()) {
        state.SkipWithError("the main game does not open");
        return;
    }
    std::vector<double> frames, cpuFrames;
    const Clock::duration physicsBefore = island.physics_.spent, navigationBefore = island.navigation_.spent;
    Vec3 last = island.PlayerAt();
    double walked = 0;
    for (auto _ : state) {
        const double cpuStart = ThreadCpuMicroseconds();
        const Clock::time_point start = Clock::now();
        island.Frame();
        frames.push_back(Microseconds(Clock::now() - start));
        cpuFrames.push_back(ThreadCpuMicroseconds() - cpuStart);
        const Vec3 now = island.PlayerAt();
        walked += glm::length(Vec2(now.x - last.x, now.z - last.z));
        last = now;
    }
    double total = 0, cpuTotal = 0;
    for (double f : frames) total += f;
    for (double f : cpuFrames) cpuTotal += f;
    const double count = static_cast<double>(frames.size());
    const double physics = Microseconds(island.physics_.spent - physicsBefore) / count;
    const double navigation = Microseconds(island.navigation_.spent - navigationBefore) / count;
    state.counters["median_us"] = Percentile(frames, 0.5);
    state.counters["p99_us"] = Percentile(frames, 0.99);
    state.counters["mean_us"] = total / count;
    state.counters["x_real_time"] = count * island.runner_.frameTime() / (total * 1e-6);
    state.counters["cpu_median_us"] = Percentile(cpuFrames, 0.5);
    state.counters["cpu_p99_us"] = Percentile(cpuFrames, 0.99);
    state.counters["cpu_x_real_time"] = count * island.runner_.frameTime() / (cpuTotal * 1e-6);
    state.counters["physics_us"] = physics;
    state.counters["navigation_us"] = navigation;
    state.counters["rest_us"] = total / count - physics - navigation;
    state.counters["wild_slimes"] = static_cast<double>(Enabled<game::SlimeMovement>(island.scene_).size());
    state.counters["farm_slimes"] = static_cast<double>(Enabled<game::FarmSlimeHandler>(island.scene_).size());
    state.counters["objects"] = static_cast<double>(island.scene_.objectCount());
    state.counters["touching"] = static_cast<double>(PhysicsWorld::Of(island.scene_).touchingPairCount());
    state.counters["awake"] = static_cast<double>(PhysicsWorld::Of(island.scene_).awakeBodyCount());
    if (setup.playing) state.counters["walked_m"] = walked;
}

constexpr int kFrames = 3600;  // a minute of play

void BM_NewIslandAtRest(benchmark::State& state) {
    MeasureIsland(state, {.owned = false});
}
BENCHMARK(BM_NewIslandAtRest)->Iterations(kFrames)->Unit(benchmark::kMicrosecond);

void BM_WholeIslandAtRest(benchmark::State& state) {
    MeasureIsland(state, {});
}
BENCHMARK(BM_WholeIslandAtRest)->Iterations(kFrames)->Unit(benchmark::kMicrosecond);

void BM_WholeIslandPlaying(benchmark::State& state) {
    MeasureIsland(state, {.playing = true});
}
BENCHMARK(BM_WholeIslandPlaying)->Iterations(kFrames)->Unit(benchmark::kMicrosecond);

void BM_TenTimesTheSlimesAtRest(benchmark::State& state) {
    MeasureIsland(state, {.slimeTimes = 10});
}
BENCHMARK(BM_TenTimesTheSlimesAtRest)->Iterations(kFrames)->Unit(benchmark::kMicrosecond);

void BM_TenTimesTheSlimesPlaying(benchmark::State& state) {
    MeasureIsland(state, {.playing = true, .slimeTimes = 10});
}
BENCHMARK(BM_TenTimesTheSlimesPlaying)->Iterations(kFrames)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace islet

BENCHMARK_MAIN();
