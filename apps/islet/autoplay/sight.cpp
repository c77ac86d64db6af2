/*
 * Turns the current state of a scene into a plain Sight value that holds what a player could see
 * at that moment. Look does the whole job: it first settles whether the main menu is up, then
 * reads the player and the HUD, walks the scene's objects once to sort them into lists, and
 * finally reads the panels. The helpers above it share one convention: an object that is missing
 * or hidden gives an empty result, so their calls can be nested without checks between them.
 * Nothing is kept between calls; each Sight is built from scratch.
 */
#include "apps/islet/autoplay/sight.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

#include "engine/data/object_path.h"
#include "engine/data/registry.h"
#include "engine/physics/colliders.h"
#include "engine/present/light.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text_label.h"

namespace islet::app::autoplay {
namespace {

// Drops the height, so the world's z becomes the y of the result: a position of (3, 1, 5) gives
// (3, 5).
Vec2 Ground(const SceneObject& object) {
    Vec3 p = object.transform().position();
    return {p.x, p.z};
}

// A null type answers no, so a component name without a registered type makes its branch in Look
// fail to match instead of crashing. A disabled component counts as absent.
bool Has(const SceneObject& object, const ComponentType* type) {
    if (!type) return false;
    for (const auto& c : object.components())
        if (c->enabled() && type->isInstance(*c)) return true;
    return false;
}

// A hidden child is reported like a missing one. Look relies on this to read ownership and offers
// from whether a child is active.
SceneObject* Child(SceneObject& object, std::string_view path) {
    SceneObject* found = FindBelow(object, path);
    return found && found->activeInHierarchy() ? found : nullptr;
}

// The text shown on an object: its screen label or its world label, or the first one under it.
std::string TextOn(SceneObject* object) {
    if (!object || !object->activeInHierarchy()) return {};
    if (auto* label = object->GetComponentInChildren<TextLabel>()) return label->text;
    if (auto* label = object->GetComponentInChildren<WorldText>()) return label->text;
    return {};
}

// A button counts as shown when its object is active, it has a screen rectangle and the Button is
// enabled; otherwise the defaults come back. One that is shown but greyed out still has shown set,
// so callers must test interactable as well.
SeenButton ButtonAt(Scene& scene, std::string_view path) {
    SeenButton seen;
    SceneObject* object = FindFromRoots(scene.roots(), path);
    if (!object || !object->activeInHierarchy()) return seen;
    auto* button = object->GetComponent<Button>();
    auto* rect = object->GetComponent<UiRect>();
    if (!button || !rect || !button->isActiveAndEnabled()) return seen;
    seen.shown = true;
    seen.interactable = button->interactable;
    seen.tapAt = rect->screenRect().center();
    seen.text = TextOn(object);
    return seen;
}

// The button decides whether the panel counts as shown. Without it, name stays empty and price
// stays -1, even if the labels could be read.
SeenOfferPanel OfferPanel(Scene& scene, const std::string& panel, const std::string& button) {
    SeenOfferPanel seen;
    seen.button = ButtonAt(scene, panel + "/" + button);
    seen.shown = seen.button.shown;
    if (!seen.shown) return seen;
    seen.name = TextOn(FindFromRoots(scene.roots(), panel + "/Name"));
    seen.price = NumberIn(TextOn(FindFromRoots(scene.roots(), panel + "/Price")));
    return seen;
}

// The jar counter's "caught/room".
void ReadJar(const std::string& text, int& jar, int& capacity) {
    // "3/10" gives jar 3 and capacity 10. Text without a slash gives capacity 0, and empty text,
    // as from a hidden counter, gives 0 for both.
    std::size_t slash = text.find('/');
    jar = NumberIn(text, 0);
    capacity = slash == std::string::npos ? 0 : NumberIn(text.substr(slash + 1), 0);
}

}  // namespace

int NumberIn(const std::string& text, int fallback) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A minus belongs to the number just when a digit follows it: "x -3" gives -3, while in "a
        // - 7" the dash is skipped and the result is 7.
        bool negative = text[i] == '-' && i + 1 < text.size() && std::isdigit(static_cast<unsigned char>(text[i + 1]));
        if (!negative && !std::isdigit(static_cast<unsigned char>(text[i]))) continue;
        return static_cast<int>(std::strtol(text.c_str() + i, nullptr, 10));
    }
    return fallback;
}

// The order matters at the start: the menu test comes first because it ends the call early. A
// field whose object isn't found keeps its default from Sight.
Sight Look(Scene& scene) {
    Sight sight;
    sight.time = scene.time.unscaledTime;
    Registry& registry = Registry::Get();
    // The presence of this object marks the menu, whether or not it is active; ButtonAt then
    // judges separately if it is shown. All the world and HUD fields keep their defaults on this
    // path.
    const auto* menuButton = FindFromRoots(scene.roots(), "/Canvas/NewGameButton");
    if (menuButton) {
        sight.inMenu = true;
        sight.newGame = ButtonAt(scene, "/Canvas/NewGameButton");
        sight.continueGame = ButtonAt(scene, "/Canvas/ContinueButton");
        return sight;
    }
    if (SceneObject* player = scene.FindWithTag("Player"); player && player->activeInHierarchy()) {
        sight.seesPlayer = true;
        sight.player = Ground(*player);
        // An inactive lamp isn't found, so dark stays false; a lit one counts as night from
        // intensity 7 upwards.
        if (SceneObject* lamp = Child(*player, "PlayerLight"))
            if (auto* light = lamp->GetComponent<Light>()) sight.dark = light->intensity >= 7;
    }
    // Counters fall back to 0 when unreadable, unlike panel prices, where -1 keeps "no number"
    // apart from a price of 0.
    sight.gold = NumberIn(TextOn(FindFromRoots(scene.roots(), "/Hud/GoldCounter/Text")), 0);
    ReadJar(TextOn(FindFromRoots(scene.roots(), "/Hud/JarCounter/Text")), sight.jar, sight.jarCapacity);
    if (SceneObject* fill = FindFromRoots(scene.roots(), "/Hud/HealthBar/Fill"))
        if (auto* image = fill->GetComponent<Image>()) sight.health = image->fill();

    // The types are looked up once here, so the walk below compares types instead of searching by
    // name for each object.
    const ComponentType* mapTile = registry.FindComponent("MapTile");
    const ComponentType* slime = registry.FindComponent("SlimeMovement");
    const ComponentType* slot = registry.FindComponent("BuildingHandler");
    const ComponentType* farm = registry.FindComponent("SlimeFarmHandler");
    const ComponentType* turret = registry.FindComponent("Turret");
    const ComponentType* chest = registry.FindComponent("RewardObject");
    const ComponentType* farmLoad = registry.FindComponent("SlimeFarmLoad");
    const ComponentType* turretLoad = registry.FindComponent("TurretLoad");
    const ComponentType* medbayLoad = registry.FindComponent("MedbayLoad");
    const ComponentType* marketLoad = registry.FindComponent("MarketLoad");
    std::vector<Vec2> tileCentres;
    scene.ForEachObject(
        [&](SceneObject& object) {
            if (!object.activeInHierarchy()) return;
            // Buildings stand in the way; the land, the sea's walls and the slimes do not count.
            if (auto* box = object.GetComponent<BoxCollider>(); box && box->enabled() && !box->isTrigger) {
                Bounds b = box->WorldBounds();
                // A box must rise above 0.3 and begin below 2 to block the way at ground level:
                // one from 0 to 3 does, a flat slab with its top at 0 doesn't, nor does a roof
                // that begins at 2.5.
                bool standing = b.max().y > 0.3f && b.min().y < 2.0f;
                // The footprint must measure 1 to 8 on both sides, so a thin 0.5 by 6 fence and a
                // 10 by 10 ground plate are both left out.
                bool buildingSized = b.size().x >= 1 && b.size().z >= 1 && b.size().x <= 8 && b.size().z <= 8;
                if (standing && buildingSized && object.layerName() != "Walkable")
                    sight.obstacles.push_back({{b.min().x, b.min().z}, {b.max().x, b.max().z}});
            }
            // The first matching branch wins, so an object lands in at most one of these lists and
            // the order of the tests matters. The obstacle test above is separate: a building can
            // be an obstacle and a farm at once.
            if (Has(object, mapTile)) {
                SeenTile tile;
                tile.name = object.name;
                tile.at = Ground(object);
                // Ownership is read from the active Floor child, and an offer from the active
                // price marker; the two are independent of each other.
                tile.owned = Child(object, "Floor") != nullptr;
                if (SceneObject* marker = Child(object, "Handler/PriceMarker")) {
                    tile.offered = true;
                    tile.sign = Ground(*marker);
                    tile.price = NumberIn(TextOn(Child(*marker, "Price")), 0);
                }
                tileCentres.push_back(tile.at);
                sight.tiles.push_back(tile);
            } else if (object.tag == "Floor") {
                sight.ownedLand.push_back(Ground(object));
            } else if (object.tag == "Enemy") {
                sight.enemies.push_back(Ground(object));
            } else if (object.tag == "MedBay") {
                // There is room for one position here and for the market, so with several such
                // objects the last one visited stays.
                sight.medbay = Ground(object);
            } else if (object.tag == "Market") {
                sight.market = Ground(object);
            } else if (Has(object, slime)) {
                sight.slimes.push_back(Ground(object));
            } else if (Has(object, slot)) {
                SeenSlot seen;
                // The pad's parent carries the name and the load component that tells the kind,
                // while the position is the pad's own. A pad without a parent stands in for both.
                SceneObject* root = object.parent() ? object.parent() : &object;
                seen.name = root->Path();
                seen.at = Ground(object);
                // Tested in this order, so a root with two load components takes the first match;
                // one with none becomes Other.
                seen.kind = Has(*root, farmLoad)     ? SlotKind::Farm
                            : Has(*root, turretLoad) ? SlotKind::Turret
                            : Has(*root, medbayLoad) ? SlotKind::Medbay
                            : Has(*root, marketLoad) ? SlotKind::Market
                                                     : SlotKind::Other;
                sight.slots.push_back(seen);
            } else if (Has(object, farm)) {
                SeenFarm seen;
                seen.name = object.Path();
                seen.at = Ground(object);
                std::string capacity = TextOn(Child(object, "Capacity"));
                // A label "2/5" sets kept to 2 and capacity to 5; a hidden label leaves both at 0.
                ReadJar(capacity, seen.kept, seen.capacity);
                seen.waitingGold = NumberIn(TextOn(Child(object, "GoldSign/Text")), 0);
                sight.farms.push_back(seen);
            } else if (Has(object, turret)) {
                sight.turrets.push_back({object.Path(), Ground(object)});
            } else if (Has(object, chest)) {
                sight.chests.push_back(Ground(object));
            }
        },
        false);
    // The squares of land are as far apart as the nearest two tiles.
    float nearest = 0;
    // Compares each pair once. Centres at 0, 10 and 20 along a line give distances 10, 20 and 10,
    // so the result is 10.
    for (std::size_t i = 0; i < tileCentres.size(); ++i)
        for (std::size_t j = i + 1; j < tileCentres.size(); ++j) {
            float d = glm::length(tileCentres[i] - tileCentres[j]);
            // Distances up to 0.5 are ignored so that tiles on the same spot can't shrink the cell
            // to almost nothing. A nearest of 0 means that no pair has been accepted yet.
            if (d > 0.5f && (nearest == 0 || d < nearest)) nearest = d;
        }
    // With fewer than two usable tiles the default cell size stays.
    if (nearest > 0) sight.cellSize = nearest;

    sight.buyPanel = OfferPanel(scene, "/Hud/BuyPanel", "BuyButton");
    sight.upgradePanel = OfferPanel(scene, "/Hud/UpgradePanel", "UpgradeButton");
    if (SceneObject* menu = FindFromRoots(scene.roots(), "/Hud/Market/Menu"); menu && menu->activeInHierarchy()) {
        sight.marketMenuShown = true;
        // Each row is added even if its button isn't shown, so an open menu yields three entries
        // in this order; callers must check button.shown.
        for (const char* row : {"JarRow", "VacuumRow", "CompanionRow"}) {
            SeenMarketRow seen;
            seen.row = row;
            std::string path = std::string("/Hud/Market/Menu/") + row;
            seen.button = ButtonAt(scene, path);
            seen.title = TextOn(FindFromRoots(scene.roots(), path + "/Title"));
            seen.price = NumberIn(TextOn(FindFromRoots(scene.roots(), path + "/Price")));
            sight.marketRows.push_back(seen);
        }
    }
    sight.respawn = ButtonAt(scene, "/Hud/RespawnPanel/RespawnButton");
    for (const char* reward : {"SpeedButton", "HealthButton"}) {
        SeenButton button = ButtonAt(scene, std::string("/Hud/Rewards/Panel/") + reward);
        // Unlike the market rows, hidden rewards are left out, so an index in this list doesn't
        // identify a particular reward.
        if (button.shown) sight.rewards.push_back(button);
    }
    sight.resume = ButtonAt(scene, "/Hud/Pause/PausePanel/Box/ResumeButton");
    return sight;
}

}  // namespace islet::app::autoplay
