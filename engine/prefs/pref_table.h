#pragma once
// The keys and values of a store, held in memory: every read of the game is
// served from here, and both backends share these semantics.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/prefs/prefs.h"

namespace islet {

struct PrefValue {
    PrefType type = PrefType::Int;
    std::int32_t intValue = 0;
    float floatValue = 0;

    bool operator==(const PrefValue& other) const;  // floats compare bit for bit
};

class PrefTable {
public:
    // Each setter returns false when the key already held exactly this value.
    bool SetInt(const std::string& key, std::int32_t value) { return Set(key, PrefValue{PrefType::Int, value, 0}); }
    bool SetFloat(const std::string& key, float value) { return Set(key, PrefValue{PrefType::Float, 0, value}); }
    bool Set(const std::string& key, const PrefValue& value);

    std::int32_t GetInt(const std::string& key) const {
        auto it = values_.find(key);
        return it != values_.end() && it->second.type == PrefType::Int ? it->second.intValue : 0;
    }
    float GetFloat(const std::string& key) const {
        auto it = values_.find(key);
        return it != values_.end() && it->second.type == PrefType::Float ? it->second.floatValue : 0.0f;
    }
    bool HasKey(const std::string& key) const { return values_.find(key) != values_.end(); }
    const PrefValue* Find(const std::string& key) const;

    void Clear() { values_.clear(); }
    bool empty() const { return values_.empty(); }
    std::size_t size() const { return values_.size(); }

    // Every key, sorted bytewise.
    std::vector<PrefEntry> Entries() const;

private:
    std::unordered_map<std::string, PrefValue> values_;
};

}  // namespace islet
