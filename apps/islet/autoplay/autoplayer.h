#pragma once
// The autoplayer: plays the main game with the inputs a person has (the
// on-screen joystick and taps on the buttons where the canvas lays them out)
// from what a person sees (sight.h). It starts or continues a game from the
// menu, catches slimes, unloads and collects at farms, buys land, buildings,
// upgrades and the market's rows, keeps near a turret at night, heals,
// respawns, takes rewards and leads camp enemies to a turret. A goal that
// makes no progress for a while is put aside for a while.

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "apps/islet/autoplay/sight.h"
#include "engine/core/scene.h"

namespace islet::app::autoplay {

class Autoplayer {
public:
    // With log, a line on standard output each time the goal changes.
    Autoplayer(Scene& scene, bool log);

    // Looks and decides (every few frames), then sets the joystick and the pointer for the coming frame.
    void BeforeFrame(float deltaTime);
    // What it is doing now, in a few words.
    const std::string& goal() const { return goal_.what; }
    // What it pressed on the menu ("starting a new game", "continuing the stored game") since last asked, or "".
    std::string TakeMenuChoice() { return std::exchange(menuChoice_, std::string()); }

private:
    enum class Kind { None, Tap, Catch, Unload, Collect, BuyTile, BuySlot, Upgrade, Market, Heal, Defend, Chest, Roam };
    struct Goal {
        Kind kind = Kind::None;
        std::string key;   // the same thing pursued keeps the same key
        std::string what;  // for the log
        Vec2 target{0, 0};
        float radius = 0.5f;
        bool stay = false;  // standing at the target is the goal (a turret at night, the medbay)
        int price = 0;      // what it costs, for a purchase
    };
    struct Progress {
        std::string key;
        double since = 0;
        double lastProgress = 0;
        float bestDistance = 1e9f;
        int measure = 0;  // a number that moves when the goal gets somewhere (gold, jar, price)
    };
    struct Offer {
        Kind kind = Kind::None;
        std::string key, what;
        int price = 0;
        float weight = 1;
        Vec2 target{0, 0};
        bool needsMore = false;  // the market's rows want more gold than their price
    };

    void Decide(const Sight& sight);
    Goal Choose(const Sight& sight);
    bool TapUi(const Sight& sight);
    void Remember(const Sight& sight);
    std::vector<Offer> Offers(const Sight& sight) const;
    bool Banned(const std::string& key) const;
    void TrackProgress(const Sight& sight);
    void Steer();
    void Tap(const Vec2& screen);

    // Land: squares by their index on the grid.
    using Cell = std::pair<int, int>;
    Cell CellOf(const Vec2& p) const;
    Vec2 CentreOf(const Cell& c) const;
    bool Owned(const Cell& c) const;
    bool OnLand(const Vec2& p) const { return Owned(CellOf(p)); }
    // On the land, clear of its open edges and of the buildings.
    bool Free(const Vec2& p) const;
    // The points to walk through from the player to the target over owned land.
    std::vector<Vec2> Route(const Vec2& from, const Vec2& to) const;

    Scene& scene_;
    bool log_;
    std::string menuChoice_;
    Sight sight_;
    float cellSize_ = 10;
    std::vector<Cell> owned_;
    int sceneIndex_ = -2;  // the build index of the screen last looked at; none yet
    double nextLook_ = 0;
    double nextTap_ = 0;
    bool pointerDown_ = false;
    Vec2 pointerAt_{0, 0};

    Goal goal_;
    Progress progress_;
    std::map<std::string, double> bannedUntil_;
    std::vector<Vec2> route_;
    std::string routedKey_;
    double nextRoute_ = 0;

    // What it learnt by looking at the panels.
    std::map<std::string, int> slotPrices_;     // slot path -> price
    std::map<std::string, int> upgradePrices_;  // building path -> price
    std::map<std::string, bool> maxedOut_;      // building path or market row -> no further upgrade
    std::map<std::string, int> rowPrices_;      // market row -> price
    std::map<std::string, std::string> rowTitles_;
    std::string stepAwayFrom_;  // a building just upgraded: the next one needs a new visit
    Vec2 stepAwayAt_{0, 0};
    // A tile's edge reached without its price draining: walk off and come again.
    int edgePrice_ = -1;
    double edgeSince_ = 0;
    double leaveUntil_ = 0;
    Vec2 leaveTo_{0, 0};

    // Getting unstuck.
    Vec2 lastPosition_{0, 0};
    double lastMoved_ = 0;
    double sidestepUntil_ = 0;
    Vec2 sidestep_{0, 0};
    int sidesteps_ = 0;
};

}  // namespace islet::app::autoplay
