/*
 * Builds the small pieces of a scene that component tests stand on, from a single ledger to a
 * farm, a clock or a player on a floor. Each builder creates objects in the scene it is given,
 * adds their components, sets the pointers between them by hand and returns plain pointers, which
 * the caller must not delete. Nothing is shared between calls, so calling a builder twice makes a
 * second set with the same names. The farm and the walking player look up layers by name, so the
 * scene needs those layers first. Within a builder the order counts where an object must be
 * inactive or complete before the next step.
 */
#include "tests/support/game_builders.h"

#include "engine/physics/character_mover.h"
#include "engine/physics/colliders.h"
#include "engine/present/animation_controller.h"
#include "engine/present/camera.h"
#include "engine/present/light.h"
#include "engine/present/material.h"
#include "engine/present/particle_effect.h"
#include "engine/present/renderer.h"
#include "engine/present/water_surface.h"
#include "engine/ui/canvas.h"
#include "engine/ui/joystick.h"
#include "engine/ui/text_label.h"
#include "game/common/game_manager.h"
#include "game/common/score_handler.h"
#include "game/defence/day_night_cycle.h"
#include "game/player/player.h"
#include "game/progress/fade_text.h"
#include "game/slimes/slime_farm_handler.h"
#include "game/slimes/slime_farm_load.h"
#include "game/world/building_handler.h"

namespace game::testing {

using islet::SceneObject;

ScoreHandler* AddLedger(islet::Scene& scene, const std::string& name) {
    return scene.CreateObject(name)->AddComponent<ScoreHandler>();
}

GameManager* AddHub(islet::Scene& scene, const std::string& name) {
    return scene.CreateObject(name)->AddComponent<GameManager>();
}

islet::BoxCollider* AddPlayerBody(islet::Scene& scene, const islet::Vec3& at) {
    SceneObject* player = scene.CreateObject("Player");
    player->tag = "Player";
    player->transform().localPosition = at;
    return player->AddComponent<islet::BoxCollider>();
}

// The tag doubles as the object's name.
islet::Collider& AddTagged(islet::Scene& scene, const std::string& tag) {
    SceneObject* other = scene.CreateObject(tag);
    other->tag = tag;
    return *other->AddComponent<islet::SphereCollider>();
}

// The button and both labels are children of the panel object, and the handler reaches them only
// through the three pointers set here.
BuildingByingHandler* AddBuyPanel(islet::Scene& scene) {
    SceneObject* hud = scene.CreateObject("BuyPanel");
    auto* panel = hud->AddComponent<BuildingByingHandler>();
    panel->buyButton = scene.CreateObject("BuyButton", &hud->transform());
    panel->price = scene.CreateObject("Price", &hud->transform())->AddComponent<islet::TextLabel>();
    panel->buildingName = scene.CreateObject("Name", &hud->transform())->AddComponent<islet::TextLabel>();
    return panel;
}

Screen AddScreen(islet::Scene& scene) {
    Screen screen;
    SceneObject* camera = scene.CreateObject("Main Camera");
    camera->tag = "MainCamera";
    screen.camera = camera->AddComponent<islet::Camera>();
    screen.canvas = scene.CreateObject("Hud");
    screen.canvas->AddComponent<islet::Canvas>();
    screen.canvasRect = screen.canvas->AddComponent<islet::UiRect>();
    return screen;
}

SceneObject* MakeFarmSlimeTemplate(islet::Scene& scene) {
    SceneObject* slime = scene.CreateDetached("FarmSlime");
    slime->SetActive(false);
    // Attached before Body so that Body ends up as the second child, the one whose renderer the
    // farm colours. Swapping the two would put the renderer in the wrong place.
    scene.CreateDetached("Part")->transform().SetParent(&slime->transform());
    SceneObject* body = scene.CreateDetached("Body");
    body->transform().SetParent(&slime->transform());
    body->AddComponent<islet::MeshRenderer>();
    return slime;
}

Farm AddFarm(islet::Scene& scene, int id, bool built) {
    Farm farm;
    farm.slot = scene.CreateObject("FarmSlot");
    farm.load = farm.slot->AddComponent<SlimeFarmLoad>();
    farm.load->id = id;
    farm.building = scene.CreateObject("Farm", &farm.slot->transform());
    // Set before any component is added, so with built false the components join a building that
    // is already off.
    farm.building->SetActive(built);
    farm.building->AddComponent<islet::BoxCollider>()->size = {6, 1, 6};
    farm.handler = farm.building->AddComponent<SlimeFarmHandler>();
    farm.handler->load = farm.load;
    farm.handler->slimeCapacity = 4;
    farm.handler->mask = islet::LayerMask::Of(scene.LayerIndex("Obstacle"));
    // Created at the root rather than under the building, so switching the building on or off does
    // not switch the label.
    farm.handler->capacityText = scene.CreateObject("CapacityText")->AddComponent<islet::WorldText>();
    farm.handler->slimeTemplate = MakeFarmSlimeTemplate(scene);
    // The second half of a two-way link: the handler already points at the loader, but the loader
    // can only be pointed back once the handler exists.
    farm.load->farmHandler = farm.handler;
    return farm;
}

Clock AddClock(islet::Scene& scene) {
    Clock c;
    c.dial = scene.CreateObject("Dial");
    c.clock = scene.CreateObject("Clock")->AddComponent<DayNightCycle>();
    c.clock->dayNightUI = c.dial;
    c.sun = scene.CreateObject("Sun")->AddComponent<islet::Light>();
    c.carried = scene.CreateObject("PlayerLight")->AddComponent<islet::Light>();
    c.sea = scene.CreateObject("Sea")->AddComponent<islet::WaterSurface>();
    SceneObject* announcement = scene.CreateObject("Announcement");
    c.label = announcement->AddComponent<islet::TextLabel>();
    // fadeText is a component type here, while the clock has a field of the same name that holds
    // the label. The clock gets both the announcement object and its label, so the two must stay
    // on one object.
    announcement->AddComponent<fadeText>();
    c.clock->lightObject = c.sun;
    c.clock->playerLight = c.carried;
    c.clock->water = c.sea;
    c.clock->fadeTextObj = announcement;
    c.clock->fadeText = c.label;
    c.clock->dayNightLengthInSeconds = 10;
    c.clock->immediateSwitchSpeed = 1;
    // The two colours differ in green and blue, so a test can tell from the water which one was
    // applied.
    c.clock->dayWaterColor = islet::Color(0, 0.5f, 1);
    c.clock->nightWaterColor = islet::Color(0, 0, 0.25f);
    return c;
}

WalkingPlayer AddWalkingPlayer(islet::Scene& scene) {
    using namespace islet;
    WalkingPlayer w;
    SceneObject* floor = scene.CreateObject("Floor");
    floor->layer = scene.LayerIndex("Walkable");
    // The box is 1 high and centred at -0.5, so its top lies at y = 0.
    floor->transform().SetPosition({0, -0.5f, 0});
    floor->AddComponent<BoxCollider>()->size = Vec3(40, 1, 40);
    auto* joystick = scene.CreateObject("Joystick")->AddComponent<Joystick>();
    w.marketMenu = scene.CreateObject("MarketMenu");
    w.marketMenu->SetActive(false);
    w.healthVfx = scene.CreateObject("HealthVFX");
    w.healthVfx->SetActive(false);

    // Built detached and attached whole, as a scene load brings it.
    w.body = scene.CreateDetached("Player");
    w.body->tag = "Player";
    // The mover is 1.8 high with its centre at 0.9, so its bottom is at the body's own origin,
    // 0.02 above the floor. That is well within the ground distance of 0.2 set below.
    w.body->transform().SetPosition({0, 0.02f, 0});
    auto* mover = w.body->AddComponent<CharacterMover>();
    mover->radius = 0.4f;
    mover->height = 1.8f;
    mover->center = Vec3(0, 0.9f, 0);
    SceneObject* feet = scene.CreateDetached("GroundCheck");
    feet->transform().SetParent(&w.body->transform(), false);
    SceneObject* coinObject = scene.CreateDetached("Coins");
    coinObject->transform().SetParent(&w.body->transform(), false);
    w.coins = coinObject->AddComponent<ParticleEffect>();
    w.anim = w.body->AddComponent<AnimationController>();
    // Both start at 0, which is false for a Bool: neither running nor dead.
    w.anim->parameters = {AnimationParameter{"Run", AnimationParameterKind::Bool, 0},
                          AnimationParameter{"Die", AnimationParameterKind::Bool, 0}};
    w.player = w.body->AddComponent<Player>();
    w.player->anim = w.anim;
    w.player->controller = mover;
    w.player->groundCheck = &feet->transform();
    w.player->groundDistance = 0.2f;
    // Must name the same layer as the floor above, or the ground check would not count the floor
    // as ground.
    w.player->groundMask = LayerMask::Of(scene.LayerIndex("Walkable"));
    w.player->joystick = joystick;
    w.player->Coins = w.coins;
    w.player->marketMenu = w.marketMenu;
    w.player->HealthVFX = w.healthVfx;
    // Comes last, once every pointer is set, so the scene never holds a half-wired player. The
    // null parent makes it a root object.
    scene.Attach(*w.body, nullptr);
    return w;
}

// Every call makes a new material, even for a name used before, so a test that compares pointers
// must keep the one it got. Holding them by unique_ptr keeps earlier pointers valid when the
// vector grows.
islet::Material* Palette::operator()(const std::string& name) {
    colors_.push_back(std::make_unique<islet::Material>());
    colors_.back()->name = name;
    return colors_.back().get();
}

}  // namespace game::testing
