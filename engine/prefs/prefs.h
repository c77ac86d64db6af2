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

#include "engine/core/system.h"

namespace islet {

class Scene;

enum class PrefType { Int, Float };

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
};

// A store that lives only as long as the process (tests, --prefs :memory:).
std::unique_ptr<PreferenceStore> MakeMemoryStore();

// The scene's installed store.
class Prefs : public System {
public:
    explicit Prefs(std::unique_ptr<PreferenceStore> store);
    // The installed store; a memory store is installed on first use when none was.
    static PreferenceStore& Of(Scene& scene);
    static void Install(Scene& scene, std::unique_ptr<PreferenceStore> store);

    PreferenceStore& store() { return *store_; }

private:
    std::unique_ptr<PreferenceStore> store_;
};

}  // namespace islet
