/*
 * Gives each test a temporary folder with one store path in it, and offers helpers that read that
 * folder from outside the store. SetUp fixes the path that Open and TryOpen use, and TearDown
 * deletes the folder with whatever the test left there. The free functions work on plain paths, so
 * a test can damage, compare or check files without going through a PreferenceStore.
 */
#include "tests/engine/prefs/store_folder.h"

#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace islet::testing {

namespace fs = std::filesystem;

void StoreFolder::SetUp() {
    std::string pattern = (fs::temp_directory_path() / "islet-prefs-XXXXXX").string();
    // mkdtemp replaces the X characters inside the buffer, so the folder name is only known after
    // this call.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder = pattern;
    path = folder + "/game.sqlite3";
}

void StoreFolder::TearDown() {
    std::error_code ignored;
    fs::remove_all(folder, ignored);
}

std::unique_ptr<PreferenceStore> StoreFolder::Open(const SqliteStoreOptions& options) {
    StoreOpening opening = TryOpen(options);
    // A failed expectation does not stop the test, so callers can still receive null.
    EXPECT_TRUE(opening.store) << opening.message;
    return std::move(opening.store);
}

std::vector<std::string> StoreFolder::LogLines(LogLevel level) const {
    std::vector<std::string> lines;
    for (const LogLine& line : log.lines())
        if (line.level == level) lines.push_back(line.text);
    return lines;
}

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
            answer = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        } else {
            // The message belongs to the connection, so it is copied before finalizing and
            // closing.
            answer = sqlite3_errmsg(db);
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return answer;
}

std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    // directory_iterator gives no fixed order; sorting lets tests compare whole lists.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace islet::testing
