// The store's files: reopening, damaged files moved aside, the lock
// against a second game, read-only looks that create nothing, folders that
// cannot be written, empty files and logs that are no logs.

#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "tests/engine/prefs/store_folder.h"

namespace islet::testing {
namespace {

namespace fs = std::filesystem;
using StoreFilesTest = StoreFolder;

// Fills the store with keys MapTile0 up to MapTile(keys - 1) plus the float Size, so it holds keys
// + 1 entries: 300 gives the 301 that the reopening test counts. The damage test needs enough keys
// for the file to run past its second 4096-byte page, or overwriting the third page would change
// nothing.
void FillStore(PreferenceStore& store, int keys) {
    for (int i = 0; i < keys; ++i) store.SetInt("MapTile" + std::to_string(i), i);
    store.SetFloat("Size", 1.629286f);
}

TEST_F(StoreFilesTest, ReopeningGivesBackWhatWasWritten) {
    {
        auto store = Open();
        FillStore(*store, 300);
        // Writing a key again replaces its entry, even when the type changes: MapTile8 goes from
        // an int to a float and the count stays at 301.
        store->SetInt("MapTile7", -7);
        store->SetFloat("MapTile8", 8.5f);
    }
    auto store = Open();
    EXPECT_EQ(store->Entries().size(), 301u);
    EXPECT_EQ(store->GetInt("MapTile299"), 299);
    EXPECT_EQ(store->GetInt("MapTile7"), -7);
    EXPECT_EQ(store->GetFloat("MapTile8"), 8.5f);
    EXPECT_EQ(store->GetFloat("Size"), 1.629286f);
    // The store has to be closed before the folder is listed, because an open one still has its
    // log beside the main file.
    store.reset();
    // A clean close folds the log into the main file.
    EXPECT_EQ(FilesIn(folder), (std::vector<std::string>{"game.sqlite3", "game.sqlite3.lock"}));
    EXPECT_EQ(IntegrityOf(path), "ok");
}

TEST_F(StoreFilesTest, WritesReachTheFileBeforeTheStoreCloses) {
    auto store = Open();
    store->SetInt("Score", 500);
    store->SetFloat("Size", 2.0f);
    SqliteStoreOptions readOnly;
    readOnly.readOnly = true;
    // The look opens while the writing store is still open, so the values it finds must already
    // have reached the files.
    auto look = Open(readOnly);
    ASSERT_TRUE(look);
    EXPECT_EQ(look->GetInt("Score"), 500);
    EXPECT_EQ(look->GetFloat("Size"), 2.0f);
    store->DeleteAll();
    // A new look is opened after DeleteAll, so the test makes no claim about whether a look that
    // is already open follows later changes.
    auto second = Open(readOnly);
    ASSERT_TRUE(second);
    EXPECT_TRUE(second->Entries().empty());
}

// One way to spoil a store file. The function gets the bytes of a sound store and returns what is
// written in their place; cases that need no sound bytes ignore the argument.
struct Damage {
    const char* name;
    std::function<std::string(const std::string& sound)> bytes;  // the file's bytes from a sound store's
};

// Replaces up to count bytes from at on and keeps the length. The count is clipped to the end, so
// at 8 and count 5 on 10 bytes change the last 2; a start at or past the end changes nothing.
std::string Overwrite(std::string bytes, std::size_t at, std::size_t count, char with) {
    if (at < bytes.size())
        bytes.replace(at, std::min(count, bytes.size() - at), std::min(count, bytes.size() - at), with);
    return bytes;
}

// Builds a sound SQLite database with a table of its own and returns its bytes after the close. It
// shows that a file SQLite can read is still set aside when it is not a store. The path must not
// exist yet with a users table, which holds because the folder is emptied for each case.
std::string ForeignDatabase(const std::string& path) {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(db, "CREATE TABLE users(name TEXT); INSERT INTO users VALUES('ann');", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return ReadFile(path);
}

TEST_F(StoreFilesTest, ADamagedFileIsMovedAsideByteForByteAndTheGameStartsEmpty) {
    const Damage damages[] = {
        {"text, not a database", [](const std::string&) { return std::string(5000, 'x') + "not a database\n"; }},
        {"the header zeroed", [](const std::string& s) { return Overwrite(s, 0, 100, '\0'); }},
        {"a table page overwritten", [](const std::string& s) { return Overwrite(s, 2 * 4096, 4096, '\x5a'); }},
        {"cut off after two pages", [](const std::string& s) { return s.substr(0, 2 * 4096); }},
        {"another program's database", [this](const std::string&) { return ForeignDatabase(folder + "/other.db"); }},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.name);
        fs::remove_all(folder);
        fs::create_directories(folder);
        // Exactly one error is expected per case, so lines from the case before must go.
        log.Clear();
        {
            // The inner scope closes the store before its file is read and overwritten; otherwise
            // part of the data could still sit in the log.
            auto store = Open();
            FillStore(*store, 400);
        }
        std::string bad = damage.bytes(ReadFile(path));
        WriteFile(path, bad);

        auto store = Open();
        ASSERT_TRUE(store);
        EXPECT_TRUE(store->Entries().empty());
        std::vector<std::string> errors = LogLines(LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u);
        std::string aside;
        // The end of the new name is not known beforehand, so the file is found by its prefix.
        // Side files moved along with it share that prefix and are skipped, since the comparison
        // is with the main file's bytes.
        for (const std::string& name : FilesIn(folder))
            if (name.rfind("game.sqlite3.damaged-", 0) == 0 && name.find("-wal") == std::string::npos &&
                name.find("-shm") == std::string::npos)
                aside = folder + "/" + name;
        ASSERT_FALSE(aside.empty());
        EXPECT_EQ(ReadFile(aside), bad);
        EXPECT_NE(errors[0].find(path + " is damaged"), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(aside), std::string::npos) << errors[0];

        // The fresh store at the old path must keep its saves, and using it must leave the file
        // set aside as it was.
        store->SetInt("Score", 10);
        store.reset();
        EXPECT_EQ(Open()->GetInt("Score"), 10);
        EXPECT_EQ(ReadFile(aside), bad);
    }
}

TEST_F(StoreFilesTest, ReadOnlyNeverCreatesMovesOrWrites) {
    SqliteStoreOptions readOnly;
    readOnly.readOnly = true;
    // TryOpen is used because a refusal is the expected result, and Open would record it as a test
    // failure. The empty folder afterwards shows that not even a lock file was made.
    StoreOpening missing = TryOpen(readOnly);
    EXPECT_FALSE(missing.store);
    EXPECT_EQ(missing.error, StoreError::Missing);
    EXPECT_TRUE(FilesIn(folder).empty());

    WriteFile(path, "not a database");
    // An opening that may write moves such a file aside and logs an error. The read-only one
    // reports the problem in its result alone: the bytes stay in place and the log gets no error.
    StoreOpening damaged = TryOpen(readOnly);
    EXPECT_FALSE(damaged.store);
    EXPECT_EQ(damaged.error, StoreError::Unreadable);
    EXPECT_NE(damaged.message.find(path), std::string::npos);
    EXPECT_EQ(ReadFile(path), "not a database");
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(StoreFilesTest, AReadOnlyLookCreatesNothingAndSeesEverySave) {
    SqliteStoreOptions readOnly;
    readOnly.readOnly = true;
    struct Case {
        const char* name;
        std::function<void()> leave;  // the store as the look finds it
        // True when leave keeps the game open, so that a second save can be made through it after
        // the first look.
        bool gameRunning;
    };
    // Declared outside the cases so that the store opened in leave is still held while the look is
    // taken.
    std::unique_ptr<PreferenceStore> game;
    const Case cases[] = {
        {"a closed store",
         [&] {
             auto store = Open();
             store->SetInt("Score", 500);
         },
         false},
        {"a store a running game holds",
         [&] {
             game = Open();
             game->SetInt("Score", 500);
         },
         true},
        {"a killed game's log, its index gone",
         [&] {
             LeaveALog(path, {{"Score", 500}});
             fs::remove(path + "-shm");
         },
         false},
        {"a killed game's log and index",
         [&] {
             LeaveALog(path, {{"Score", 500}});
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A game kept open by the case before is closed before its folder is deleted under it.
        game.reset();
        fs::remove_all(folder);
        fs::create_directories(folder);
        c.leave();
        // Listed after leave and before the look, so a file that the look adds or removes shows up
        // as a difference. The look is closed before the second listing, which covers its close as
        // well.
        std::vector<std::string> files = FilesIn(folder);
        auto look = Open(readOnly);
        ASSERT_TRUE(look);
        EXPECT_EQ(look->GetInt("Score"), 500);
        look.reset();
        EXPECT_EQ(FilesIn(folder), files);
        if (c.gameRunning) {
            game->SetInt("Score", 600);
            EXPECT_EQ(Open(readOnly)->GetInt("Score"), 600);
        }
    }
    // The log is not cleared between cases, so these two checks cover all of them.
    EXPECT_TRUE(LogLines(LogLevel::Warning).empty());
    EXPECT_TRUE(LogLines(LogLevel::Error).empty());
}

TEST_F(StoreFilesTest, AnEmptyFileBecomesANewStoreAndTheLogSaysSo) {
    WriteFile(path, "");
    auto store = Open();
    ASSERT_TRUE(store);
    EXPECT_TRUE(store->Entries().empty());
    store->SetInt("Score", 5);
    std::vector<std::string> warnings = LogLines(LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find(path + " was an empty file"), std::string::npos) << warnings[0];
    store.reset();
    EXPECT_EQ(Open()->GetInt("Score"), 5);
    // Still the one warning from the first opening: the file is no longer empty when it is opened
    // again.
    EXPECT_EQ(LogLines(LogLevel::Warning).size(), 1u);
}

TEST_F(StoreFilesTest, ALogThatIsNoLogIsIgnoredAndTheLogSaysSoButASoundOneIsRead) {
    struct Case {
        const char* name;
        std::string wal;  // written over the -wal; empty keeps the one a killed game left
        // Tells whether the log was read: 500 is in the main file, while 600 was saved by the
        // killed game and is in its log.
        int score;
        bool warned;
    };
    const Case cases[] = {
        {"garbage", std::string(5000, 'x'), 500, true},
        {"a header cut short", std::string("\x37\x7f\x06\x82", 4), 500, true},
        {"a killed game's log", "", 600, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder);
        fs::create_directories(folder);
        log.Clear();
        {
            auto store = Open();
            store->SetInt("Score", 500);
        }
        log.Clear();
        LeaveALog(path, {{"Score", 600}});
        if (!c.wal.empty()) {
            // The -shm file indexes the log that is about to be replaced, so it must not stay
            // beside the new bytes.
            fs::remove(path + "-shm");
            WriteFile(path + "-wal", c.wal);
        }
        auto store = Open();
        ASSERT_TRUE(store);
        EXPECT_EQ(store->GetInt("Score"), c.score);
        std::vector<std::string> warnings = LogLines(LogLevel::Warning);
        EXPECT_EQ(warnings.size(), c.warned ? 1u : 0u);
        if (c.warned && !warnings.empty()) {
            EXPECT_NE(
                warnings[0].find(path + "-wal (" + std::to_string(c.wal.size()) + " bytes) is not a write-ahead log"),
                std::string::npos)
                << warnings[0];
        }
        // Writing, closing and opening again shows that the store still works after a log was
        // ignored, and that the ignored log does not come back to change Score.
        store->SetInt("Gold", 1);
        store.reset();
        auto again = Open();
        EXPECT_EQ(again->GetInt("Score"), c.score);
        EXPECT_EQ(again->GetInt("Gold"), 1);
        EXPECT_EQ(IntegrityOf(path), "ok");
    }
}

TEST_F(StoreFilesTest, ASecondGameIsRefusedWhileTheFirstHoldsTheStore) {
    auto first = Open();
    first->SetInt("Score", 500);

    // Both openings come from this process, so the lock must refuse a second holder within one
    // process too, and the process id named in the message is our own.
    StoreOpening second = TryOpen();
    EXPECT_FALSE(second.store);
    EXPECT_EQ(second.error, StoreError::InUse);
    EXPECT_NE(second.message.find(path + " is in use by another running game"), std::string::npos) << second.message;
    EXPECT_NE(second.message.find(std::to_string(getpid())), std::string::npos) << second.message;

    // The refused opening must not have disturbed the first store, which can still save and be
    // looked at.
    first->SetInt("Score", 600);
    SqliteStoreOptions readOnly;
    readOnly.readOnly = true;
    auto look = Open(readOnly);
    ASSERT_TRUE(look);
    EXPECT_EQ(look->GetInt("Score"), 600);

    first.reset();
    auto after = Open();
    ASSERT_TRUE(after);
    EXPECT_EQ(after->GetInt("Score"), 600);
}

TEST_F(StoreFilesTest, AKilledGameLeavesNoLockBehind) {
    int ready[2];
    // The child sends one byte through this pipe once its save is done, so the parent does not
    // kill it too early.
    ASSERT_EQ(pipe(ready), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(ready[0]);
        Log childLog;
        StoreOpening opening = OpenSqliteStore(path, childLog);
        if (opening.store) opening.store->SetInt("Score", 42);
        char done = opening.store ? 1 : 0;
        if (write(ready[1], &done, 1) != 1) _exit(1);
        // Keeps the store open and its lock held until the kill arrives. Leaving through _exit,
        // here and above, keeps the child from running the rest of the tests.
        pause();
        _exit(0);
    }
    // With the parent's copy of the write end closed, a child that dies early makes the read
    // return 0 instead of blocking for good.
    close(ready[1]);
    char done = 0;
    ASSERT_EQ(read(ready[0], &done, 1), 1);
    close(ready[0]);
    ASSERT_EQ(done, 1);
    EXPECT_EQ(TryOpen().error, StoreError::InUse);
    kill(child, SIGKILL);
    // Waits until the child is really gone; its lock could still be held if the store were opened
    // right after the signal.
    waitpid(child, nullptr, 0);

    auto store = Open();
    ASSERT_TRUE(store);
    EXPECT_EQ(store->GetInt("Score"), 42);
}

TEST_F(StoreFilesTest, AFolderThatCannotBeWrittenIsAClearError) {
    // A regular file stands where a folder is needed. This fails for any user, whereas taking away
    // write permission would not stop root.
    WriteFile(folder + "/plain-file", "x");
    StoreOpening opening = OpenSqliteStore(folder + "/plain-file/game.sqlite3", log);
    EXPECT_FALSE(opening.store);
    EXPECT_EQ(opening.error, StoreError::Unwritable);
    EXPECT_NE(opening.message.find(folder + "/plain-file"), std::string::npos) << opening.message;
}

TEST_F(StoreFilesTest, MissingFoldersAreCreated) {
    // Open uses the fixture's path, so changing it here is enough. The new folders lie inside the
    // test folder and are removed with it.
    path = folder + "/data/islet/game.sqlite3";
    auto store = Open();
    ASSERT_TRUE(store);
    store->SetInt("Score", 1);
    EXPECT_TRUE(fs::is_regular_file(path));
}

TEST_F(StoreFilesTest, APathThatIsAFolderIsRefusedAndLeftAlone) {
    // A folder at the store's path is not treated like a damaged file: it is reported as
    // unreadable and keeps its name.
    fs::create_directories(path);
    StoreOpening opening = TryOpen();
    EXPECT_FALSE(opening.store);
    EXPECT_EQ(opening.error, StoreError::Unreadable);
    EXPECT_TRUE(fs::is_directory(path));
}

TEST_F(StoreFilesTest, AStrayLogWithoutItsStoreIsMovedAsideNotReplayed) {
    {
        auto store = Open();
        FillStore(*store, 50);
    }
    // A log left behind by some other store file of the same name.
    std::string strayLog = ReadFile(path);
    fs::remove(path);
    WriteFile(path + "-wal", strayLog);
    auto store = Open();
    ASSERT_TRUE(store);
    EXPECT_TRUE(store->Entries().empty());
    // The new store may have a -wal of its own, so the check fails only if the file under that
    // name still holds the stray bytes.
    EXPECT_FALSE(fs::exists(path + "-wal") && ReadFile(path + "-wal") == strayLog);
    EXPECT_EQ(LogLines(LogLevel::Warning).size(), 1u);
}

}  // namespace
}  // namespace islet::testing
