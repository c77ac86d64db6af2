#pragma once
// The SQLite store: reads from memory, each write its own committed
// transaction on the game's connection, checkpoints on a thread of its own.

#include <memory>
#include <string>

#include "engine/prefs/checkpointer.h"
#include "engine/prefs/pref_table.h"
#include "engine/prefs/prefs.h"
#include "engine/prefs/sqlite_handles.h"
#include "engine/prefs/store_lock.h"

namespace islet {

// Marks the files of this store ("ISLT") in the database header.
inline constexpr int storeApplicationId = 0x49534C54;

class SqliteStore final : public PreferenceStore {
public:
    SqliteStore(std::string path, Log& log, const SqliteStoreOptions& options, sqlite::Connection db, PrefTable table,
                StoreLock lock);
    ~SqliteStore() override;

    // Prepares the writes and starts the checkpoints; a failure here means the store cannot be written.
    sqlite::Status Start();

    void SetInt(const std::string& key, std::int32_t value) override;
    void SetFloat(const std::string& key, float value) override;
    std::int32_t GetInt(const std::string& key) const override { return table_.GetInt(key); }
    float GetFloat(const std::string& key) const override { return table_.GetFloat(key); }
    bool HasKey(const std::string& key) const override { return table_.HasKey(key); }
    void DeleteAll() override;
    std::vector<PrefEntry> Entries() const override { return table_.Entries(); }

private:
    static int OnCommit(void* self, sqlite3* db, const char* name, int logPages);
    void Save(const std::string& key, const PrefValue& value);
    sqlite::Status SaveOne(const std::string& key, const PrefValue& value);
    sqlite::Status SaveAll();
    void WriteFailed(const sqlite::Status& status);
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
    // A write failed: memory holds what the file lacks, and the next write saves everything.
    bool unsaved_ = false;
};

// Binds a key's bytes as a blob, so every byte is stored as given.
int BindKey(sqlite3_stmt* statement, int index, const std::string& key);
// Reads one row of the prefs table into the table; false when the row's type is unknown.
bool ReadRow(sqlite3_stmt* statement, PrefTable& table);

}  // namespace islet
