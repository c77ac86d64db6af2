/*
 * Wraps SQLite's C calls so that handles are owned as soon as they exist and failures come back as
 * a code with its text.
 */
#include "engine/prefs/sqlite_handles.h"

namespace islet::sqlite {

Status LastError(sqlite3* db, int code) {
    // Without a connection there is no stored message, so the generic text for the code is used.
    if (!db) return Status{code, sqlite3_errstr(code)};
    return Status{code, sqlite3_errmsg(db)};
}

Status Open(const std::string& path, int flags, Connection& out) {
    sqlite3* db = nullptr;
    int code = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
    // SQLite usually returns a handle even when opening fails; owning it first lets the message be
    // read and the handle closed later.
    out.reset(db);
    if (code != SQLITE_OK) return LastError(db, code);
    sqlite3_extended_result_codes(db, 1);
    return {};
}

Status Prepare(sqlite3* db, const char* sql, Statement& out, bool persistent) {
    sqlite3_stmt* statement = nullptr;
    int code = sqlite3_prepare_v3(db, sql, -1, persistent ? SQLITE_PREPARE_PERSISTENT : 0, &statement, nullptr);
    out.reset(statement);
    if (code != SQLITE_OK) return LastError(db, code);
    return {};
}

Status Exec(sqlite3* db, const char* sql) {
    int code = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    if (code != SQLITE_OK) return LastError(db, code);
    return {};
}

Status PragmaText(sqlite3* db, const char* sql, std::string& answer) {
    Statement statement;
    Status status = Prepare(db, sql, statement);
    if (!status.ok()) return status;
    int code = sqlite3_step(statement.get());
    if (code == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(statement.get(), 0);
        // A NULL column gives an empty answer; a query with no row succeeds and leaves the
        // caller's string unchanged.
        answer = text ? reinterpret_cast<const char*>(text) : "";
        return {};
    }
    if (code != SQLITE_DONE) return LastError(db, code);
    return {};
}

}  // namespace islet::sqlite
