#pragma once
// A fresh folder for store files, removed after the test, and helpers to
// open stores in it and look at their files.

#include <gtest/gtest.h>

#include <memory>
#include <string>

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

}  // namespace islet::testing
