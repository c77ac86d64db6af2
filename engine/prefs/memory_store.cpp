#include <map>

#include "engine/core/scene.h"
#include "engine/prefs/prefs.h"

namespace islet {
namespace {

class MemoryStore : public PreferenceStore {
public:
    void SetInt(const std::string& key, std::int32_t value) override { entries_[key] = PrefEntry{key, PrefType::Int, value, 0}; }
    void SetFloat(const std::string& key, float value) override { entries_[key] = PrefEntry{key, PrefType::Float, 0, value}; }
    std::int32_t GetInt(const std::string& key) const override {
        auto it = entries_.find(key);
        return it != entries_.end() && it->second.type == PrefType::Int ? it->second.intValue : 0;
    }
    float GetFloat(const std::string& key) const override {
        auto it = entries_.find(key);
        return it != entries_.end() && it->second.type == PrefType::Float ? it->second.floatValue : 0.0f;
    }
    bool HasKey(const std::string& key) const override { return entries_.count(key) > 0; }
    void DeleteAll() override { entries_.clear(); }
    std::vector<PrefEntry> Entries() const override {
        std::vector<PrefEntry> all;
        for (const auto& [key, entry] : entries_) all.push_back(entry);
        return all;
    }

private:
    std::map<std::string, PrefEntry> entries_;
};

}  // namespace

std::unique_ptr<PreferenceStore> MakeMemoryStore() { return std::make_unique<MemoryStore>(); }

Prefs::Prefs(std::unique_ptr<PreferenceStore> store) : store_(std::move(store)) {}

PreferenceStore& Prefs::Of(Scene& scene) {
    if (Prefs* installed = scene.GetSystem<Prefs>()) return installed->store();
    return static_cast<Prefs&>(scene.AddSystem(std::make_unique<Prefs>(MakeMemoryStore()))).store();
}

void Prefs::Install(Scene& scene, std::unique_ptr<PreferenceStore> store) {
    if (Prefs* installed = scene.GetSystem<Prefs>()) {
        *installed = Prefs(std::move(store));
        return;
    }
    scene.AddSystem(std::make_unique<Prefs>(std::move(store)));
}

}  // namespace islet
