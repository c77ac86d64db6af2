#pragma once
// The tables of a store file, the checks that tell a sound store from a
// damaged file, and the move of an earlier version's keys to this one's.
//
// Version 1 kept keys as blobs. A hand edit in the sqlite3 shell writes a
// key as text, which SQLite holds as a different key: the edit added a
// second row the game never read. Since version 2 keys are text and the
// table refuses any other kind, so 'Score' typed by hand is the game's key.

#include <string>

#include "engine/prefs/pref_table.h"
#include "engine/prefs/sqlite_handles.h"

namespace islet {

class Log;

// Marks the files of this store ("ISLT") in the database header.
inline constexpr int storeApplicationId = 0x49534C54;
inline constexpr int storeVersion = 2;

// A store file opened and checked.
struct StoreCheck {
    sqlite::Connection db;
    PrefTable table;
    // A failure that says nothing about the file (permissions, a full disk, a busy store).
    sqlite::Status status;
    // The file exists but is no sound store of ours: set with the reason.
    std::string damage;
};

// Records status in check; true when it failed. A failure aboutTheFile that shows the file malformed is damage.
bool Failed(StoreCheck& check, sqlite::Status status, bool aboutTheFile);

enum class FileKind { Store, EmptyDatabase, Bad };

// Whether an open file is a sound store of ours, or a database with nothing in it yet.
FileKind CheckFile(sqlite3* db, StoreCheck& check);
// Reads every key into check.table, skipping (and logging) rows of an unknown type.
void LoadKeys(sqlite3* db, StoreCheck& check, Log& log, const std::string& path);
// The store's version (PRAGMA user_version); 0 when it cannot be read.
int VersionOf(sqlite3* db);
// Marks a database as a store and gives it its tables and journal (one transaction each).
sqlite::Status MakeStore(sqlite3* db);
// Moves a version 1 store's keys to text keys in one transaction; a key stored twice keeps the row the game read.
sqlite::Status Upgrade(sqlite3* db, Log& log, const std::string& path);

}  // namespace islet
