#pragma once
// Reading back what a save holds. The store keeps any int or float under any
// key, so a restore meets values no play writes: the int limits, a float
// under an int key or an int under a float key, NaN, infinities. Each reader
// here gives the game a value it can work with and names every value it had
// to replace in one warning.

#include <string>

namespace islet {
class Scene;
}

namespace game {

// The int stored under key, or fallback when the key is missing. A float stored in its place counts
// by its whole part (held to the int range), or as missing when it is not finite; either way with a
// warning naming the key.
int ReadStoredInt(islet::Scene& scene, const std::string& key, int fallback);
// As above, then held to [lo, hi]: a value outside reads as the nearer end, with a warning naming the
// key, the stored value and the end it was read as.
int ReadStoredInt(islet::Scene& scene, const std::string& key, int fallback, int lo, int hi);
// The float stored under key, or fallback when the key is missing. An int stored in its place counts
// as that number, with a warning; a value that is not finite or lies outside [lo, hi] reads as
// fallback, with a warning naming the key and the stored value.
float ReadStoredFloat(islet::Scene& scene, const std::string& key, float fallback, float lo, float hi);

}  // namespace game
