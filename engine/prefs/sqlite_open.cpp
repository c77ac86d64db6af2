// Opening a store file. The order matters: take the game's lock first, so
// no other game touches the file while it is checked, moved aside or
// created; check an existing file fully before writing to it; never write
// over one that fails a check; build a new store under another name and
// rename it into place, so the path only ever holds a whole store.
//
// Only a file whose bytes are wrong is damaged. A store the game may not
// read stays where it is and the opening fails with how to mend it; one it
// may read but not write is read without creating anything beside it, and
// the store waits for write access with everything in memory.

#include "engine/prefs/sqlite_open.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "engine/core/log.h"
#include "engine/prefs/sqlite_store.h"
#include "engine/prefs/store_files.h"
#include "engine/prefs/store_reader.h"
#include "engine/prefs/store_schema.h"

namespace islet {
namespace {

namespace fs = std::filesystem;
using store_files::Access;
using store_files::AccessCheck;
using store_files::Look;
using store_files::PathInfo;

bool Exists(const std::string& path) {
    return Look(path).exists;
}

// Opens an existing file for the game: checks it whole, brings it to this version, sets the connection up.
StoreCheck TryOpen(const std::string& path, const SqliteStoreOptions& options, Log& log) {
    StoreCheck check;
    if (Failed(check, sqlite::Open(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, check.db), true)) return check;
    sqlite3* db = check.db.get();
    // A second program reading for a moment (islet prefs list) must not fail the game's start.
    sqlite3_busy_timeout(db, 2000);
    FileKind kind = CheckFile(db, check);
    if (kind == FileKind::Bad) return check;
    if (kind == FileKind::EmptyDatabase) {
        PathInfo look = Look(path);
        if (Failed(check, MakeStore(db), true)) return check;
        log.Warning("preference store " + path + (look.info.st_size == 0 ? " was an empty file" : " held no tables") +
                    "; it is now a new, empty store");
    } else if (VersionOf(db) < storeVersion && Failed(check, Upgrade(db, log, path), false)) {
        // The file passed its checks: whatever stopped the move, the store stays as it was.
        return check;
    }
    std::string mode;
    if (Failed(check, sqlite::PragmaText(db, "PRAGMA journal_mode=WAL", mode), true)) return check;
    const char* setup = options.fullSync ? "PRAGMA synchronous=FULL; PRAGMA wal_autocheckpoint=0;"
                                         : "PRAGMA synchronous=NORMAL; PRAGMA wal_autocheckpoint=0;";
    if (Failed(check, sqlite::Exec(db, setup), true)) return check;
    LoadKeys(db, check, log, path);
    return check;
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

// Moves a damaged store aside (it needs only the folder) and logs where it went.
bool SetAside(const std::string& path, const std::string& reason, Log& log, std::string& error) {
    std::string aside;
    if (!MoveAside(path, aside, error)) {
        error = path + " is damaged (" + reason + ") and " + error;
        return false;
    }
    log.Error("preference store " + path + " is damaged (" + reason + "); moved it to " + aside +
              " and starting with an empty store");
    return true;
}

StoreError ErrorOf(const sqlite::Status& status) {
    switch (status.code & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return StoreError::InUse;
        case SQLITE_CANTOPEN:
        case SQLITE_PERM:
        case SQLITE_AUTH:
        case SQLITE_READONLY:
            return StoreError::Denied;
        default:
            return StoreError::Unwritable;
    }
}

StoreOpening Fail(StoreError error, std::string message) {
    return StoreOpening{nullptr, error, std::move(message)};
}

WritableOpening Refuse(StoreError error, std::string message) {
    WritableOpening opening;
    opening.error = error;
    opening.message = std::move(message);
    return opening;
}

std::string Mend(const AccessCheck& access) {
    return access.fix.empty() ? "" : "; to mend it: " + access.fix;
}

StoreOpening Denied(const std::string& path, const AccessCheck& access) {
    return Fail(StoreError::Denied, "preference store " + path + " cannot be opened: " + access.problem +
                                        "; it is left as it is" + Mend(access));
}

// A look at a path that failed for another reason than its absence: a folder on the way may not be entered.
StoreOpening Unreachable(const std::string& path, int error) {
    return Fail(StoreError::Denied, "cannot look at " + path + ": " + std::strerror(error) +
                                        " (a folder on the way may not be entered by this user)");
}

StoreOpening OpenReadOnly(const std::string& path, Log& log) {
    PathInfo look = Look(path);
    if (look.error) return Unreachable(path, look.error);
    if (!look.exists) return Fail(StoreError::Missing, "no preference store at " + path);
    if (!S_ISREG(look.info.st_mode)) return Fail(StoreError::Unreadable, path + " is not a file");
    AccessCheck access = store_files::CheckAccess(path);
    if (access.access == Access::Unreadable) return Denied(path, access);
    StoreCheck check = ReadStore(path, log);
    if (!check.damage.empty()) return Fail(StoreError::Unreadable, "cannot read " + path + ": " + check.damage);
    if (!check.status.ok()) {
        StoreError error = ErrorOf(check.status);
        return Fail(error == StoreError::Denied ? error : StoreError::Unreadable,
                    "cannot read " + path + ": " + check.status.message);
    }
    SqliteStoreOptions options;
    options.readOnly = true;
    auto store =
        std::make_unique<SqliteStore>(path, log, options, sqlite::Connection(), std::move(check.table), StoreLock());
    return StoreOpening{std::move(store), StoreError::None, {}};
}

}  // namespace

WritableOpening OpenWritable(const std::string& path, Log& log, const SqliteStoreOptions& options) {
    PathInfo look = Look(path);
    if (look.error) return Refuse(StoreError::Denied, Unreachable(path, look.error).message);
    if (look.exists && !S_ISREG(look.info.st_mode)) return Refuse(StoreError::Unreadable, path + " is not a file");
    if (!look.exists) {
        // A log without its main file belongs to no store: replayed into a new one it would corrupt it.
        for (const char* suffix : {"-wal", "-shm"}) {
            std::string companion = path + suffix;
            if (!Exists(companion)) continue;
            std::string aside;
            std::string error;
            if (!MoveAside(companion, aside, error)) return Refuse(StoreError::Unwritable, error);
            log.Warning("preference store " + path + ": moved the stray " + companion + " to " + aside);
        }
        sqlite::Status created = Create(path);
        if (!created.ok()) return Refuse(ErrorOf(created), "cannot create " + path + ": " + created.message);
    } else {
        AccessCheck access = store_files::CheckAccess(path);
        if (access.access == Access::Unreadable) return Refuse(StoreError::Denied, Denied(path, access).message);
        if (access.access == Access::ReadOnly)
            return Refuse(StoreError::Unwritable,
                          "preference store " + path + " cannot be written: " + access.problem + Mend(access));
        if (access.repairLogs) {
            std::string done;
            std::string error;
            if (!store_files::RepairLogs(path, done, error)) return Refuse(StoreError::Unwritable, error);
            log.Warning("preference store " + path + ": " + done);
        }
        long long logBytes = 0;
        if (Exists(path + "-wal") && !store_files::HasValidLogHeader(path + "-wal", logBytes) && logBytes > 0)
            log.Warning("preference store " + path + ": its log " + path + "-wal (" + std::to_string(logBytes) +
                        " bytes) is not a write-ahead log; SQLite ignores it and the next save writes over it");
    }

    StoreCheck check = TryOpen(path, options, log);
    if (!check.damage.empty()) {
        std::string reason = check.damage;
        check = StoreCheck{};  // closes the damaged file before it moves
        std::string error;
        if (!SetAside(path, reason, log, error)) return Refuse(StoreError::Unwritable, error);
        sqlite::Status created = Create(path);
        if (!created.ok()) return Refuse(ErrorOf(created), "cannot create " + path + ": " + created.message);
        check = TryOpen(path, options, log);
        if (!check.damage.empty()) return Refuse(StoreError::Unwritable, "cannot open " + path + ": " + check.damage);
    }
    if (!check.status.ok()) return Refuse(ErrorOf(check.status), "cannot open " + path + ": " + check.status.message);
    WritableOpening opening;
    opening.db = std::move(check.db);
    opening.table = std::move(check.table);
    return opening;
}

StoreOpening OpenSqliteStore(const std::string& path, Log& log, const SqliteStoreOptions& options) {
    if (path == ":memory:") return StoreOpening{MakeMemoryStore(), StoreError::None, {}};
    if (options.readOnly) return OpenReadOnly(path, log);

    fs::path folder = fs::path(path).parent_path();
    std::error_code failure;
    if (!folder.empty() && !fs::is_directory(folder, failure)) {
        fs::create_directories(folder, failure);
        if (failure)
            return Fail(StoreError::Unwritable, "cannot create folder " + folder.string() + ": " + failure.message());
    }

    StoreLock lock;
    std::string lockProblem;
    switch (lock.Acquire(path, lockProblem)) {
        case StoreLock::Result::Held:
            lockProblem.clear();
            break;
        case StoreLock::Result::InUse:
            return Fail(StoreError::InUse, lockProblem);
        case StoreLock::Result::Unwritable:
            break;
    }

    PathInfo look = Look(path);
    if (look.error) return Unreachable(path, look.error);
    if (look.exists && !S_ISREG(look.info.st_mode)) return Fail(StoreError::Unreadable, path + " is not a file");
    AccessCheck access;
    if (look.exists) access = store_files::CheckAccess(path);
    if (access.access == Access::Unreadable) return Denied(path, access);

    if (access.access == Access::ReadOnly) {
        // Read without creating a thing beside it: files made now would be as read-only as the store.
        StoreCheck check = ReadStore(path, log);
        if (check.damage.empty() && !check.status.ok())
            return Fail(ErrorOf(check.status), "cannot read " + path + ": " + check.status.message);
        if (check.damage.empty()) {
            auto store = std::make_unique<SqliteStore>(path, log, options, sqlite::Connection(), std::move(check.table),
                                                       std::move(lock));
            store->WaitForWriteAccess(access.problem, access.fix);
            return StoreOpening{std::move(store), StoreError::None, {}};
        }
        // A damaged file is moved aside as ever, and a new store takes its place.
        std::string error;
        if (!lockProblem.empty()) return Fail(StoreError::Unwritable, lockProblem);
        if (!SetAside(path, check.damage, log, error)) {
            AccessCheck folder = store_files::CheckFolder(path);
            return Fail(StoreError::Unwritable,
                        error + (folder.problem.empty() ? "" : " (" + folder.problem + Mend(folder) + ")"));
        }
    }
    if (!lockProblem.empty()) return Fail(StoreError::Unwritable, lockProblem);

    WritableOpening opening = OpenWritable(path, log, options);
    if (!opening.db) return Fail(opening.error, opening.message);
    auto store = std::make_unique<SqliteStore>(path, log, options, std::move(opening.db), std::move(opening.table),
                                               std::move(lock));
    sqlite::Status started = store->Start();
    if (!started.ok()) return Fail(ErrorOf(started), "cannot write " + path + ": " + started.message);
    return StoreOpening{std::move(store), StoreError::None, {}};
}

}  // namespace islet
