// Physics step costs: resting and active bodies, trigger bookkeeping, and
// overlap queries. Each step benchmark also counts heap allocations per step
// in the steady state, ours (operator new) and Bullet's (its aligned
// allocator, routed through a counter below).

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>

#include "apps/islet/window/alloc_count.h"
#include "engine/core/scene.h"
#include "engine/data/registry.h"
#include "engine/physics/colliders.h"
#include "engine/physics/physics_body.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/queries.h"

// Bullet's hook for its allocator (LinearMath/btAlignedAllocator.h); the bench does not include Bullet itself.
typedef void*(btAllocFunc)(std::size_t size);
typedef void(btFreeFunc)(void* memblock);
void btAlignedAllocSetCustom(btAllocFunc* allocFunc, btFreeFunc* freeFunc);

namespace {

// Bullet's own allocations; ours are counted by the program's operator new.
std::atomic<std::size_t> bulletAllocations{0};

std::uint64_t Allocations() { return bulletAllocations.load() + islet::window::AllocationCount(); }

void* CountedAlloc(std::size_t size) {
    ++bulletAllocations;
    return std::malloc(size ? size : 1);
}
void CountedFree(void* p) { std::free(p); }

[[maybe_unused]] const bool bulletCounted = [] {
    btAlignedAllocSetCustom(CountedAlloc, CountedFree);
    return true;
}();

}  // namespace

namespace islet {
namespace {

// Listens to every trigger event, so dispatch is part of what is measured.
class StayCounter : public Component {
    ISLET_COMPONENT(StayCounter)
public:
    long stays = 0;
    void OnTriggerEnter(const Collider&) override {}
    void OnTriggerStay(const Collider&) override { ++stays; }
};
ISLET_REGISTER(StayCounter) {}

SceneObject* Floor(Scene& scene, float half) {
    SceneObject* floor = scene.CreateObject("Floor");
    floor->transform().SetPosition(Vec3(0, -0.5f, 0));
    floor->AddComponent<BoxCollider>()->size = Vec3(half * 2, 1, half * 2);
    return floor;
}

// count boxes on a floor in a square grid, 1.5 m apart, just above it.
std::vector<PhysicsBody*> Boxes(Scene& scene, int count) {
    int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
    Floor(scene, side * 0.75f + 2);
    std::vector<PhysicsBody*> bodies;
    for (int i = 0; i < count; ++i) {
        SceneObject* o = scene.CreateObject("Box");
        o->transform().SetPosition(Vec3((i % side - side / 2) * 1.5f, 0.51f, (i / side - side / 2) * 1.5f));
        o->AddComponent<BoxCollider>();
        bodies.push_back(o->AddComponent<PhysicsBody>());
    }
    return bodies;
}

template <class F>
void MeasureSteps(benchmark::State& state, Scene& scene, F&& beforeStep) {
    std::size_t steps = 0;
    std::uint64_t before = Allocations();
    for (auto _ : state) {
        beforeStep(steps);
        scene.RunPhysicsStep();
        ++steps;
    }
    state.counters["allocs_per_step"] = static_cast<double>(Allocations() - before) / static_cast<double>(steps);
    state.counters["touching"] = PhysicsWorld::Of(scene).touchingPairCount();
    state.counters["awake"] = PhysicsWorld::Of(scene).awakeBodyCount();
}

void BM_StepResting(benchmark::State& state) {
    Scene scene;
    Boxes(scene, static_cast<int>(state.range(0)));
    for (int i = 0; i < 200; ++i) scene.RunPhysicsStep();  // settle and fall asleep
    MeasureSteps(state, scene, [](std::size_t) {});
}
BENCHMARK(BM_StepResting)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Every box is shaken to and fro on the floor, so all stay awake, sliding, in contact and in place.
void BM_StepActive(benchmark::State& state) {
    Scene scene;
    std::vector<PhysicsBody*> bodies = Boxes(scene, static_cast<int>(state.range(0)));
    auto push = [&](std::size_t step) {
        for (std::size_t i = 0; i < bodies.size(); ++i) {
            float phase = static_cast<float>(step) * 0.3f + static_cast<float>(i);
            bodies[i]->AddForce(Vec3(std::cos(phase), 0, std::sin(phase)) * 20.0f);
        }
    };
    for (std::size_t i = 0; i < 50; ++i) {
        push(i);
        scene.RunPhysicsStep();
    }
    MeasureSteps(state, scene, push);
}
BENCHMARK(BM_StepActive)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// range(0) static trigger volumes, each holding one kinematic box: that many touching pairs, each
// reporting a stay to a listener on both sides every step.
void BM_TriggerBookkeeping(benchmark::State& state) {
    Scene scene;
    const int pairs = static_cast<int>(state.range(0));
    for (int i = 0; i < pairs; ++i) {
        Vec3 at((i % 100) * 3.0f, 0, (i / 100) * 3.0f);
        SceneObject* zone = scene.CreateObject("Zone");
        zone->transform().SetPosition(at);
        zone->AddComponent<BoxCollider>()->isTrigger = true;
        zone->AddComponent<StayCounter>();
        SceneObject* item = scene.CreateObject("Item");
        item->transform().SetPosition(at);
        item->AddComponent<SphereCollider>()->radius = 0.3f;
        item->AddComponent<PhysicsBody>()->isKinematic = true;
        item->AddComponent<StayCounter>();
    }
    for (int i = 0; i < 5; ++i) scene.RunPhysicsStep();
    MeasureSteps(state, scene, [](std::size_t) {});
    state.counters["per_pair_ns"] = benchmark::Counter(static_cast<double>(pairs) * 1e-9,
                                                       benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TriggerBookkeeping)->Arg(100)->Arg(1000)->Arg(4000)->Unit(benchmark::kMicrosecond);

// Free-point searches: spheres of 0.5 m at points over a floor with 1,000 colliders and a floor-wide trigger.
void BM_OverlapSphereCount(benchmark::State& state) {
    Scene scene;
    Floor(scene, 60);
    SceneObject* area = scene.CreateObject("FloorArea");
    area->AddComponent<BoxCollider>()->size = Vec3(120, 2, 120);
    area->GetComponent<BoxCollider>()->isTrigger = true;
    for (int i = 0; i < 1000; ++i) {
        SceneObject* o = scene.CreateObject("Rock");
        o->transform().SetPosition(Vec3((i % 40) * 3.0f - 60, 0.5f, (i / 40) * 4.8f - 60));
        o->AddComponent<SphereCollider>();
    }
    scene.RunPhysicsStep();
    int found = 0;
    std::size_t queries = 0;
    std::uint64_t before = Allocations();
    for (auto _ : state) {
        float x = static_cast<float>((queries * 7919) % 12000) * 0.01f - 60;
        float z = static_cast<float>((queries * 104729) % 12000) * 0.01f - 60;
        found += OverlapSphereCount(scene, Vec3(x, 0.5f, z), 0.5f);
        ++queries;
    }
    benchmark::DoNotOptimize(found);
    state.SetItemsProcessed(static_cast<int64_t>(queries));
    state.counters["allocs_per_query"] = static_cast<double>(Allocations() - before) / static_cast<double>(queries);
}
BENCHMARK(BM_OverlapSphereCount);

}  // namespace
}  // namespace islet

BENCHMARK_MAIN();
