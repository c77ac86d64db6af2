#pragma once
// A fresh folder for store files, removed after the test, and helpers to
// open stores in it and look at their files.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/prefs/prefs.h"

namespace islet::testing {

class StoreFolder : public ::testing::Test {
protected:
    std::string folder;
    std::string path;  // folder + "/game.sqlite3"
    Log log;

    void SetUp() override;
    void TearDown() override;

    // Opens the store at path; fails the test when it does not open.
    std::unique_ptr<PreferenceStore> Open(const SqliteStoreOptions& options = {});
    StoreOpening TryOpen(const SqliteStoreOptions& options = {}) { return OpenSqliteStore(path, log, options); }

    // Lines of the log at a level, in order.
    std::vector<std::string> LogLines(LogLevel level) const;
};

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& bytes);
// The first row of PRAGMA integrity_check on its own connection ("ok" when sound).
std::string IntegrityOf(const std::string& path);
// Files in the folder, sorted by name.
std::vector<std::string> FilesIn(const std::string& folder);
// A game that set ints and was killed before it closed its store: the saves are in the store's -wal.
void LeaveALog(const std::string& path, const std::vector<std::pair<std::string, int>>& ints);
// The first column of the first row of sql on a plain connection to path ("" when there is none).
std::string QueryOf(const std::string& path, const std::string& sql);
// Runs sql on a plain connection to path, as a hand edit in the sqlite3 shell would; the error, or "".
std::string HandEdit(const std::string& path, const std::string& sql);
// A store as islet made them before keys were text: a version 1 file with these rows (key bytes as blobs
// unless the row says otherwise) and the page size given.
struct OlderRow {
    std::string key;
    std::string type;
    std::string value;           // an SQL literal: 500, 1.5, 'text'
    const char* keyAs = "blob";  // or "text", "integer"
};
void MakeOlderStore(const std::string& path, const std::vector<OlderRow>& rows, int pageSize = 4096);

}  // namespace islet::testing
