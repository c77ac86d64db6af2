/*
 * Holds the table's change detection and its ordered listing. Set relies on the value comparison
 * to tell a real change from a repeated write.
 */
#include "engine/prefs/pref_table.h"

#include <algorithm>
#include <bit>

namespace islet {

bool PrefValue::operator==(const PrefValue& other) const {
    if (type != other.type) return false;
    if (type == PrefType::Int) return intValue == other.intValue;
    // Comparing bits makes 0.0 and -0.0 differ, so that change is stored, while a NaN equals
    // itself when its bits match.
    return std::bit_cast<std::uint32_t>(floatValue) == std::bit_cast<std::uint32_t>(other.floatValue);
}

bool PrefTable::Set(const std::string& key, const PrefValue& value) {
    auto [it, inserted] = values_.try_emplace(key, value);
    if (inserted) return true;
    if (it->second == value) return false;
    it->second = value;
    return true;
}

// The pointer survives later insertions, even when the map rehashes, but Clear invalidates it.
const PrefValue* PrefTable::Find(const std::string& key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

std::vector<PrefEntry> PrefTable::Entries() const {
    std::vector<PrefEntry> entries;
    entries.reserve(values_.size());
    for (const auto& [key, value] : values_) entries.push_back(PrefEntry{key, value.type, value.intValue, value.floatValue});
    // std::string compares as unsigned bytes (char_traits<char>::compare is memcmp).
    std::sort(entries.begin(), entries.end(), [](const PrefEntry& a, const PrefEntry& b) { return a.key < b.key; });
    return entries;
}

}  // namespace islet
