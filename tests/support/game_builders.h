#pragma once
// Small scene builders for the game's component tests: the pieces many
// fixtures stand on (the ledger, the hub, the player's body, the buy panel,
// a camera with a screen canvas, a farm, colours), each made the way the
// island lays it out and no further.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/scene.h"

namespace islet {
class AnimationController;
class BoxCollider;
class Camera;
class Collider;
class Light;
class Material;
class ParticleEffect;
class TextLabel;
class UiRect;
class WaterSurface;
}  // namespace islet

namespace game {
class BuildingByingHandler;
class DayNightCycle;
class GameManager;
class Player;
class ScoreHandler;
class SlimeFarmHandler;
class SlimeFarmLoad;
}  // namespace game

namespace game::testing {

// The ledger, on an object of its own.
ScoreHandler* AddLedger(islet::Scene& scene, const std::string& name = "Ledger");
// The hub, on an object of its own.
GameManager* AddHub(islet::Scene& scene, const std::string& name = "Hub");
// An object tagged "Player" with a box collider, the side that trigger volumes and bumps see.
islet::BoxCollider* AddPlayerBody(islet::Scene& scene, const islet::Vec3& at = {0, 0, 0});
// An object with the tag and a sphere collider, to hand to a trigger or collision handler.
islet::Collider& AddTagged(islet::Scene& scene, const std::string& tag);

// The shared buy panel "BuyPanel" with its buy button, price label and name label.
BuildingByingHandler* AddBuyPanel(islet::Scene& scene);

// A main camera at the origin looking along +z, and a screen canvas "Hud" filling the screen.
struct Screen {
    islet::Camera* camera = nullptr;
    islet::SceneObject* canvas = nullptr;
    islet::UiRect* canvasRect = nullptr;
};
Screen AddScreen(islet::Scene& scene);

// The smallest farm slime template the farm accepts: detached, switched off, its second child
// carrying the renderer the farm colours.
islet::SceneObject* MakeFarmSlimeTemplate(islet::Scene& scene);

// A farm as the island lays it out: a slot "FarmSlot" carrying the loader with id, the working
// building "Farm" under it with its 6 x 6 pen box and the farm (capacity 4, obstacles on the layer
// "Obstacle", which the scene must have, a capacity label, the smallest slime template). The building
// is switched off before its components are added unless built is set.
struct Farm {
    islet::SceneObject* slot = nullptr;
    SlimeFarmLoad* load = nullptr;
    islet::SceneObject* building = nullptr;
    SlimeFarmHandler* handler = nullptr;
};
Farm AddFarm(islet::Scene& scene, int id, bool built);

// The clock with what it drives: the dial, the sun, the player's light, the sea and the announcement
// (a label with its fade). Days last 10 s, a switch 1 s; the day and night water colours differ.
struct Clock {
    DayNightCycle* clock = nullptr;
    islet::SceneObject* dial = nullptr;
    islet::Light* sun = nullptr;
    islet::Light* carried = nullptr;
    islet::WaterSurface* sea = nullptr;
    islet::TextLabel* label = nullptr;
};
Clock AddClock(islet::Scene& scene);

// The player standing on a 40 x 40 floor on the layer "Walkable" (which the scene must have), steered
// by a joystick: its character mover, ground check, "Run" and "Die" parameters, coin effect, market
// menu and healing effect (both switched off).
struct WalkingPlayer {
    islet::SceneObject* body = nullptr;
    Player* player = nullptr;
    islet::AnimationController* anim = nullptr;
    islet::ParticleEffect* coins = nullptr;
    islet::SceneObject* marketMenu = nullptr;
    islet::SceneObject* healthVfx = nullptr;
};
WalkingPlayer AddWalkingPlayer(islet::Scene& scene);

// Named materials that live as long as the palette.
class Palette {
public:
    islet::Material* operator()(const std::string& name);

private:
    std::vector<std::unique_ptr<islet::Material>> colors_;
};

}  // namespace game::testing
