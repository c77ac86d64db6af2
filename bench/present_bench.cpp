// Per-frame costs of presentation and interface: animation controllers with
// events, tweens, the heads-up display's layout and joystick, and the
// visible-to-camera test. Each also counts heap allocations per frame.

#include <benchmark/benchmark.h>

#include "bench/frame_runner.h"
#include "engine/core/scene.h"
#include "engine/data/asset.h"
#include "engine/data/registry.h"
#include "engine/present/animation_controller.h"
#include "engine/present/camera.h"
#include "engine/present/renderer.h"
#include "engine/present/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/joystick.h"
#include "engine/ui/text_label.h"

namespace islet {

// Gives the graph's Strike events a real operation to call, on the same object as each controller.
class Striker : public Component {
    ISLET_COMPONENT(Striker)
public:
    int strikes = 0;
    void Strike() { ++strikes; }
};

// The name registered here must match the "Strike" in the graph's events, which refer to the
// operation by string.
ISLET_REGISTER(Striker) { type.Op("Strike", &Striker::Strike); }

namespace {

using bench::RunFrames;

void BM_AnimationControllers(benchmark::State& state) {
    Scene scene;
    // A fixed step of 1000 is far longer than a frame, which keeps physics steps out of the
    // measurement.
    scene.time.fixedDeltaTime = 1000;
    auto graph = std::make_unique<AnimationGraph>();
    graph->name = "Enemy";
    // Nothing here changes these after setup: Run begins at 1 and Attack at 0, so the condition on
    // Run is met from the start and the one on Attack is not.
    graph->parameters = {{"Run", AnimationParameterKind::Bool, 1}, {"Attack", AnimationParameterKind::Trigger, 0}};
    graph->states = {
        {"Attack", "attack", 1, 1, false, false, {{"Attack", ConditionTest::If, 0}}, {{0.5f, "Strike", ""}}},
        {"Run", "run", 0.5f, 1, true, true, {{"Run", ConditionTest::If, 0}}, {{0.25f, "Strike", ""}}},
        {"Idle", "idle", 2, 1, true, true, {}, {}},
    };
    // The store takes ownership and the controllers all borrow this one graph, so it has to stay
    // in the store while the scene runs.
    auto* shared = static_cast<AnimationGraph*>(AssetStore::Of(scene).Add(std::move(graph)));
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        SceneObject* o = scene.CreateObject("Enemy");
        o->AddComponent<Striker>();
        o->AddComponent<AnimationController>()->graph = shared;
    }
    RunFrames(state, scene, count);
}
BENCHMARK(BM_AnimationControllers)->Arg(1000);

void BM_Tweens(benchmark::State& state) {
    Scene scene;
    scene.time.fixedDeltaTime = 1000;
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        Transform& t = scene.CreateObject("Coin")->transform();
        // The huge duration keeps the tweens from finishing during the run; finished ones would
        // have no more work and make later frames look cheaper.
        Tweens::Of(scene).Move(t, {100, 0, 0}, 1e9f, Ease::OutBack);
    }
    RunFrames(state, scene, count);
}
BENCHMARK(BM_Tweens)->Arg(1000);

void BM_HudFrame(benchmark::State& state) {
    Scene scene;
    scene.time.fixedDeltaTime = 1000;
    Transform& canvas = scene.CreateObject("Hud")->AddComponent<Canvas>()->transform();
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        SceneObject* o = scene.CreateObject("Element", &canvas);
        UiRect* rect = o->AddComponent<UiRect>();
        // Spreads the elements over a 10 by 10 grid of anchor points: i = 37 gives (0.7, 0.3). The
        // grid repeats from i = 100, so 200 elements put two on each point.
        rect->anchorMin = rect->anchorMax = {(i % 10) / 10.0f, (i / 10 % 10) / 10.0f};
        o->AddComponent<Image>();
        // The two remainders exclude each other, so no element is both button and label; 200
        // elements give 50 of each.
        if (i % 4 == 0) o->AddComponent<Button>();
        if (i % 4 == 1) o->AddComponent<TextLabel>()->text = "0";
    }
    SceneObject* stick = scene.CreateObject("Joystick", &canvas);
    stick->AddComponent<UiRect>();
    stick->AddComponent<Joystick>();
    RunFrames(state, scene, count);
}
BENCHMARK(BM_HudFrame)->Arg(200);

void BM_VisibleToCamera(benchmark::State& state) {
    Scene scene;
    SceneObject* cameraObject = scene.CreateObject("Camera");
    cameraObject->tag = "MainCamera";
    cameraObject->AddComponent<Camera>();
    const int count = static_cast<int>(state.range(0));
    std::vector<MeshRenderer*> renderers;
    for (int i = 0; i < count; ++i) {
        SceneObject* o = scene.CreateObject("Turret");
        // Rows of 40 run along x from -20 to 19, and each full row moves z on by one: i = 85
        // stands at (-15, 0, 2).
        o->transform().localPosition = {static_cast<float>(i % 40 - 20), 0, static_cast<float>(i / 40)};
        renderers.push_back(o->AddComponent<MeshRenderer>());
    }
    // Read after setup so that creating the objects and growing the vector are not counted.
    std::uint64_t before = window::AllocationCount();
    std::size_t rounds = 0;
    for (auto _ : state) {
        int seen = 0;
        for (MeshRenderer* r : renderers) seen += r->isVisible() ? 1 : 0;
        // Keeps the compiler from dropping the tests, since nothing else reads the sum.
        benchmark::DoNotOptimize(seen);
        ++rounds;
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(rounds) * count);
    state.counters["allocs_per_test"] = static_cast<double>(window::AllocationCount() - before) / static_cast<double>(rounds * count);
}
BENCHMARK(BM_VisibleToCamera)->Arg(1000);

}  // namespace
}  // namespace islet

BENCHMARK_MAIN();
