#pragma once
// What a person playing the game sees on one frame: where the visible things
// stand on the island (recognised by what they are), the texts of the labels
// on the screen and over the world, which panels and buttons are shown and
// whether a button takes taps, the health bar's fill and how dark it is.
// Nothing here reads a game component's own state.

#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/scene.h"

namespace islet::app::autoplay {

// A button on the screen: shown when its object is active, with the point to tap in screen pixels.
struct SeenButton {
    bool shown = false;
    bool interactable = false;
    Vec2 tapAt{0, 0};
    std::string text;
};

// A square of land, owned (its floor is shown) or not; an offered one shows its price sign.
struct SeenTile {
    std::string name;
    Vec2 at{0, 0};
    bool owned = false;
    bool offered = false;
    int price = 0;  // as the sign reads
    Vec2 sign{0, 0};
};

enum class SlotKind { Farm, Turret, Medbay, Market, Other };

// The pad of a building not yet built.
struct SeenSlot {
    std::string name;  // the slot's path, to remember it by
    SlotKind kind = SlotKind::Other;
    Vec2 at{0, 0};
};

struct SeenFarm {
    std::string name;
    Vec2 at{0, 0};
    int kept = 0, capacity = 0;  // the capacity label "kept/capacity"
    int waitingGold = 0;         // the gold sign over it
};

struct SeenTurret {
    std::string name;
    Vec2 at{0, 0};
};

// A shared panel with a name, a price and a button (buying a slot, upgrading a building).
struct SeenOfferPanel {
    bool shown = false;
    std::string name;
    int price = -1;  // -1 when the price label shows no number
    SeenButton button;
};

struct SeenMarketRow {
    std::string row;  // which of the menu's rows
    std::string title;
    int price = -1;
    SeenButton button;
};

struct Sight {
    double time = 0;  // the game's clock as a person would count it: seconds since the run began
    // The main menu.
    bool inMenu = false;
    SeenButton newGame, continueGame;

    bool seesPlayer = false;
    Vec2 player{0, 0};
    int gold = 0;
    int jar = 0, jarCapacity = 0;
    float health = 1;   // the health bar's fill, 0..1
    bool dark = false;  // dusk or night: the player's lamp burns bright

    float cellSize = 10;
    std::vector<SeenTile> tiles;
    std::vector<Vec2> ownedLand;  // centres of the owned squares, the start floor among them
    std::vector<Vec2> slimes;     // wild slimes
    std::vector<SeenSlot> slots;
    std::vector<SeenFarm> farms;
    std::vector<SeenTurret> turrets;
    std::optional<Vec2> medbay;
    std::optional<Vec2> market;
    std::vector<Vec2> enemies;
    std::vector<Vec2> chests;
    // Solid things standing on the land (buildings), as their footprints' corners.
    struct Footprint {
        Vec2 min, max;
    };
    std::vector<Footprint> obstacles;

    SeenOfferPanel buyPanel, upgradePanel;
    bool marketMenuShown = false;
    std::vector<SeenMarketRow> marketRows;
    SeenButton respawn;
    std::vector<SeenButton> rewards;
    SeenButton resume;  // the pause menu's
};

// Looks at the scene as the screen shows it now.
Sight Look(Scene& scene);

// The first whole number in a text ("40 coins" -> 40), or fallback.
int NumberIn(const std::string& text, int fallback = -1);

}  // namespace islet::app::autoplay
