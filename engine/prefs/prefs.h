#pragma once
// The preference store: the game's only save. Ints and floats by string key;
// a missing key reads 0. Every write is committed before the call returns.
//
// The game reaches the running store through Prefs::Of(scene); the program
// installs the store it opened (a SQLite file or a memory store). A scene
// with none installed gets a memory store.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/saved_values.h"
#include "engine/core/system.h"

namespace islet {

class Log;
class Scene;

enum class PrefType { Int, Float };

const char* PrefTypeName(PrefType type);  // "int", "float"

struct PrefEntry {
    std::string key;
    PrefType type = PrefType::Int;
    std::int32_t intValue = 0;
    float floatValue = 0;
};

class PreferenceStore {
public:
    virtual ~PreferenceStore() = default;

    // A key holds one value of one type; setting it as the other type replaces it.
    // Keys are any bytes (spaces, quotes, NULs, non-ASCII), stored as given.
    virtual void SetInt(const std::string& key, std::int32_t value) = 0;
    virtual void SetFloat(const std::string& key, float value) = 0;
    // 0 for a missing key or a key that holds a float.
    virtual std::int32_t GetInt(const std::string& key) const = 0;
    // 0.0 for a missing key or a key that holds an int.
    virtual float GetFloat(const std::string& key) const = 0;
    virtual bool HasKey(const std::string& key) const = 0;
    virtual void DeleteAll() = 0;
    // Every key with its type and value, sorted by key (bytewise).
    virtual std::vector<PrefEntry> Entries() const = 0;
    // Empty while every change reaches the save; otherwise why not and how to mend it, for the player.
    virtual const std::string& saveProblem() const;
};

// A store that lives only as long as the process (tests, --prefs :memory:).
std::unique_ptr<PreferenceStore> MakeMemoryStore();

struct SqliteStoreOptions {
    // Only reads: works while a running game holds the store; never creates,
    // moves or writes anything. Writing to a read-only store is a bug.
    bool readOnly = false;
    // Sync the log on every commit (survives power loss, costs a disk flush per write).
    bool fullSync = false;
    // The background thread checkpoints once the write-ahead log holds this many pages (1 KiB each in
    // stores made since pages shrank, 4 KiB in older ones), and rewinds it at twice that.
    int checkpointPages = 4000;
    // ... and after this long without a write, so a quiet game's saves reach the main file.
    int idleCheckpointMs = 1000;
};

enum class StoreError {
    None,
    InUse,       // another running game holds the store
    Unwritable,  // the folder cannot be created or written, or the disk is full
    Missing,     // read-only open of a store that does not exist
    Unreadable,  // read-only open of a damaged store, a path that is no file, or a busy store
    Denied,      // the store may not be read (permissions): left as it is, the message says how to mend it
};

struct StoreOpening {
    std::unique_ptr<PreferenceStore> store;  // null on failure
    StoreError error = StoreError::None;
    std::string message;  // what went wrong, with the path, for the player or developer
};

// Opens the SQLite store at path (":memory:" gives a memory store), creating
// it and its folder when missing. A damaged file, or one that is not a store,
// is moved aside to "<path>.damaged-<UTC time>" (with its -wal and -shm), the
// move is logged as an error, and the store starts empty. A store the game may
// not read fails with Denied and stays as it is. A store it may read but not
// write opens all the same: the problem is logged as an error and reported by
// saveProblem(), every change is kept in memory, and each change tries again,
// so that all of them are saved once the store can be written. The store holds
// a lock for as long as it is open; the lock dies with the process. log must
// outlive the store. Every line the store logs begins "preference store ".
StoreOpening OpenSqliteStore(const std::string& path, Log& log, const SqliteStoreOptions& options = {});

// The scene's installed store; snapshots show its keys through SavedValues.
class Prefs : public System, public SavedValues {
public:
    explicit Prefs(std::unique_ptr<PreferenceStore> store);
    // The installed store; a memory store is installed on first use when none was.
    static PreferenceStore& Of(Scene& scene);
    static void Install(Scene& scene, std::unique_ptr<PreferenceStore> store);

    PreferenceStore& store() { return *store_; }
    std::vector<SavedValue> SavedValuesByKey() const override;

private:
    std::unique_ptr<PreferenceStore> store_;
};

}  // namespace islet
