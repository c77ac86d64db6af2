// The background checkpoints: saves reach the main file while the game
// runs, and the log stays bounded however long the game writes.

#include <sqlite3.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "engine/prefs/sqlite_store.h"
#include "tests/engine/prefs/store_folder.h"

namespace islet::testing {
namespace {

using CheckpointTest = StoreFolder;

// Gives -1 for a file that cannot be examined, which keeps it apart from an empty file.
long long SizeOf(const std::string& file) {
    struct stat info;
    return stat(file.c_str(), &info) == 0 ? static_cast<long long>(info.st_size) : -1;
}

// Waits up to five seconds for done().
template <class Done>
bool Eventually(Done done) {
    // 500 tries 10 ms apart make the five seconds, plus whatever done() itself takes. The check
    // after the loop covers the last sleep.
    for (int i = 0; i < 500; ++i) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return done();
}

// The quiet checkpoint's own write, which rewinds the log for the game.
bool QuietCheckpointRan(const std::string& path) {
    // Looks through a read-only connection of its own, so polling adds no writes to the store
    // under test. A file that cannot be opened or queried yet counts as "not run", and the
    // caller's polling tries again.
    sqlite3* db = nullptr;
    bool ran = false;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT count(*) FROM store_info WHERE name = 'checkpointed'", -1, &statement,
                               nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW)
            ran = sqlite3_column_int(statement, 0) > 0;
        // Finalizing comes before closing, because sqlite3_close refuses while a statement is
        // open. When the prepare failed the pointer is still null, which sqlite3_finalize accepts.
        sqlite3_finalize(statement);
    }
    // Also needed when the open failed, since SQLite usually hands back a handle even then.
    sqlite3_close(db);
    return ran;
}

int PageSizeOf(const std::string& path) {
    sqlite3* db = nullptr;
    int pageSize = 0;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA page_size", -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW)
            pageSize = sqlite3_column_int(statement, 0);
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return pageSize;
}

// A store as the game made them before its pages shrank to 1 KiB.
void MakeStoreWithLargePages(const std::string& path) {
    // The page size has to be set before the first table is created and before WAL mode is on,
    // because SQLite does not change it afterwards that way. The key goes in as a blob, and Coins
    // = 41 is the value the page size test looks for after opening the store.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    std::string make =
        "PRAGMA page_size=4096; PRAGMA journal_mode=WAL;"
        "CREATE TABLE prefs(key BLOB PRIMARY KEY NOT NULL, type TEXT NOT NULL, value) WITHOUT ROWID;"
        "CREATE TABLE store_info(name TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;"
        "INSERT INTO prefs VALUES(CAST('Coins' AS BLOB), 'int', 41);"
        "PRAGMA application_id=" +
        std::to_string(storeApplicationId) + "; PRAGMA user_version=1;";
    EXPECT_EQ(sqlite3_exec(db, make.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

TEST_F(CheckpointTest, SavesReachTheMainFileWhileTheGameRuns) {
    struct Case {
        const char* name;
        int pages;
        int idleMs;
    };
    // Each case puts the other trigger out of reach, so a checkpoint can be credited to one cause:
    // 1 << 30 ms is over twelve days, and 1 << 30 pages is far more than 600 small writes produce.
    const Case cases[] = {
        {"the log grows past its pages", 8, 1 << 30},
        {"the game goes quiet", 1 << 30, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        SqliteStoreOptions options;
        options.checkpointPages = c.pages;
        options.idleCheckpointMs = c.idleMs;
        auto store = Open(options);
        // Taken after opening but before the writes, so the file's first tables do not count as
        // growth.
        long long emptySize = SizeOf(path);
        for (int i = 0; i < 600; ++i) store->SetInt("MapTile" + std::to_string(i % 300) + " of the island", i);
        EXPECT_TRUE(Eventually([&] { return SizeOf(path) > emptySize; }))
            << "the main file stayed at " << SizeOf(path) << " bytes";
        // The marker is expected just where the idle time is short; with the long one the quiet
        // checkpoint never comes due during the test.
        if (c.idleMs < 1000) {
            EXPECT_TRUE(Eventually([&] { return QuietCheckpointRan(path); }));
        }
    }
}

// The value the main file alone holds for key (-1 when none): a copy of it, opened without the log.
int MainFileValue(const std::string& path, const std::string& key) {
    // SQLite looks for a log named after the file it opens. Under the .peek name it finds none, so
    // a value still waiting in the real log stays invisible here.
    std::string copy = path + ".peek";
    WriteFile(copy, ReadFile(path));
    sqlite3* db = nullptr;
    int value = -1;
    if (sqlite3_open_v2(copy.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &statement, nullptr) == SQLITE_OK) {
            // Bound as text, which SQLite never treats as equal to a blob, so this finds keys
            // stored as text. SQLITE_STATIC makes no copy; key outlives the statement, so that
            // holds.
            sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            if (sqlite3_step(statement) == SQLITE_ROW) value = sqlite3_column_int(statement, 0);
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    std::filesystem::remove(copy);
    return value;
}

TEST_F(CheckpointTest, ALoneWriteAfterAQuietSpellReachesTheMainFile) {
    SqliteStoreOptions options;
    options.idleCheckpointMs = 20;
    auto store = Open(options);
    // Each round needs a checkpoint of its own: the value must reach the main file before the next
    // is written, so a thread that woke for the first write alone would fail at 2.
    for (int value : {1, 2, 3}) {
        SCOPED_TRACE(value);
        store->SetInt("Coins", value);
        EXPECT_TRUE(Eventually([&] { return MainFileValue(path, "Coins") == value; }));
        // Long enough for the thread to settle and wait for the game's next write.
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
    }
}

// New stores get small pages, so each write puts less in the log; older stores keep theirs and work as before.
TEST_F(CheckpointTest, StoresOfEitherPageSizeCheckpoint) {
    struct Case {
        const char* name;
        bool older;
        int pageSize;
    };
    const Case cases[] = {
        {"a new store", false, 1024},
        {"a store made with 4 KiB pages", true, 4096},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        // Made before Open, so the store is opened on an existing file instead of creating one.
        if (c.older) MakeStoreWithLargePages(path);
        SqliteStoreOptions options;
        options.checkpointPages = 8;
        options.idleCheckpointMs = 20;
        auto store = Open(options);
        long long startSize = SizeOf(path);
        for (int i = 0; i < 600; ++i) store->SetInt("MapTile" + std::to_string(i % 300), i);
        // Both conditions must hold in the same poll: the main file has grown and the quiet
        // checkpoint has left its mark.
        EXPECT_TRUE(Eventually([&] { return SizeOf(path) > startSize && QuietCheckpointRan(path); }));
        // The store is closed before the page size is read and the file reopened, so the checks
        // below see what was saved and not the memory of the running store.
        store.reset();
        EXPECT_EQ(PageSizeOf(path), c.pageSize);
        store = Open();
        // The loop writes this key at i = 299 and again at i = 599, so the later value must win.
        // Coins exists in the older store alone; in a new one GetInt falls back to 0.
        EXPECT_EQ(store->GetInt("MapTile299"), 599);
        EXPECT_EQ(store->GetInt("Coins"), c.older ? 41 : 0);
    }
}

TEST_F(CheckpointTest, TheLogStaysBoundedUnderSteadyWrites) {
    SqliteStoreOptions options;
    options.checkpointPages = 32;
    // Rules out quiet checkpoints, so the page limit alone has to keep the log short.
    options.idleCheckpointMs = 1 << 30;
    auto store = Open(options);
    for (int i = 0; i < 20000; ++i) store->SetInt("MapTile" + std::to_string(i % 300), i);
    // Without checkpoints the log would hold some 20,000 pages (80 MB).
    EXPECT_LT(SizeOf(path + "-wal"), 4000LL * 4096);
    // 19799 is 65 * 300 + 299, the last i below 20,000 that lands on this key.
    EXPECT_EQ(store->GetInt("MapTile299"), 19799);
}

}  // namespace
}  // namespace islet::testing
