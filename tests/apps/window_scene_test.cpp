// The window drawing scenes built in code. A GL context needs a display and
// CI has none, so each test runs itself again under xvfb-run and checks the
// inner run's verdict; inside, it opens the window, runs frames and reads
// the screenshot back.

#include <SDL.h>
#include <gtest/gtest.h>
#include <stb_image.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "apps/islet/window/play_session.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/data/asset.h"
#include "engine/input/input.h"
#include "engine/prefs/prefs.h"
#include "engine/present/camera.h"
#include "engine/present/light.h"
#include "engine/present/material.h"
#include "engine/present/renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/screen_draw.h"
#include "engine/ui/text_label.h"
#include "game/progress/pause_menu.h"

namespace islet::window {
namespace {

constexpr const char* kInnerFlag = "ISLET_WINDOW_TEST_INSIDE_XVFB";

bool Inside() { return std::getenv(kInnerFlag) != nullptr; }

// Runs the current test again in a child process under xvfb-run; true when the caller is that child.
bool RunInsideXvfb() {
    if (Inside()) return true;
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) {
        ADD_FAILURE() << "skip";
        return false;
    }
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string command = std::string("env ") + kInnerFlag + "=1 ASAN_OPTIONS=detect_leaks=0 xvfb-run -a " + self +
                          " --gtest_filter=" + info->test_suite_name() + "." + info->name() + " 2>&1";
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    char buffer[4096];
    std::size_t n;
    while (pipe && (n = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
    int status = pipe ? pclose(pipe) : -1;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
    return false;
}

#define ISLET_WINDOW_TEST_BODY()                                                       \
    if (!Inside() && std::system("command -v xvfb-run >/dev/null 2>&1") != 0)          \
        GTEST_SKIP() << "xvfb-run is not installed: the window is not checked";        \
    if (!RunInsideXvfb()) return

struct Pixels {
    int width = 0, height = 0;
    unsigned char* data = nullptr;
    explicit Pixels(const std::string& path) { data = stbi_load(path.c_str(), &width, &height, nullptr, 3); }
    ~Pixels() { stbi_image_free(data); }
    // The colour at x, y from the top left.
    Color At(int x, int y) const {
        const unsigned char* p = data + (static_cast<std::size_t>(y) * width + x) * 3;
        return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1};
    }
};

void ExpectColor(const Pixels& image, int x, int y, const Color& expected, const char* what) {
    Color got = image.At(x, y);
    EXPECT_NEAR(got.r, expected.r, 0.03) << what << " at " << x << "," << y;
    EXPECT_NEAR(got.g, expected.g, 0.03) << what << " at " << x << "," << y;
    EXPECT_NEAR(got.b, expected.b, 0.03) << what << " at " << x << "," << y;
}

class WindowScene : public ::testing::Test {
protected:
    Scene scene;
    std::string png = (std::filesystem::temp_directory_path() /
                       ("islet_window_" + std::to_string(getpid()) + ".png")).string();

    void TearDown() override { std::filesystem::remove(png); }

    Material* MakeMaterial(const char* name, Color color) {
        auto m = std::make_unique<Material>();
        m->name = name;
        m->color = color;
        return static_cast<Material*>(AssetStore::Of(scene).Add(std::move(m)));
    }
    UiRect* Element(Canvas& canvas, const char* name, Vec2 anchor, Vec2 pivot, Vec2 position, Vec2 size) {
        SceneObject* o = scene.CreateObject(name, &canvas.transform());
        UiRect* rect = o->AddComponent<UiRect>();
        rect->anchorMin = rect->anchorMax = anchor;
        rect->pivot = pivot;
        rect->anchoredPosition = position;
        rect->size = size;
        return rect;
    }
    // A camera looking at a big red box, a sun, and a canvas with a reference size twice the window's.
    Canvas& BuildScene() {
        SceneObject* cam = scene.CreateObject("Main Camera");
        cam->tag = "MainCamera";
        cam->transform().localPosition = {0, 0, -10};
        Camera* camera = cam->AddComponent<Camera>();
        camera->backgroundColor = {0, 0, 1, 1};
        SceneObject* sun = scene.CreateObject("Sun");
        sun->transform().SetEulerAngles({0, 0, 0});  // shines along +Z, straight at the box's face
        sun->AddComponent<Light>()->intensity = 1;
        SceneObject* box = scene.CreateObject("Box");
        box->transform().localScale = {4, 4, 1};
        MeshRenderer* mesh = box->AddComponent<MeshRenderer>();
        mesh->material = MakeMaterial("Red", {1, 0, 0, 1});
        SceneObject* hud = scene.CreateObject("Hud");
        Canvas* canvas = hud->AddComponent<Canvas>();
        canvas->referenceSize = {640, 960};
        return *canvas;
    }
    PlaySettings Settings(int frames) {
        PlaySettings s;
        s.width = 320;
        s.height = 480;
        s.frames = frames;
        s.screenshot = png;
        return s;
    }
};

TEST_F(WindowScene, DrawsTheWorldAndTheHudWhereTheCanvasPutsIt) {
    ISLET_WINDOW_TEST_BODY();
    Canvas& canvas = BuildScene();
    // Top left, 100 × 100 reference units: 50 × 50 pixels at the window's half scale.
    Element(canvas, "Panel", {0, 1}, {0, 1}, {0, 0}, {100, 100})->object().AddComponent<Image>()->color = {0, 1, 0, 1};
    // Bottom right, half filled from the left.
    Image* bar = Element(canvas, "Bar", {1, 0}, {1, 0}, {0, 0}, {200, 40})->object().AddComponent<Image>();
    bar->color = {1, 1, 0, 1};
    bar->fillMethod = FillMethod::Horizontal;
    bar->fillAmount = 0.5f;
    // A button's tint multiplies into its image: white shown as cyan.
    UiRect* buttonRect = Element(canvas, "Button", {0, 0}, {0, 0}, {0, 0}, {80, 80});
    buttonRect->object().AddComponent<Image>()->color = {1, 1, 1, 1};
    buttonRect->object().AddComponent<Button>()->normalColor = {0, 1, 1, 1};
    // An invisible label draws nothing.
    TextLabel* hidden = Element(canvas, "Hidden", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 300}, {400, 100})
                            ->object().AddComponent<TextLabel>();
    hidden->text = "HIDDEN";
    hidden->color = {1, 1, 1, 0};

    ASSERT_EQ(RunWindow(scene, Settings(3)), 0);
    Pixels image(png);
    ASSERT_NE(image.data, nullptr);
    ASSERT_EQ(image.width, 320);
    ASSERT_EQ(image.height, 480);
    ExpectColor(image, 160, 240, {1, 0, 0, 1}, "the box, lit full on");
    ExpectColor(image, 160, 10, {0, 0, 1, 1}, "the camera's background");
    ExpectColor(image, 160, 90, {0, 0, 1, 1}, "where the hidden label would be");
    ExpectColor(image, 25, 25, {0, 1, 0, 1}, "the panel, top left");
    ExpectColor(image, 60, 25, {0, 0, 1, 1}, "right of the panel");
    // The bar spans x 220..320 and fills from the left.
    ExpectColor(image, 225, 480 - 10, {1, 1, 0, 1}, "the filled half of the bar");
    ExpectColor(image, 265, 480 - 10, {1, 1, 0, 1}, "the filled half of the bar");
    ExpectColor(image, 275, 480 - 10, {0, 0, 1, 1}, "the empty half of the bar");
    ExpectColor(image, 315, 480 - 10, {0, 0, 1, 1}, "the empty half of the bar");
    ExpectColor(image, 20, 480 - 20, {0, 1, 1, 1}, "the tinted button");
}

TEST_F(WindowScene, AClickOnAButtonTapsItThroughTheMousePath) {
    ISLET_WINDOW_TEST_BODY();
    Canvas& canvas = BuildScene();
    UiRect* rect = Element(canvas, "Button", {0, 0}, {0, 0}, {0, 0}, {80, 80});
    rect->object().AddComponent<Image>();
    Button* button = rect->object().AddComponent<Button>();
    int taps = 0;
    button->AddListener([&] { ++taps; });

    PlaySettings settings = Settings(8);
    // Pixels from the bottom left: the first misses (top right), the second hits the button (bottom left).
    settings.clicks = {{2, 300, 459}, {4, 20, 19}};
    ASSERT_EQ(RunWindow(scene, settings), 0);
    EXPECT_EQ(taps, 1);
}

TEST_F(WindowScene, ResizingKeepsTheViewUndistorted) {
    ISLET_WINDOW_TEST_BODY();
    BuildScene();
    // The box is 4 × 4 units: square on screen in a tall window and in a wide one.
    for (auto [w, h] : {std::pair{200, 400}, std::pair{400, 200}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        PlaySettings settings = Settings(2);
        settings.width = w;
        settings.height = h;
        ASSERT_EQ(RunWindow(scene, settings), 0);
        Pixels image(png);
        ASSERT_NE(image.data, nullptr);
        auto red = [&](int x, int y) { return image.At(x, y).r > 0.5f && image.At(x, y).b < 0.5f; };
        int across = 0, down = 0;
        for (int x = 0; x < w; ++x) across += red(x, h / 2);
        for (int y = 0; y < h; ++y) down += red(w / 2, y);
        EXPECT_GT(across, 10);
        EXPECT_NEAR(across, down, 2);
    }
}

// Asks for rectangles on the screen every frame, as immediate-mode game code does.
class RectPainter : public Component {
    ISLET_COMPONENT(RectPainter)
public:
    Texture2D white{1, 1};
    Texture2D halves{2, 1};
    RectPainter() {
        white.Apply();
        halves.SetPixel(0, 0, {1, 0, 0, 1});
        halves.SetPixel(1, 0, {0, 0, 1, 1});
        halves.Apply();
    }
    void OnFrame() override {
        ScreenDraw& draw = ScreenDraw::Of(scene());
        draw.color = {0, 1, 0, 1};
        draw.DrawTexture({0, 0, 40, 40}, &white);
        draw.color = {1, 0, 1, 1};
        draw.DrawTexture({100, 0, 40, 40}, nullptr);
        draw.color = Color::White();
        draw.DrawTexture({0, 100, 80, 40}, &halves);
        draw.color = {1, 1, 0, 1};
        draw.DrawTexture({150, 230, 20, 20}, &white);
        draw.color = Color::White();
    }
};
ISLET_REGISTER(RectPainter) {}

TEST_F(WindowScene, ScreenRectanglesAreDrawnOverEverythingInTheirColours) {
    ISLET_WINDOW_TEST_BODY();
    BuildScene();
    scene.CreateObject("Painter")->AddComponent<RectPainter>();
    ASSERT_EQ(RunWindow(scene, Settings(3)), 0);
    Pixels image(png);
    ASSERT_NE(image.data, nullptr);
    ExpectColor(image, 20, 20, {0, 1, 0, 1}, "white texture tinted green, top left");
    ExpectColor(image, 120, 20, {1, 0, 1, 1}, "plain colour");
    ExpectColor(image, 20, 120, {1, 0, 0, 1}, "the texture's left pixel");
    ExpectColor(image, 60, 120, {0, 0, 1, 1}, "the texture's right pixel");
    ExpectColor(image, 160, 240, {1, 1, 0, 1}, "over the red box");
    ExpectColor(image, 160, 200, {1, 0, 0, 1}, "the box around it");
}

void PushEvent(Uint32 type, Uint8 windowEvent = 0) {
    SDL_Event e{};
    e.type = type;
    e.window.event = windowEvent;
    e.window.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
    SDL_PushEvent(&e);
}

// Sent to the background for ten minutes while playing, as a phone does: nothing runs and nothing is
// drawn meanwhile, the store already holds every change, and on return the game waits behind its pause
// menu with its time where it was, the first frame back an ordinary one.
TEST_F(WindowScene, BackFromTheBackgroundTheGameIsPausedAndItsTimeHasNotJumped) {
    ISLET_WINDOW_TEST_BODY();
    BuildScene();
    const std::string store = png + ".sqlite3";
    Log log;
    {
        StoreOpening opened = OpenSqliteStore(store, log);
        ASSERT_TRUE(opened.store) << opened.message;
        Prefs::Install(scene, std::move(opened.store));
    }
    SceneObject* panel = scene.CreateObject("PausePanel");
    panel->SetActive(false);
    auto* menu = scene.CreateObject("Pause")->AddComponent<game::PauseMenu>();
    menu->panel = panel;

    // The machine's clock as the window reads it: 1/60 s a frame, and the ten minutes away.
    double now = 0;
    std::vector<float> steps;
    std::vector<std::int64_t> framesAtPass;
    int storedWhileAway = -1;
    PlaySettings settings = Settings(0);
    settings.screenshot.clear();
    settings.sound = false;
    settings.wallSeconds = [&] { return now += 1.0 / 60.0; };
    settings.beforeFrame = [&](float dt) { steps.push_back(dt); };
    settings.afterFrame = [&] {
        if (scene.time.frameCount == 2) Prefs::Of(scene).SetInt("Score", 77);
    };
    settings.beforeEvents = [&](int pass) {
        framesAtPass.push_back(scene.time.frameCount);
        if (pass == 5) {
            PushEvent(SDL_APP_WILLENTERBACKGROUND);
            PushEvent(SDL_APP_DIDENTERBACKGROUND);
            now += 600;
        }
        if (pass == 7) {
            SqliteStoreOptions readOnly;
            readOnly.readOnly = true;
            StoreOpening reader = OpenSqliteStore(store, log, readOnly);
            storedWhileAway = reader.store ? reader.store->GetInt("Score") : -2;
        }
        if (pass == 8) PushEvent(SDL_APP_DIDENTERFOREGROUND);
        if (pass == 12) PushEvent(SDL_QUIT);
    };
    ASSERT_EQ(RunWindow(scene, settings), 0);
    Prefs::Install(scene, MakeMemoryStore());
    std::filesystem::remove(store);
    std::filesystem::remove(store + "-wal");
    std::filesystem::remove(store + "-shm");

    // Passes 1 to 4 run frames; 5 hears of the background; 6 to 8 wait; 9 to 11 run again; 12 quits.
    ASSERT_EQ(framesAtPass.size(), 12u);
    for (std::size_t pass = 5; pass <= 9; ++pass) EXPECT_EQ(framesAtPass[pass - 1], 4) << "pass " << pass;
    EXPECT_EQ(scene.time.frameCount, 7);
    ASSERT_EQ(steps.size(), 7u);
    for (std::size_t i = 0; i < steps.size(); ++i) EXPECT_NEAR(steps[i], 1.0f / 60.0f, 1e-5f) << "frame " << i + 1;
    EXPECT_NEAR(scene.time.unscaledTime, 7.0 / 60.0, 1e-4);
    EXPECT_EQ(storedWhileAway, 77) << "the change of frame 2 was in the store while the app was away";
    EXPECT_TRUE(menu->paused);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(scene.time.timeScale, 0);
}

// A phone turned while playing, or a desktop window dragged to another shape: the next frames fill the
// new surface, the game's screen size follows, and the interface keeps to its corners.
TEST_F(WindowScene, AWindowResizedWhilePlayingDrawsAtItsNewSize) {
    ISLET_WINDOW_TEST_BODY();
    Canvas& canvas = BuildScene();
    UiRect* topRight = Element(canvas, "TopRight", {1, 1}, {1, 1}, {0, 0}, {100, 100});
    topRight->object().AddComponent<Image>()->color = {0, 1, 0, 1};
    UiRect* bottomLeft = Element(canvas, "BottomLeft", {0, 0}, {0, 0}, {0, 0}, {100, 100});
    bottomLeft->object().AddComponent<Image>()->color = {1, 1, 0, 1};
    PlaySettings settings = Settings(8);
    settings.beforeEvents = [](int pass) {
        if (pass == 3) SDL_SetWindowSize(SDL_GL_GetCurrentWindow(), 480, 320);
    };
    ASSERT_EQ(RunWindow(scene, settings), 0);
    EXPECT_EQ(Input::Of(scene).screenWidth(), 480);
    EXPECT_EQ(Input::Of(scene).screenHeight(), 320);
    Pixels image(png);
    ASSERT_NE(image.data, nullptr);
    ASSERT_EQ(image.width, 480);
    ASSERT_EQ(image.height, 320);
    ExpectColor(image, 475, 4, {0, 1, 0, 1}, "the top right corner's panel");
    ExpectColor(image, 4, 315, {1, 1, 0, 1}, "the bottom left corner's panel");
    ExpectColor(image, 240, 160, {1, 0, 0, 1}, "the box in the middle");
}

}  // namespace
}  // namespace islet::window
