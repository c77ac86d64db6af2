/*
 * Tells whether an open SQLite database is a preference store, loads its keys, and creates or
 * upgrades its tables. CheckFile comes first, and only a database it calls a Store has keys for
 * LoadKeys to put into the check's table. Both report through Failed, which separates damage in
 * the file from trouble around it, such as a lock or a full disk. MakeStore and Upgrade each
 * change the tables and the version stamp in one transaction, so a failure leaves the tables as
 * they were.
 */
#include "engine/prefs/store_schema.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/core/log.h"
#include "engine/prefs/sqlite_store.h"

namespace islet {
namespace {

// To SQLite a blob key and a text key of the same bytes are two different keys; the CHECK refuses
// the blob, so a key cannot be stored twice that way.
constexpr const char* createSchema =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL CHECK(typeof(key) = 'text'), type TEXT NOT NULL, "
    "value) WITHOUT ROWID;"
    "CREATE TABLE IF NOT EXISTS store_info(name TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;";

// A failure that says nothing about the file's bytes: the file must stay where it is.
bool IsNoFaultOfTheFile(int code) {
    // Extended codes keep the primary code in their low byte: SQLITE_IOERR_FSYNC is 1034, and 1034
    // & 0xff is 10, SQLITE_IOERR.
    switch (code & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_NOMEM:
        case SQLITE_FULL:
        case SQLITE_INTERRUPT:
        case SQLITE_IOERR:
        case SQLITE_CANTOPEN:
        case SQLITE_PERM:
        case SQLITE_AUTH:
        case SQLITE_READONLY:
        case SQLITE_NOLFS:
            return true;
        // Codes not listed above, SQLITE_CORRUPT and SQLITE_NOTADB among them, count against the
        // file.
        default:
            return false;
    }
}

// A key or value as the log shows it: control bytes escaped, long ones cut.
std::string Shown(const unsigned char* text, int length) {
    // The length is tested before each byte, so an escape begun at 79 characters ends the text at
    // 83. The backslash is escaped too, which keeps a literal "\x0a" distinct from an escaped
    // newline.
    std::string out;
    for (int i = 0; i < length && out.size() < 80; ++i) {
        unsigned char c = text[i];
        if (c < 0x20 || c == 0x7f || c == '\\') {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

std::string RowText(sqlite3_stmt* row) {
    const unsigned char* type = sqlite3_column_text(row, 1);
    std::string value = "null";
    if (sqlite3_column_type(row, 2) != SQLITE_NULL) {
        // The text is fetched before its length: this call may convert a number or blob, and
        // sqlite3_column_bytes then counts the converted form.
        const unsigned char* text = sqlite3_column_text(row, 2);
        value = Shown(text, sqlite3_column_bytes(row, 2));
    }
    return (type ? Shown(type, sqlite3_column_bytes(row, 1)) : std::string("?")) + " " + value;
}

}  // namespace

// Returns true on a failure so that callers can leave at once; on success check is untouched.
// damage is filled only when the code blames the file, so a busy store has a failed status and no
// damage.
bool Failed(StoreCheck& check, sqlite::Status status, bool aboutTheFile) {
    if (status.ok()) return false;
    if (aboutTheFile && !IsNoFaultOfTheFile(status.code)) check.damage = status.message;
    check.status = std::move(status);
    return true;
}

// A stranger's database is refused with damage set and status left alone, so a caller has to look
// at more than the status.
FileKind CheckFile(sqlite3* db, StoreCheck& check) {
    std::string applicationId;
    std::string tables;
    std::string integrity;
    if (Failed(check, sqlite::PragmaText(db, "PRAGMA application_id", applicationId), true)) return FileKind::Bad;
    if (Failed(check, sqlite::PragmaText(db, "SELECT count(*) FROM sqlite_schema", tables), true)) return FileKind::Bad;
    bool ours = applicationId == std::to_string(storeApplicationId);
    // A fresh database has application id 0 and no tables. Id 0 with tables is somebody else's
    // database and must not be stamped as a store.
    bool empty = applicationId == "0" && tables == "0";
    if (!ours && !empty) {
        check.damage = "it is not a preference store";
        return FileKind::Bad;
    }
    // This reads through the whole database, so it comes after the cheap tests that turn strangers
    // away.
    if (Failed(check, sqlite::PragmaText(db, "PRAGMA integrity_check", integrity), true)) return FileKind::Bad;
    if (integrity != "ok") {
        check.damage = "integrity check failed: " + integrity;
        return FileKind::Bad;
    }
    return ours ? FileKind::Store : FileKind::EmptyDatabase;
}

// Rows read before a failure stay in check.table; check.status tells that the table may be
// incomplete.
void LoadKeys(sqlite3* db, StoreCheck& check, Log& log, const std::string& path) {
    sqlite::Statement select;
    if (Failed(check, sqlite::Prepare(db, "SELECT key, type, value FROM prefs", select), true)) return;
    int code;
    int skipped = 0;
    while ((code = sqlite3_step(select.get())) == SQLITE_ROW)
        if (!ReadRow(select.get(), check.table)) ++skipped;
    // The loop ends on SQLITE_DONE or on an error; SQLITE_DONE is not zero, so it is mapped to
    // SQLITE_OK to pass as success.
    if (Failed(check, sqlite::LastError(db, code == SQLITE_DONE ? SQLITE_OK : code), true)) return;
    if (skipped > 0)
        log.Warning("preference store " + path + ": skipped " + std::to_string(skipped) + " keys of unknown type");
}

// 0 stands both for a failed read and for a database never given a version, which is SQLite's
// default.
int VersionOf(sqlite3* db) {
    std::string version;
    if (!sqlite::PragmaText(db, "PRAGMA user_version", version).ok()) return 0;
    return std::atoi(version.c_str());
}

sqlite::Status MakeStore(sqlite3* db) {
    std::string mode;
    // Each write adds one page to the log, and the log's every byte goes to disk once: small pages, less to write.
    sqlite::Status status = sqlite::Exec(db, "PRAGMA page_size=1024");
    // The page size has to be set before this: SQLite does not change it once the database is in
    // write-ahead mode.
    if (status.ok()) status = sqlite::PragmaText(db, "PRAGMA journal_mode=WAL", mode);
    if (!status.ok()) return status;
    // SQLite answers a switch it could not make with the mode still in force and no error, so the
    // name has to be compared.
    if (mode != "wal") return {SQLITE_ERROR, "cannot switch the journal to write-ahead mode (" + mode + ")"};
    // Tables and application id commit together: after an interruption CheckFile again finds an
    // empty database, not tables without an id.
    std::string stamp = "BEGIN IMMEDIATE;" + std::string(createSchema) +
                        "PRAGMA application_id=" + std::to_string(storeApplicationId) +
                        "; PRAGMA user_version=" + std::to_string(storeVersion) + "; COMMIT;";
    status = sqlite::Exec(db, stamp.c_str());
    // If BEGIN itself failed, or SQLite has already rolled back, autocommit is on and there is no
    // transaction to end.
    if (!status.ok() && !sqlite3_get_autocommit(db)) sqlite::Exec(db, "ROLLBACK");
    return status;
}

// Copies each key's bytes as text into a new table, which then takes the name prefs. The version
// changes in the same transaction, so an interrupted upgrade starts over from the old table.
sqlite::Status Upgrade(sqlite3* db, Log& log, const std::string& path) {
    // Collected rather than logged at once, because the transaction can still be rolled back.
    std::vector<std::string> setAside;
    // Each early exit from this lambda reaches the one rollback below, after its statements have
    // gone out of scope.
    auto run = [&]() -> sqlite::Status {
        sqlite::Status status = sqlite::Exec(db,
                                             "BEGIN IMMEDIATE;"
                                             "CREATE TABLE prefs_by_text(key TEXT PRIMARY KEY NOT NULL "
                                             "CHECK(typeof(key) = 'text'), type TEXT NOT NULL, value) WITHOUT ROWID;");
        sqlite::Statement select;
        sqlite::Statement insert;
        sqlite::Statement aside;
        // The game read the keys in order and the last row of a key won, unless its type was unknown: the
        // rows arrive here the other way round, and the first of each key is the one the game read.
        if (status.ok())
            status = sqlite::Prepare(
                db, "SELECT key, type, value FROM prefs ORDER BY type IN ('int', 'float') DESC, key DESC", select);
        if (status.ok())
            status =
                sqlite::Prepare(db, "INSERT OR IGNORE INTO prefs_by_text(key, type, value) VALUES(?1, ?2, ?3)", insert);
        int code = SQLITE_OK;
        // SQLite sorts blobs after text, so descending order brings a key's blob first: it is
        // inserted, and the text row of the same bytes is ignored. A row of unknown type comes
        // after every int and float row and loses to them.
        while (status.ok() && (code = sqlite3_step(select.get())) == SQLITE_ROW) {
            sqlite3_stmt* row = select.get();
            const void* key = sqlite3_column_blob(row, 0);
            int length = sqlite3_column_bytes(row, 0);
            // Binding the blob's bytes as text is the conversion itself. SQLite returns null for
            // an empty blob, and binding that would give NULL, which NOT NULL rejects; hence the
            // "".
            sqlite3_bind_text64(insert.get(), 1, key ? static_cast<const char*>(key) : "",
                                static_cast<sqlite3_uint64>(length), SQLITE_TRANSIENT, SQLITE_UTF8);
            sqlite3_bind_value(insert.get(), 2, sqlite3_column_value(row, 1));
            sqlite3_bind_value(insert.get(), 3, sqlite3_column_value(row, 2));
            int done = sqlite3_step(insert.get());
            sqlite3_reset(insert.get());
            if (done != SQLITE_DONE) {
                status = sqlite::LastError(db, done);
                break;
            }
            // INSERT OR IGNORE ends in SQLITE_DONE even when it drops the row; only the change
            // count, 1 or 0, tells. It must be read before another write on this connection.
            if (sqlite3_changes(db) > 0) continue;
            // A second row of a key (a hand edit's text beside the game's blob): kept, out of the game's way.
            if (!aside) {
                status = sqlite::Exec(db, "CREATE TABLE IF NOT EXISTS prefs_set_aside(key, type, value)");
                if (status.ok())
                    status =
                        sqlite::Prepare(db, "INSERT INTO prefs_set_aside(key, type, value) VALUES(?1, ?2, ?3)", aside);
                if (!status.ok()) break;
            }
            for (int column = 0; column < 3; ++column)
                sqlite3_bind_value(aside.get(), column + 1, sqlite3_column_value(row, column));
            done = sqlite3_step(aside.get());
            sqlite3_reset(aside.get());
            if (done != SQLITE_DONE) {
                status = sqlite::LastError(db, done);
                break;
            }
            setAside.push_back("key '" + Shown(static_cast<const unsigned char*>(key), length) +
                               "' was stored twice; " + "the row the game did not read (" + RowText(row) +
                               ") is kept in the table prefs_set_aside");
        }
        // After a break status already holds the failure, so code is consulted only when the loop
        // ended by itself.
        if (status.ok() && code != SQLITE_DONE) status = sqlite::LastError(db, code);
        // SQLite refuses to drop a table that an unfinished statement still reads, so the
        // statements go first.
        select.reset();
        insert.reset();
        aside.reset();
        if (status.ok())
            status =
                sqlite::Exec(db, ("DROP TABLE prefs; ALTER TABLE prefs_by_text RENAME TO prefs; PRAGMA user_version=" +
                                  std::to_string(storeVersion) + "; COMMIT;")
                                     .c_str());
        return status;
    };
    sqlite::Status status = run();
    if (!status.ok()) {
        if (!sqlite3_get_autocommit(db)) sqlite::Exec(db, "ROLLBACK");
        return status;
    }
    log.Info("preference store " + path + ": keys are now stored as text, as a hand edit writes them");
    for (const std::string& line : setAside) log.Warning("preference store " + path + ": " + line);
    return {};
}

}  // namespace islet
