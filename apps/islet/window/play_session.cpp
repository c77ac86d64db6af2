/*
 * Runs the window loop around one scene: events become input, the engine frame runs and draws
 * through a callback, overlays go on top and the buffers swap. Session's flags carry decisions
 * from events and overlay buttons to later steps. Order within a pass matters: the bridge is
 * flushed before RunFrame, DrawWorld sets the start times that the figures after EndImGuiFrame are
 * measured from, and a screenshot comes before the swap. While away_ is set, a pass only waits for
 * events.
 */
#include "apps/islet/window/play_session.h"

#include <SDL.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <chrono>
#include <cmath>
#include <cstdio>

#include "apps/islet/window/frame_clock.h"
#include "apps/islet/window/frame_drawer.h"
#include "apps/islet/window/gl_window.h"
#include "apps/islet/window/input_bridge.h"
#include "apps/islet/window/overlays.h"
#include "apps/islet/window/screenshot.h"
#include "apps/islet/window/sound_output.h"
#include "engine/core/scene.h"
#include "engine/data/registry.h"
#include "engine/input/input.h"
#include "engine/input/input_actions.h"
#include "engine/physics/collider.h"
#include "engine/physics/queries.h"
#include "engine/prefs/prefs.h"
#include "engine/present/sound_settings.h"
#include "engine/ui/ui_system.h"

namespace islet::window {
namespace {

using WallClock = std::chrono::steady_clock;

// How far along the camera's ray a click looks for an object, in world units.
constexpr float kPickDistance = 1000;

double MillisecondsSince(WallClock::time_point start) {
    return std::chrono::duration<double, std::milli>(WallClock::now() - start).count();
}

// The click's engine pixels go through the event path as the window point they stand for.
void PushMouse(Uint32 type, const Vec2& point, SDL_Window* window) {
    SDL_Event event{};
    Uint32 id = SDL_GetWindowID(window);
    // SDL's mouse events hold whole window coordinates, so the point is rounded to the nearest one
    // and not cut off.
    auto x = static_cast<Sint32>(std::lround(point.x));
    auto y = static_cast<Sint32>(std::lround(point.y));
    if (type == SDL_MOUSEMOTION) {
        event.motion.type = type;
        event.motion.windowID = id;
        event.motion.x = x;
        event.motion.y = y;
    } else {
        event.button.type = type;
        event.button.windowID = id;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.button.clicks = 1;
        event.button.x = x;
        event.button.y = y;
    }
    // SDL copies the event into its queue, so the local may go out of scope.
    SDL_PushEvent(&event);
}

// The game's own pause menu, when its scene has one.
Component* FindPauseMenu(Scene& scene) {
    // Looked up once and kept, a null result included, so the type has to be registered before the
    // first call.
    static const ComponentType* type = Registry::Get().FindComponent("PauseMenu");
    if (!type) return nullptr;
    Component* found = nullptr;
    scene.ForEachObject(
        [&](SceneObject& object) {
            // The walk has no early exit, so later objects are passed over once a menu is found;
            // the first object that has an active one decides.
            if (found) return;
            for (const auto& c : object.components())
                if (c->isActiveAndEnabled() && type->isInstance(*c)) found = c.get();
        },
        false);
    return found;
}

// Everything one window run holds, so the draw callback reaches it.
class Session {
public:
    // A run without a frame count hands the clock a step of 0, so it measures time with
    // wallSeconds; a counted run gets the fixed step.
    Session(Scene& scene, const PlaySettings& settings)
        : scene_(scene),
          settings_(settings),
          clock_(settings.frames > 0 ? settings.fixedStep : 0, settings.wallSeconds),
          drawTimes_(static_cast<std::size_t>(settings.frames)),
          drawCpuTimes_(static_cast<std::size_t>(settings.frames)),
          frameTimes_(static_cast<std::size_t>(settings.frames)) {}

    int Run();

private:
    void PushScriptedEvents(int frame);
    void GoAway();
    void WaitAway();
    void DrawWorld();
    void DrawOverlays();
    void Resize();
    void PrintFigures() const;

    Scene& scene_;
    // Both the scene and the settings are held by reference and must outlive the session.
    const PlaySettings& settings_;
    GlWindow window_;
    FrameDrawer drawer_;
    InputBridge bridge_;
    SoundOutput sound_;
    FrameClock clock_;
    bool paused_ = false;
    bool away_ = false;
    bool debug_ = false;
    bool quit_ = false;
    // Cleared before the engine frame and set by DrawWorld, so Run can tell whether the scene has
    // already been drawn in this pass.
    bool drewThisFrame_ = false;
    WallClock::time_point drawStart_{};
    double drawCpuStart_ = 0;
    DebugFigures figures_;
    FrameTimes drawTimes_, drawCpuTimes_, frameTimes_;
    // Counter readings after frame frames / 2 and after the last one; their difference leaves out
    // the warm-up of the first half.
    std::uint64_t allocationsAtHalf_ = 0, allocationsAtEnd_ = 0;
};

void Session::Resize() {
    // The window's size has to be refreshed first, because the bridge is given the values read
    // from it.
    window_.RefreshSize();
    bridge_.SetSurface(window_.width(), window_.height(), window_.pixelScaleX(), window_.pixelScaleY());
}

void Session::PushScriptedEvents(int frame) {
    for (const ScriptedClick& click : settings_.clicks) {
        Vec2 point =
            ToWindowPoint(Vec2(click.x, click.y), window_.pixelScaleX(), window_.pixelScaleY(), window_.height());
        // A click with frame 10 moves and presses in frame 10 and releases in frame 12. The move
        // comes first so that the pointer is already in place when the button goes down.
        if (click.frame == frame) {
            PushMouse(SDL_MOUSEMOTION, point, window_.handle());
            PushMouse(SDL_MOUSEBUTTONDOWN, point, window_.handle());
        } else if (click.frame + 2 == frame) {
            PushMouse(SDL_MOUSEBUTTONUP, point, window_.handle());
        }
    }
}

// In the background nothing runs, nothing is drawn (a phone forbids GL calls there) and nothing is
// heard; the game paused as it left, and fingers on the screen at that moment count as lifted.
void Session::GoAway() {
    away_ = true;
    bridge_.LetGo();
    sound_.SetOn(false);
}

// Waits for the app to come back, a little at a time. On its return the surface may have turned, and
// the clock starts over: the first frame back is an ordinary one, not the minutes spent away.
void Session::WaitAway() {
    SDL_Event event;
    // Waits at most 100 ms and returns when nothing came, so Run starts another pass and
    // beforeEvents is still called while the app is away.
    if (!SDL_WaitEventTimeout(&event, 100)) return;
    Input& input = Input::Of(scene_);
    // The wait has already taken one event off the queue, so that one is handled before the rest
    // are drained.
    do {
        WindowRequests requests;
        ImGui_ImplSDL2_ProcessEvent(&event);
        // Only quit and back are acted on here; a change of size while away is picked up by the
        // Resize on return.
        bridge_.Handle(event, false, input, requests);
        if (requests.quit) quit_ = true;
        if (requests.back) {
            away_ = false;
            clock_.Restart();
            Resize();
            // Sound comes back as the game's own setting has it, so a player who muted the game
            // does not hear it on return.
            sound_.SetOn(SoundSettings::Of(scene_).soundOn);
        }
    } while (SDL_PollEvent(&event));
}

// Step 9 of the engine's frame (or, while paused, in its place).
void Session::DrawWorld() {
    // Both start times are read before any drawing; Run takes the differences after the overlays,
    // so the figures cover world and interface together.
    drawStart_ = WallClock::now();
    drawCpuStart_ = ThreadCpuSeconds();
    drewThisFrame_ = true;
    drawer_.Draw(scene_, window_.width(), window_.height(), window_.labelFont(), debug_);
    figures_.meshCount = drawer_.meshCount();
}

// Runs after the world is drawn, so a Resume or Quit chosen here takes effect in the next pass of
// the loop.
void Session::DrawOverlays() {
    if (debug_) {
        figures_.physicsSteps = scene_.time.physicsStepsThisFrame;
        figures_.objectCount = scene_.objectCount();
        figures_.width = window_.width();
        figures_.height = window_.height();
        figures_.buildIndex = scene_.buildIndex();
        figures_.sceneName = scene_.sceneName().c_str();
        DrawDebugOverlay(figures_);
    }
    if (const std::string& notice = Prefs::Of(scene_).saveProblem(); !notice.empty())
        DrawSaveNotice(notice, window_.width(), window_.height());
    if (paused_) {
        PauseChoice choice = DrawPauseOverlay(window_.width(), window_.height());
        if (choice == PauseChoice::Resume) paused_ = false;
        if (choice == PauseChoice::Quit) quit_ = true;
    }
}

int Session::Run() {
    std::string error;
    // A counted run leaves vsync off, so its frame times show the work done and not the wait for
    // the display.
    bool vsync = settings_.frames == 0;
    // The drawer is initialised only once the window has opened, since it needs the GL context;
    // either failure leaves its reason in error.
    if (!window_.Open(settings_.title, settings_.width, settings_.height, vsync, settings_.frames > 0, settings_.gl,
                      error) ||
        !drawer_.Init(error)) {
        std::fprintf(stderr, "islet play: %s\n", error.c_str());
        return 1;
    }
    if (!window_.fallbackReason().empty())
        std::fprintf(stderr, "islet play: drawing with %s (%s)\n", GlApiName(window_.api()),
                     window_.fallbackReason().c_str());
    Resize();
    if (settings_.sound) sound_.Open(settings_.frames > 0);
    // The callback holds this session's address, so it is cleared after the loop, before the
    // session is destroyed.
    scene_.SetDrawCallback([this] { DrawWorld(); });
    PickObjectsUnderClicks(scene_);
    Input& input = Input::Of(scene_);

    int frame = 0;
    // pass counts every turn of the loop, frame only those that draw; after time in the background
    // the two differ.
    int pass = 0;
    while (!quit_) {
        if (settings_.beforeEvents) settings_.beforeEvents(++pass);
        if (away_) {
            WaitAway();
            continue;
        }
        ++frame;
        WallClock::time_point frameStart = WallClock::now();
        PushScriptedEvents(frame);
        // Requests are gathered over all waiting events and acted on once the queue is empty.
        WindowRequests requests;
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            ImGui_ImplSDL2_ProcessEvent(&event);
            // WantCaptureMouse tells whether ImGui claims the pointer, so a press on a Resume
            // button does not also reach the game.
            bridge_.Handle(event, ImGui::GetIO().WantCaptureMouse, input, requests);
        }
        if (requests.quit) break;
        if (requests.resized) Resize();
        // A game with its own pause menu hears Escape itself; the window pauses the others.
        Component* pauseMenu = requests.togglePause || requests.pause ? FindPauseMenu(scene_) : nullptr;
        if (requests.togglePause && !pauseMenu) paused_ = !paused_;
        // Losing focus can only pause: a game already paused stays so, where a toggle would set it
        // running unseen.
        if (requests.pause) {
            if (pauseMenu) {
                CallOperation(*pauseMenu, "Pause", OpArg{}, "window");
            } else {
                paused_ = true;
            }
        }
        if (requests.toggleDebug) debug_ = !debug_;
        // Minimised and back within one pass of events, the window is not away at all.
        if (requests.away && !requests.back) {
            GoAway();
            // The frame was counted but not drawn, so the count is taken back: leaving during
            // frame 7 makes the next drawn frame 7 again, and a counted run still draws its full
            // number.
            --frame;
            continue;
        }

        float dt = clock_.Tick();
        // Has to follow the event loop and come before RunFrame, or the game would see the pointer
        // and touches one frame late.
        bridge_.Flush(input);
        BeginImGuiFrame();
        drewThisFrame_ = false;
        // While paused neither the scene nor the hooks around it run, yet the frame still counts
        // and is drawn.
        if (!paused_) {
            if (settings_.beforeFrame) settings_.beforeFrame(dt);
            scene_.RunFrame(dt);
            if (settings_.afterFrame) settings_.afterFrame();
            if (settings_.sounds) settings_.sounds(sound_);
        }
        // Outside the pause test, so the sound device is also served in frames where the game
        // stands still.
        sound_.EndFrame(dt);
        // Covers the paused frame and an engine frame that never reached its draw step; it also
        // renews the start times used just below.
        if (!drewThisFrame_) DrawWorld();
        DrawOverlays();
        EndImGuiFrame();
        double drawMs = MillisecondsSince(drawStart_);
        double drawCpuMs = (ThreadCpuSeconds() - drawCpuStart_) * 1000.0;
        figures_.drawMilliseconds = static_cast<float>(drawCpuMs);

        bool last = settings_.frames > 0 && frame >= settings_.frames;
        // Taken before the swap, because the back buffer's content is undefined after it.
        if (last && !settings_.screenshot.empty()) {
            if (!WriteScreenshot(settings_.screenshot, window_.width(), window_.height(), error)) {
                std::fprintf(stderr, "islet play: %s\n", error.c_str());
                return 1;
            }
        }
        window_.Swap();
        // Set after the overlay was drawn, so the debug figures show the previous frame's times.
        // This one includes events, the engine frame and the swap.
        figures_.frameMilliseconds = static_cast<float>(MillisecondsSince(frameStart));
        if (settings_.frames > 0) {
            drawTimes_.Add(drawMs);
            drawCpuTimes_.Add(drawCpuMs);
            frameTimes_.Add(figures_.frameMilliseconds);
            // With 100 frames the first reading comes after frame 50 and the second after frame
            // 100, so the difference covers frames 51 to 100.
            if (settings_.allocationCount && frame == settings_.frames / 2) allocationsAtHalf_ = settings_.allocationCount();
            if (settings_.allocationCount && last) allocationsAtEnd_ = settings_.allocationCount();
        }
        if (last) break;
    }
    // The scene outlives the session, so nothing that points back into the session may stay behind
    // in it.
    scene_.SetDrawCallback({});
    PickObjectsUnderClicks(scene_, true);
    sound_.Close();
    if (settings_.frames > 0) PrintFigures();
    return 0;
}

void Session::PrintFigures() const {
    auto line = [](const char* what, const FrameTimes& t) {
        std::printf("%s ms: mean %.3f, p50 %.3f, p90 %.3f, p99 %.3f, max %.3f\n", what, t.Mean(), t.Percentile(0.5),
                    t.Percentile(0.9), t.Percentile(0.99), t.Max());
    };
    std::printf("%zu frames at %d x %d on %s, %s\n", frameTimes_.count(), window_.width(), window_.height(),
                window_.RendererName().c_str(), window_.VersionName().c_str());
    line("drawing and interface, CPU", drawCpuTimes_);
    line("drawing and interface, wall", drawTimes_);
    line("whole frame, wall", frameTimes_);
    if (settings_.allocationCount) {
        // The division rounds down, so an odd count gives the larger part to the second half: 101
        // frames leave 51.
        int steady = settings_.frames - settings_.frames / 2;
        std::printf("allocations in the last %d frames: %llu\n", steady,
                    static_cast<unsigned long long>(allocationsAtEnd_ - allocationsAtHalf_));
    }
    std::printf("scene %d %s, frame %lld\n", scene_.buildIndex(), scene_.sceneName().c_str(),
                static_cast<long long>(scene_.time.frameCount));
    std::fflush(stdout);
}

}  // namespace

void PickObjectsUnderClicks(Scene& scene, bool clear) {
    if (clear) {
        UiSystems::Ensure(scene).SetObjectPicker({});
        return;
    }
    // The picker keeps a reference to the scene and returns null when the ray hits nothing within
    // kPickDistance; the collider is read only after a hit.
    UiSystems::Ensure(scene).SetObjectPicker([&scene](const Ray& ray) -> SceneObject* {
        RaycastHit hit;
        if (!Raycast(scene, ray.origin, ray.direction, kPickDistance, LayerMask::All(), hit, true)) return nullptr;
        return &hit.collider->object();
    });
}

int RunWindow(Scene& scene, const PlaySettings& settings) {
    Session session(scene, settings);
    return session.Run();
}

}  // namespace islet::window
