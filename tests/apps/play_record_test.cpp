// `islet play --record`: a game played in the window (its clicks, its seed and its frame times) or
// headless (past the menu by itself) replays to the same final snapshot.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

struct Ran {
    int code = -1;
    std::string output;
};

Ran Shell(const std::string& command) {
    Ran ran;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return ran;
    char buffer[4096];
    std::size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) ran.output.append(buffer, n);
    int status = pclose(pipe);
    ran.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return ran;
}

std::string Islet(const std::string& args) {
    const char* bin = std::getenv("ISLET_BIN");
    // Mesa keeps small allocations alive at exit, which the leak checker would report.
    return std::string("env ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy ") +
           (bin ? bin : ISLET_BINARY_DIR "/apps/islet/islet") + " " + args;
}

std::string Scratch(const std::string& name) {
    return (std::filesystem::temp_directory_path() / (name + "_" + std::to_string(getpid()) + ".replay")).string();
}

bool Identical(const Ran& replay) {
    return replay.code == 0 &&
           replay.output.find("the final snapshot is byte-identical to the recorded one") != std::string::npos;
}

TEST(PlayRecord, AGamePlayedInTheWindowReplaysByteForByte) {
    if (Shell("command -v xvfb-run").code != 0) GTEST_SKIP() << "xvfb-run is not installed: the window is not checked";
    const std::string file = Scratch("islet_window_record");
    // New game (the main menu's button sits 317 pixels up), then clicks on the island as it plays.
    Ran played = Shell("xvfb-run -a " + Islet("play --game main --prefs :memory: --frames 300 --click 3:270:317 "
                                              "--click 150:200:300 --click 220:400:700 --record " + file));
    ASSERT_EQ(played.code, 0) << played.output;
    ASSERT_NE(played.output.find("scene 1 island"), std::string::npos) << played.output;
    Ran replay = Shell(Islet("replay " + file));
    EXPECT_TRUE(Identical(replay)) << replay.output;
    EXPECT_NE(replay.output.find("300 frames of main from scene 0, seed 1, recorded by islet play"), std::string::npos)
        << replay.output;
    std::filesystem::remove(file);
}

TEST(PlayRecord, AHeadlessGameThatPassedTheMenuByItselfReplaysByteForByte) {
    const std::string file = Scratch("islet_headless_record");
    Ran played = Shell(Islet("play --game main --prefs :memory: --headless --seconds 20 --record " + file));
    ASSERT_EQ(played.code, 0) << played.output;
    ASSERT_NE(played.output.find("starting a new game"), std::string::npos) << played.output;
    Ran replay = Shell(Islet("replay " + file));
    EXPECT_TRUE(Identical(replay)) << replay.output;
    std::filesystem::remove(file);
}

}  // namespace
