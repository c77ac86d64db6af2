#pragma once
// Opening a store file for the game's writes: shared by the first opening and
// by a store that waited for its file to become writable.

#include <string>

#include "engine/prefs/pref_table.h"
#include "engine/prefs/prefs.h"
#include "engine/prefs/sqlite_handles.h"

namespace islet {

struct WritableOpening {
    sqlite::Connection db;  // the game's connection, checked, brought to this version and set up; null on failure
    PrefTable table;        // what the file holds
    StoreError error = StoreError::None;
    std::string message;
};

// Opens the store at path for writing, creating it when missing and moving a damaged file aside; the caller
// holds the store's lock.
WritableOpening OpenWritable(const std::string& path, Log& log, const SqliteStoreOptions& options);

}  // namespace islet
