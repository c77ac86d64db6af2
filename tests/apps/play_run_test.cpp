// `islet play` run as a program: under xvfb-run for the window (CI has no
// display), directly for the headless mode and the argument checks.

#include <gtest/gtest.h>
#include <stb_image.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

struct RunResult {
    int code = -1;
    std::string output;
};

std::string IsletBinary() {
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
    int status = pclose(pipe);
    result.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// Mesa keeps small allocations alive at exit, which the leak checker would report.
std::string Islet(const std::string& args) { return "env ASAN_OPTIONS=detect_leaks=0 " + IsletBinary() + " " + args; }

bool HaveXvfb() { return RunCommand("command -v xvfb-run").code == 0; }

std::string TempPath(const std::string& name) {
    return (std::filesystem::temp_directory_path() /
            (name + "_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
             std::to_string(getpid()) + ".png"))
        .string();
}

TEST(PlayWindow, FramesRunWritesAScreenshotAndPrintsFrameTimes) {
    if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed: the window is not checked";
    std::string png = TempPath("islet_play_frames");
    RunResult r = RunCommand("xvfb-run -a " + Islet("play --frames 20 --size 320x240 --screenshot " + png));
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("20 frames at 320 x 240"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("drawing and interface, CPU ms: mean"), std::string::npos) << r.output;
    int w = 0, h = 0, channels = 0;
    unsigned char* pixels = stbi_load(png.c_str(), &w, &h, &channels, 3);
    ASSERT_NE(pixels, nullptr) << "no screenshot at " << png;
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 240);
    long sum = 0;
    for (int i = 0; i < w * h * 3; ++i) sum += pixels[i];
    EXPECT_GT(sum, 0) << "the screenshot is black";
    stbi_image_free(pixels);
    std::filesystem::remove(png);
}

TEST(PlayWindow, WithoutADisplayAskedToPlayItSaysHowToRun) {
    RunResult r = RunCommand("env -u DISPLAY -u WAYLAND_DISPLAY " + Islet("play --game main"));
    EXPECT_EQ(r.code, 1) << r.output;
    EXPECT_NE(r.output.find("--headless"), std::string::npos) << r.output;
}

TEST(PlayHeadless, PrintsAStatusLineEveryFewSimulatedSeconds) {
    RunResult r = RunCommand(Islet("play --game main --headless --seconds 12 --status-every 5"));
    ASSERT_EQ(r.code, 0) << r.output;
    for (const char* at : {"t=   5.0 s", "t=  10.0 s", "t=  12.0 s"}) EXPECT_NE(r.output.find(at), std::string::npos) << at << "\n" << r.output;
    EXPECT_NE(r.output.find("frame    720"), std::string::npos) << r.output;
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
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        RunResult r = RunCommand(Islet(c.args));
        EXPECT_EQ(r.code, 2) << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
    }
}

}  // namespace
