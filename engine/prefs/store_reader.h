#pragma once
// Reading a store without creating, moving or writing anything beside it:
// for looks at a save (islet prefs list) and for a game whose store cannot
// be written. An SQLite connection that merely reads a store in write-ahead
// mode still creates its -wal and -shm when they are missing, with the
// store's own mode: beside a read-only store those files are read-only too,
// and they keep every later save failing once the store is writable again.
// So a store whose log is empty is read as immutable (the main file holds
// everything, and nothing is created), and checked afterwards for a game
// that started meanwhile; a store with a log is read through its existing
// index; a log without its index is read from a private copy.

#include <string>

#include "engine/prefs/store_schema.h"

namespace islet {

// Reads and checks the store at path; the returned check holds no connection.
StoreCheck ReadStore(const std::string& path, Log& log);

}  // namespace islet
