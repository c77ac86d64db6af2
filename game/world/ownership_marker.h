#pragma once
// The presence keys that remember a bought building: a save component on the
// working building marks its slot owned the first time it runs, and a load
// component on the slot unlocks it again at the next start.

#include <string>

namespace islet {
class Scene;
}

namespace game {

class BuildingHandler;

// Stores id under key unless the key is already there.
void MarkOwned(islet::Scene& scene, const std::string& key, int id);
// Unlocks the slot without payment when key is stored.
void RestoreIfOwned(islet::Scene& scene, const std::string& key, BuildingHandler* slot);

}  // namespace game
