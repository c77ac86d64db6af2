// islet prefs, run as the program itself, and what the other verbs say of
// their store.

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "tests/engine/prefs/store_folder.h"

namespace islet::testing {
namespace {

namespace fs = std::filesystem;

// Each test runs the islet program through the shell and judges it as a user would, by exit code,
// standard output and standard error. Islet builds the command line and captures both streams;
// Prefs puts the verb and the store's path in front of its arguments. The expected codes are 1 for
// a store or key that cannot be read, 2 for bad arguments, 3 for a store in use and 4 for one that
// cannot be written. An exitCode of -1 means that no normal exit was seen, so it matches none of
// them.
struct Outcome {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Inside single quotes the shell changes nothing, so only the quote itself needs care: it closes
// the string, adds an escaped quote and opens it again. The key it's becomes 'it'\''s'.
std::string Quote(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

class PrefsVerbTest : public StoreFolder {
protected:
    // Runs islet with args; env holds "NAME=value" settings, "-NAME" to unset one.
    // wrapper goes in front of the program ("xvfb-run -a"), inside the switch of user.
    Outcome Islet(const std::vector<std::string>& args, const std::vector<std::string>& env = {}, bool asNobody = false,
                  const std::string& wrapper = "") {
        const char* islet = std::getenv("ISLET_BIN");
        EXPECT_NE(islet, nullptr) << "ISLET_BIN names the islet program";
        // Root may write any file: what a player sees of a read-only store shows only without privileges.
        std::string command =
            asNobody && geteuid() == 0 ? "setpriv --reuid=nobody --regid=nogroup --clear-groups env" : "env";
        // "-HOME" becomes -u 'HOME' and "HOME=/x" is passed as it is. env stops reading options at
        // its first NAME=value, so settings to unset must come first in the list.
        for (const std::string& setting : env)
            command += setting[0] == '-' ? " -u " + Quote(setting.substr(1)) : " " + Quote(setting);
        if (!wrapper.empty()) command += " " + wrapper;
        // A missing ISLET_BIN has already failed the test above; the fallback name just avoids
        // building a string from a null pointer.
        command += " " + Quote(islet ? islet : "islet");
        for (const std::string& arg : args) command += " " + Quote(arg);
        // The shell opens these files before setpriv changes the user, so the output is captured
        // even where nobody could not write.
        command += " >" + Quote(folder + "/out") + " 2>" + Quote(folder + "/err");
        int status = std::system(command.c_str());
        Outcome outcome;
        outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        outcome.out = ReadFile(folder + "/out");
        outcome.err = ReadFile(folder + "/err");
        // Removed at once, because several tests compare the folder's whole listing with the
        // store's own files.
        fs::remove(folder + "/out");
        fs::remove(folder + "/err");
        return outcome;
    }
    Outcome Prefs(std::vector<std::string> args, bool asNobody = false) {
        // With {"get", "Size"} the program sees prefs --prefs <path> get Size. The path is read at
        // each call, so a test may point it at another store.
        args.insert(args.begin(), {"prefs", "--prefs", path});
        return Islet(args, {}, asNobody);
    }
};

const std::string goldGame = std::string(ISLET_SOURCE_DIR) + "/tests/engine/prefs/gold_game";

TEST_F(PrefsVerbTest, SetThenListAndGet) {
    // MapTile12 is set twice, first as a float and then as an int, and the list below shows one
    // row: the later set replaces the type along with the value.
    for (const std::vector<std::string>& set : std::vector<std::vector<std::string>>{
             {"set", "Score", "int", "500"},
             {"set", "Size", "float", "1.629286"},
             {"set", "a\tkey", "int", "-2147483648"},
             {"set", "it's", "float", "-0.5"},
             {"set", "MapTile12", "float", "3"},
             {"set", "MapTile12", "int", "12"},
         }) {
        Outcome set_ = Prefs(set);
        EXPECT_EQ(set_.exitCode, 0) << set_.err;
    }
    Outcome list = Prefs({"list"});
    EXPECT_EQ(list.exitCode, 0) << list.err;
    // Capitals come before small letters, and the tab inside a key is printed as \t so that a row
    // keeps its three tab-separated fields.
    EXPECT_EQ(list.out,
              "MapTile12\tint\t12\n"
              "Score\tint\t500\n"
              "Size\tfloat\t1.629286\n"
              "a\\tkey\tint\t-2147483648\n"
              "it's\tfloat\t-0.5\n");
    EXPECT_EQ(Prefs({"get", "Size"}).out, "1.629286\n");
    EXPECT_EQ(Prefs({"get", "Score"}).out, "500\n");

    Outcome missing = Prefs({"get", "Gold"});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.err.find("no key 'Gold'"), std::string::npos) << missing.err;

    EXPECT_EQ(Prefs({"delete-all"}).exitCode, 0);
    // After delete-all the store still exists, so an empty list exits with 0, unlike a list of a
    // path with no store, which exits with 1.
    Outcome empty = Prefs({"list"});
    EXPECT_EQ(empty.exitCode, 0);
    EXPECT_EQ(empty.out, "");
}

TEST_F(PrefsVerbTest, ReadsTheStoreThatARunWrote) {
    std::string game = std::string(ISLET_SOURCE_DIR) + "/tests/engine/prefs/gold_game";
    // The run and the later list are separate processes, so the 150 points can reach the list only
    // through the file.
    Outcome run = Islet({"run", "--game", game, "--input", game + "/earn.yaml", "--prefs", path, "--seconds", "1"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    Outcome list = Prefs({"list"});
    EXPECT_EQ(list.exitCode, 0) << list.err;
    EXPECT_EQ(list.out, "Score\tint\t150\n");
}

TEST_F(PrefsVerbTest, TheGameNamePicksTheStoreInTheDataFolder) {
    Outcome xdg = Islet({"prefs", "--game", "grid", "set", "Score", "int", "1"}, {"XDG_DATA_HOME=" + folder + "/data"});
    EXPECT_EQ(xdg.exitCode, 0) << xdg.err;
    EXPECT_TRUE(fs::is_regular_file(folder + "/data/islet/grid.sqlite3"));

    // With XDG_DATA_HOME unset the data folder falls back to .local/share under HOME, which is
    // pointed at the test's folder to keep the real one out of it.
    Outcome home =
        Islet({"prefs", "--game", "runner", "set", "Score", "int", "2"}, {"-XDG_DATA_HOME", "HOME=" + folder});
    EXPECT_EQ(home.exitCode, 0) << home.err;
    // From here Prefs opens the store by its full path, which proves where the name "runner" led.
    path = folder + "/.local/share/islet/runner.sqlite3";
    EXPECT_EQ(Prefs({"get", "Score"}).out, "2\n");
}

TEST_F(PrefsVerbTest, ListWorksWhileAGameHoldsTheStoreAndChangesAreRefused) {
    // This process plays the running game: the store stays open to the end of the test, so the
    // program meets it held by another process.
    auto game = Open();
    game->SetInt("Score", 700);
    game->SetFloat("VacuumSpeed", 0.9f);

    Outcome list = Prefs({"list"});
    EXPECT_EQ(list.exitCode, 0) << list.err;
    EXPECT_EQ(list.out, "Score\tint\t700\nVacuumSpeed\tfloat\t0.9\n");

    Outcome set = Prefs({"set", "Score", "int", "1"});
    EXPECT_EQ(set.exitCode, 3);
    EXPECT_NE(set.err.find("in use by another running game"), std::string::npos) << set.err;
    EXPECT_EQ(Prefs({"delete-all"}).exitCode, 3);
    // The refused changes must not have disturbed the game, which goes on saving; a new look sees
    // the value just written.
    game->SetInt("Score", 800);
    EXPECT_EQ(Prefs({"get", "Score"}).out, "800\n");
}

TEST_F(PrefsVerbTest, ErrorsAreClearAndExitWithTheirCode) {
    // A plain file stands where a folder is needed, so creating the folder fails for any user,
    // root included.
    WriteFile(folder + "/plain-file", "x");
    WriteFile(folder + "/damaged.sqlite3", "not a database");
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        std::string says;
    };
    // 2147483648 is one more than the largest 32-bit int, so it is refused and not wrapped round.
    // The list of path expects no store, so the refused sets before it must not have created one.
    const Case cases[] = {
        {{"prefs", "--prefs", path, "set", "X", "int", "abc"}, 2, "'abc' is not a 32-bit whole number"},
        {{"prefs", "--prefs", path, "set", "X", "int", "2147483648"}, 2, "is not a 32-bit whole number"},
        {{"prefs", "--prefs", path, "set", "X", "float", "1.5x"}, 2, "'1.5x' is not a number"},
        {{"prefs", "--prefs", path, "set", "X", "double", "1"}, 2, "double"},
        {{"prefs", "--prefs", path, "list"}, 1, "no preference store at " + path},
        {{"prefs", "--prefs", folder + "/plain-file/game.sqlite3", "set", "X", "int", "1"},
         4,
         "cannot create folder " + folder + "/plain-file"},
        {{"prefs", "--prefs", folder + "/damaged.sqlite3", "list"}, 1, "cannot read " + folder + "/damaged.sqlite3"},
        {{"prefs", "--game", "../elsewhere", "list"}, 2, "bad game name"},
        {{"prefs"}, 2, ""},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const std::string& arg : c.args) shown += arg + " ";
        SCOPED_TRACE(shown);
        Outcome outcome = Islet(c.args);
        EXPECT_EQ(outcome.exitCode, c.exitCode) << outcome.err;
        EXPECT_NE(outcome.err.find(c.says), std::string::npos) << outcome.err;
    }
    // A look reports the damage and leaves the file where it is; moving it aside is left to the
    // verbs that run the game.
    EXPECT_EQ(ReadFile(folder + "/damaged.sqlite3"), "not a database");
    EXPECT_FALSE(fs::exists(path));
}

TEST_F(PrefsVerbTest, ListingAClosedStoreCreatesNothingBesideIt) {
    ASSERT_EQ(Prefs({"set", "Score", "int", "500"}).exitCode, 0);
    std::vector<std::string> files = FilesIn(folder);
    // Once the set has ended, the lock file stays and the -wal and -shm files are gone. The exact
    // listing is the baseline for the looks that follow.
    ASSERT_EQ(files, (std::vector<std::string>{"game.sqlite3", "game.sqlite3.lock"}));
    Outcome list = Prefs({"list"});
    EXPECT_EQ(list.exitCode, 0) << list.err;
    EXPECT_EQ(list.out, "Score\tint\t500\n");
    EXPECT_EQ(Prefs({"get", "Score"}).out, "500\n");
    EXPECT_EQ(FilesIn(folder), files);
}

TEST_F(PrefsVerbTest, ADamagedStoreMovedAsideIsToldOnStandardErrorByEveryVerbThatRunsTheGame) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
    };
    const Case cases[] = {
        {"run", {"run", "--game", goldGame, "--seconds", "0.1"}},
        {"run --log", {"run", "--game", goldGame, "--seconds", "0.1", "--log"}},
        {"play --headless", {"play", "--game", goldGame, "--headless", "--seconds", "0.1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Written anew for each case, since the run before it left a working store at this path.
        WriteFile(path, "not a database, though it has the store's name");
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--prefs", path});
        Outcome outcome = Islet(args);
        EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
        EXPECT_NE(outcome.err.find("islet: preference store " + path + " is damaged"), std::string::npos)
            << outcome.err;
        EXPECT_NE(outcome.err.find("moved it to " + path + ".damaged-"), std::string::npos) << outcome.err;
        // Standard output must stay free of the notice, so that whatever reads a run's output is
        // not handed a warning.
        EXPECT_EQ(outcome.out.find("is damaged"), std::string::npos) << outcome.out;
        // The copies are cleared so that they do not pile up from one verb to the next.
        for (const std::string& name : FilesIn(folder))
            if (name.find(".damaged-") != std::string::npos) fs::remove(folder + "/" + name);
    }
}

TEST_F(PrefsVerbTest, AStoreThatCannotBeWrittenIsListedAndChangesToItFail) {
    ASSERT_EQ(Prefs({"set", "Score", "int", "500"}).exitCode, 0);
    // The set above ran as the current user. As root its files would be root's, and the test is
    // about a player's own store that is read-only, so folder and files go to nobody.
    if (geteuid() == 0) {
        ASSERT_EQ(chown(folder.c_str(), 65534, 65534), 0);
        for (const std::string& name : FilesIn(folder))
            ASSERT_EQ(chown((folder + "/" + name).c_str(), 65534, 65534), 0);
    }
    chmod(path.c_str(), 0444);
    std::string bytes = ReadFile(path);
    Outcome list = Prefs({"list"}, true);
    EXPECT_EQ(list.exitCode, 0) << list.err;
    EXPECT_EQ(list.out, "Score\tint\t500\n");

    Outcome set = Prefs({"set", "Score", "int", "1"}, true);
    // The verb opens the store and takes the change, but cannot write it, so the failure shows
    // both as the reason for not saving and as the loss at the close.
    EXPECT_EQ(set.exitCode, 4);
    EXPECT_NE(set.err.find(path + " cannot be saved: it is read-only (mode 0444)"), std::string::npos) << set.err;
    EXPECT_NE(set.err.find("chmod u+w"), std::string::npos) << set.err;
    EXPECT_NE(set.err.find("closing with changes that were never saved"), std::string::npos) << set.err;
    EXPECT_EQ(Prefs({"delete-all"}, true).exitCode, 4);

    chmod(path.c_str(), 0);
    Outcome unreadable = Prefs({"list"}, true);
    EXPECT_EQ(unreadable.exitCode, 1);
    EXPECT_NE(unreadable.err.find("may not be read by this user (mode 0000)"), std::string::npos) << unreadable.err;
    EXPECT_EQ(unreadable.err.find("damaged"), std::string::npos) << unreadable.err;
    // Readable again, so that the comparison of bytes also works when the tests do not run as
    // root.
    chmod(path.c_str(), 0444);
    EXPECT_EQ(ReadFile(path), bytes);
    EXPECT_EQ(FilesIn(folder), (std::vector<std::string>{"game.sqlite3", "game.sqlite3.lock"}));
}

TEST_F(PrefsVerbTest, TheWindowShowsThatProgressIsNotBeingSaved) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "no xvfb-run";
    const std::string game = std::string(ISLET_SOURCE_DIR) + "/tests/apps/window_game";
    ASSERT_EQ(Prefs({"set", "Score", "int", "500"}).exitCode, 0);
    if (geteuid() == 0) {
        // The folder goes to nobody too, because the program writes its screenshots there as that
        // user.
        ASSERT_EQ(chown(folder.c_str(), 65534, 65534), 0);
        for (const std::string& name : FilesIn(folder))
            ASSERT_EQ(chown((folder + "/" + name).c_str(), 65534, 65534), 0);
    }
    // The same frame, drawn with the store writable, writable again, and read-only.
    auto frame = [&](const std::string& shot) {
        // HOME points at the test's folder, as the run happens under another user. xvfb-run
        // supplies the display and goes inside the switch of user.
        Outcome outcome =
            Islet({"play", "--game", game, "--prefs", path, "--frames", "20", "--screenshot", folder + "/" + shot},
                  {"HOME=" + folder, "ASAN_OPTIONS=detect_leaks=0"}, true, "xvfb-run -a");
        EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
        return outcome;
    };
    frame("writable.png");
    // The second writable frame is the control: if two like runs did not match byte for byte, a
    // difference in the read-only frame would prove nothing.
    frame("writable-again.png");
    chmod(path.c_str(), 0444);
    Outcome readOnly = frame("read-only.png");
    EXPECT_NE(readOnly.err.find("cannot be saved: it is read-only"), std::string::npos) << readOnly.err;
    std::string writable = ReadFile(folder + "/writable.png");
    // Without this, screenshots that came out empty would pass as equal below.
    ASSERT_FALSE(writable.empty());
    EXPECT_EQ(ReadFile(folder + "/writable-again.png"), writable);
    EXPECT_NE(ReadFile(folder + "/read-only.png"), writable);
}

}  // namespace
}  // namespace islet::testing
