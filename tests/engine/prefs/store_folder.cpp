/*
 * Gives each store test its own temporary folder and lets it prepare or inspect store files
 * without going through the store. SetUp makes the folder and the path that Open and TryOpen use,
 * and TearDown deletes it. The inspecting helpers open their own SQLite connection and close it
 * before they return. LeaveALog and MakeOlderStore produce states that a normal run does not
 * leave: an unclosed log and a version 1 file.
 */
#include "tests/engine/prefs/store_folder.h"

#include <sqlite3.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/prefs/store_schema.h"

namespace islet::testing {

namespace fs = std::filesystem;

void StoreFolder::SetUp() {
    std::string pattern = (fs::temp_directory_path() / "islet-prefs-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so pattern must be writable and holds the real
    // folder name afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder = pattern;
    path = folder + "/game.sqlite3";
}

void StoreFolder::TearDown() {
    std::error_code ignored;
    // With the error code passed in, a failed removal neither throws nor fails the test.
    fs::remove_all(folder, ignored);
}

// Records a failure but still returns, with a null pointer, when the store does not open. Callers
// that go on to use the store should assert it first.
std::unique_ptr<PreferenceStore> StoreFolder::Open(const SqliteStoreOptions& options) {
    StoreOpening opening = TryOpen(options);
    EXPECT_TRUE(opening.store) << opening.message;
    return std::move(opening.store);
}

std::vector<std::string> StoreFolder::LogLines(LogLevel level) const {
    std::vector<std::string> lines;
    for (const LogLine& line : log.lines())
        if (line.level == level) lines.push_back(line.text);
    return lines;
}

// Reads in binary so that bytes compare exactly. A file that cannot be opened gives an empty
// string, the same as an empty file.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string IntegrityOf(const std::string& path) {
    sqlite3* db = nullptr;
    std::string answer = "cannot open";
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW) {
            // The text belongs to the statement, so it is copied into answer before the statement
            // is finalized.
            answer = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        } else {
            answer = sqlite3_errmsg(db);
        }
        sqlite3_finalize(statement);
    }
    // Stands outside the branch because SQLite usually hands out a connection even when opening
    // fails, and closing a null one does nothing.
    sqlite3_close(db);
    return answer;
}

std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    // Directory iteration has no fixed order; sorting lets tests compare whole lists.
    std::sort(names.begin(), names.end());
    return names;
}

// Runs the game in a forked child that ends through _exit, so no destructor closes the store and
// folds its log away. Exit status 3 means the store did not open. The assertions leave this
// function but not the calling test, which goes on with the failure recorded.
void LeaveALog(const std::string& path, const std::vector<std::pair<std::string, int>>& ints) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        Log log;
        StoreOpening opening = OpenSqliteStore(path, log);
        if (!opening.store) _exit(3);
        for (const auto& [key, value] : ints) opening.store->SetInt(key, value);
        // No close: the log stays as a killed game leaves it.
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    // Checks the setup itself: without a log that has content, the calling tests would prove
    // nothing.
    ASSERT_TRUE(fs::exists(path + "-wal") && fs::file_size(path + "-wal") > 0);
}

std::string QueryOf(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    std::string answer;
    // Without the create flag, a missing file stays missing and the answer is empty. A NULL column
    // also gives an empty answer.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(statement, 0);
            answer = text ? reinterpret_cast<const char*>(text) : "";
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return answer;
}

std::string HandEdit(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    std::string error;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    char* message = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) error = message ? message : "failed";
    sqlite3_free(message);
    sqlite3_close(db);
    return error;
}

void MakeOlderStore(const std::string& path, const std::vector<OlderRow>& rows, int pageSize) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    // The page size comes first because SQLite cannot change it once the file is in WAL mode.
    std::string make = "PRAGMA page_size=" + std::to_string(pageSize) +
                       "; PRAGMA journal_mode=WAL;"
                       "CREATE TABLE prefs(key BLOB PRIMARY KEY NOT NULL, type TEXT NOT NULL, value) WITHOUT ROWID;"
                       "CREATE TABLE store_info(name TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;"
                       "PRAGMA application_id=" +
                       std::to_string(storeApplicationId) + "; PRAGMA user_version=1;";
    EXPECT_EQ(sqlite3_exec(db, make.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_stmt* insert = nullptr;
    std::string sql = "BEGIN;";
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    for (const OlderRow& row : rows) {
        // The key is bound as a blob and cast in SQL when the row asks for it. The BLOB column
        // converts nothing, so key "12" with keyAs "integer" is stored as the integer 12.
        std::string keySql = std::string(row.keyAs) == "integer" ? "CAST(?1 AS INTEGER)"
                             : std::string(row.keyAs) == "text"  ? "CAST(?1 AS TEXT)"
                                                                 : "?1";
        // The value is pasted in as SQL so that its literal decides the stored type: 500 becomes
        // an integer, 1.5 a real. The statement therefore differs by row and is prepared anew each
        // time.
        std::string one = "INSERT INTO prefs VALUES(" + keySql + ", ?2, " + row.value + ")";
        ASSERT_EQ(sqlite3_prepare_v2(db, one.c_str(), -1, &insert, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        // SQLITE_STATIC makes no copy; the row outlives the statement, which is finalized in the
        // same pass.
        sqlite3_bind_blob(insert, 1, row.key.data(), static_cast<int>(row.key.size()), SQLITE_STATIC);
        sqlite3_bind_text(insert, 2, row.type.c_str(), -1, SQLITE_STATIC);
        EXPECT_EQ(sqlite3_step(insert), SQLITE_DONE) << sqlite3_errmsg(db);
        sqlite3_finalize(insert);
    }
    EXPECT_EQ(sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

}  // namespace islet::testing
