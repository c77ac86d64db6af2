#pragma once
// SavedValues: what the scene's save holds, as state snapshots show it. The
// system that keeps the save implements it, so snapshots read the save
// without knowing how or where it is stored.

#include <cstdint>
#include <string>
#include <vector>

namespace islet {

struct SavedValue {
    std::string key;
    bool isInt = true;  // an int, or else a float
    std::int32_t intValue = 0;
    float floatValue = 0;
};

class SavedValues {
public:
    virtual ~SavedValues() = default;
    // Every saved key with its value, sorted by key (bytewise).
    virtual std::vector<SavedValue> SavedValuesByKey() const = 0;
};

}  // namespace islet
