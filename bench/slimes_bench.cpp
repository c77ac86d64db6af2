// Frames of wild slimes wandering an island of floors: their hop cycles,
// the agents they send, the bodies that fall back after each hop and the
// trigger volumes that tell them their floor.

#include <benchmark/benchmark.h>

#include "bench/frame_runner.h"
#include "engine/core/scene.h"
#include "engine/data/clone.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/walkable_surface_builder.h"
#include "engine/physics/colliders.h"
#include "engine/physics/physics_body.h"
#include "engine/present/renderer.h"
#include "game/slimes/slime_movement.h"
#include "game/slimes/slime_suction_handler.h"

namespace islet {
namespace {

constexpr int kTiles = 5;
constexpr float kTile = 10.0f;

// The wild slime's layout: agent and wandering on the root, the lifted body that falls back, the resting
// part sunk into the floor, the suction trigger three levels down.
SceneObject& WildSlimeTemplate(Scene& scene) {
    SceneObject* root = scene.CreateDetached("WildSlime");
    root->SetActive(false);
    auto* agent = root->AddComponent<NavAgent>();
    agent->speed = 1.2f;
    agent->radius = 0.3f;
    auto* movement = root->AddComponent<game::SlimeMovement>();
    SceneObject* rest = scene.CreateDetached("Root");
    rest->transform().SetParent(&root->transform());
    rest->transform().localPosition = {0, -0.5f, 0};
    rest->AddComponent<PhysicsBody>()->isKinematic = true;
    rest->AddComponent<BoxCollider>()->size = Vec3(0.9f);
    SceneObject* body = scene.CreateDetached("Body");
    body->transform().SetParent(&root->transform());
    body->transform().localPosition = {0, 0.85f, 0};
    body->transform().localScale = {1.6f, 1.5f, 1.6f};
    auto* renderer = body->AddComponent<MeshRenderer>();
    auto* falls = body->AddComponent<PhysicsBody>();
    falls->drag = 15;
    falls->constraints = Freeze::PositionX | Freeze::PositionZ | Freeze::Rotation;
    body->AddComponent<SphereCollider>();
    SceneObject* parts = scene.CreateDetached("Parts");
    parts->transform().SetParent(&body->transform());
    SceneObject* trigger = scene.CreateDetached("Suction");
    trigger->transform().SetParent(&parts->transform());
    trigger->AddComponent<SphereCollider>()->isTrigger = true;
    auto* suction = trigger->AddComponent<game::SlimeSuctionHandler>();
    suction->slimeParts.emplace_back(&rest->transform());
    suction->slimeMovement = movement;
    suction->icosphere = body;
    suction->rend = renderer;
    movement->slimeSuctionHandler = suction;
    movement->agent = agent;
    movement->obj = body;
    movement->icosphere = renderer;
    return *root;
}

void BM_WanderingSlimes(benchmark::State& state) {
    Scene scene;
    scene.SetLayers({"Default", "Walkable"});
    for (int tz = 0; tz < kTiles; ++tz)
        for (int tx = 0; tx < kTiles; ++tx) {
            Vec3 centre{(tx - kTiles / 2) * kTile, 0, (tz - kTiles / 2) * kTile};
            SceneObject* floor = scene.CreateObject("Floor");
            floor->layer = 1;
            floor->transform().SetPosition(centre - Vec3(0, 0.5f, 0));
            floor->AddComponent<BoxCollider>()->size = {kTile, 1, kTile};
            SceneObject* zone = scene.CreateObject("FloorZone");
            zone->tag = "Floor";
            zone->transform().SetPosition(centre + Vec3(0, 0.5f, 0));
            auto* volume = zone->AddComponent<BoxCollider>();
            volume->size = {kTile, 1, kTile};
            volume->isTrigger = true;
        }
    auto* builder = scene.CreateObject("Navigation")->AddComponent<WalkableSurfaceBuilder>();
    builder->size = {kTiles * kTile + 10, 20, kTiles * kTile + 10};
    builder->Rebuild();

    SceneObject& original = WildSlimeTemplate(scene);
    const int slimes = static_cast<int>(state.range(0));
    for (int i = 0; i < slimes; ++i) {
        SceneObject* slime = Clone(original);
        float half = kTiles * kTile / 2 - 1;
        slime->transform().SetPosition({scene.random.Range(-half, half), 0.5f, scene.random.Range(-half, half)});
        slime->SetActive(true);
    }
    // Long enough for every slime to have found its floor and started hopping.
    for (int i = 0; i < 300; ++i) scene.RunFrame(1.0f / 60);
    bench::RunFrames(state, scene, slimes);
}
BENCHMARK(BM_WanderingSlimes)->Arg(0)->Arg(20)->Arg(100)->Arg(400)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace islet

BENCHMARK_MAIN();
