#pragma once
// Owning handles for SQLite connections and prepared statements.

#include <sqlite3.h>

#include <memory>
#include <string>

namespace islet::sqlite {

struct CloseConnection {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct FinalizeStatement {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Connection = std::unique_ptr<sqlite3, CloseConnection>;
using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

// The result of a call with its message ("database disk image is malformed").
struct Status {
    int code = SQLITE_OK;
    std::string message;

    bool ok() const { return code == SQLITE_OK || code == SQLITE_DONE || code == SQLITE_ROW; }
};

// The connection's last error (code and message).
Status LastError(sqlite3* db, int code);

// Opens path with SQLite's open flags; on failure the status says why.
Status Open(const std::string& path, int flags, Connection& out);
// Compiles one statement (kept prepared for reuse when persistent).
Status Prepare(sqlite3* db, const char* sql, Statement& out, bool persistent = false);
// Runs SQL that takes no parameters and returns no rows worth reading.
Status Exec(sqlite3* db, const char* sql);
// Runs a pragma and reads the first column of its first row ("wal", "ok").
Status PragmaText(sqlite3* db, const char* sql, std::string& answer);

}  // namespace islet::sqlite
