#pragma once
// The SQLite store: reads from memory, each write its own committed
// transaction on the game's connection, checkpoints on a thread of its own.
//
// Memory is ahead of the file after a write that failed, and for as long as
// the file cannot be written at all (the store then holds no connection).
// Either way the next change saves every key, so nothing set meanwhile is
// lost; a store without a connection first opens the file again, which it
// tries at each change once the file looks writable.

#include <chrono>
#include <memory>
#include <string>

#include "engine/prefs/checkpointer.h"
#include "engine/prefs/pref_table.h"
#include "engine/prefs/prefs.h"
#include "engine/prefs/sqlite_handles.h"
#include "engine/prefs/store_lock.h"
#include "engine/prefs/store_schema.h"

namespace islet {

class SqliteStore final : public PreferenceStore {
public:
    // db is null for a store whose file cannot be written yet (see WaitForWriteAccess).
    SqliteStore(std::string path, Log& log, const SqliteStoreOptions& options, sqlite::Connection db, PrefTable table,
                StoreLock lock);
    ~SqliteStore() override;

    // Prepares the writes and starts the checkpoints; a failure here means the store cannot be written.
    sqlite::Status Start();
    // The file cannot be written (problem says why, fix how to mend it): logs it and keeps changes in memory.
    void WaitForWriteAccess(const std::string& problem, const std::string& fix);

    void SetInt(const std::string& key, std::int32_t value) override;
    void SetFloat(const std::string& key, float value) override;
    std::int32_t GetInt(const std::string& key) const override { return table_.GetInt(key); }
    float GetFloat(const std::string& key) const override { return table_.GetFloat(key); }
    bool HasKey(const std::string& key) const override { return table_.HasKey(key); }
    void DeleteAll() override;
    std::vector<PrefEntry> Entries() const override { return table_.Entries(); }
    const std::string& saveProblem() const override { return saveProblem_; }

private:
    using Clock = std::chrono::steady_clock;

    static int OnCommit(void* self, sqlite3* db, const char* name, int logPages);
    void Save(const std::string& key, const PrefValue& value);
    sqlite::Status SaveOne(const std::string& key, const PrefValue& value);
    sqlite::Status SaveAll();
    void WriteFailed(const sqlite::Status& status);
    // Opens the file for writing again; true when the store has its connection back.
    bool Resume();
    void ResumeFailed(const std::string& why);
    void DropConnection();
    // Rewinds a log the checkpoints could not keep short; reports their problems.
    void BeforeWrite();

    std::string path_;
    Log& log_;
    SqliteStoreOptions options_;
    sqlite::Connection db_;
    PrefTable table_;
    StoreLock lock_;
    sqlite::Statement upsert_;
    sqlite::Statement deleteAll_;
    std::unique_ptr<Checkpointer> checkpointer_;
    // A write failed or the file cannot be written: memory holds what the file lacks, and the next write saves
    // everything.
    bool unsaved_ = false;
    std::string saveProblem_;  // for the player, with the mend
    std::string whyUnsaved_;   // for the log
    Clock::time_point nextResume_{};
    std::string lastResumeFailure_;
};

// Binds a key's bytes as text, so every byte is stored as given.
int BindKey(sqlite3_stmt* statement, int index, const std::string& key);
// Reads one row of the prefs table into the table; false when the row's type is unknown.
bool ReadRow(sqlite3_stmt* statement, PrefTable& table);

}  // namespace islet
