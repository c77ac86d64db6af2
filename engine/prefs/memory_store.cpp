/*
 * Backs preferences with an in-memory table and ties one store to a scene. Prefs::Of and
 * Prefs::Install both look for the scene's Prefs system first and add one only when none is found,
 * so later calls reach the same store.
 */
#include "engine/core/scene.h"
#include "engine/prefs/pref_table.h"
#include "engine/prefs/prefs.h"

namespace islet {
namespace {

class MemoryStore : public PreferenceStore {
public:
    void SetInt(const std::string& key, std::int32_t value) override { table_.SetInt(key, value); }
    void SetFloat(const std::string& key, float value) override { table_.SetFloat(key, value); }
    std::int32_t GetInt(const std::string& key) const override { return table_.GetInt(key); }
    float GetFloat(const std::string& key) const override { return table_.GetFloat(key); }
    bool HasKey(const std::string& key) const override { return table_.HasKey(key); }
    void DeleteAll() override { table_.Clear(); }
    std::vector<PrefEntry> Entries() const override { return table_.Entries(); }

private:
    PrefTable table_;
};

}  // namespace

// The default for stores that cannot fail to save; the string is static because callers get a
// reference.
const std::string& PreferenceStore::saveProblem() const {
    static const std::string none;
    return none;
}

const char* PrefTypeName(PrefType type) {
    return type == PrefType::Int ? "int" : "float";
}

std::unique_ptr<PreferenceStore> MakeMemoryStore() {
    return std::make_unique<MemoryStore>();
}

Prefs::Prefs(std::unique_ptr<PreferenceStore> store) : store_(std::move(store)) {}

PreferenceStore& Prefs::Of(Scene& scene) {
    if (Prefs* installed = scene.GetSystem<Prefs>()) return installed->store();
    return static_cast<Prefs&>(scene.AddSystem(std::make_unique<Prefs>(MakeMemoryStore()))).store();
}

std::vector<SavedValue> Prefs::SavedValuesByKey() const {
    std::vector<SavedValue> values;
    // Entries() returns a fresh vector, which the loop keeps alive, so moving keys out leaves the
    // store untouched.
    for (PrefEntry& e : store_->Entries())
        values.push_back(SavedValue{std::move(e.key), e.type == PrefType::Int, e.intValue, e.floatValue});
    return values;
}

void Prefs::Install(Scene& scene, std::unique_ptr<PreferenceStore> store) {
    // Swapping the store inside the existing Prefs destroys the old one, so references obtained
    // earlier from Of() must not be used afterwards.
    if (Prefs* installed = scene.GetSystem<Prefs>()) {
        *installed = Prefs(std::move(store));
        return;
    }
    scene.AddSystem(std::make_unique<Prefs>(std::move(store)));
}

}  // namespace islet
