#include "game/common/stored_values.h"

#include <fmt/format.h>

#include <cmath>
#include <limits>

#include "engine/core/scene.h"
#include "engine/prefs/prefs.h"

namespace game {

namespace {

// The store reads 0 for a key of the other type, so a key that reads 0 as its own type and non-zero
// as the other holds the other type. (NaN compares unequal to 0 and counts as a float.)
bool HoldsFloat(const islet::PreferenceStore& prefs, const std::string& key) {
    return prefs.GetInt(key) == 0 && prefs.GetFloat(key) != 0;
}

bool HoldsInt(const islet::PreferenceStore& prefs, const std::string& key) {
    return prefs.GetFloat(key) == 0 && prefs.GetInt(key) != 0;
}

// The whole part of a finite value, held to the int range.
int WholePart(float value) {
    constexpr double lo = std::numeric_limits<int>::min();
    constexpr double hi = std::numeric_limits<int>::max();
    const double whole = std::trunc(static_cast<double>(value));
    return static_cast<int>(whole < lo ? lo : whole > hi ? hi : whole);
}

}  // namespace

int ReadStoredInt(islet::Scene& scene, const std::string& key, int fallback) {
    const islet::PreferenceStore& prefs = islet::Prefs::Of(scene);
    if (!prefs.HasKey(key)) return fallback;
    if (!HoldsFloat(prefs, key)) return prefs.GetInt(key);
    const float stored = prefs.GetFloat(key);
    const int read = std::isfinite(stored) ? WholePart(stored) : fallback;
    scene.log.Warning(fmt::format("{} holds the float {} where a whole number belongs; read as {}", key, stored, read));
    return read;
}

int ReadStoredInt(islet::Scene& scene, const std::string& key, int fallback, int lo, int hi) {
    const int stored = ReadStoredInt(scene, key, fallback);
    if (stored >= lo && stored <= hi) return stored;
    const int read = stored < lo ? lo : hi;
    scene.log.Warning(fmt::format("{} holds {}, outside {} to {}; read as {}", key, stored, lo, hi, read));
    return read;
}

float ReadStoredFloat(islet::Scene& scene, const std::string& key, float fallback, float lo, float hi) {
    const islet::PreferenceStore& prefs = islet::Prefs::Of(scene);
    if (!prefs.HasKey(key)) return fallback;
    const bool heldAsInt = HoldsInt(prefs, key);
    const float stored = heldAsInt ? static_cast<float>(prefs.GetInt(key)) : prefs.GetFloat(key);
    const bool usable = std::isfinite(stored) && stored >= lo && stored <= hi;
    if (usable && !heldAsInt) return stored;
    const float read = usable ? stored : fallback;
    scene.log.Warning(fmt::format("{} holds the {} {} where a float from {} to {} belongs; read as {}", key,
                                  heldAsInt ? "int" : "float", stored, lo, hi, read));
    return read;
}

}  // namespace game
