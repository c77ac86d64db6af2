// `islet play` run as a program: under xvfb-run for the window (CI has no
// display), directly for the headless mode and the argument checks.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stb_image.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Starts the islet program through the shell and judges it by exit code, printed text and, for the
// menus, pixels of a saved screenshot. Islet builds the command line, RunCommand runs it and
// gathers its output, and Screenshot loads the picture whose samples Near compares. Tests that
// need a window skip themselves when xvfb-run is absent, and those on the main game also skip
// while its content is missing. Exit code 0 stands for a good run, 1 for no display and 2 for
// rejected arguments.
struct RunResult {
    // Stays -1 when the pipe cannot be opened, which matches none of the codes the tests expect.
    int code = -1;
    std::string output;
};

std::string IsletBinary() {
    // The ISLET_BIN variable takes precedence over the build tree's path, so the same tests can be
    // pointed at another binary.
    const char* bin = std::getenv("ISLET_BIN");
    return bin ? bin : ISLET_BINARY_DIR "/apps/islet/islet";
}

// Runs a shell command line, stdout and stderr together.
RunResult RunCommand(const std::string& command) {
    RunResult result;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return result;
    char buffer[4096];
    std::size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) result.output.append(buffer, n);
    // Comes after the output is read to its end, since closing the pipe earlier would cut off a
    // program still writing. pclose also waits for the process and returns its wait status.
    int status = pclose(pipe);
    // WEXITSTATUS has a meaning only after a normal exit; an end by signal gives -1.
    result.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// Mesa keeps small allocations alive at exit, which the leak checker would report.
std::string Islet(const std::string& args) { return "env ASAN_OPTIONS=detect_leaks=0 " + IsletBinary() + " " + args; }

// "command -v" is built into the shell and returns 0 only when the name can be found.
bool HaveXvfb() { return RunCommand("command -v xvfb-run").code == 0; }

std::string TempPath(const std::string& name, const std::string& extension = ".png") {
    return (std::filesystem::temp_directory_path() /
            (name + "_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
             std::to_string(getpid()) + extension))
        .string();
}

// The window's own small game: a menu with a New game button, and a world behind it.
const std::string kTestGame = "--game " ISLET_SOURCE_DIR "/tests/apps/window_game --prefs :memory:";
// The main game, checked once its content exists.
const std::string kMainGame = "--game main --prefs :memory:";
bool HaveMainGame() { return std::filesystem::exists(ISLET_SOURCE_DIR "/content/main/game.yaml"); }

struct Screenshot {
    int width = 0, height = 0;
    unsigned char* data = nullptr;
    // Asks for 3 channels whatever the file holds, because At steps 3 bytes per pixel. A failed
    // load leaves data null, so tests assert on it before sampling.
    explicit Screenshot(const std::string& path) { data = stbi_load(path.c_str(), &width, &height, nullptr, 3); }
    ~Screenshot() { stbi_image_free(data); }
    // RGB 0..255 at x, y from the top left.
    std::array<int, 3> At(int x, int y) const {
        // Rows lie one after another from the top. At (270, 100) in a picture 540 wide the offset
        // is (100 * 540 + 270) * 3 = 162810. Nothing checks the range, so x and y must lie inside
        // the picture.
        const unsigned char* p = data + (static_cast<std::size_t>(y) * width + x) * 3;
        return {p[0], p[1], p[2]};
    }
};

bool Near(const std::array<int, 3>& a, const std::array<int, 3>& b, int tolerance = 8) {
    // Each channel must be within the tolerance, the limit included: against 51, a value of 59
    // passes at 8 and 60 does not.
    for (int i = 0; i < 3; ++i)
        if (std::abs(a[i] - b[i]) > tolerance) return false;
    return true;
}

std::string Describe(const std::array<int, 3>& c) {
    return std::to_string(c[0]) + "," + std::to_string(c[1]) + "," + std::to_string(c[2]);
}

// The New game button of the test game's menu sits at the canvas's centre across and 0.45 of its height up:
// in the default 540 × 960 window, row 528 of a screenshot (rows count from the top) and 432 pixels up for a
// click (clicks count from the bottom left, as the game's pointer does). The main game's sits at 0.33, under
// Continue.
constexpr int kButtonX = 270, kButtonY = 528, kButtonClickY = 432;
constexpr int kMainNewGameY = 643, kMainNewGameClickY = 317;

TEST(PlayWindow, MenuScreenshotShowsTheButtonWhereTheCanvasPutsIt) {
    if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed: the window is not checked";
    std::string png = TempPath("islet_play_menu");
    // The -a option picks a free display number, so parallel runs do not clash. Islet's text
    // starts with env, which lets the sanitizer setting work behind xvfb-run, where a bare
    // assignment would be taken for the command to run.
    RunResult r = RunCommand("xvfb-run -a " + Islet("play " + kTestGame + " --frames 20 --screenshot " + png));
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("20 frames at 540 x 960"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("drawing and interface, CPU ms: mean"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("scene 0 menu"), std::string::npos) << r.output;
    Screenshot shot(png);
    ASSERT_NE(shot.data, nullptr) << "no screenshot at " << png;
    // The sample points below are fixed for this size, so a picture of another size has to end the
    // test here.
    ASSERT_EQ(shot.width, 540);
    ASSERT_EQ(shot.height, 960);
    const std::array<int, 3> sky{51, 77, 153}, button{255, 204, 51};
    EXPECT_TRUE(Near(shot.At(270, 100), sky)) << Describe(shot.At(270, 100));
    // The button is 600 × 160 reference units: 300 × 80 pixels at half scale.
    for (auto [x, y] : {std::pair{125, 492}, std::pair{415, 492}, std::pair{125, 564}, std::pair{415, 564}})
        EXPECT_TRUE(Near(shot.At(x, y), button)) << x << "," << y << ": " << Describe(shot.At(x, y));
    // Around the centre (270, 528) the button covers x 120 to 420 and y 488 to 568. These points
    // lie 7 to 10 pixels outside it, and the corner points above 4 or 5 pixels inside, so a small
    // shift or resize shows up.
    for (auto [x, y] : {std::pair{110, 528}, std::pair{430, 528}, std::pair{270, 480}, std::pair{270, 575}})
        EXPECT_TRUE(Near(shot.At(x, y), sky)) << x << "," << y << ": " << Describe(shot.At(x, y));
    // Its label is drawn in black over the middle.
    int dark = 0;
    // Red alone tells label from button, whose red is 255. The sky's red of 51 would count as dark
    // too, so the 200 by 40 area has to stay within the button.
    for (int y = 508; y < 548; ++y)
        for (int x = 170; x < 370; ++x) dark += shot.At(x, y)[0] < 60;
    EXPECT_GT(dark, 200) << "no label on the button";
    // A failed ASSERT returns before this line and leaves the picture behind to look at.
    std::filesystem::remove(png);
}

TEST(PlayWindow, AClickOnNewGameReachesTheGameScene) {
    if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed: the window is not checked";
    std::string click = " --click 3:" + std::to_string(kButtonX) + ":" + std::to_string(kButtonClickY);
    // Near the top of the window: the sky, no button.
    RunResult missed = RunCommand("xvfb-run -a " + Islet("play " + kTestGame + " --frames 10 --click 3:270:860"));
    ASSERT_EQ(missed.code, 0) << missed.output;
    EXPECT_NE(missed.output.find("scene 0 menu"), std::string::npos) << missed.output;
    RunResult hit = RunCommand("xvfb-run -a " + Islet("play " + kTestGame + " --frames 10" + click));
    ASSERT_EQ(hit.code, 0) << hit.output;
    EXPECT_NE(hit.output.find("scene 1 world"), std::string::npos) << hit.output;
}

TEST(PlayWindow, MainGameShowsItsMenuAndNewGameStartsTheIsland) {
    if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed: the window is not checked";
    if (!HaveMainGame()) GTEST_SKIP() << "content/main does not exist yet";
    std::string png = TempPath("islet_play_main");
    RunResult menu = RunCommand("xvfb-run -a " + Islet("play " + kMainGame + " --frames 10 --screenshot " + png));
    ASSERT_EQ(menu.code, 0) << menu.output;
    EXPECT_NE(menu.output.find("scene 0 "), std::string::npos) << menu.output;
    Screenshot shot(png);
    ASSERT_NE(shot.data, nullptr);
    // Not blank: the button's face differs from the sky above the menu.
    EXPECT_FALSE(Near(shot.At(kButtonX, kMainNewGameY), shot.At(kButtonX, 20), 30))
        << Describe(shot.At(kButtonX, kMainNewGameY)) << " vs " << Describe(shot.At(kButtonX, 20));
    std::filesystem::remove(png);
    std::string click = " --click 3:" + std::to_string(kButtonX) + ":" + std::to_string(kMainNewGameClickY);
    RunResult game = RunCommand("xvfb-run -a " + Islet("play " + kMainGame + " --frames 20" + click));
    ASSERT_EQ(game.code, 0) << game.output;
    EXPECT_NE(game.output.find("scene 1 "), std::string::npos) << game.output;
}

// How far two screenshots of one size lie apart: the largest difference of a channel, and the pixels
// with a channel more than a few levels off.
struct PictureDifference {
    int largest = 0;
    long pixelsOff = 0;
};

PictureDifference Compare(const Screenshot& a, const Screenshot& b) {
    PictureDifference d;
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            std::array<int, 3> p = a.At(x, y), q = b.At(x, y);
            int worst = 0;
            for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(p[c] - q[c]));
            d.largest = std::max(d.largest, worst);
            d.pixelsOff += worst > 4;
        }
    }
    return d;
}

// The run stopped because the machine offers no GL context of the kind it asked for.
bool NoContext(const RunResult& r) {
    return r.code == 1 && (r.output.find("islet play: no OpenGL") != std::string::npos ||
                           r.output.find("islet play: cannot open a window for OpenGL") != std::string::npos);
}

// A phone draws on OpenGL ES, a desktop may not offer it: the same frame on both kinds of context is the
// same picture, within the few levels two drivers may round apart.
TEST(PlayWindow, EsAndDesktopGlDrawTheSamePictures) {
    if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed: the window is not checked";
    if (!HaveMainGame()) GTEST_SKIP() << "content/main does not exist yet";
    struct Case {
        const char* what;
        std::string args;
        const char* scene;
    } cases[] = {
        {"the menu", " --frames 10", "scene 0 "},
        {"the island, past New game",
         " --frames 60 --click 3:" + std::to_string(kButtonX) + ":" + std::to_string(kMainNewGameClickY), "scene 1 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string esPng = TempPath("islet_es"), desktopPng = TempPath("islet_desktop");
        RunResult es =
            RunCommand("xvfb-run -a " + Islet("play " + kMainGame + c.args + " --gles --screenshot " + esPng));
        if (NoContext(es)) GTEST_SKIP() << "this machine offers no OpenGL ES 3.0 context: " << es.output;
        RunResult desktop = RunCommand(
            "xvfb-run -a " + Islet("play " + kMainGame + c.args + " --desktop-gl --screenshot " + desktopPng));
        if (NoContext(desktop)) GTEST_SKIP() << "this machine offers no desktop OpenGL 3.3 context: " << desktop.output;
        ASSERT_EQ(es.code, 0) << es.output;
        ASSERT_EQ(desktop.code, 0) << desktop.output;
        EXPECT_NE(es.output.find(", OpenGL ES 3."), std::string::npos) << es.output;
        EXPECT_EQ(desktop.output.find("OpenGL ES"), std::string::npos) << desktop.output;
        EXPECT_NE(es.output.find(c.scene), std::string::npos) << es.output;
        EXPECT_NE(desktop.output.find(c.scene), std::string::npos) << desktop.output;
        Screenshot a(esPng), b(desktopPng);
        std::filesystem::remove(esPng);
        std::filesystem::remove(desktopPng);
        ASSERT_NE(a.data, nullptr);
        ASSERT_NE(b.data, nullptr);
        ASSERT_EQ(a.width, b.width);
        ASSERT_EQ(a.height, b.height);
        PictureDifference d = Compare(a, b);
        EXPECT_LE(d.largest, 16);
        EXPECT_LE(d.pixelsOff, static_cast<long>(a.width) * a.height / 1000) << "largest difference " << d.largest;
    }
}

// Without a flag the window takes ES where it is offered and desktop GL where it is not; asked for ES
// alone, it says there is none instead of drawing on something else. (SDL is told to find ES in an EGL
// library that does not exist, as on a machine without one.)
TEST(PlayWindow, TakesEsWhereOfferedAndDesktopGlOnlyWhereNot) {
    if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed: the window is not checked";
    RunResult offered = RunCommand("xvfb-run -a " + Islet("play " + kTestGame + " --frames 3"));
    if (NoContext(offered)) GTEST_SKIP() << "this machine offers no GL context: " << offered.output;
    ASSERT_EQ(offered.code, 0) << offered.output;
    EXPECT_NE(offered.output.find(", OpenGL ES 3."), std::string::npos) << offered.output;
    EXPECT_EQ(offered.output.find("drawing with"), std::string::npos) << offered.output;

    const std::string noEs = "env SDL_OPENGL_ES_DRIVER=1 SDL_VIDEO_EGL_DRIVER=/nonexistent/libEGL.so xvfb-run -a ";
    RunResult fallback = RunCommand(noEs + Islet("play " + kTestGame + " --frames 3"));
    ASSERT_EQ(fallback.code, 0) << fallback.output;
    EXPECT_NE(fallback.output.find("drawing with OpenGL 3.3 core"), std::string::npos) << fallback.output;
    EXPECT_EQ(fallback.output.find("OpenGL ES 3.2"), std::string::npos) << fallback.output;
    RunResult esOnly = RunCommand(noEs + Islet("play " + kTestGame + " --frames 3 --gles"));
    EXPECT_EQ(esOnly.code, 1) << esOnly.output;
    EXPECT_NE(esOnly.output.find("OpenGL ES 3.0"), std::string::npos) << esOnly.output;
    EXPECT_EQ(RunCommand(Islet("play " + kTestGame + " --frames 3 --gles --desktop-gl")).code, 2);
}

// Mono 32-bit floats at 48 kHz, as the window mixes them; a stepped run puts frame N's sound at (N - 1) / 60 s.
constexpr int kSoundRate = 48000, kSamplesPerFrame = kSoundRate / 60;

double Rms(const std::vector<float>& samples, long from, long count) {
    double sum = 0;
    long n = 0;
    for (long i = std::max(0L, from); i < from + count && i < static_cast<long>(samples.size()); ++i, ++n)
        sum += static_cast<double>(samples[static_cast<std::size_t>(i)]) * samples[static_cast<std::size_t>(i)];
    return n ? std::sqrt(sum / static_cast<double>(n)) : 0;
}

TEST(PlaySound, ACatchIsHeardInTheWrittenStreamAtItsFrame) {
    if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed: the window is not checked";
    if (!HaveMainGame()) GTEST_SKIP() << "content/main does not exist yet";
    std::string script = TempPath("islet_catch", ".yaml"), stream = TempPath("islet_catch", ".raw");
    {
        std::ofstream out(script);
        out << "- {at: 0.3, tap: /Canvas/NewGameButton}\n- {at: 1.0, chase: SlimeMovement, radius: 1.0}\n";
    }
    RunResult r =
        RunCommand("env SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=" + stream + " SDL_DISKAUDIODELAY=0 xvfb-run -a " +
                   Islet("play " + kMainGame + " --frames 300 --input " + script));
    std::filesystem::remove(script);
    ASSERT_EQ(r.code, 0) << r.output;
    std::size_t at = r.output.find("catch at frame ");
    ASSERT_NE(at, std::string::npos) << "the script catches a slime in its first five seconds\n" << r.output;
    long frame = std::stol(r.output.substr(at + 15));

    std::vector<float> floats;
    {
        std::ifstream raw(stream, std::ios::binary);
        raw.seekg(0, std::ios::end);
        floats.resize(static_cast<std::size_t>(raw.tellg()) / sizeof(float));
        raw.seekg(0);
        raw.read(reinterpret_cast<char*>(floats.data()), static_cast<std::streamsize>(floats.size() * sizeof(float)));
    }
    std::filesystem::remove(stream);
    ASSERT_GE(floats.size(), static_cast<std::size_t>(300 * kSamplesPerFrame)) << "every frame's sound is written";
    long start = (frame - 1) * kSamplesPerFrame;
    double before = Rms(floats, start - 6 * kSamplesPerFrame, 5 * kSamplesPerFrame);
    double during = Rms(floats, start, 2 * kSamplesPerFrame);
    SCOPED_TRACE("catch at frame " + std::to_string(frame) + ": " + std::to_string(before) + " before, " +
                 std::to_string(during) + " during");
    EXPECT_GT(before, 0.001) << "the day's loop plays quietly under everything";
    EXPECT_GT(during, 4 * before) << "the catch stands out of the loop at its own frame";
    EXPECT_LT(Rms(floats, start - 2 * kSamplesPerFrame, kSamplesPerFrame), 2 * before) << "and not before it";
}

// The cues a night beside the first turret brings, on a store with the turret bought: the tap on Continue
// that loads the island (the new scene is under the pointer by the time the frame is heard), the night, and
// the turret's shots at the enemies that come for the player.
TEST(PlaySound, ANightBesideTheTurretIsHeardFromTheTapOnContinueToTheShots) {
    if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed: the window is not checked";
    if (!HaveMainGame()) GTEST_SKIP() << "content/main does not exist yet";
    std::filesystem::path folder = TempPath("islet_night_cues", "");
    std::filesystem::create_directories(folder);
    std::string store = (folder / "main.sqlite3").string(), script = (folder / "night.yaml").string();
    for (const char* key : {"FirstTurretUnlocked 1", "MapTile13 13", "Turret1 1", "SlimeFarm1 1", "Score 10"}) {
        std::string k(key);
        std::size_t space = k.find(' ');
        RunResult set = RunCommand(
            Islet("prefs --game main --prefs " + store + " set " + k.substr(0, space) + " int " + k.substr(space + 1)));
        ASSERT_EQ(set.code, 0) << set.output;
    }
    {
        std::ofstream out(script);
        out << "- {at: 1.0, key: B}\n- {at: 1.0, walk_to: [11.2, 1.6], radius: 0.3}\n";
    }
    // Continue sits 0.47 of the height up the default 540 x 960 window.
    RunResult r =
        RunCommand("env SDL_AUDIODRIVER=dummy xvfb-run -a " +
                   Islet("play --game main --prefs " + store + " --frames 420 --click 3:270:451 --input " + script));
    std::filesystem::remove_all(folder);
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("scene 1 "), std::string::npos) << "Continue loads the island\n" << r.output;
    for (const char* cue : {"tap at frame 3,", "night at frame ", "shot at frame "})
        EXPECT_NE(r.output.find(cue), std::string::npos) << cue << "\n" << r.output;
}

TEST(PlaySound, WithoutADeviceTheGamePlaysSilentAfterOneLine) {
    if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed: the window is not checked";
    RunResult r =
        RunCommand("env SDL_AUDIODRIVER=no_such_driver xvfb-run -a " + Islet("play " + kTestGame + " --frames 30"));
    ASSERT_EQ(r.code, 0) << r.output;
    std::size_t first = r.output.find("plays silent");
    ASSERT_NE(first, std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("plays silent", first + 1), std::string::npos) << "one line, not one a frame\n" << r.output;
}

// Sound off is the player's setting, beside the save and outside it: a new game deletes every key of the
// save and keeps the setting.
TEST(PlaySound, TheSoundSettingOutlivesANewGame) {
    if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed: the window is not checked";
    if (!HaveMainGame()) GTEST_SKIP() << "content/main does not exist yet";
    std::filesystem::path folder = TempPath("islet_sound_setting", "");
    std::filesystem::create_directories(folder);
    std::string store = (folder / "main.sqlite3").string(), script = (folder / "off.yaml").string();
    {
        std::ofstream out(script);
        out << "- {at: 0.3, tap: /Canvas/NewGameButton}\n"
               "- {at: 1.0, call: {path: /Hud/Pause, component: PauseMenu, op: ToggleSound}}\n"
               "- {at: 1.5, call: {path: /Hud/Pause, component: PauseMenu, op: MainMenu}}\n"
               "- {at: 2.0, tap: /Canvas/NewGameButton}\n"
               "- {at: 2.3, tap: /Canvas/ConfirmPanel/ConfirmButton}\n";
    }
    RunResult r = RunCommand("env SDL_AUDIODRIVER=dummy xvfb-run -a " +
                             Islet("play --game main --prefs " + store + " --frames 180 --input " + script));
    ASSERT_EQ(r.code, 0) << r.output;
    std::ifstream settings(folder / "settings.ini");
    std::string text((std::istreambuf_iterator<char>(settings)), {});
    EXPECT_EQ(text, "sound = off\n");
    RunResult keys = RunCommand(Islet("prefs --prefs " + store + " list"));
    EXPECT_EQ(keys.output.find("ound"), std::string::npos) << keys.output;
    std::filesystem::remove_all(folder);
}

TEST(PlayWindow, WithoutADisplayAskedToPlayItSaysHowToRun) {
    // Removing both display variables gives the same result on a desktop as on a machine without a
    // screen.
    RunResult r = RunCommand("env -u DISPLAY -u WAYLAND_DISPLAY " + Islet("play " + kTestGame));
    EXPECT_EQ(r.code, 1) << r.output;
    EXPECT_NE(r.output.find("--headless"), std::string::npos) << r.output;
}

std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

TEST(PlayHeadless, PrintsAStatusLineEveryFewSimulatedSecondsAndTheLastOnce) {
    struct Case {
        const char* seconds;
        std::vector<const char*> times;
    } cases[] = {
        {"12", {"t=   0.0 s", "t=   5.0 s", "t=  10.0 s", "t=  12.0 s"}},
        {"10", {"t=   0.0 s", "t=   5.0 s", "t=  10.0 s"}},  // the end falls on a status time
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        RunResult r = RunCommand(Islet("play " + kTestGame + " --headless --status-every 5 --seconds " + c.seconds));
        ASSERT_EQ(r.code, 0) << r.output;
        EXPECT_EQ(Count(r.output, "t="), c.times.size()) << r.output;
        for (const char* at : c.times) EXPECT_EQ(Count(r.output, at), 1u) << at << "\n" << r.output;
    }
}

TEST(PlayHeadless, WithoutAScriptItGoesPastTheMenuAsANewPlayerWould) {
    RunResult fresh = RunCommand(Islet("play " + kTestGame + " --headless --seconds 12 --status-every 5"));
    ASSERT_EQ(fresh.code, 0) << fresh.output;
    EXPECT_NE(fresh.output.find("islet play: no --input script: starting a new game"), std::string::npos)
        << fresh.output;
    EXPECT_NE(fresh.output.find("frame    720  scene 1 world"), std::string::npos) << fresh.output;
    if (!HaveMainGame()) GTEST_SKIP() << "content/main does not exist yet";

    // A stored game is continued, and kept: a new game would delete it.
    std::string store = TempPath("islet_play_store", ".sqlite3");
    ASSERT_EQ(RunCommand(Islet("prefs --prefs " + store + " set Score int 55")).code, 0);
    // A key the game never writes: the autoplayer may spend the gold, but nothing is deleted.
    ASSERT_EQ(RunCommand(Islet("prefs --prefs " + store + " set KeptByContinue int 7")).code, 0);
    RunResult stored = RunCommand(Islet("play --game main --prefs " + store + " --headless --seconds 3"));
    ASSERT_EQ(stored.code, 0) << stored.output;
    EXPECT_NE(stored.output.find("no --input script: continuing the stored game"), std::string::npos) << stored.output;
    EXPECT_NE(stored.output.find("scene 1 island"), std::string::npos) << stored.output;
    RunResult kept = RunCommand(Islet("prefs --prefs " + store + " get KeptByContinue"));
    EXPECT_NE(kept.output.find("7"), std::string::npos) << kept.output;
    EXPECT_EQ(RunCommand(Islet("prefs --prefs " + store + " get Score")).code, 0) << "the gold is still stored";
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(store + suffix);
}

TEST(PlayHeadless, TheStatusLineShowsFarmsTilesAndTheNight) {
    if (!HaveMainGame()) GTEST_SKIP() << "content/main does not exist yet";
    std::string script = TempPath("islet_status_script", ".yaml");
    std::ofstream(script)
        << "- {at: 1.0, tap: /Canvas/NewGameButton}\n"
           "- {at: 2.0, call: {path: /Island/TutorialFarm/Locked, component: BuildingHandler, op: Buy}}\n"
           "- {at: 2.0, call: {path: /Island/Tile_1_0/Handler, component: TileByingHandler, op: Buy}}\n"
           "- {at: 2.5, key: B}\n";
    RunResult r = RunCommand(Islet("play " + kMainGame + " --headless --seconds 4 --status-every 2 --input " + script));
    std::filesystem::remove(script);
    ASSERT_EQ(r.code, 0) << r.output;
    // The status line at each time: the menu owns nothing; the island shows the buys, then the night.
    struct Line {
        const char* time;
        const char* scene;
        const char* ends;
    } lines[] = {
        {"t=   0.0 s", "scene 0 menu", "gold 0  jar 0  farms 0  tiles 0"},
        {"t=   2.0 s", "scene 1 island", "farms 1  tiles 1  day"},
        {"t=   4.0 s", "scene 1 island", "farms 1  tiles 1  night"},
    };
    for (const Line& l : lines) {
        SCOPED_TRACE(l.time);
        std::size_t at = r.output.find(l.time);
        ASSERT_NE(at, std::string::npos) << r.output;
        std::string line = r.output.substr(at, r.output.find('\n', at) - at);
        EXPECT_THAT(line, ::testing::HasSubstr(l.scene));
        EXPECT_THAT(line, ::testing::EndsWith(l.ends));
    }
}

TEST(PlayHeadless, TheGridPrototypesStatusLineShowsItsCounters) {
    RunResult r = RunCommand(Islet("play --game grid --prefs :memory: --headless --seconds 2 --status-every 2"));
    ASSERT_EQ(r.code, 0) << r.output;
    std::size_t at = r.output.find("t=   2.0 s");
    ASSERT_NE(at, std::string::npos) << r.output;
    std::string line = r.output.substr(at, r.output.find('\n', at) - at);
    EXPECT_THAT(line, ::testing::HasSubstr("scene 0 building"));
    EXPECT_THAT(line, ::testing::EndsWith("gold 40  slimes 0  buildings 0"));
}

TEST(PlayHeadless, TheDemoScriptGoesFromTheMenuIntoTheGame) {
    if (!HaveMainGame()) GTEST_SKIP() << "content/main does not exist yet";
    // The script supplies the input that a click gives in the window tests, so no display is
    // needed.
    RunResult r = RunCommand(Islet("play " + kMainGame + " --headless --seconds 5 --input " ISLET_SOURCE_DIR
                                   "/scripts/demo_main.yaml"));
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("scene 1 island"), std::string::npos) << r.output;
}

TEST(PlayArguments, BadOnesExitTwoWithAReason) {
    struct Case {
        const char* args;
        const char* says;
    } cases[] = {
        {"play --size 10x", "--size"},
        {"play --size 20x20", "--size"},
        {"play --screenshot x.png", "--frames"},
        {"play --click 3:abc --frames 5", "--click"},
        {"play --frames 0", "frames"},
        {"play --game no_such_game --headless", "no game named"},
        {"play --input /no/such/script.yaml", "cannot read the input script"},
        {"play --headless --input /no/such/script.yaml", "cannot read the input script"},
        {"play --headless --input " ISLET_SOURCE_DIR "/scripts", "is a folder, not a file"},
        {"play --frames 99999999999999999999",
         "--frames: 99999999999999999999 is not a whole number from 1 to 1000000"},
        {"play --frames 0", "--frames: 0 is not a whole number from 1 to 1000000"},
        {"play --headless --seconds 0", "--seconds: 0 is not a number more than 0 and up to 10000000"},
        {"play --headless --status-every -1", "--status-every: -1 is not a number more than 0"},
        {"play --seed -1", "--seed: -1 is not a whole number from 0 to 4294967295"},
        {"play --click 0:10:10 --frames 5", "--click"},
        {"play --click 3:10:-1 --frames 5", "--click"},
        {"play --click 99999999999:10:10 --frames 5", "--click"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        RunResult r = RunCommand(Islet(c.args));
        EXPECT_EQ(r.code, 2) << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
        // A range is told in plain numbers, not as the type's limit written out in full.
        EXPECT_EQ(r.output.find("179769313486"), std::string::npos) << r.output;
    }
}

}  // namespace
