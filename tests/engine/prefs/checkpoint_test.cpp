// The background checkpoints: saves reach the main file while the game
// runs, and the log stays bounded however long the game writes.

#include <sqlite3.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "tests/engine/prefs/store_folder.h"

namespace islet::testing {
namespace {

using CheckpointTest = StoreFolder;

long long SizeOf(const std::string& file) {
    struct stat info;
    return stat(file.c_str(), &info) == 0 ? static_cast<long long>(info.st_size) : -1;
}

// Waits up to five seconds for done().
template <class Done>
bool Eventually(Done done) {
    for (int i = 0; i < 500; ++i) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return done();
}

// The quiet checkpoint's own write, which rewinds the log for the game.
bool QuietCheckpointRan(const std::string& path) {
    sqlite3* db = nullptr;
    bool ran = false;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT count(*) FROM store_info WHERE name = 'checkpointed'", -1, &statement,
                               nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW)
            ran = sqlite3_column_int(statement, 0) > 0;
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return ran;
}

TEST_F(CheckpointTest, SavesReachTheMainFileWhileTheGameRuns) {
    struct Case {
        const char* name;
        int pages;
        int idleMs;
    };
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
        long long emptySize = SizeOf(path);
        for (int i = 0; i < 600; ++i) store->SetInt("MapTile" + std::to_string(i % 300) + " of the island", i);
        EXPECT_TRUE(Eventually([&] { return SizeOf(path) > emptySize; }))
            << "the main file stayed at " << SizeOf(path) << " bytes";
        if (c.idleMs < 1000) {
            EXPECT_TRUE(Eventually([&] { return QuietCheckpointRan(path); }));
        }
    }
}

TEST_F(CheckpointTest, TheLogStaysBoundedUnderSteadyWrites) {
    SqliteStoreOptions options;
    options.checkpointPages = 32;
    options.idleCheckpointMs = 1 << 30;
    auto store = Open(options);
    for (int i = 0; i < 20000; ++i) store->SetInt("MapTile" + std::to_string(i % 300), i);
    // Without checkpoints the log would hold some 20,000 pages (80 MB).
    EXPECT_LT(SizeOf(path + "-wal"), 4000LL * 4096);
    EXPECT_EQ(store->GetInt("MapTile299"), 19799);
}

}  // namespace
}  // namespace islet::testing
