/*
 * Adds a fixed bonus to the shared Crossroad::score, the value FuelBar eases toward. Leaving and
 * entering again scores again.
 */
#include "game/prototypes/runner/hops_points.h"

#include "engine/data/registry.h"
#include "engine/physics/collider.h"
#include "game/prototypes/runner/crossroad.h"

namespace game {

ISLET_REGISTER(HopsPoints) {}

namespace {
constexpr float kPointsPerHop = 10;
}

void HopsPoints::OnTriggerEnter(const islet::Collider &other) {
  if (other.object().CompareTag("Player"))
    Crossroad::score += kPointsPerHop;
}

} // namespace game
