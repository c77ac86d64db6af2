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
    // Stays -1 when the pipe could not be opened or the shell did not exit normally, so it cannot
    // be mistaken for one of the program's exit codes.
    int code = -1;
    std::string output;
};

class IsletRunTest : public ::testing::Test {
protected:
    // The process number keeps test programs running at the same time out of each other's files.
    // Tests within one process share the name, which is why TearDown removes the folder after
    // each.
    fs::path folder = fs::temp_directory_path() / ("islet_run_test_" + std::to_string(::getpid()));
    std::string game = std::string(ISLET_SOURCE_DIR) + "/tests/data/sample_game";

    void SetUp() override { fs::create_directories(folder); }
    void TearDown() override { fs::remove_all(folder); }

    // Runs islet with args (in the folder from, when given), standard output and error together.
    Result Islet(const std::string& args, const fs::path& from = {}) {
        // ISLET_BIN in the environment picks another program to test; without it, the one in the
        // build folder runs.
        const char* bin = std::getenv("ISLET_BIN");
        // args goes to the shell as written: it is split at spaces, and a redirection in it works.
        // One test below relies on that to drop standard error.
        std::string command = std::string(bin ? bin : ISLET_BINARY_DIR "/apps/islet/islet") + " " + args;
        if (!from.empty()) command = "cd '" + from.string() + "' && " + command;
        // The braces make the redirection cover the whole command, a failing cd included. A
        // redirection inside args applies to islet itself and wins over this outer one.
        command = "{ " + command + "; } 2>&1";
        Result result;
        FILE* pipe = ::popen(command.c_str(), "r");
        if (!pipe) return result;
        // The output is read to its end before pclose, which closes the pipe and would cut off a
        // program still writing.
        std::array<char, 4096> buffer;
        while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) result.output.append(buffer.data(), n);
        int status = ::pclose(pipe);
        // The status from pclose packs more than the exit code, and WEXITSTATUS has a meaning just
        // for a normal exit.
        result.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return result;
    }
    // The unnamed stream closes at the end of its statement, so the text is on disk before the
    // path is returned and islet is started.
    fs::path Write(const std::string& name, const std::string& text) {
        std::ofstream(folder / name) << text;
        return folder / name;
    }
    // A file that cannot be opened gives an empty string, which the JSON parser then refuses with
    // an exception, failing the test.
    std::string ReadFile(const fs::path& file) {
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Returns the fields of the first component of that type on the object at path, or null if
    // there is none. The pointer leads into snapshot, which has to outlive it.
    static const nlohmann::json* Fields(const nlohmann::json& snapshot, const std::string& path, const std::string& type) {
        for (const auto& object : snapshot["objects"])
            if (object["path"] == path)
                for (const auto& c : object["components"])
                    if (c["type"] == type) return &c["fields"];
        return nullptr;
    }
};

TEST_F(IsletRunTest, AScriptMovesAValueAndTheSnapshotShowsIt) {
    // The steps are spaced so that each snapshot shows one stage: the value set at 0.1 is in the
    // snapshot taken at 0.2, before the first tap at 0.5, and the final snapshot comes after both
    // taps.
    fs::path script = Write("script.yaml", R"(
- {at: 0.1, call: {path: /Hud/Bar, component: Slider, op: SetValue, arg: 2.5}}
- {at: 0.2, snapshot: )" + (folder / "mid.json").string() + R"(}
- {at: 0.5, tap: /Hud/Button}
- {at: 0.6, tap: /Hud/Locked}
)");
    // Both runs share this text, seed included, so they differ in nothing but the file their last
    // snapshot goes to.
    std::string common = "run --game " + game + " --seconds 1 --prefs :memory: --seed 7 --input " + script.string();
    Result run = Islet(common + " --snapshot " + (folder / "end.json").string());
    // Stops here on a failure, since the snapshots read next may not have been written.
    ASSERT_EQ(run.code, 0) << run.output;

    auto mid = nlohmann::json::parse(ReadFile(folder / "mid.json"));
    auto end = nlohmann::json::parse(ReadFile(folder / "end.json"));
    // 0.2 seconds in, 12 frames have passed: 60 a second.
    EXPECT_EQ(mid["frame"], 12);
    EXPECT_EQ((*Fields(mid, "/Hud/Bar", "Slider"))["value"], 2.5);
    EXPECT_EQ((*Fields(end, "/Hud/Bar", "Slider"))["value"], 7.0);  // the locked button did nothing
    EXPECT_EQ(end["time"], 1.0);
    EXPECT_EQ(end["scene"]["name"], "start");

    // The same inputs give the same bytes.
    ASSERT_EQ(Islet(common + " --snapshot " + (folder / "again.json").string()).code, 0);
    // Compares the files' bytes, not the parsed values, so the order of keys and the way numbers
    // are written must repeat as well.
    EXPECT_EQ(ReadFile(folder / "again.json"), ReadFile(folder / "end.json"));
}

// Each case is a run that must be refused with exit code 2 and a message naming the cause: a bad
// option, a game that is missing or does not load, or a script step that cannot work. The check
// command's tests below expect 1 for problems instead.
TEST_F(IsletRunTest, BadArgumentsContentAndScriptsExitTwo) {
    fs::path broken = folder / "broken";
    fs::create_directories(broken);
    std::ofstream(broken / "game.yaml") << "scenes: [a.yaml]\n";
    std::ofstream(broken / "a.yaml") << "objects:\n  - components: [{type: NoSuchThing}]\n";
    // A tap on an object that exists nowhere is reported at the step's opening brace, column 3.
    // The two scripts below are reported at the wrong word itself, such as column 59 for Explode.
    fs::path badScript = Write("bad.yaml", "- {at: 1, tap: /Hud/Nowhere}\n");
    fs::path wrongOp = Write("wrong_op.yaml", "- {at: 0.5, call: {path: /Hud/Bar, component: Slider, op: Explode}}\n");
    fs::path wrongKey = Write("wrong_key.yaml", "- {at: 0.5, key: Spacebar}\n");
    fs::path empty = folder / "empty_game";
    fs::create_directories(empty);
    std::ofstream(empty / "game.yaml") << "scenes: [a.yaml]\n";
    std::ofstream(empty / "a.yaml") << "# nothing yet\n";
    // says is a part of the output, so the cases do not depend on the text around it. The number
    // cases sit at or beyond the edges: the --frames value does not fit in 64 bits, and the --seed
    // value is one more than the largest allowed. Both must be refused, not wrapped round to a
    // smaller number.
    struct Case {
        std::string args;
        std::string says;
    } cases[] = {
        {"run --game " + game + " --frames 0", "--frames"},
        {"run --game " + game + " --seconds 1 --frames 3", "excludes"},
        {"run --game " + game + " --scene 5 --prefs :memory:", "has no scene 5"},
        {"run --game no_such_game --prefs :memory:", "no game named 'no_such_game'"},
        {"run --game " + broken.string() + " --prefs :memory:",
         "a.yaml:2:25: objects[0].components[0].type: unknown component type \"NoSuchThing\""},
        {"run --game " + game + " --prefs :memory: --input " + badScript.string(),
         "bad.yaml:1:3: no object at \"/Hud/Nowhere\""},
        {"run --game " + game + " --prefs :memory: --input " + wrongOp.string(),
         "wrong_op.yaml:1:59: [0].call.op: unknown operation \"Explode\" of Slider"},
        {"run --game " + game + " --prefs :memory: --input " + wrongKey.string(),
         "wrong_key.yaml:1:18: [0].key: unknown key \"Spacebar\""},
        {"run --game " + game + " --prefs :memory: --input " + folder.string(), "is a folder, not a file"},
        {"run --game " + empty.string() + " --prefs :memory:", "a.yaml: the scene holds no objects"},
        {"run --game " + game + " --frames 99999999999999999999",
         "--frames: 99999999999999999999 is not a whole number from 1 to 1000000000"},
        {"run --game " + game + " --scene -1", "--scene: -1 is not a whole number from 0 to 999"},
        {"run --game " + game + " --seconds 1e9", "--seconds: 1e9 is not a number from 0 to 10000000"},
        {"run --game " + game + " --seconds nan", "--seconds: nan is not a number"},
        {"run --game " + game + " --frame-time 0", "--frame-time: 0 is not a number from 0.0001 to 1"},
        {"run --game " + game + " --seed 4294967296", "--seed: 4294967296 is not a whole number from 0 to 4294967295"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        Result r = Islet(c.args);
        EXPECT_EQ(r.code, 2);
        EXPECT_THAT(r.output, HasSubstr(c.says));
        EXPECT_THAT(r.output, ::testing::Not(HasSubstr("179769313486")));
    }
}

// Only the start scene is checked as the run opens; a later one that does not load leaves the game in an
// empty scene, which is no completed run.
TEST_F(IsletRunTest, ASceneThatDoesNotLoadDuringTheRunExitsTwoWithItsProblem) {
    fs::path game2 = folder / "later_broken";
    fs::create_directories(game2);
    std::ofstream(game2 / "game.yaml") << "scenes: [a.yaml, b.yaml]\n";
    std::ofstream(game2 / "a.yaml") << "objects:\n  - name: Menu\n    components: [{type: MenuManager}]\n";
    std::ofstream(game2 / "b.yaml") << "objects:\n  - name: B\n    components: [{type: Slider, noSuchField: 1}]\n";
    // The step falls halfway through the one-second run. The start scene is sound, so the run
    // opens, and b.yaml's problem appears when the game moves on to it.
    fs::path script = Write("new_game.yaml", "- {at: 0.5, call: {path: /Menu, component: MenuManager, op: NewGame}}\n");
    Result r = Islet("run --game " + game2.string() + " --seconds 1 --prefs :memory: --input " + script.string());
    EXPECT_EQ(r.code, 2);
    EXPECT_THAT(r.output, HasSubstr("islet run: a scene did not load during the run"));
    // An unknown field is reported where its name stands, column 33, not at its value.
    EXPECT_THAT(r.output, HasSubstr("b.yaml:3:33: objects[0].components[0].noSuchField: unknown field of Slider"));

    // Staying in the start scene is a completed run.
    EXPECT_EQ(Islet("run --game " + game2.string() + " --seconds 1 --prefs :memory:").code, 0);
}

TEST_F(IsletRunTest, AScriptMayNameObjectsOfTheGamesLaterScenes) {
    // /Crate stands in the second scene only; a script that starts in the first may go there.
    fs::path script = Write("onward.yaml", "- {at: 0.5, tap: /Crate}\n");
    // Compare /Hud/Nowhere above: a path found in none of the game's scenes is refused with exit
    // code 2, while one found in a later scene lets the run finish.
    Result r = Islet("run --game " + game + " --seconds 1 --prefs :memory: --input " + script.string());
    EXPECT_EQ(r.code, 0) << r.output;
}

TEST_F(IsletRunTest, SceneLoadsByBuildIndexAndLogLinesPrint) {
    // Scene numbers start at zero, so --scene 1 opens the second scene, the one that holds /Crate.
    Result r = Islet("run --game " + game + " --scene 1 --frames 3 --prefs :memory: --log --snapshot " +
                     (folder / "s.json").string());
    ASSERT_EQ(r.code, 0) << r.output;
    auto snapshot = nlohmann::json::parse(ReadFile(folder / "s.json"));
    EXPECT_EQ(snapshot["scene"]["index"], 1);
    EXPECT_EQ(snapshot["objects"][0]["path"], "/Crate");
    EXPECT_EQ(snapshot["frame"], 3);
}

TEST_F(IsletRunTest, CheckListsEveryProblemAndPassesOnGoodContent) {
    Result good = Islet("check " + game);
    EXPECT_EQ(good.code, 0) << good.output;
    fs::path bad = folder / "bad_game";
    fs::create_directories(bad / "templates");
    std::ofstream(bad / "game.yaml") << "scenes:\n  - a.yaml\n  - {index: 0, file: a.yaml}\n";
    std::ofstream(bad / "a.yaml") << "objects: [{template: t}]\n";
    std::ofstream(bad / "templates" / "t.yaml") << "name: T\ncomponents: [{type: Slider, value: high}]\n";
    // Names the folder above bad_game, so the game has to be found below the path given.
    Result r = Islet("check " + folder.string());
    EXPECT_EQ(r.code, 1);
    EXPECT_THAT(r.output, HasSubstr("game.yaml:3:13: scenes[1].index: duplicate build index 0"));
    // Checking one template also reports the problems of the game it belongs to: the duplicate
    // index comes from game.yaml, not from this file.
    Result t = Islet("check " + (bad / "templates" / "t.yaml").string());
    EXPECT_EQ(t.code, 1);
    EXPECT_THAT(t.output, HasSubstr((bad / "templates" / "t.yaml").string() + ":2:36: components[0].value: expected a number"));
    EXPECT_THAT(t.output, HasSubstr("duplicate build index 0"));
    EXPECT_EQ(Islet("check " + (folder / "missing").string()).code, 1);
}

TEST_F(IsletRunTest, CheckRefusesContentThatWouldPlayNothingOrBreak) {
    // Makes a game whose single scene holds the given text and returns its folder. Inside this
    // test the name hides the fixture's path to the sample game.
    auto game = [&](const std::string& name, const std::string& scene) {
        fs::path at = folder / name;
        fs::create_directories(at);
        std::ofstream(at / "game.yaml") << "scenes: [a.yaml]\n";
        std::ofstream(at / "a.yaml") << scene;
        return at;
    };
    // Has a scene but no game.yaml, neither in the folder nor below it.
    fs::path noGame = folder / "no_game";
    fs::create_directories(noGame / "scenes");
    std::ofstream(noGame / "scenes" / "a.yaml") << "objects: [{name: A}]\n";
    fs::path folderAsGameFile = folder / "folder_game";
    // Creates game.yaml itself as a folder, so the name is found but there is no list to read.
    fs::create_directories(folderAsGameFile / "game.yaml");
    // The games are written while this table is filled, so all of them stand in folder before the
    // first check runs. The case that checks folder as a whole meets them all and must still name
    // the game.yaml that is a folder.
    struct Case {
        std::string label, path, says;
    } cases[] = {
        {"an empty scene file", game("empty", "").string(), "empty/a.yaml: the scene holds no objects"},
        {"a scene of comments only, checked alone", (game("comments", "# to do\n") / "a.yaml").string(),
         "comments/a.yaml: the scene holds no objects"},
        {"a scene with an empty object list", game("no_objects", "objects: []\n").string(),
         "the scene holds no objects"},
        {"a folder without game.yaml", noGame.string(),
         "no_game: no game here or below (a game folder holds game.yaml)"},
        {"a game.yaml that is a folder", folderAsGameFile.string(),
         "folder_game/game.yaml: a folder, where the game's build list"},
        {"a game.yaml folder found below", folder.string(), "folder_game/game.yaml: a folder"},
        {"a position of 1e38", game("far", "objects:\n  - {name: A, position: [1e38, 0, 0]}\n").string(),
         "far/a.yaml:2:25: objects[0].position: positions lie within -1000000..1000000"},
        {"a negative navigation size",
         game("nav", "objects:\n  - components: [{type: WalkableSurfaceBuilder, size: [10, -4, 10]}]\n").string(),
         "nav/a.yaml:2:55: objects[0].components[0].size: every side of the area is more than 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Standard error is dropped for islet alone, so what is left is standard output, which
        // must be empty. The second call below keeps both streams to read the message.
        Result r = Islet("check " + c.path + " 2>/dev/null");
        EXPECT_EQ(r.code, 1);
        EXPECT_EQ(r.output, "") << "problems go to standard error";
        Result both = Islet("check " + c.path);
        EXPECT_THAT(both.output, HasSubstr(c.says));
        EXPECT_THAT(both.output, ::testing::Not(HasSubstr("no problems")));
    }
    // What check refuses, a run refuses too.
    Result run = Islet("run --game " + (folder / "nav").string() + " --prefs :memory: --frames 1");
    // The same game and the same message as in the table, but exit code 2 from run where check
    // gives 1.
    EXPECT_EQ(run.code, 2);
    EXPECT_THAT(run.output, HasSubstr("every side of the area is more than 0"));
}

TEST_F(IsletRunTest, CheckFindsTheContentFromAnyFolder) {
    // From a folder with no content/, paths are looked up where play and run find their games.
    for (const std::string args : {"", "main", "main/menu.yaml", "content/main/templates/coin.yaml"}) {
        SCOPED_TRACE(args);
        // Started in the test's own folder, so the paths cannot be found relative to it. They work
        // with and without the leading content/, and the first case gives no path at all. The
        // content itself must be free of problems for this to pass.
        Result r = Islet("check " + args, folder);
        EXPECT_EQ(r.code, 0) << r.output;
        EXPECT_THAT(r.output, HasSubstr("no problems"));
    }
    Result missing = Islet("check no_such_thing", folder);
    EXPECT_EQ(missing.code, 1);
    EXPECT_THAT(missing.output, HasSubstr("no_such_thing: no such file or folder, here or in a content folder"));
}

}  // namespace
}  // namespace islet::testing
