// Stores the player may not read or write: never called damaged, never
// moved or replaced; a store that may be read but not written plays on and
// saves everything once it can; nothing is left beside it that would keep
// later saves failing. The stores are used as the user nobody (see as_nobody.h).

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "tests/engine/prefs/as_nobody.h"
#include "tests/engine/prefs/store_folder.h"

namespace islet::testing {
namespace {

namespace fs = std::filesystem;

// Each test has the parent process set owners and modes, and a child running as nobody open the
// store, because root could read and write the files whatever their mode. The child gathers its
// failures in ChildChecks and returns them as text, which AsNobody expects to be empty. Back in
// the parent, several tests compare file names and bytes with a snapshot taken after the
// permissions were spoiled. Where a store must recover while open, the child calls pause and the
// parent restores access before it goes on.
constexpr uid_t rootId = 0;

class PermissionsTest : public StoreFolder {
protected:
    // Runs part as nobody and expects every check of it to pass; skips when nobody cannot be used.
    void AsNobody(const std::function<std::string(const std::function<void()>&)>& part,
                  const std::function<void(int)>& between = {}) {
        // The failures come back as one string, and between is the parent's step while the part is
        // paused. Most tests leave it empty and never pause.
        ChildRun run = RunAsNobody(folder, part, between);
        if (!run.ran) GTEST_SKIP() << "cannot run as another user: " << run.why;
        EXPECT_EQ(run.failures, "");
    }
    // A store of nobody's holding Score 500 and Size 1.5, closed.
    void MakeNobodysStore() {
        // The store is created inside the child, so its files belong to nobody from the start and
        // need no change of owner.
        AsNobody([this](const std::function<void()>&) {
            ChildChecks checks;
            Log childLog;
            StoreOpening opening = OpenSqliteStore(path, childLog);
            checks.That(opening.store != nullptr, "the store opens: " + opening.message);
            if (opening.store) {
                opening.store->SetInt("Score", 500);
                opening.store->SetFloat("Size", 1.5f);
            }
            return checks.failures();
        });
    }
    // Giving a file to another user takes privileges, so this is called in the parent and not
    // inside a part run as nobody.
    void GiveToNobody(const std::string& file) { ASSERT_EQ(chown(file.c_str(), 65534, 65534), 0) << file; }
};

// AT_EACCESS asks about the effective user, where plain access() would ask about the real one.
// Root passes for nearly any mode, so the answer means something only inside the child.
bool Writable(const std::string& file) {
    return faccessat(AT_FDCWD, file.c_str(), W_OK, AT_EACCESS) == 0;
}

// Both a read-only look and a writable opening must fail with Denied, and the message must name
// the obstacle and the command that removes it.
TEST_F(PermissionsTest, AStoreThisUserMayNotReadIsLeftAsItIsWithHowToMendIt) {
    struct Case {
        const char* name;
        std::function<void(const std::string& path)> forbid;
        std::vector<std::string> says;
    };
    // The advice follows the cause: a mode that shuts out the owner calls for chmod, a store owned
    // by root for chown. In the last case the store itself is readable and its -wal file is not.
    const Case cases[] = {
        {"the store's mode is 0000",
         [](const std::string& p) { chmod(p.c_str(), 0); },
         {"may not be read by this user (mode 0000)", "chmod u+rw"}},
        {"the store belongs to root, mode 0600",
         [](const std::string& p) {
             // With root as owner, mode 0600 leaves nobody no access at all.
             chown(p.c_str(), rootId, rootId);
             chmod(p.c_str(), 0600);
         },
         {"belongs to root (mode 0600)", "chown nobody"}},
        {"its log may not be read",
         [](const std::string& p) { chmod((p + "-wal").c_str(), 0); },
         {"its log", "-wal may not be read by this user", "chmod u+rw"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder);
        fs::create_directories(folder);
        // The case's name picks the setup, so a new or renamed case gets a log exactly when its
        // name contains "log".
        if (std::string(c.name).find("log") != std::string::npos) {
            LeaveALog(path, {{"Score", 500}});
            // LeaveALog runs in the parent, so its files are handed over first; the mode set by
            // forbid is then the one thing in the way.
            for (const std::string& name : FilesIn(folder)) GiveToNobody(folder + "/" + name);
        } else {
            MakeNobodysStore();
        }
        c.forbid(path);
        // The snapshot follows forbid, so it holds the spoiled state that both openings must leave
        // alone.
        std::vector<std::string> files = FilesIn(folder);
        std::string bytes = ReadFile(path);
        AsNobody([&](const std::function<void()>&) {
            ChildChecks checks;
            Log childLog;
            // One log serves both openings, so the count of zero errors after the loop covers the
            // two together. The refusal is reported through opening.error and opening.message
            // instead.
            for (bool readOnly : {false, true}) {
                SqliteStoreOptions options;
                options.readOnly = readOnly;
                StoreOpening opening = OpenSqliteStore(path, childLog, options);
                checks.That(opening.store == nullptr, "the opening fails");
                checks.That(opening.error == StoreError::Denied, "the error is Denied");
                checks.Holds(opening.message, path, "the message names the store");
                for (const std::string& part : c.says) checks.Holds(opening.message, part, "the message");
                checks.That(opening.message.find("damaged") == std::string::npos, "not called damaged");
            }
            checks.That(childLog.Count(LogLevel::Error) == 0, "no error logged");
            return checks.failures();
        });
        // An equal listing means that no lock was added and the store was not moved aside.
        EXPECT_EQ(FilesIn(folder), files);
        EXPECT_EQ(ReadFile(path), bytes);
    }
}

// The store opens although it cannot be written, keeps changes in memory, and writes them after
// the parent restores access, without being reopened in between.
TEST_F(PermissionsTest, AStoreThatCannotBeWrittenPlaysOnAndSavesEverythingOnceItCan) {
    struct Case {
        const char* name;
        // forbid and allow are a pair: allow must undo just what forbid did, since it runs in the
        // parent while the child still has the store open.
        std::function<void(const std::string& folder, const std::string& path)> forbid;
        std::function<void(const std::string& folder, const std::string& path)> allow;
        std::string says;  // in the problem the store reports
    };
    const Case cases[] = {
        {"the store is read-only", [](const std::string&, const std::string& p) { chmod(p.c_str(), 0444); },
         [](const std::string&, const std::string& p) { chmod(p.c_str(), 0644); }, "it is read-only (mode 0444)"},
        {"its folder is read-only", [](const std::string& f, const std::string&) { chmod(f.c_str(), 0555); },
         [](const std::string& f, const std::string&) { chmod(f.c_str(), 0755); },
         "its folder " /* the folder's path follows */},
        {"the store belongs to root",
         [](const std::string&, const std::string& p) { chown(p.c_str(), rootId, rootId); },
         [](const std::string&, const std::string& p) { chown(p.c_str(), 65534, 65534); }, "belongs to root"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder);
        fs::create_directories(folder);
        MakeNobodysStore();
        c.forbid(folder, path);
        // Taken after forbid and compared inside the child, to show that the failed saves created
        // no files.
        std::vector<std::string> files = FilesIn(folder);
        AsNobody(
            [&](const std::function<void()>& pause) {
                ChildChecks checks;
                Log childLog;
                {
                    StoreOpening opening = OpenSqliteStore(path, childLog);
                    checks.That(opening.store != nullptr, "the store opens: " + opening.message);
                    // ChildChecks records a failure and carries on, so a null store has to be left
                    // here before it is dereferenced below.
                    if (!opening.store) return checks.failures();
                    PreferenceStore& store = *opening.store;
                    checks.Holds(store.saveProblem(), c.says, "the problem shown in the window");
                    checks.Holds(store.saveProblem(), "Progress is not being saved", "the window's notice");
                    checks.That(childLog.Count(LogLevel::Error) == 1, "one error at the start");
                    // The check above does not stop the part, so an empty log must be ruled out
                    // before back() is called.
                    if (!childLog.lines().empty())
                        checks.Holds(childLog.lines().back().text, "cannot be saved", "the start");
                    checks.That(store.GetInt("Score") == 500 && store.GetFloat("Size") == 1.5f,
                                "the saved values read");
                    // One value is changed twice over its saved state, one is new and one is a
                    // float, so the later reads cover different kinds of waiting change.
                    store.SetInt("Score", 600);
                    store.SetInt("Gold", 7);
                    store.SetFloat("Size", 2.5f);
                    checks.That(store.GetInt("Score") == 600, "a value set meanwhile reads back");
                    checks.That(!store.saveProblem().empty(), "still not saving");
                    checks.That(FilesIn(folder) == files, "nothing created beside the store");
                    pause();  // the parent mends it
                    // This is the first set after access is back. It must save its own value and
                    // the three changes that were waiting, and clear the problem.
                    store.SetInt("Level", 3);
                    checks.That(store.saveProblem().empty(), "saving again: " + store.saveProblem());
                    checks.Holds(childLog.lines().back().text, "saving works again", "the log");
                }
                // The first store has closed with its block, so these reads come from the file and
                // not from its memory.
                StoreOpening again = OpenSqliteStore(path, childLog);
                checks.That(again.store != nullptr, "the store opens again: " + again.message);
                if (!again.store) return checks.failures();
                PreferenceStore& store = *again.store;
                checks.That(store.GetInt("Score") == 600, "the change made while read-only is saved");
                checks.That(store.GetInt("Gold") == 7 && store.GetFloat("Size") == 2.5f, "every change is saved");
                checks.That(store.GetInt("Level") == 3, "the change that resumed saving is saved");
                store.SetInt("Score", 700);
                checks.That(store.saveProblem().empty(), "later saves work");
                // SQLite gives a new -wal file the mode of its database. One created while the
                // store was 0444 would stay unwritable after the mend, so each file is tested
                // while the store is open.
                for (const std::string& name : FilesIn(folder))
                    checks.That(Writable(folder + "/" + name), name + " may be written");
                // The log is shared by both openings, so a total of 1 means that nothing after the
                // first notice was an error. The lambda joins all lines to show what else was
                // logged.
                checks.That(
                    childLog.Count(LogLevel::Error) == 1, "no more errors: " + [&] {
                        std::string all;
                        for (const LogLine& line : childLog.lines()) all += line.text + "\n";
                        return all;
                    }());
                return checks.failures();
            },
            [&](int) { c.allow(folder, path); });
    }
}

// With no mend during play the change to Score is lost, and the log has to say so at the close.
TEST_F(PermissionsTest, ChangesThatCouldNeverBeSavedAreNamedWhenTheStoreCloses) {
    MakeNobodysStore();
    chmod(path.c_str(), 0444);
    std::string bytes = ReadFile(path);
    AsNobody([&](const std::function<void()>&) {
        ChildChecks checks;
        Log childLog;
        {
            StoreOpening opening = OpenSqliteStore(path, childLog);
            checks.That(opening.store != nullptr, "the store opens");
            if (opening.store) opening.store->SetInt("Score", 1);
        }
        // Counted after the block has closed the store, because the second error is written by the
        // close itself.
        checks.That(childLog.Count(LogLevel::Error) == 2, "an error at the start and one at the close");
        checks.Holds(childLog.lines().back().text, "closing with changes that were never saved", "the close");
        return checks.failures();
    });
    // The player's change must not have reached the file in part.
    EXPECT_EQ(ReadFile(path), bytes);
}

TEST_F(PermissionsTest, LogFilesAnEarlierGameLeftUnwritableAreReplacedAndTheirSavesKept) {
    struct Case {
        const char* name;
        std::function<void(const std::string& file)> spoil;
    };
    const Case cases[] = {
        {"read-only", [](const std::string& f) { chmod(f.c_str(), 0444); }},
        {"owned by root", [](const std::string& f) { chown(f.c_str(), rootId, rootId); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder);
        fs::create_directories(folder);
        // These saves are still in the -wal file, so a repair that simply deleted it would lose
        // Score and Gold.
        LeaveALog(path, {{"Score", 500}, {"Gold", 9}});
        for (const std::string& name : FilesIn(folder)) GiveToNobody(folder + "/" + name);
        // Both companions are spoiled while the store file stays writable, so the log files alone
        // stand in the way of saving.
        c.spoil(path + "-wal");
        c.spoil(path + "-shm");
        AsNobody([&](const std::function<void()>&) {
            ChildChecks checks;
            Log childLog;
            {
                StoreOpening opening = OpenSqliteStore(path, childLog);
                checks.That(opening.store != nullptr, "the store opens: " + opening.message);
                if (!opening.store) return checks.failures();
                checks.That(opening.store->GetInt("Score") == 500 && opening.store->GetInt("Gold") == 9,
                            "the saves in the log are read");
                checks.That(opening.store->saveProblem().empty(), "it saves: " + opening.store->saveProblem());
                opening.store->SetInt("Level", 2);
                checks.That(opening.store->saveProblem().empty(), "the write is saved");
            }
            checks.That(childLog.Count(LogLevel::Error) == 0, "no errors");
            // The repair is worth one warning and no error, since play and saving go on. The count
            // is taken before the second opening adds to the log.
            checks.That(childLog.Count(LogLevel::Warning) == 1, "one warning: the repair");
            if (!childLog.lines().empty())
                checks.Holds(childLog.lines().front().text, "by a writable copy", "the repair");
            // Score came from the old log and Level was set after the repair; finding both shows
            // that the replaced log kept old saves and took new ones.
            StoreOpening again = OpenSqliteStore(path, childLog);
            checks.That(again.store && again.store->GetInt("Score") == 500 && again.store->GetInt("Level") == 2,
                        "everything is saved");
            return checks.failures();
        });
    }
}

// Renaming a file takes write permission on its folder, not on the file. A damaged store of mode
// 0444 can therefore be moved aside, unless the folder is read-only as well.
TEST_F(PermissionsTest, ADamagedStoreThatCannotBeWrittenIsMovedAsideWhenItsFolderAllows) {
    struct Case {
        const char* name;
        bool folderReadOnly;
    };
    const Case cases[] = {{"the store is read-only", false}, {"its folder is read-only", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder);
        fs::create_directories(folder);
        MakeNobodysStore();
        // The text takes the place of the good store, so the opening meets a file that is not a
        // database at the usual path.
        WriteFile(path, "not a database");
        chmod(path.c_str(), 0444);
        if (c.folderReadOnly) chmod(folder.c_str(), 0555);
        AsNobody([&](const std::function<void()>&) {
            ChildChecks checks;
            Log childLog;
            StoreOpening opening = OpenSqliteStore(path, childLog);
            if (c.folderReadOnly) {
                // With the folder locked there is neither a way to move the damaged file nor room
                // for a new one, so the opening fails, and with Unwritable, as the file can be
                // read.
                checks.That(opening.store == nullptr, "the opening fails");
                checks.That(opening.error == StoreError::Unwritable, "the error is Unwritable");
                checks.Holds(opening.message, path + " is damaged", "the message");
                checks.Holds(opening.message, "its folder", "the message");
            } else {
                checks.That(opening.store != nullptr, "a new store opens: " + opening.message);
                if (opening.store) {
                    opening.store->SetInt("Score", 1);
                    checks.That(opening.store->saveProblem().empty(), "the new store saves");
                }
                checks.That(childLog.Count(LogLevel::Error) == 1, "the move is logged");
            }
            return checks.failures();
        });
        // The copy is found by ".damaged-" in its name, and counts only if it still holds the
        // original bytes.
        bool movedAside = false;
        for (const std::string& name : FilesIn(folder))
            if (name.find(".damaged-") != std::string::npos)
                movedAside = ReadFile(folder + "/" + name) == "not a database";
        EXPECT_EQ(movedAside, !c.folderReadOnly);
        if (c.folderReadOnly) {
            EXPECT_EQ(ReadFile(path), "not a database");
        }
        // Removing files takes write permission on the folder, so the mode is put back before the
        // folder is next emptied.
        chmod(folder.c_str(), 0755);
    }
}

// A store that uses a -wal log normally wants a -shm file beside it even for reading. None can be
// created here, and the look must still read the saves.
TEST_F(PermissionsTest, LooksIntoAStoreInAReadOnlyFolderCreateNothing) {
    MakeNobodysStore();
    chmod(folder.c_str(), 0555);
    std::vector<std::string> files = FilesIn(folder);
    AsNobody([&](const std::function<void()>&) {
        ChildChecks checks;
        Log childLog;
        SqliteStoreOptions readOnly;
        readOnly.readOnly = true;
        StoreOpening look = OpenSqliteStore(path, childLog, readOnly);
        checks.That(look.store != nullptr, "the look opens: " + look.message);
        if (look.store) checks.That(look.store->GetInt("Score") == 500, "it reads the saves");
        // A look has nothing to save, so the read-only folder is no problem to report.
        checks.That(childLog.lines().empty(), "nothing logged");
        return checks.failures();
    });
    EXPECT_EQ(FilesIn(folder), files);
}

}  // namespace
}  // namespace islet::testing
