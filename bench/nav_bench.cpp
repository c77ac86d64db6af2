// Walkable mesh builds and crowd frames on an island of 10 x 10 map tiles of 10 x 10 units.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <random>
#include <thread>
#include <unordered_map>

#include "engine/core/scene.h"
#include "engine/nav/collider_geometry.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/navigation.h"
#include "engine/nav/walkable_surface_builder.h"
#include "engine/physics/colliders.h"

namespace islet {
namespace {

constexpr int kIslandTiles = 10;
constexpr float kTile = 10.0f;

NavBuildSettings IslandSettings(int threads = 0) {
    NavBuildSettings s;
    s.buildThreads = threads;
    s.areaCenter = Vec3(0, 0, 0);
    s.areaSize = Vec3(kIslandTiles * kTile, 20, kIslandTiles * kTile);
    s.tileSize = kTile;
    return s;
}

// One map tile: its floor and two crates on it.
void AddMapTile(NavGeometry& g, int tx, int tz) {
    const float x = -kIslandTiles * kTile / 2 + tx * kTile + kTile / 2;
    const float z = -kIslandTiles * kTile / 2 + tz * kTile + kTile / 2;
    g.AddBox(Mat4(1), Vec3(x, -0.5f, z), Vec3(kTile, 1, kTile), NavSurface::Walkable);
    g.AddBox(Mat4(1), Vec3(x - 2, 0.75f, z + 1), Vec3(1.5f, 1.5f, 1.5f), NavSurface::Obstacle);
    g.AddBox(Mat4(1), Vec3(x + 2.5f, 1, z - 2), Vec3(1, 2, 3), NavSurface::Obstacle);
}

NavGeometry Island(int skipX = -1, int skipZ = -1) {
    NavGeometry g;
    for (int tz = 0; tz < kIslandTiles; ++tz)
        for (int tx = 0; tx < kIslandTiles; ++tx)
            if (tx != skipX || tz != skipZ) AddMapTile(g, tx, tz);
    return g;
}

void BM_BuildWholeIsland(benchmark::State& state) {
    const NavGeometry island = Island();
    int polygons = 0;
    for (auto _ : state) {
        NavMesh mesh;
        NavBuildResult r = mesh.Build(IslandSettings(static_cast<int>(state.range(0))), island);
        if (!r.ok) state.SkipWithError(r.error.c_str());
        polygons = mesh.polygonCount();
    }
    state.counters["polygons"] = polygons;
}
// The argument is the number of threads that build tiles (0: one a core, up to 8).
BENCHMARK(BM_BuildWholeIsland)->Arg(1)->Arg(4)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// The island gains one map tile on its edge and the mesh is rebuilt.
void BM_RebuildOneAddedTile(benchmark::State& state) {
    const NavGeometry before = Island(kIslandTiles - 1, 4);
    const NavGeometry after = Island();
    NavMesh mesh;
    int built = 0;
    for (auto _ : state) {
        state.PauseTiming();
        mesh.Build(IslandSettings(static_cast<int>(state.range(0))), before);
        state.ResumeTiming();
        NavBuildResult r = mesh.Build(IslandSettings(static_cast<int>(state.range(0))), after);
        if (!r.ok) state.SkipWithError(r.error.c_str());
        built = r.tilesBuilt;
    }
    state.counters["tiles_built"] = built;
}
BENCHMARK(BM_RebuildOneAddedTile)->Arg(1)->Arg(4)->Arg(0)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The same, after the calling thread and the build workers slept as long as a frame or so: cores
// that were idle run slower at first and the workers take a while to wake.
void BM_RebuildOneAddedTileAfterIdle(benchmark::State& state) {
    const NavGeometry before = Island(kIslandTiles - 1, 4);
    const NavGeometry after = Island();
    NavMesh mesh;
    for (auto _ : state) {
        state.PauseTiming();
        mesh.Build(IslandSettings(static_cast<int>(state.range(0))), before);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        state.ResumeTiming();
        NavBuildResult r = mesh.Build(IslandSettings(static_cast<int>(state.range(0))), after);
        if (!r.ok) state.SkipWithError(r.error.c_str());
    }
}
BENCHMARK(BM_RebuildOneAddedTileAfterIdle)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The same island as scene objects with box colliders, rebuilt through the builder component:
// gathering the colliders is part of the cost.
struct ColliderIsland {
    Scene scene;
    WalkableSurfaceBuilder* builder = nullptr;
    std::vector<SceneObject*> tiles;

    ColliderIsland() {
        scene.SetLayers({"Default", "Walkable"});
        const int walkable = scene.LayerIndex("Walkable");
        builder = scene.CreateObject("Nav")->AddComponent<WalkableSurfaceBuilder>();
        builder->size = IslandSettings().areaSize;
        for (int tz = 0; tz < kIslandTiles; ++tz) {
            for (int tx = 0; tx < kIslandTiles; ++tx) {
                const float x = -kIslandTiles * kTile / 2 + tx * kTile + kTile / 2;
                const float z = -kIslandTiles * kTile / 2 + tz * kTile + kTile / 2;
                SceneObject* tile = scene.CreateObject("Tile");
                tile->transform().SetPosition(Vec3(x, 0, z));
                SceneObject* floor = scene.CreateObject("Floor", &tile->transform());
                floor->layer = walkable;
                floor->transform().localPosition = Vec3(0, -0.5f, 0);
                floor->AddComponent<BoxCollider>()->size = Vec3(kTile, 1, kTile);
                SceneObject* crate = scene.CreateObject("Crate", &tile->transform());
                crate->transform().localPosition = Vec3(-2, 0.75f, 1);
                crate->AddComponent<BoxCollider>()->size = Vec3(1.5f, 1.5f, 1.5f);
                SceneObject* shed = scene.CreateObject("Shed", &tile->transform());
                shed->transform().localPosition = Vec3(2.5f, 1, -2);
                shed->AddComponent<BoxCollider>()->size = Vec3(1, 2, 3);
                tiles.push_back(tile);
            }
        }
    }
};

void BM_BuilderRebuildWholeIsland(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto island = std::make_unique<ColliderIsland>();
        state.ResumeTiming();
        island->builder->Rebuild();
        if (!island->builder->lastBuild().ok) state.SkipWithError(island->builder->lastBuild().error.c_str());
        state.PauseTiming();
        island.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BuilderRebuildWholeIsland)->Unit(benchmark::kMillisecond)->UseRealTime();

// Reading the island's 300 box colliders into build input, which every rebuild through the builder does.
void BM_GatherIslandColliders(benchmark::State& state) {
    ColliderIsland island;
    const int walkable = island.scene.LayerIndex("Walkable");
    const Bounds area{Vec3(0), IslandSettings().areaSize * 0.5f};
    NavGeometry geometry;
    for (auto _ : state) {
        geometry.Clear();
        GatherColliderGeometry(island.scene, walkable, area, geometry);
        benchmark::DoNotOptimize(geometry.shapes().data());
    }
    state.counters["shapes"] = static_cast<double>(geometry.shapes().size());
}
BENCHMARK(BM_GatherIslandColliders)->Unit(benchmark::kMicrosecond);

void BM_BuilderRebuildOneAddedTile(benchmark::State& state) {
    ColliderIsland island;
    SceneObject* added = island.tiles[4 * kIslandTiles + kIslandTiles - 1];
    int built = 0;
    for (auto _ : state) {
        state.PauseTiming();
        added->SetActive(false);
        island.builder->Rebuild();
        island.builder->lastBuild();  // built now, not together with the timed request
        added->SetActive(true);
        state.ResumeTiming();
        island.builder->Rebuild();
        built = island.builder->lastBuild().tilesBuilt;
    }
    state.counters["tiles_built"] = built;
}
BENCHMARK(BM_BuilderRebuildOneAddedTile)->Unit(benchmark::kMicrosecond)->UseRealTime();

// A saved island coming back: 24 map tiles switch on in one frame, each asking for a rebuild, as
// the spawner on every restored floor does.
void BM_BuilderRestore24TilesInOneFrame(benchmark::State& state) {
    ColliderIsland island;
    std::vector<SceneObject*> restored;
    for (int tz = 3; tz < 8; ++tz)
        for (int tx = 3; tx < 8; ++tx)
            if (restored.size() < 24) restored.push_back(island.tiles[tz * kIslandTiles + tx]);
    int built = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (SceneObject* tile : restored) tile->SetActive(false);
        island.builder->Rebuild();
        island.builder->lastBuild();
        state.ResumeTiming();
        for (SceneObject* tile : restored) {
            tile->SetActive(true);
            island.builder->Rebuild();
        }
        built = island.builder->lastBuild().tilesBuilt;
    }
    state.counters["tiles_built_last"] = built;
}
BENCHMARK(BM_BuilderRestore24TilesInOneFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// A scene of agents on the island, each placed at random and, when they wander, sent to a point
// anywhere on it.
struct Crowd {
    Scene scene;
    std::mt19937 random{7};
    std::uniform_real_distribution<float> coordinate{-kIslandTiles * kTile / 2 + 1, kIslandTiles* kTile / 2 - 1};
    std::vector<NavAgent*> agents;

    Crowd(int count, bool wander) {
        scene.time.fixedDeltaTime = 0;  // nothing but navigation in these frames
        NavigationSystem::Of(scene).Build(scene, IslandSettings(), Island());
        for (int i = 0; i < count; ++i) {
            SceneObject* o = scene.CreateObject("Agent");
            o->transform().SetPosition(AnyPoint());
            agents.push_back(o->AddComponent<NavAgent>());
            if (wander) agents.back()->SetDestination(AnyPoint());
        }
    }
    Vec3 AnyPoint() { return Vec3(coordinate(random), 0, coordinate(random)); }

    // Pairs of agents that stand inside each other (closer than 90 % of their radii together).
    int OverlappingPairs() const {
        int pairs = 0;
        for (std::size_t i = 0; i < agents.size(); ++i) {
            for (std::size_t j = i + 1; j < agents.size(); ++j) {
                Vec3 d = agents[i]->transform().position() - agents[j]->transform().position();
                d.y = 0;
                if (glm::length(d) < 0.9f * (agents[i]->radius + agents[j]->radius)) ++pairs;
            }
        }
        return pairs;
    }
};

// One frame of a scene whose agents wander the island; each picks a new point when it arrives.
void BM_CrowdFrame(benchmark::State& state) {
    Crowd crowd(static_cast<int>(state.range(0)), true);
    for (int i = 0; i < 120; ++i) crowd.scene.RunFrame(1.0f / 60);  // paths planned, crowd moving
    std::size_t next = 0;
    for (auto _ : state) {
        crowd.scene.RunFrame(1.0f / 60);
        // A few agents a frame get new destinations, as wandering slimes and enemies do.
        for (int k = 0; k < 4; ++k) {
            NavAgent* a = crowd.agents[next++ % crowd.agents.size()];
            if (a->remainingDistance() < 1) a->SetDestination(crowd.AnyPoint());
        }
    }
    state.counters["agents"] = static_cast<double>(crowd.agents.size());
    state.counters["overlapping_pairs"] = crowd.OverlappingPairs();
}
BENCHMARK(BM_CrowdFrame)->Arg(50)->Arg(200)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Slimes on the island: each keeps to the map tile it was put on and, every 2 to 4 seconds, sets
// off at a slime's pace to another point of it (as the game's wandering slimes do), so some walk
// and some have arrived and wait.
void BM_CrowdFrameSlimes(benchmark::State& state) {
    Crowd crowd(static_cast<int>(state.range(0)), false);
    std::uniform_real_distribution<float> pause(2, 4), onTile(0.5f, kTile - 0.5f);
    std::vector<float> nextWalk;
    for (NavAgent* a : crowd.agents) {
        a->speed = 1.2f;
        a->acceleration = 4;
        a->radius = 0.3f;
        a->height = 0.8f;
        nextWalk.push_back(pause(crowd.random));
    }
    auto pointOnTile = [&](const Vec3& at) {
        const float x0 = std::floor(at.x / kTile) * kTile, z0 = std::floor(at.z / kTile) * kTile;
        return Vec3(x0 + onTile(crowd.random), 0, z0 + onTile(crowd.random));
    };
    float time = 0;
    auto frame = [&] {
        crowd.scene.RunFrame(1.0f / 60);
        time += 1.0f / 60;
        for (std::size_t i = 0; i < crowd.agents.size(); ++i) {
            if (time < nextWalk[i]) continue;
            crowd.agents[i]->SetDestination(pointOnTile(crowd.agents[i]->transform().position()));
            nextWalk[i] = time + pause(crowd.random);
        }
    };
    for (int i = 0; i < 300; ++i) frame();
    for (auto _ : state) frame();
    int walking = 0;
    for (NavAgent* a : crowd.agents) walking += glm::length(a->velocity()) > 0.05f;
    state.counters["agents"] = static_cast<double>(crowd.agents.size());
    state.counters["walking"] = walking;
    state.counters["overlapping_pairs"] = crowd.OverlappingPairs();
}
BENCHMARK(BM_CrowdFrameSlimes)->Arg(50)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The island's crowd by night at its own density and at ten times it, on the middle 7 x 7 map tiles:
// wild slimes (2 a tile, or 20) that set off every 2.25 to 4.5 s to another point of their tile, as the
// game's wandering slimes do, and enemies (15, or 150) chasing a player who walks round the middle tiles, asking
// for the player's new place every frame. The frame's cost is reported per agent as well; how well they
// walk is reported beside it: pairs standing inside each other (closer than 90 % of their radii together,
// and deeply, closer than half of them; counted every 20th frame, per frame), the share of slime walks that reached
// their point before the next was drawn, and the enemies' mean distance to the player.
struct NightCrowd {
    static constexpr int kFirstTile = 1, kTiles = 7;
    Crowd crowd{0, false};
    std::vector<NavAgent*> slimes, enemies;
    std::vector<float> nextWalk;
    std::vector<Vec3> walkTo;
    std::uniform_real_distribution<float> pause{2.25f, 4.5f}, onTile{1, kTile - 1};
    float time = 0;
    int walks = 0, walksArrived = 0;

    explicit NightCrowd(int times) {
        std::uniform_int_distribution<int> tile(kFirstTile, kFirstTile + kTiles - 1);
        for (int tz = kFirstTile; tz < kFirstTile + kTiles; ++tz) {
            for (int tx = kFirstTile; tx < kFirstTile + kTiles; ++tx) {
                for (int i = 0; i < 2 * times; ++i) {
                    NavAgent* slime = Spawn(PointOnTile(tx, tz));
                    slime->speed = 1.2f;
                    slime->acceleration = 4;
                    slime->angularSpeed = 240;
                    slime->radius = 0.3f;
                    slime->height = 0.8f;
                    slimes.push_back(slime);
                    nextWalk.push_back(pause(crowd.random));
                    walkTo.push_back(slime->transform().position());
                }
            }
        }
        for (int i = 0; i < 15 * times; ++i) {
            NavAgent* enemy = Spawn(PointOnTile(tile(crowd.random), tile(crowd.random)));
            enemy->speed = 2.4f;
            enemy->acceleration = 10;
            enemy->angularSpeed = 360;
            enemy->stoppingDistance = 1;
            enemy->radius = 0.4f;
            enemy->height = 1.8f;
            enemies.push_back(enemy);
        }
    }
    NavAgent* Spawn(const Vec3& at) {
        SceneObject* o = crowd.scene.CreateObject("Agent");
        o->transform().SetPosition(at);
        crowd.agents.push_back(o->AddComponent<NavAgent>());
        return crowd.agents.back();
    }
    Vec3 PointOnTile(int tx, int tz) {
        const float x0 = -kIslandTiles * kTile / 2 + tx * kTile, z0 = -kIslandTiles * kTile / 2 + tz * kTile;
        return Vec3(x0 + onTile(crowd.random), 0, z0 + onTile(crowd.random));
    }
    // Round a square of 30 units a side at 1.5 units a second, slower than the enemies so they gather.
    Vec3 Player() const {
        const float side = 30, along = std::fmod(time * 1.5f, 4 * side);
        const int leg = static_cast<int>(along / side);
        const float t = along - leg * side, h = side / 2;
        const Vec3 corners[4] = {Vec3(-h, 0, -h), Vec3(h, 0, -h), Vec3(h, 0, h), Vec3(-h, 0, h)};
        return corners[leg] + (corners[(leg + 1) % 4] - corners[leg]) * (t / side);
    }
    void Frame() {
        crowd.scene.RunFrame(1.0f / 60);
        time += 1.0f / 60;
        for (std::size_t i = 0; i < slimes.size(); ++i) {
            if (time < nextWalk[i]) continue;
            const Vec3 at = slimes[i]->transform().position();
            if (walks > 0 || time > 5) {
                ++walks;
                walksArrived += glm::distance(Vec2(at.x, at.z), Vec2(walkTo[i].x, walkTo[i].z)) < 0.35f;
            }
            walkTo[i] = PointOnTile(static_cast<int>(std::floor(at.x / kTile + kIslandTiles / 2)),
                                    static_cast<int>(std::floor(at.z / kTile + kIslandTiles / 2)));
            slimes[i]->SetDestination(walkTo[i]);
            nextWalk[i] = time + pause(crowd.random);
        }
        const Vec3 player = Player();
        for (NavAgent* enemy : enemies) enemy->SetDestination(player);
    }
    // Pairs closer than the share of their radii together, found on a grid of 1-unit cells.
    int Overlaps(float share) const {
        std::unordered_map<long long, std::vector<const NavAgent*>> cells;
        auto key = [](int x, int z) { return (static_cast<long long>(x) << 32) ^ static_cast<unsigned>(z); };
        for (const NavAgent* a : crowd.agents) {
            const Vec3 p = a->transform().position();
            cells[key(static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.z)))].push_back(a);
        }
        int pairs = 0;
        for (const NavAgent* a : crowd.agents) {
            const Vec3 p = a->transform().position();
            const int cx = static_cast<int>(std::floor(p.x)), cz = static_cast<int>(std::floor(p.z));
            for (int dz = -1; dz <= 1; ++dz) {
                for (int dx = -1; dx <= 1; ++dx) {
                    auto found = cells.find(key(cx + dx, cz + dz));
                    if (found == cells.end()) continue;
                    for (const NavAgent* b : found->second) {
                        if (b <= a) continue;
                        const Vec3 q = b->transform().position();
                        if (glm::distance(Vec2(p.x, p.z), Vec2(q.x, q.z)) < share * (a->radius + b->radius)) ++pairs;
                    }
                }
            }
        }
        return pairs;
    }
    double EnemyDistance() const {
        double sum = 0;
        const Vec3 player = Player();
        for (const NavAgent* e : enemies) {
            const Vec3 p = e->transform().position();
            sum += glm::distance(Vec2(p.x, p.z), Vec2(player.x, player.z));
        }
        return enemies.empty() ? 0 : sum / static_cast<double>(enemies.size());
    }
};

void BM_CrowdByNight(benchmark::State& state) {
    NightCrowd night(static_cast<int>(state.range(0)));
    for (int i = 0; i < 600; ++i) night.Frame();  // slimes on their walks, enemies gathered about the player
    long long frames = 0, overlaps = 0, deepOverlaps = 0, looked = 0;
    double enemyDistance = 0;
    for (auto _ : state) {
        night.Frame();
        if (++frames % 20 == 0) {
            state.PauseTiming();
            overlaps += night.Overlaps(0.9f);
            deepOverlaps += night.Overlaps(0.5f);
            enemyDistance += night.EnemyDistance();
            ++looked;
            state.ResumeTiming();
        }
    }
    const double agents = static_cast<double>(night.crowd.agents.size());
    state.counters["agents"] = agents;
    state.counters["per_agent"] =
        benchmark::Counter(agents, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    const double perLook = looked ? 1.0 / static_cast<double>(looked) : 0;
    state.counters["overlaps"] = static_cast<double>(overlaps) * perLook;
    state.counters["deep_overlaps"] = static_cast<double>(deepOverlaps) * perLook;
    state.counters["slime_walks_there"] = night.walks ? static_cast<double>(night.walksArrived) / night.walks : 0;
    state.counters["enemy_distance"] = looked ? enemyDistance / static_cast<double>(looked) : 0;
}
BENCHMARK(BM_CrowdByNight)->Arg(1)->Arg(10)->Iterations(1800)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace islet

BENCHMARK_MAIN();
