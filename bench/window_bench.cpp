// The window's CPU cost per frame: reading the scene into draw lists, and a
// whole frame of drawing and the interface (GL calls and the ImGui frame
// included, the GPU's work excluded) on an island-sized scene at 1280 × 720,
// on an OpenGL ES 3.0 context and on a desktop OpenGL 3.3 one in the same run.
// The drawing benchmark needs a display: run it under xvfb-run.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

#include "apps/islet/window/alloc_count.h"
#include "apps/islet/window/frame_clock.h"
#include "apps/islet/window/frame_drawer.h"
#include "apps/islet/window/gl_window.h"
#include "engine/core/scene.h"
#include "engine/data/asset.h"
#include "engine/input/input.h"
#include "engine/present/camera.h"
#include "engine/present/light.h"
#include "engine/present/material.h"
#include "engine/present/renderer.h"
#include "engine/present/shape_effects.h"
#include "engine/present/water_surface.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/joystick.h"
#include "engine/ui/text_label.h"

namespace islet::window {
namespace {

// The input, the camera view and the window all take this one size, so the two benchmarks work on
// the same view.
constexpr int kWidth = 1280;
constexpr int kHeight = 720;

// The scene's asset store takes ownership of the material. The pointer returned is a borrowed one
// for the renderers to share, and callers must not delete it.
Material* MakeMaterial(Scene& scene, const char* name, Color color) {
    auto m = std::make_unique<Material>();
    m->name = name;
    m->color = color;
    return static_cast<Material*>(AssetStore::Of(scene).Add(std::move(m)));
}

// With a null parent the object stands at the top of the scene and its local position is its world
// position. The farms and the player are made that way.
void Mesh(Scene& scene, const char* name, Transform* parent, PrimitiveMesh kind, Vec3 position, Vec3 scale,
          Material* material) {
    SceneObject* o = scene.CreateObject(name, parent);
    o->transform().localPosition = position;
    o->transform().localScale = scale;
    MeshRenderer* r = o->AddComponent<MeshRenderer>();
    r->mesh = kind;
    r->material = material;
}

// Both anchors get the same point, so the element hangs from one spot of its parent and does not
// stretch between two. An anchor of {0, 1} is the parent's top left corner, and a negative y then
// leads down from it.
UiRect* Element(Scene& scene, Transform& parent, const char* name, Vec2 anchor, Vec2 position, Vec2 size) {
    SceneObject* o = scene.CreateObject(name, &parent);
    UiRect* rect = o->AddComponent<UiRect>();
    rect->anchorMin = rect->anchorMax = anchor;
    rect->anchoredPosition = position;
    rect->size = size;
    return rect;
}

// The text goes on the rectangle's own object, so a counter carries its background image and its
// label together.
void Label(UiRect& rect, const char* text, float size) {
    TextLabel* label = rect.object().AddComponent<TextLabel>();
    label->text = text;
    label->fontSize = size;
    label->color = Color::White();
}

// About the main game's island fully bought: 20 × 20 tiles with grass and trees,
// slimes, farms, the sea, and the heads-up display with its counters, joystick and buy panel.
void BuildIsland(Scene& scene) {
    // Set before anything is built, so the screen size is in place when the canvases are laid out
    // at the end.
    Input::Of(scene).SetScreenSize(kWidth, kHeight);
    Material* grass = MakeMaterial(scene, "Grass", {0.45f, 0.75f, 0.35f, 1});
    Material* blade = MakeMaterial(scene, "Blade", {0.35f, 0.65f, 0.3f, 1});
    Material* trunk = MakeMaterial(scene, "Trunk", {0.5f, 0.35f, 0.2f, 1});
    Material* leaves = MakeMaterial(scene, "Leaves", {0.2f, 0.55f, 0.25f, 1});
    Material* slime = MakeMaterial(scene, "Slime", {0.4f, 0.8f, 1.0f, 1});
    Material* farm = MakeMaterial(scene, "Farm", {0.8f, 0.6f, 0.4f, 1});

    SceneObject* island = scene.CreateObject("Island");
    // 400 tiles with a floor and three blades each make 1600 meshes, and the trees on half of them
    // add 400. With 120 for the slimes, five farms and the player, the scene holds 2126 mesh
    // renderers.
    for (int x = 0; x < 20; ++x) {
        for (int z = 0; z < 20; ++z) {
            SceneObject* tile = scene.CreateObject("Tile", &island->transform());
            tile->transform().localPosition = {x * 10.0f - 100, 0, z * 10.0f - 100};
            // The floor is half a unit thick and its centre lies 0.25 down, so its top is at
            // height 0, where grass, trees and slimes stand.
            Mesh(scene, "Floor", &tile->transform(), PrimitiveMesh::Box, {0, -0.25f, 0}, {10, 0.5f, 10}, grass);
            for (int g = 0; g < 3; ++g)
                Mesh(scene, "Grass", &tile->transform(), PrimitiveMesh::Box, {g * 3.0f - 3, 0.2f, g - 1.0f},
                     {0.2f, 0.4f, 0.2f}, blade);
            // A chequerboard: tile (0, 0) gets a tree and tile (0, 1) does not, which comes to 200
            // trees.
            if ((x + z) % 2 == 0) {
                Mesh(scene, "Trunk", &tile->transform(), PrimitiveMesh::Cylinder, {3, 1, 3}, {0.4f, 1, 0.4f}, trunk);
                Mesh(scene, "Crown", &tile->transform(), PrimitiveMesh::Sphere, {3, 2.6f, 3}, {2, 2, 2}, leaves);
            }
        }
    }
    // Slimes as the game builds them: a body that squashes and stretches, two eyes riding it, a shadow.
    Material* eye = MakeMaterial(scene, "Eye", {0.1f, 0.1f, 0.15f, 1});
    for (int i = 0; i < 40; ++i) {
        SceneObject* root = scene.CreateObject("Slime");
        // The two different factors scatter the slimes within 30 units of the middle on each axis
        // without a random generator, so each run draws the same scene. Slime 0 stands at x 0, z
        // 30.
        root->transform().localPosition = {std::sin(i * 1.7f) * 30, 0, std::cos(i * 2.3f) * 30};
        root->AddComponent<BlobShadow>()->radius = 0.5f;
        SceneObject* body = scene.CreateObject("Body", &root->transform());
        body->transform().localPosition = {0, 0.4f, 0};
        body->transform().localScale = {0.8f, 0.6f, 0.8f};
        MeshRenderer* jelly = body->AddComponent<MeshRenderer>();
        jelly->mesh = PrimitiveMesh::Sphere;
        jelly->material = slime;
        body->AddComponent<SquashStretch>()->amount = 0.1f;
        // The eyes are children of the body and take on its scale: 0.45 forward becomes 0.36 from
        // the body's centre, and a width of 0.1 becomes 0.08.
        for (float side : {-0.2f, 0.2f})
            Mesh(scene, "Eye", &body->transform(), PrimitiveMesh::Sphere, {side, 0.1f, 0.45f}, {0.1f, 0.14f, 0.08f},
                 eye);
    }
    for (int i = 0; i < 5; ++i) {
        Mesh(scene, "Farm", nullptr, PrimitiveMesh::Box, {i * 12.0f - 24, 1, 20}, {6, 2, 6}, farm);
        SceneObject* capacity = scene.CreateObject("Capacity");
        capacity->transform().localPosition = {i * 12.0f - 24, 2.5f, 22};
        capacity->AddComponent<WorldText>()->text = "3/4";
    }
    // Price signs on the tiles on offer around the bought middle.
    for (int i = 0; i < 12; ++i) {
        SceneObject* sign = scene.CreateObject("Price");
        // Four columns by three rows, the row coming from an integer division. Sign 5 is in column
        // 1 and row 1, at x -5 and z 5, and reads 100.
        sign->transform().localPosition = {(i % 4) * 10.0f - 15, 0.5f, (i / 4) * 10.0f - 5};
        WorldText* text = sign->AddComponent<WorldText>();
        text->text = std::to_string(50 + i * 10);
        text->fontSize = 30;
        text->characterSize = 0.05f;
        text->backColor = {1, 0.79f, 0.16f, 0.95f};  // drawn on their badge, as the game's are
    }
    Mesh(scene, "Player", nullptr, PrimitiveMesh::Capsule, {0, 1, 0}, {1, 1, 1}, farm);
    // Mesh returns nothing, so the player is looked up by its path, which works because it was
    // made without a parent.
    scene.FindByPath("/Player")->AddComponent<BlobShadow>();

    SceneObject* sea = scene.CreateObject("Sea");
    sea->transform().localPosition = {0, -0.6f, 0};
    sea->AddComponent<WaterSurface>()->size = {600, 600};
    SceneObject* sun = scene.CreateObject("Sun");
    sun->transform().SetEulerAngles({50, 30, 0});
    sun->AddComponent<Light>();
    SceneObject* lamp = scene.CreateObject("PlayerLight");
    lamp->transform().localPosition = {0, 3, 0};
    lamp->AddComponent<Light>()->kind = LightKind::Point;
    SceneObject* cam = scene.CreateObject("Main Camera");
    cam->tag = "MainCamera";
    // From 18 up and 16 back, a view tilted down by 50 degrees meets the ground about 15 units
    // ahead, close to the player at the origin.
    cam->transform().localPosition = {0, 18, -16};
    cam->transform().SetEulerAngles({50, 0, 0});
    cam->AddComponent<Camera>();

    SceneObject* hud = scene.CreateObject("Hud");
    Canvas* canvas = hud->AddComponent<Canvas>();
    Transform& root = canvas->transform();
    const char* counters[] = {"1250", "7 / 20", "Day 3"};
    const char* icons[] = {"coin", "slime", "circle"};
    for (int i = 0; i < 3; ++i) {
        // The counters are 260 wide and 300 apart, which leaves a gap of 40 between them.
        UiRect* r = Element(scene, root, "Counter", {0, 1}, {160 + i * 300.0f, -80}, {260, 90});
        r->object().AddComponent<Image>()->color = {0, 0, 0, 0.4f};
        Label(*r, counters[i], 54);
        UiRect* icon = Element(scene, r->transform(), "Icon", {0, 0.5f}, {45, 0}, {70, 70});
        Image* image = icon->object().AddComponent<Image>();
        image->sprite = icons[i];
        image->color = {1, 0.8f, 0.2f, 1};
    }
    UiRect* dialWindow = Element(scene, root, "DayNightDial", {0.5f, 1}, {0, -100}, {240, 120});
    dialWindow->object().AddComponent<Image>()->color = {0, 0, 0, 0.35f};
    UiRect* dial = Element(scene, dialWindow->transform(), "Dial", {0.5f, 0}, {0, 0}, {200, 200});
    dial->object().AddComponent<Image>()->sprite = "dial";
    // The turn gives the interface a rotated sprite to draw, besides the upright ones.
    dial->transform().SetEulerAngles({0, 0, 120});
    UiRect* menu = Element(scene, root, "MenuButton", {0, 1}, {100, -200}, {130, 130});
    menu->object().AddComponent<Image>()->sprite = "menu";
    menu->object().AddComponent<Button>();
    UiRect* stick = Element(scene, root, "Joystick", {0.5f, 0}, {0, 300}, {360, 360});
    stick->object().AddComponent<Image>()->color = {1, 1, 1, 0.3f};
    stick->object().AddComponent<Joystick>();
    UiRect* panel = Element(scene, root, "BuyPanel", {0.5f, 0.5f}, {0, -300}, {600, 300});
    panel->object().AddComponent<Image>()->color = {0.1f, 0.1f, 0.2f, 0.8f};
    Label(*Element(scene, panel->transform(), "Name", {0.5f, 1}, {0, -50}, {560, 70}), "Slime farm", 48);
    UiRect* buy = Element(scene, panel->transform(), "Buy", {0.5f, 0}, {0, 70}, {300, 100});
    buy->object().AddComponent<Image>();
    buy->object().AddComponent<Button>()->normalColor = {0.3f, 0.8f, 0.3f, 1};
    Label(*Element(scene, buy->transform(), "Price", {0.5f, 0.5f}, {0, 0}, {280, 90}), "120", 48);
    // Ten coins 40 wide at steps of 40, from -200 to 160, so they lie side by side without
    // overlapping.
    for (int i = 0; i < 10; ++i)
        Element(scene, root, "Coin", {0.5f, 0.5f}, {i * 40.0f - 200, 200}, {40, 40})
            ->object().AddComponent<Image>()->color = {1, 0.85f, 0.2f, 1};
    // This has to come after the last element is made. Neither benchmark runs a scene frame, so
    // the rectangles are placed by this call before the first drawing.
    LayoutCanvases(scene);
}

// Needs no window or GL context. The scene stands still, and the camera is worked out once outside
// the loop, so each pass reads the same objects into the same lists.
void BM_PaintScene(benchmark::State& state) {
    Scene scene;
    BuildIsland(scene);
    ScenePainter painter;
    DrawList list;
    HudItems hud;
    CameraView camera = ScenePainter::Camera(scene, kWidth, kHeight);
    // An untimed first pass lets the reused lists grow to their size before the allocations are
    // counted.
    painter.Paint(scene, camera, list, hud);
    std::uint64_t before = AllocationCount();
    for (auto _ : state) {
        painter.Paint(scene, camera, list, hud);
        benchmark::DoNotOptimize(list.meshes.data());
    }
    state.counters["meshes"] = static_cast<double>(list.MeshCount());
    state.counters["allocs_per_frame"] =
        static_cast<double>(AllocationCount() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PaintScene)->Unit(benchmark::kMicrosecond);

// CPU time of the thread that draws; the GPU's work (llvmpipe's threads here) is waited for outside the timing.
// The argument picks the context: 0 ES 3.0, 1 desktop 3.3 core.
void BM_DrawFrame(benchmark::State& state) {
    // The window is declared before the drawer and so destroyed after it: the drawer's destructor
    // runs while the window still exists.
    GlWindow window;
    FrameDrawer drawer;
    std::string error;
    GlChoice gl = state.range(0) == 0 ? GlChoice::Es : GlChoice::Desktop;
    // The order matters: the drawer is set up only once the window has opened, since GL calls need
    // a current context. Whichever step fails, its message in error goes into the skip text.
    if (!window.Open("islet bench", kWidth, kHeight, false, false, gl, error) || !drawer.Init(error)) {
        state.SkipWithError(("needs a display (run under xvfb-run): " + error).c_str());
        return;
    }
    Scene scene;
    BuildIsland(scene);
    // Five untimed frames take the costs of first use, so they count neither in the time nor in
    // the allocations.
    for (int warm = 0; warm < 5; ++warm) {
        BeginImGuiFrame();
        drawer.Draw(scene, window.width(), window.height(), window.labelFont(), false);
        EndImGuiFrame();
        window.Swap();
    }
    std::uint64_t before = AllocationCount();
    for (auto _ : state) {
        // The thread's CPU time leaves out time spent blocked and the work of other threads, which
        // a wall clock would include.
        double start = ThreadCpuSeconds();
        BeginImGuiFrame();
        drawer.Draw(scene, window.width(), window.height(), window.labelFont(), false);
        EndImGuiFrame();
        // The time is taken before the swap, so presenting the frame is not part of it. With
        // manual timing every pass of the loop has to report its own time.
        state.SetIterationTime(ThreadCpuSeconds() - start);
        window.Swap();
        // Waits until the GL work is complete, so that no backlog from this frame slows the next
        // timed one.
        glFinish();
    }
    state.counters["meshes"] = static_cast<double>(drawer.meshCount());
    // The allocation count spans the whole loop, so it also takes in what the swap allocates,
    // although the time does not.
    state.counters["allocs_per_frame"] =
        static_cast<double>(AllocationCount() - before) / static_cast<double>(state.iterations());
    state.SetLabel(window.VersionName() + ", " + window.RendererName());
}
// UseManualTime makes the reported times count in place of the wall clock. The three seconds are
// also measured in that time, so a run lasts longer than that.
BENCHMARK(BM_DrawFrame)->ArgName("desktop")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(3);

}  // namespace
}  // namespace islet::window

BENCHMARK_MAIN();
