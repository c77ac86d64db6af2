// What a game's start checks: the scene it starts in, loaded once. A later
// scene that does not load is `islet check`'s to find, or shows when the game
// (or a script that names its objects) goes there.

#include <gmock/gmock.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

struct RunResult {
    int code = -1;
    std::string output;
};

RunResult Islet(const std::string& args) {
    const char* bin = std::getenv("ISLET_BIN");
    const std::string command = std::string(bin ? bin : ISLET_BINARY_DIR "/apps/islet/islet") + " " + args + " 2>&1";
    RunResult result;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return result;
    char buffer[4096];
    std::size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) result.output.append(buffer, n);
    int status = pclose(pipe);
    result.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

class StartCheckTest : public ::testing::Test {
protected:
    fs::path folder = fs::temp_directory_path() / ("islet_start_check_test_" + std::to_string(::getpid()));
    fs::path game = folder / "game";

    // A game whose start scene loads and whose second scene names a component that does not exist.
    void SetUp() override {
        fs::create_directories(game);
        std::ofstream(game / "game.yaml") << "scenes: [start.yaml, broken.yaml]\n";
        std::ofstream(game / "start.yaml") << "objects:\n  - name: Crate\n";
        std::ofstream(game / "broken.yaml") << "objects:\n  - name: Door\n    components: [{type: NoSuchThing}]\n";
        std::ofstream(folder / "door.yaml") << "- {at: 0.5, tap: /Door}\n";
    }
    void TearDown() override { fs::remove_all(folder); }
};

TEST_F(StartCheckTest, OnlyTheSceneARunStartsInMustLoad) {
    const std::string brokenAt = "broken.yaml:3:25: objects[0].components[0].type: unknown component type";
    struct Case {
        std::string args;
        int code;
        bool namesTheBrokenScene;
        std::string says;
    } cases[] = {
        {"run --game " + game.string() + " --seconds 0.5 --prefs :memory:", 0, false, ""},
        {"run --game " + game.string() + " --scene 1 --prefs :memory:", 2, true, "does not load"},
        {"run --game " + game.string() + " --seconds 1 --prefs :memory: --input " + (folder / "door.yaml").string(), 2,
         true, "the input script does not fit the game's scenes"},
        {"check " + game.string(), 1, true, "islet check: 1 problem"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        RunResult r = Islet(c.args);
        EXPECT_EQ(r.code, c.code) << r.output;
        if (c.namesTheBrokenScene)
            EXPECT_THAT(r.output, HasSubstr(brokenAt));
        else
            EXPECT_THAT(r.output, Not(HasSubstr("broken.yaml")));
        EXPECT_THAT(r.output, HasSubstr(c.says));
    }
}

}  // namespace
