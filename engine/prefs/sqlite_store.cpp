#include "engine/prefs/sqlite_store.h"

#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>
#include <thread>
#include <utility>

#include "engine/core/assert.h"
#include "engine/core/log.h"
#include "engine/prefs/sqlite_open.h"
#include "engine/prefs/store_files.h"

namespace islet {
namespace {

// The game's writes wait for the checkpoint thread's rare short hold of the
// log rather than fail, but never long: the limit is in time, since on a busy
// machine each pause lasts far longer than asked.
int WaitBriefly(void*, int attempts) {
    using Clock = std::chrono::steady_clock;
    // SQLite passes 0 attempts on the first call for a lock, which restarts the clock; later calls
    // measure from there. Returning 0 ends the wait, 1 makes SQLite try again.
    thread_local Clock::time_point since;
    if (attempts == 0) since = Clock::now();
    if (Clock::now() - since > std::chrono::milliseconds(200)) return 0;
    std::this_thread::sleep_for(std::chrono::microseconds(50));
    return 1;
}

// Fills parameters 2 and 3 of the upsert; SaveOne binds the key at 1. ReadRow later picks how to
// read the value by the type text.
int BindValue(sqlite3_stmt* statement, const PrefValue& value) {
    if (value.type == PrefType::Int) {
        int code = sqlite3_bind_text(statement, 2, "int", 3, SQLITE_STATIC);
        return code != SQLITE_OK ? code : sqlite3_bind_int(statement, 3, value.intValue);
    }
    int code = sqlite3_bind_text(statement, 2, "float", 5, SQLITE_STATIC);
    if (code != SQLITE_OK) return code;
    // SQLite keeps no NaN (it would store NULL), so NULL stands for it.
    if (std::isnan(value.floatValue)) return sqlite3_bind_null(statement, 3);
    // A double holds every float exactly, so ReadRow's cast back restores the same value.
    return sqlite3_bind_double(statement, 3, static_cast<double>(value.floatValue));
}

// A failure that a new connection may not have: the file was opened read-only, or its logs could not be.
bool NeedsReopening(int code) {
    switch (code & 0xff) {
        case SQLITE_READONLY:
        case SQLITE_CANTOPEN:
        case SQLITE_PERM:
        case SQLITE_AUTH:
            return true;
        default:
            return false;
    }
}

sqlite::Status Run(sqlite3* db, sqlite3_stmt* statement) {
    int code = sqlite3_step(statement);
    // The error is read before the reset, so that no later call on the connection can replace it.
    sqlite::Status status = code == SQLITE_DONE ? sqlite::Status{} : sqlite::LastError(db, code);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return status;
}

}  // namespace

int BindKey(sqlite3_stmt* statement, int index, const std::string& key) {
    // data() is never null, so an empty key binds as empty text, not as NULL; the bytes are stored unchecked.
    return sqlite3_bind_text64(statement, index, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
}

bool ReadRow(sqlite3_stmt* statement, PrefTable& table) {
    const void* bytes = sqlite3_column_blob(statement, 0);
    int length = sqlite3_column_bytes(statement, 0);
    // SQLite returns a null pointer for an empty blob, so null here means the empty key.
    std::string key = bytes ? std::string(static_cast<const char*>(bytes), static_cast<std::size_t>(length)) : "";
    const unsigned char* typeText = sqlite3_column_text(statement, 1);
    std::string type = typeText ? reinterpret_cast<const char*>(typeText) : "";
    if (type == "int") {
        table.SetInt(key, static_cast<std::int32_t>(sqlite3_column_int64(statement, 2)));
        return true;
    }
    if (type == "float") {
        bool isNan = sqlite3_column_type(statement, 2) == SQLITE_NULL;
        table.SetFloat(key, isNan ? std::numeric_limits<float>::quiet_NaN()
                                  : static_cast<float>(sqlite3_column_double(statement, 2)));
        return true;
    }
    return false;
}

SqliteStore::SqliteStore(std::string path, Log& log, const SqliteStoreOptions& options, sqlite::Connection db,
                         PrefTable table, StoreLock lock)
    : path_(std::move(path)),
      log_(log),
      options_(options),
      db_(std::move(db)),
      table_(std::move(table)),
      lock_(std::move(lock)) {}

SqliteStore::~SqliteStore() {
    if (unsaved_ && !options_.readOnly) {
        // A last try: the file may have become writable since the last change.
        nextResume_ = {};
        if (db_ || Resume()) {
            BeforeWrite();
            if (sqlite::Status status = SaveAll(); !status.ok()) whyUnsaved_ = status.message;
        }
        if (unsaved_)
            log_.Error("preference store " + path_ + ": closing with changes that were never saved: " + whyUnsaved_);
    }
    DropConnection();
    lock_.Release();
}

void SqliteStore::DropConnection() {
    checkpointer_.reset();
    if (db_) sqlite3_wal_hook(db_.get(), nullptr, nullptr);
    upsert_.reset();
    deleteAll_.reset();
    // The last connection to close checkpoints the log into the main file and removes it.
    db_.reset();
}

sqlite::Status SqliteStore::Start() {
    if (options_.readOnly || !db_) return {};
    sqlite3* db = db_.get();
    sqlite3_busy_handler(db, &WaitBriefly, nullptr);
    sqlite::Status status =
        sqlite::Prepare(db, "INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?1, ?2, ?3)", upsert_, true);
    if (status.ok()) status = sqlite::Prepare(db, "DELETE FROM prefs", deleteAll_, true);
    if (!status.ok()) return status;

    sqlite::Status started;
    checkpointer_ = Checkpointer::Start(path_, options_.checkpointPages, options_.idleCheckpointMs, started);
    if (checkpointer_) {
        sqlite3_wal_hook(db, &SqliteStore::OnCommit, this);
    } else {
        // Without the thread the log must still be bounded: SQLite checkpoints inside commits.
        log_.Warning("preference store " + path_ + ": no background checkpoints (" + started.message +
                     "); some saves may take longer");
        sqlite3_wal_autocheckpoint(db, options_.checkpointPages);
    }
    return {};
}

void SqliteStore::WaitForWriteAccess(const std::string& problem, const std::string& fix) {
    DropConnection();
    saveProblem_ = "Progress is not being saved: the save " + path_ + ": " + problem + "." +
                   (fix.empty() ? "" : " To mend it: " + fix);
    // A store that keeps failing the same way says so once.
    if (std::exchange(whyUnsaved_, problem) == problem) return;
    log_.Error("preference store " + path_ + " cannot be saved: " + problem +
               ". The game goes on, keeps every change in memory and saves them all as soon as the store can be "
               "written" +
               (fix.empty() ? "" : " (to mend it: " + fix + ")"));
}

// Runs on the committing thread after the commit is done. It is registered only when checkpointer_
// exists, hence no null check; an error code returned here would surface as a failure of the
// statement that committed.
int SqliteStore::OnCommit(void* self, sqlite3*, const char*, int logPages) {
    static_cast<SqliteStore*>(self)->checkpointer_->Committed(logPages);
    return SQLITE_OK;
}

void SqliteStore::SetInt(const std::string& key, std::int32_t value) {
    PrefValue entry{PrefType::Int, value, 0};
    // While unsaved_ is set the file lags behind memory, so the save is retried even when Set
    // returns false.
    if (table_.Set(key, entry) || unsaved_) Save(key, entry);
}

void SqliteStore::SetFloat(const std::string& key, float value) {
    PrefValue entry{PrefType::Float, 0, value};
    if (table_.Set(key, entry) || unsaved_) Save(key, entry);
}

void SqliteStore::DeleteAll() {
    ISLET_ASSERT(!options_.readOnly, "open the store without readOnly to change it");
    bool hadKeys = !table_.empty();
    table_.Clear();
    if (!hadKeys && !unsaved_) return;
    if (!db_) {
        unsaved_ = true;
        if (!Resume()) return;
    }
    BeforeWrite();
    sqlite::Status status = unsaved_ ? SaveAll() : Run(db_.get(), deleteAll_.get());
    if (!status.ok()) WriteFailed(status);
}

void SqliteStore::Save(const std::string& key, const PrefValue& value) {
    ISLET_ASSERT(!options_.readOnly, "open the store without readOnly to change it");
    if (!db_) {
        unsaved_ = true;
        if (!Resume()) return;
    }
    BeforeWrite();
    sqlite::Status status = unsaved_ ? SaveAll() : SaveOne(key, value);
    if (!status.ok()) WriteFailed(status);
}

sqlite::Status SqliteStore::SaveOne(const std::string& key, const PrefValue& value) {
    sqlite3_stmt* statement = upsert_.get();
    int code = BindKey(statement, 1, key);
    if (code == SQLITE_OK) code = BindValue(statement, value);
    if (code != SQLITE_OK) {
        sqlite::Status status = sqlite::LastError(db_.get(), code);
        sqlite3_clear_bindings(statement);
        return status;
    }
    // Outside a transaction this commits on its own; called from SaveAll it joins the open one.
    return Run(db_.get(), statement);
}

sqlite::Status SqliteStore::SaveAll() {
    sqlite3* db = db_.get();
    sqlite::Status status = sqlite::Exec(db, "BEGIN IMMEDIATE");
    if (status.ok()) status = Run(db, deleteAll_.get());
    for (const PrefEntry& entry : table_.Entries()) {
        if (!status.ok()) break;
        status = SaveOne(entry.key, PrefValue{entry.type, entry.intValue, entry.floatValue});
    }
    if (status.ok()) status = sqlite::Exec(db, "COMMIT");
    if (!status.ok()) {
        if (!sqlite3_get_autocommit(db)) sqlite::Exec(db, "ROLLBACK");
        return status;
    }
    unsaved_ = false;
    saveProblem_.clear();
    whyUnsaved_.clear();
    lastResumeFailure_.clear();
    log_.Info("preference store " + path_ + ": saving works again; every key is saved");
    return {};
}

void SqliteStore::WriteFailed(const sqlite::Status& status) {
    if (NeedsReopening(status.code)) {
        // This connection will not write again: the store opens the file anew once it looks writable.
        store_files::AccessCheck access = store_files::CheckAccess(path_);
        bool explained = access.access != store_files::Access::ReadWrite;
        WaitForWriteAccess(explained ? access.problem : "it cannot be written (" + status.message + ")",
                           explained ? access.fix : "");
        unsaved_ = true;
        nextResume_ = Clock::now() + std::chrono::seconds(1);
        return;
    }
    whyUnsaved_ = status.message;
    saveProblem_ = "Progress is not being saved: " + status.message;
    if (unsaved_) return;
    unsaved_ = true;
    log_.Error("preference store " + path_ + ": cannot save (" + status.message +
               "); the game goes on and saves everything with the next change");
}

bool SqliteStore::Resume() {
    // Each change looks at the files (a few system calls); a full opening that failed is not tried again at once.
    if (Clock::now() < nextResume_) return false;
    if (!store_files::MayWrite(path_)) return false;
    if (!lock_.held()) {
        std::string message;
        if (lock_.Acquire(path_, message) != StoreLock::Result::Held) {
            ResumeFailed(message);
            return false;
        }
    }
    WritableOpening opening = OpenWritable(path_, log_, options_);
    if (!opening.db) {
        ResumeFailed(opening.message);
        return false;
    }
    db_ = std::move(opening.db);
    if (sqlite::Status started = Start(); !started.ok()) {
        DropConnection();
        ResumeFailed("cannot write " + path_ + ": " + started.message);
        return false;
    }
    // What the file holds now is replaced by memory, which holds it all and the changes made since.
    unsaved_ = true;
    return true;
}

void SqliteStore::ResumeFailed(const std::string& why) {
    nextResume_ = Clock::now() + std::chrono::seconds(1);
    whyUnsaved_ = why;
    if (why == lastResumeFailure_) return;
    lastResumeFailure_ = why;
    log_.Warning("preference store " + path_ + ": still cannot save: " + why);
}

void SqliteStore::BeforeWrite() {
    if (!checkpointer_) return;
    if (checkpointer_->LogTooLong()) checkpointer_->RewindNow();
    if (checkpointer_->HasProblem()) {
        std::string problem = checkpointer_->TakeProblem();
        if (!problem.empty()) log_.Warning("preference store " + path_ + ": " + problem);
    }
}

}  // namespace islet
