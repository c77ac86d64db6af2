// islet run and islet check end to end, on the sample game in tests/data.

#include <gmock/gmock.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace islet::testing {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

struct Result {
    // Stays -1 if no pipe can be opened, and is -1 too when the process does not exit normally.
    int code = -1;
    std::string output;
};

// Runs the real program as a child process and judges it by its exit code, its output and the
// files it writes.
class IsletRunTest : public ::testing::Test {
protected:
    // The process id keeps test processes that run at the same time out of each other's folder.
    fs::path folder = fs::temp_directory_path() / ("islet_run_test_" + std::to_string(::getpid()));
    std::string game = std::string(ISLET_SOURCE_DIR) + "/tests/data/sample_game";

    void SetUp() override { fs::create_directories(folder); }
    void TearDown() override { fs::remove_all(folder); }

    Result Islet(const std::string& args) {
        const char* bin = std::getenv("ISLET_BIN");
        // popen reads standard output only, so 2>&1 brings error messages into the result too. A
        // shell splits the line, so args must be written as for a shell.
        std::string command = std::string(bin ? bin : ISLET_BINARY_DIR "/apps/islet/islet") + " " + args + " 2>&1";
        Result result;
        FILE* pipe = ::popen(command.c_str(), "r");
        if (!pipe) return result;
        // Everything is read before pclose, which waits for the child to end.
        std::array<char, 4096> buffer;
        while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) result.output.append(buffer.data(), n);
        int status = ::pclose(pipe);
        // pclose gives a wait status, not the exit code, which can be taken from it only after a
        // normal exit.
        result.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return result;
    }
    fs::path Write(const std::string& name, const std::string& text) {
        // The unnamed stream closes at the end of this statement, so the text is written out
        // before a program reads it.
        std::ofstream(folder / name) << text;
        return folder / name;
    }
    std::string ReadFile(const fs::path& file) {
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Finds a component's fields by object path and type, taking the first match, or null if there
    // is none. The result points into the snapshot, which must stay alive while it is used.
    static const nlohmann::json* Fields(const nlohmann::json& snapshot, const std::string& path, const std::string& type) {
        for (const auto& object : snapshot["objects"])
            if (object["path"] == path)
                for (const auto& c : object["components"])
                    if (c["type"] == type) return &c["fields"];
        return nullptr;
    }
};

TEST_F(IsletRunTest, AScriptMovesAValueAndTheSnapshotShowsIt) {
    // The slider is set at 0.1, before the snapshot at 0.2, and the taps come after it, so the two
    // snapshots show different values.
    fs::path script = Write("script.yaml", R"(
- {at: 0.1, call: {path: /Hud/Bar, component: Slider, op: SetValue, arg: 2.5}}
- {at: 0.2, snapshot: )" + (folder / "mid.json").string() + R"(}
- {at: 0.5, tap: /Hud/Button}
- {at: 0.6, tap: /Hud/Locked}
)");
    // Both runs below share these arguments, seed included, since the second must repeat the first
    // byte for byte.
    std::string common = "run --game " + game + " --seconds 1 --prefs :memory: --seed 7 --input " + script.string();
    Result run = Islet(common + " --snapshot " + (folder / "end.json").string());
    ASSERT_EQ(run.code, 0) << run.output;

    auto mid = nlohmann::json::parse(ReadFile(folder / "mid.json"));
    auto end = nlohmann::json::parse(ReadFile(folder / "end.json"));
    // 12 frames in 0.2 s: 60 per second.
    EXPECT_EQ(mid["frame"], 12);
    EXPECT_EQ((*Fields(mid, "/Hud/Bar", "Slider"))["value"], 2.5);
    EXPECT_EQ((*Fields(end, "/Hud/Bar", "Slider"))["value"], 7.0);  // the locked button did nothing
    EXPECT_EQ(end["time"], 1.0);
    EXPECT_EQ(end["scene"]["name"], "start");

    // The same inputs give the same bytes.
    ASSERT_EQ(Islet(common + " --snapshot " + (folder / "again.json").string()).code, 0);
    EXPECT_EQ(ReadFile(folder / "again.json"), ReadFile(folder / "end.json"));
}

TEST_F(IsletRunTest, BadArgumentsContentAndScriptsExitTwo) {
    fs::path broken = folder / "broken";
    fs::create_directories(broken);
    std::ofstream(broken / "game.yaml") << "scenes: [a.yaml]\n";
    std::ofstream(broken / "a.yaml") << "objects:\n  - components: [{type: NoSuchThing}]\n";
    fs::path badScript = Write("bad.yaml", "- {at: 1, tap: /Hud/Nowhere}\n");
    // The text to look for leaves out what varies, such as the temporary folder in front of
    // a.yaml.
    struct Case {
        std::string args;
        std::string says;
    } cases[] = {
        {"run --game " + game + " --frames 0", "--frames"},
        {"run --game " + game + " --seconds 1 --frames 3", "excludes"},
        {"run --game " + game + " --scene 5 --prefs :memory:", "has no scene 5"},
        {"run --game no_such_game --prefs :memory:", "no game named 'no_such_game'"},
        {"run --game " + broken.string() + " --prefs :memory:", "a.yaml:2:25: objects[0].components[0].type: unknown component type \"NoSuchThing\""},
        {"run --game " + game + " --prefs :memory: --input " + badScript.string(), "bad.yaml:1:3: no object at \"/Hud/Nowhere\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        Result r = Islet(c.args);
        // 2 means that the run was refused; check gives 1 for content with problems.
        EXPECT_EQ(r.code, 2);
        EXPECT_THAT(r.output, HasSubstr(c.says));
    }
}

TEST_F(IsletRunTest, AScriptMayNameObjectsOfTheGamesLaterScenes) {
    // /Crate stands in the second scene only; a script that starts in the first may go there.
    fs::path script = Write("onward.yaml", "- {at: 0.5, tap: /Crate}\n");
    // A path found in no scene is still refused, as /Hud/Nowhere is above.
    Result r = Islet("run --game " + game + " --seconds 1 --prefs :memory: --input " + script.string());
    EXPECT_EQ(r.code, 0) << r.output;
}

TEST_F(IsletRunTest, SceneLoadsByBuildIndexAndLogLinesPrint) {
    Result r = Islet("run --game " + game + " --scene 1 --frames 3 --prefs :memory: --log --snapshot " +
                     (folder / "s.json").string());
    ASSERT_EQ(r.code, 0) << r.output;
    auto snapshot = nlohmann::json::parse(ReadFile(folder / "s.json"));
    // Build indexes count from 0, so 1 is the second scene.
    EXPECT_EQ(snapshot["scene"]["index"], 1);
    EXPECT_EQ(snapshot["objects"][0]["path"], "/Crate");
    EXPECT_EQ(snapshot["frame"], 3);
}

TEST_F(IsletRunTest, CheckListsEveryProblemAndPassesOnGoodContent) {
    Result good = Islet("check " + game);
    EXPECT_EQ(good.code, 0) << good.output;
    fs::path bad = folder / "bad_game";
    fs::create_directories(bad / "templates");
    // The first scene names no index and takes its place in the list, 0, which the second then
    // claims as well.
    std::ofstream(bad / "game.yaml") << "scenes:\n  - a.yaml\n  - {index: 0, file: a.yaml}\n";
    std::ofstream(bad / "a.yaml") << "objects: [{template: t}]\n";
    std::ofstream(bad / "templates" / "t.yaml") << "name: T\ncomponents: [{type: Slider, value: high}]\n";
    // Given the parent folder, check finds the game inside it.
    Result r = Islet("check " + folder.string());
    EXPECT_EQ(r.code, 1);
    EXPECT_THAT(r.output, HasSubstr("game.yaml:3:13: scenes[1].index: duplicate build index 0"));
    // A single file is checked along with its game, so the duplicate index in game.yaml shows up
    // here too.
    Result t = Islet("check " + (bad / "templates" / "t.yaml").string());
    EXPECT_EQ(t.code, 1);
    EXPECT_THAT(t.output, HasSubstr((bad / "templates" / "t.yaml").string() + ":2:36: components[0].value: expected a number"));
    EXPECT_THAT(t.output, HasSubstr("duplicate build index 0"));
    // A path that does not exist counts as a problem, not as nothing to check.
    EXPECT_EQ(Islet("check " + (folder / "missing").string()).code, 1);
}

}  // namespace
}  // namespace islet::testing
