// Opening a store file. The order matters: take the game's lock first, so
// no other game touches the file while it is checked, moved aside or
// created; check an existing file fully before writing to it; never write
// over one that fails a check; build a new store under another name and
// rename it into place, so the path only ever holds a whole store.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "engine/prefs/sqlite_store.h"

namespace islet {
namespace {

namespace fs = std::filesystem;

constexpr const char* createSchema =
    "CREATE TABLE IF NOT EXISTS prefs(key BLOB PRIMARY KEY NOT NULL, type TEXT NOT NULL, value) WITHOUT ROWID;"
    "CREATE TABLE IF NOT EXISTS store_info(name TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;";

bool Exists(const std::string& path) {
    struct stat info;
    return lstat(path.c_str(), &info) == 0;
}

bool IsRegularFile(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

struct Attempt {
    sqlite::Connection db;
    PrefTable table;
    sqlite::Status status;
    // The file exists but is no sound store of ours: set with the reason.
    std::string damage;
};

// A failure that says nothing about the file itself: the file must stay where it is.
bool IsPassing(int code) {
    switch (code & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_NOMEM:
        case SQLITE_FULL:
        case SQLITE_INTERRUPT: return true;
        default: return false;
    }
}

bool Failed(Attempt& attempt, sqlite::Status status, bool aboutTheFile) {
    if (status.ok()) return false;
    if (aboutTheFile && !IsPassing(status.code)) attempt.damage = status.message;
    attempt.status = std::move(status);
    return true;
}

enum class FileKind { Store, EmptyDatabase, Bad };

// Whether an existing file is a sound store of ours, or a database with nothing in it yet.
FileKind CheckFile(sqlite3* db, Attempt& attempt) {
    std::string applicationId;
    std::string tables;
    std::string integrity;
    if (Failed(attempt, sqlite::PragmaText(db, "PRAGMA application_id", applicationId), true)) return FileKind::Bad;
    if (Failed(attempt, sqlite::PragmaText(db, "SELECT count(*) FROM sqlite_schema", tables), true))
        return FileKind::Bad;
    bool ours = applicationId == std::to_string(storeApplicationId);
    bool empty = applicationId == "0" && tables == "0";
    if (!ours && !empty) {
        attempt.damage = "it is not a preference store";
        return FileKind::Bad;
    }
    if (Failed(attempt, sqlite::PragmaText(db, "PRAGMA integrity_check", integrity), true)) return FileKind::Bad;
    if (integrity != "ok") {
        attempt.damage = "integrity check failed: " + integrity;
        return FileKind::Bad;
    }
    return ours ? FileKind::Store : FileKind::EmptyDatabase;
}

void Load(sqlite3* db, Attempt& attempt, Log& log, const std::string& path) {
    sqlite::Statement select;
    if (Failed(attempt, sqlite::Prepare(db, "SELECT key, type, value FROM prefs", select), true)) return;
    int code;
    int skipped = 0;
    while ((code = sqlite3_step(select.get())) == SQLITE_ROW)
        if (!ReadRow(select.get(), attempt.table)) ++skipped;
    if (Failed(attempt, sqlite::LastError(db, code == SQLITE_DONE ? SQLITE_OK : code), true)) return;
    if (skipped > 0)
        log.Warning("preference store " + path + ": skipped " + std::to_string(skipped) + " keys of unknown type");
}

// Marks a database as a store and gives it its tables and journal (one transaction each).
sqlite::Status MakeStore(sqlite3* db) {
    std::string mode;
    // Each write adds one page to the log, and the log's every byte goes to disk once: small pages, less to write.
    sqlite::Status status = sqlite::Exec(db, "PRAGMA page_size=1024");
    if (status.ok()) status = sqlite::PragmaText(db, "PRAGMA journal_mode=WAL", mode);
    if (!status.ok()) return status;
    if (mode != "wal") return {SQLITE_ERROR, "cannot switch the journal to write-ahead mode (" + mode + ")"};
    std::string stamp = "BEGIN IMMEDIATE;" + std::string(createSchema) +
                        "PRAGMA application_id=" + std::to_string(storeApplicationId) +
                        "; PRAGMA user_version=1; COMMIT;";
    status = sqlite::Exec(db, stamp.c_str());
    if (!status.ok() && !sqlite3_get_autocommit(db)) sqlite::Exec(db, "ROLLBACK");
    return status;
}

// Opens an existing file: checks it whole, then sets the game's connection up.
Attempt TryOpen(const std::string& path, const SqliteStoreOptions& options, Log& log) {
    Attempt attempt;
    int flags = SQLITE_OPEN_NOMUTEX | (options.readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE);
    if (Failed(attempt, sqlite::Open(path, flags, attempt.db), true)) return attempt;
    sqlite3* db = attempt.db.get();
    // A second program reading for a moment (islet prefs list) must not fail the game's start.
    sqlite3_busy_timeout(db, 2000);
    FileKind kind = CheckFile(db, attempt);
    if (kind == FileKind::Bad) return attempt;
    if (options.readOnly) {
        if (kind == FileKind::Store) Load(db, attempt, log, path);
        return attempt;
    }
    if (kind == FileKind::EmptyDatabase && Failed(attempt, MakeStore(db), true)) return attempt;
    std::string mode;
    if (Failed(attempt, sqlite::PragmaText(db, "PRAGMA journal_mode=WAL", mode), true)) return attempt;
    const char* setup = options.fullSync ? "PRAGMA synchronous=FULL; PRAGMA wal_autocheckpoint=0;"
                                         : "PRAGMA synchronous=NORMAL; PRAGMA wal_autocheckpoint=0;";
    if (Failed(attempt, sqlite::Exec(db, setup), true)) return attempt;
    Load(db, attempt, log, path);
    return attempt;
}

// Builds a new store beside path and renames it into place, so that a
// game killed while creating it leaves no half-made store behind.
sqlite::Status Create(const std::string& path) {
    std::string draft = path + ".creating";
    unlink(draft.c_str());
    sqlite::Status status;
    {
        sqlite::Connection db;
        status = sqlite::Open(draft, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, db);
        if (status.ok()) status = MakeStore(db.get());
        // Closing folds the draft's log into it.
    }
    if (status.ok() && rename(draft.c_str(), path.c_str()) != 0)
        status = {SQLITE_CANTOPEN, "cannot rename " + draft + " to " + path + ": " + std::strerror(errno)};
    if (!status.ok()) unlink(draft.c_str());
    return status;
}

std::string UtcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
    return text;
}

// Moves path, with its -wal and -shm, to a new name beside it; never replaces a file.
bool MoveAside(const std::string& path, std::string& aside, std::string& error) {
    std::string base = path + ".damaged-" + UtcStamp();
    for (int n = 1;; ++n) {
        aside = n == 1 ? base : base + "-" + std::to_string(n);
        if (renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0) break;
        if (errno != EEXIST || n > 100) {
            error = "cannot move " + path + " to " + aside + ": " + std::strerror(errno);
            return false;
        }
    }
    for (const char* suffix : {"-wal", "-shm"}) {
        std::string from = path + suffix;
        if (!Exists(from)) continue;
        std::string to = aside + suffix;
        if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) != 0) {
            error = "cannot move " + from + " to " + to + ": " + std::strerror(errno);
            return false;
        }
    }
    return true;
}

StoreError ErrorOf(const sqlite::Status& status) {
    int code = status.code & 0xff;
    if (code == SQLITE_BUSY || code == SQLITE_LOCKED) return StoreError::InUse;
    return StoreError::Unwritable;
}

StoreOpening Fail(StoreError error, std::string message) { return StoreOpening{nullptr, error, std::move(message)}; }

StoreOpening OpenReadOnly(const std::string& path, Log& log, const SqliteStoreOptions& options) {
    if (!Exists(path)) return Fail(StoreError::Missing, "no preference store at " + path);
    if (!IsRegularFile(path)) return Fail(StoreError::Unreadable, path + " is not a file");
    Attempt attempt = TryOpen(path, options, log);
    if (!attempt.damage.empty()) return Fail(StoreError::Unreadable, "cannot read " + path + ": " + attempt.damage);
    if (!attempt.status.ok())
        return Fail(StoreError::Unreadable, "cannot read " + path + ": " + attempt.status.message);
    auto store = std::make_unique<SqliteStore>(path, log, options, std::move(attempt.db), std::move(attempt.table),
                                               StoreLock());
    return StoreOpening{std::move(store), StoreError::None, {}};
}

}  // namespace

StoreOpening OpenSqliteStore(const std::string& path, Log& log, const SqliteStoreOptions& options) {
    if (path == ":memory:") return StoreOpening{MakeMemoryStore(), StoreError::None, {}};
    if (options.readOnly) return OpenReadOnly(path, log, options);

    fs::path folder = fs::path(path).parent_path();
    std::error_code failure;
    if (!folder.empty() && !fs::is_directory(folder, failure)) {
        fs::create_directories(folder, failure);
        if (failure) return Fail(StoreError::Unwritable, "cannot create folder " + folder.string() + ": " + failure.message());
    }

    StoreLock lock;
    std::string message;
    switch (lock.Acquire(path, message)) {
        case StoreLock::Result::Held: break;
        case StoreLock::Result::InUse: return Fail(StoreError::InUse, message);
        case StoreLock::Result::Unwritable: return Fail(StoreError::Unwritable, message);
    }

    bool existing = Exists(path);
    if (existing && !IsRegularFile(path)) return Fail(StoreError::Unreadable, path + " is not a file");
    if (!existing) {
        // A log without its main file belongs to no store: replayed into a new one it would corrupt it.
        for (const char* suffix : {"-wal", "-shm"}) {
            std::string companion = path + suffix;
            if (!Exists(companion)) continue;
            std::string aside;
            std::string error;
            if (!MoveAside(companion, aside, error)) return Fail(StoreError::Unwritable, error);
            log.Warning("preference store " + path + ": moved the stray " + companion + " to " + aside);
        }
        sqlite::Status created = Create(path);
        if (!created.ok()) return Fail(ErrorOf(created), "cannot create " + path + ": " + created.message);
    }

    Attempt attempt = TryOpen(path, options, log);
    if (!attempt.damage.empty()) {
        std::string reason = attempt.damage;
        attempt = Attempt{};  // closes the damaged file before it moves
        std::string aside;
        std::string error;
        if (!MoveAside(path, aside, error))
            return Fail(StoreError::Unwritable, path + " is damaged (" + reason + ") and " + error);
        log.Error("preference store " + path + " is damaged (" + reason + "); moved it to " + aside +
                  " and starting with an empty store");
        sqlite::Status created = Create(path);
        if (!created.ok()) return Fail(ErrorOf(created), "cannot create " + path + ": " + created.message);
        attempt = TryOpen(path, options, log);
        if (!attempt.damage.empty()) return Fail(StoreError::Unwritable, "cannot open " + path + ": " + attempt.damage);
    }
    if (!attempt.status.ok())
        return Fail(ErrorOf(attempt.status), "cannot open " + path + ": " + attempt.status.message);

    auto store = std::make_unique<SqliteStore>(path, log, options, std::move(attempt.db), std::move(attempt.table),
                                               std::move(lock));
    sqlite::Status started = store->Start();
    if (!started.ok()) return Fail(ErrorOf(started), "cannot write " + path + ": " + started.message);
    return StoreOpening{std::move(store), StoreError::None, {}};
}

}  // namespace islet
