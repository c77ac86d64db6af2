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
//   - what was on the island: wild and farm slimes, objects, touching collider pairs, overlapping boxes (the
//     pairs the step tests: box_pairs) and awake bodies at the end; while playing, how far the player walked,
//     and the frame without the input script player's work (game_median_us, game_p99_us) and that work's
//     mean (script_us).
//
// The islands: a new game (nothing bought); the whole island owned (bench/island_store: every tile,
// farm, turret, the medbay and the market); the same with ten times the wild and the farm slimes. Each at
// rest (nobody at the controls) and, owned, while playing: the player walks from tile to tile and chases
// the nearest slime in turns, as input scripts drive it.
//
// In full play the owned island is played by night: at least 60 wild and 40 farm slimes, 12 enemies
// chasing the player, every turret firing at one of them, the market's companion after the slimes; and the
// same with ten times the slimes and the enemies. The enemies and the player are made hard to kill so the
// night holds through the minute. The ten-times run first plays the one-times island untimed for as many
// frames and holds ten times its mean count of each kind (wild and farm slimes, enemies) when its own
// timed frames start; it reports the ratios of its mean counts to the one-times island's (entities_ratio
// and one per kind) and every run its mean count of all three (mean_entities).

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
#include "game/common/game_manager.h"
#include "game/defence/day_night_cycle.h"
#include "game/defence/enemy_hp.h"
#include "game/defence/player_hp.h"
#include "game/defence/turret.h"
#include "game/slimes/companion_ai.h"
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

// What moves on the island: wild and farm slimes and enemies.
struct Census {
    double wild = 0, farm = 0, enemies = 0;
    double total() const { return wild + farm + enemies; }
};

Census CountOn(const Scene& scene) {
    return {static_cast<double>(scene.FindObjectsOfType<game::SlimeMovement>().size()),
            static_cast<double>(scene.FindObjectsOfType<game::FarmSlimeHandler>().size()),
            static_cast<double>(scene.FindObjectsOfType<game::EnemyHP>().size())};
}

struct IslandSetup {
    bool owned = true;
    bool playing = false;
    int slimeTimes = 1;  // the wild and the farm slimes (and the enemies by night), times this
    // Full play: by night, with enemies; wild and farm slimes topped up to at least these (times slimeTimes).
    bool night = false;
    int wildSlimes = 0;
    int farmSlimes = 0;
    // Full play ten times: slimeTimes times each kind of what the one-times island holds when its timed
    // frames start (the wild slimes as exactly as their floors place them, the farm slimes stored, the
    // enemies at least), instead of the top-ups above.
    const Census* timesOf = nullptr;
};

constexpr int kNightEnemies = 12;
constexpr int kHardToKill = 1'000'000'000;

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
// A slime on the edge two floors share counts for the first of them only.
void MoreWildSlimes(Scene& scene, int times) {
    std::vector<game::SlimeMovement*> wild = Enabled<game::SlimeMovement>(scene);
    for (game::SlimeSpawnHandler* floor : Enabled<game::SlimeSpawnHandler>(scene)) {
        if (!floor->slimeTemplate || !floor->col) continue;
        const Bounds box = floor->col->WorldBounds();
        const auto onFloor = [&box](game::SlimeMovement* slime) {
            const Vec3 at = slime->object().transform().position();
            return at.x >= box.min().x && at.x <= box.max().x && at.z >= box.min().z && at.z <= box.max().z;
        };
        const auto on = static_cast<int>(std::erase_if(wild, onFloor));
        for (int i = 0; i < on * (times - 1); ++i) {
            SceneObject* clone = Clone(floor->slimeTemplate->object());
            if (clone) floor->StartRoutine(floor->RandomPoint(clone));
        }
    }
}

// Wild slimes added a floor at a time, in turns, until there are at least target.
void WildSlimesUpTo(Scene& scene, int target) {
    std::vector<game::SlimeSpawnHandler*> floors;
    for (game::SlimeSpawnHandler* floor : Enabled<game::SlimeSpawnHandler>(scene))
        if (floor->slimeTemplate && floor->col) floors.push_back(floor);
    const int have = static_cast<int>(Enabled<game::SlimeMovement>(scene).size());
    for (int i = 0; !floors.empty() && i < target - have; ++i) {
        game::SlimeSpawnHandler* floor = floors[static_cast<std::size_t>(i) % floors.size()];
        SceneObject* clone = Clone(floor->slimeTemplate->object());
        if (clone) floor->StartRoutine(floor->RandomPoint(clone));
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
        std::vector<game::SlimeFarmHandler*> farms = scene_.FindObjectsOfType<game::SlimeFarmHandler>(true);
        for (game::SlimeFarmHandler* farm : farms) {
            const int room = farms.empty() ? 0 : (setup.farmSlimes + static_cast<int>(farms.size()) - 1) /
                                                      static_cast<int>(farms.size());
            farm->slimeCapacity = std::max(farm->slimeCapacity, room) * setup.slimeTimes;
        }
        // The wild slimes are out half a second after their floors wake.
        Run(1.0);
        if (setup.slimeTimes > 1) MoreWildSlimes(scene_, setup.slimeTimes);
        // Placed clones are out a tenth of a second later; only then are they counted.
        Run(0.25);
        if (setup.wildSlimes > 0 && !setup.timesOf) WildSlimesUpTo(scene_, setup.wildSlimes * setup.slimeTimes);
        if (setup.playing) {
            std::vector<Vec3> tiles;
            for (game::MapTile* tile : Enabled<game::MapTile>(scene_))
                tiles.push_back(tile->object().transform().position());
            player_ = std::make_unique<InputScriptPlayer>(scene_, PlayingScript(tiles), [](const std::string&) {});
        }
        Run(kSettleSeconds - 1.25);
        const int enemies = kNightEnemies * setup.slimeTimes;
        const int atLeast =
            setup.timesOf ? static_cast<int>(std::lround(setup.timesOf->enemies * setup.slimeTimes)) : 0;
        if (setup.night && !BringTheNight(enemies, atLeast)) opened_ = false;
        // The player and the companion catch about as many slimes as on the one-times island before the
        // timed frames: the wild slimes are counted out only now.
        if (opened_ && setup.timesOf)
            WildSlimesExactly(static_cast<int>(std::lround(setup.timesOf->wild * setup.slimeTimes)));
    }

    // Surplus wild slimes taken away evenly over the scene's order, missing ones added on the floors in turns
    // (a clone with no free point on its floor is given up: the next round tries again).
    void WildSlimesExactly(int target) {
        std::vector<game::SlimeMovement*> wild = Enabled<game::SlimeMovement>(scene_);
        const auto have = static_cast<int>(wild.size());
        for (int i = 0; i < have - target; ++i)
            scene_.Remove(wild[static_cast<std::size_t>(i * have / (have - target))]->object());
        for (int round = 0; round < 4 && static_cast<int>(CountOn(scene_).wild) < target; ++round) {
            WildSlimesUpTo(scene_, target);
            Run(0.25);
        }
    }
    bool opened() const { return opened_; }
    const std::string& error() const { return error_; }

    // The night with this many enemies (asked of the spawners; more are asked while fewer than atLeast are
    // out), each and the player made hard to kill, every turret given one of them so all keep firing. False
    // (and an error) when they did not come.
    bool BringTheNight(int enemies, int atLeast) {
        game::GameManager* hub = game::GameManager::Instance.get();
        game::DayNightCycle* clock = hub ? hub->DayNightCycle.get() : nullptr;
        if (!clock || !hub->PlayerHP) {
            error_ = "no hub, clock or player health in the game scene";
            return false;
        }
        hub->PlayerHP->SetMaxHealth(kHardToKill);
        hub->enemySpawnCount = enemies;
        hub->ResetEnemies();
        clock->SetNight();
        // The spawners bring one enemy each every 1.5 s.
        std::vector<game::EnemyHP*> found;
        for (double waited = 0; waited < 120; waited += 0.5) {
            Run(0.5);
            found = scene_.FindObjectsOfType<game::EnemyHP>();
            for (game::EnemyHP* enemy : found) enemy->maxHealth = enemy->currentHealth = kHardToKill;
            const int out = static_cast<int>(found.size());
            if (hub->enemiesSpawned < hub->enemySpawnCount) continue;
            if (out >= atLeast) break;
            hub->enemySpawnCount += atLeast - out;
        }
        // The turrets may have felled a few before they were made hard to kill; most must be out.
        const int wanted = std::max(enemies, atLeast);
        if (static_cast<int>(found.size()) < wanted * 9 / 10) {
            error_ = "the night brought " + std::to_string(found.size()) + " enemies, not " + std::to_string(wanted);
            return false;
        }
        std::vector<game::Turret*> turrets = scene_.FindObjectsOfType<game::Turret>();
        for (std::size_t i = 0; i < turrets.size(); ++i) turrets[i]->target = &found[i % found.size()]->transform();
        Run(1.0);
        return true;
    }

    void Frame() {
        const Clock::time_point start = Clock::now();
        if (player_) player_->BeforeFrame(runner_.frameTime());
        const Clock::time_point game = Clock::now();
        runner_.Frame();
        const Clock::time_point played = Clock::now();
        if (player_) player_->AfterFrame();
        gameFrame_ = played - game;
        script_ += (game - start) + (Clock::now() - played);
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
    // The last frame without the input script player's work, and that work over all frames.
    Clock::duration gameFrame_{}, script_{};
    bool opened_ = false;
    std::string error_;
};

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    const auto at = static_cast<std::size_t>(std::min(v.size() - 1.0, std::floor(p * static_cast<double>(v.size()))));
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(at), v.end());
    return v[at];
}

// The island's census, counted every kCensusFrames frames (outside the timed frame) and averaged.
constexpr int kCensusFrames = 60;

struct CensusMean {
    Census sum;
    int samples = 0;
    void Add(const Scene& scene) {
        const Census now = CountOn(scene);
        sum.wild += now.wild;
        sum.farm += now.farm;
        sum.enemies += now.enemies;
        ++samples;
    }
    Census mean() const {
        const double n = std::max(1, samples);
        return {sum.wild / n, sum.farm / n, sum.enemies / n};
    }
};

bench::OwnedIsland OwnedFor(const IslandSetup& setup) {
    bench::OwnedIsland owned;
    owned.farmSlimes = setup.timesOf ? static_cast<int>(std::lround(setup.timesOf->farm * setup.slimeTimes))
                                     : std::max(owned.farmSlimes, setup.farmSlimes) * setup.slimeTimes;
    owned.companion = setup.night;
    return owned;
}

// The one-times island a ten-times run is compared with: what it holds when its timed frames start, and on
// average over as many frames as are timed. False (and an error) when it does not open.
bool PlayReference(const IslandSetup& setup, int frames, Census& start, Census& mean, std::string& error) {
    bench::StoreFolder store("island_bench_reference", setup.owned, OwnedFor(setup));
    if (!store.ok()) {
        error = "cannot make the store (or read the island of content/main)";
        return false;
    }
    Island island(store, setup);
    if (!island.opened()) {
        error = island.error().empty() ? "the main game does not open" : island.error();
        return false;
    }
    start = CountOn(island.scene_);
    CensusMean census;
    for (int frame = 0; frame < frames; ++frame) {
        island.Frame();
        if (frame % kCensusFrames == 0) census.Add(island.scene_);
    }
    mean = census.mean();
    return true;
}

void MeasureIsland(benchmark::State& state, const IslandSetup& setup, const Census* meanOf = nullptr) {
    bench::StoreFolder store("island_bench", setup.owned, OwnedFor(setup));
    if (!store.ok()) {
        state.SkipWithError("cannot make the store (or read the island of content/main)");
        return;
    }
    Island island(store, setup);
    if (!island.opened()) {
        state.SkipWithError(island.error().empty() ? "the main game does not open" : island.error().c_str());
        return;
    }
    CensusMean census;
    std::vector<double> frames, cpuFrames;
    const Clock::duration physicsBefore = island.physics_.spent, navigationBefore = island.navigation_.spent;
    Vec3 last = island.PlayerAt();
    double walked = 0;
    std::vector<double> gameFrames;
    const Clock::duration scriptBefore = island.script_;
    for (auto _ : state) {
        const double cpuStart = ThreadCpuMicroseconds();
        const Clock::time_point start = Clock::now();
        island.Frame();
        frames.push_back(Microseconds(Clock::now() - start));
        gameFrames.push_back(Microseconds(island.gameFrame_));
        cpuFrames.push_back(ThreadCpuMicroseconds() - cpuStart);
        if ((frames.size() - 1) % kCensusFrames == 0) census.Add(island.scene_);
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
    state.counters["box_pairs"] = static_cast<double>(PhysicsWorld::Of(island.scene_).overlappingBoxPairCount());
    state.counters["awake"] = static_cast<double>(PhysicsWorld::Of(island.scene_).awakeBodyCount());
    const Census mean = census.mean();
    state.counters["mean_entities"] = mean.total();
    if (meanOf) {
        // Against the one-times island over the same number of frames: the ten times asked for.
        const auto ratio = [](double a, double b) { return b > 0 ? a / b : 0.0; };
        state.counters["entities_ratio"] = ratio(mean.total(), meanOf->total());
        state.counters["wild_ratio"] = ratio(mean.wild, meanOf->wild);
        state.counters["farm_ratio"] = ratio(mean.farm, meanOf->farm);
        state.counters["enemies_ratio"] = ratio(mean.enemies, meanOf->enemies);
    }
    if (setup.playing) {
        state.counters["walked_m"] = walked;
        // What is left of the frame without `islet run`'s input script player (finding the player and the
        // nearest slime among all objects every frame), which a player at the controls does not cost.
        state.counters["game_median_us"] = Percentile(gameFrames, 0.5);
        state.counters["game_p99_us"] = Percentile(gameFrames, 0.99);
        state.counters["script_us"] = Microseconds(island.script_ - scriptBefore) / count;
    }
    if (setup.night) {
        state.counters["enemies"] = static_cast<double>(Enabled<game::EnemyHP>(island.scene_).size());
        state.counters["turrets"] = static_cast<double>(Enabled<game::Turret>(island.scene_).size());
        state.counters["companions"] = static_cast<double>(Enabled<game::CompanionAI>(island.scene_).size());
        game::GameManager* hub = game::GameManager::Instance.get();
        if (!hub || !hub->DayNightCycle || !hub->DayNightCycle->isNight)
            state.SkipWithError("the night ended during the measurement");
    }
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

constexpr IslandSetup kFullPlay{.playing = true, .night = true, .wildSlimes = 60, .farmSlimes = 40};

void BM_FullPlay(benchmark::State& state) {
    MeasureIsland(state, kFullPlay);
}
BENCHMARK(BM_FullPlay)->Iterations(kFrames)->Unit(benchmark::kMicrosecond);

void BM_FullPlayTenTimes(benchmark::State& state) {
    Census start, mean;
    std::string error;
    if (!PlayReference(kFullPlay, static_cast<int>(state.max_iterations), start, mean, error)) {
        state.SkipWithError(("the one-times island: " + error).c_str());
        return;
    }
    IslandSetup setup = kFullPlay;
    setup.slimeTimes = 10;
    setup.timesOf = &mean;
    MeasureIsland(state, setup, &mean);
}
BENCHMARK(BM_FullPlayTenTimes)->Iterations(kFrames)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace islet

BENCHMARK_MAIN();
