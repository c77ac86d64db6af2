#include "apps/islet/autoplay/autoplayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <set>

#include "engine/input/input.h"

namespace islet::app::autoplay {
namespace {

constexpr double kLookEvery = 0.1;       // seconds between two looks at the screen
constexpr double kGiveUpAfter = 12;      // seconds without progress before a goal is put aside
constexpr double kPutAsideFor = 40;      // and for how long
constexpr float kLowHealth = 0.55f;      // heal below this by day
constexpr float kVeryLowHealth = 0.35f;  // and below this even at night

float Distance(const Vec2& a, const Vec2& b) {
    return glm::length(a - b);
}

// The one nearest to p, or nullptr.
template <class T, class Where>
const T* Nearest(const std::vector<T>& things, const Vec2& p, Where where) {
    const T* best = nullptr;
    float bestDistance = 0;
    for (const T& thing : things) {
        float d = Distance(where(thing), p);
        if (!best || d < bestDistance) {
            best = &thing;
            bestDistance = d;
        }
    }
    return best;
}

}  // namespace

Autoplayer::Autoplayer(Scene& scene, bool log) : scene_(scene), log_(log) {}

void Autoplayer::BeforeFrame(float) {
    Input& input = Input::Of(scene_);
    if (pointerDown_) {
        input.SetPointer(pointerAt_, false);
        pointerDown_ = false;
    }
    const double now = scene_.time.unscaledTime;
    // A new screen is looked at for a moment before anything on it is pressed: its first frames decide
    // what it offers (the menu greys out Continue when nothing is stored).
    if (scene_.buildIndex() != sceneIndex_ || scene_.time.frameCount < 2) {
        sceneIndex_ = scene_.buildIndex();
        nextLook_ = now + 0.25;
        nextTap_ = std::max(nextTap_, now + 0.25);
    }
    if (now + 1e-9 >= nextLook_) {
        nextLook_ = now + kLookEvery;
        sight_ = Look(scene_);
        Decide(sight_);
    }
    Steer();
}

void Autoplayer::Tap(const Vec2& screen) {
    Input::Of(scene_).SetPointer(screen, true);
    pointerDown_ = true;
    pointerAt_ = screen;
    nextTap_ = scene_.time.unscaledTime + 0.35;
}

Autoplayer::Cell Autoplayer::CellOf(const Vec2& p) const {
    return {static_cast<int>(std::lround(p.x / cellSize_)), static_cast<int>(std::lround(p.y / cellSize_))};
}

Vec2 Autoplayer::CentreOf(const Cell& c) const {
    return {static_cast<float>(c.first) * cellSize_, static_cast<float>(c.second) * cellSize_};
}

bool Autoplayer::Owned(const Cell& c) const {
    return std::find(owned_.begin(), owned_.end(), c) != owned_.end();
}

bool Autoplayer::Free(const Vec2& p) const {
    constexpr float kClear = 0.55f;  // the player's reach around its middle, and a little more
    Cell c = CellOf(p);
    if (!Owned(c)) return false;
    Vec2 d = p - CentreOf(c);
    float edge = cellSize_ * 0.5f - kClear;
    if ((d.x > edge && !Owned({c.first + 1, c.second})) || (d.x < -edge && !Owned({c.first - 1, c.second})) ||
        (d.y > edge && !Owned({c.first, c.second + 1})) || (d.y < -edge && !Owned({c.first, c.second - 1})))
        return false;
    for (const Sight::Footprint& o : sight_.obstacles)
        if (p.x > o.min.x - kClear && p.x < o.max.x + kClear && p.y > o.min.y - kClear && p.y < o.max.y + kClear)
            return false;
    return true;
}

// A walk over a fine grid of the owned land around the buildings, straightened where the way is clear.
// A target the grid cannot reach (inside a farm's fence, at a tile's very edge) is walked at straight
// from the nearest point that can.
std::vector<Vec2> Autoplayer::Route(const Vec2& from, const Vec2& to) const {
    if (owned_.empty()) return {to};
    constexpr float kStep = 0.5f;
    int minX = owned_.front().first, maxX = minX, minZ = owned_.front().second, maxZ = minZ;
    for (const Cell& c : owned_) {
        minX = std::min(minX, c.first), maxX = std::max(maxX, c.first);
        minZ = std::min(minZ, c.second), maxZ = std::max(maxZ, c.second);
    }
    const Vec2 origin((static_cast<float>(minX) - 0.5f) * cellSize_, (static_cast<float>(minZ) - 0.5f) * cellSize_);
    const int width = static_cast<int>(std::ceil(static_cast<float>(maxX - minX + 1) * cellSize_ / kStep));
    const int depth = static_cast<int>(std::ceil(static_cast<float>(maxZ - minZ + 1) * cellSize_ / kStep));
    auto pointOf = [&](int i) {
        return origin +
               Vec2((static_cast<float>(i % width) + 0.5f) * kStep, (static_cast<float>(i / width) + 0.5f) * kStep);
    };
    auto indexOf = [&](const Vec2& p) {
        int x = std::clamp(static_cast<int>((p.x - origin.x) / kStep), 0, width - 1);
        int z = std::clamp(static_cast<int>((p.y - origin.y) / kStep), 0, depth - 1);
        return z * width + x;
    };
    std::vector<char> open(static_cast<std::size_t>(width * depth));
    for (int i = 0; i < width * depth; ++i) open[static_cast<std::size_t>(i)] = Free(pointOf(i)) ? 1 : 0;
    const int start = indexOf(from), goal = indexOf(to);
    std::vector<int> cameFrom(open.size(), -1);
    std::deque<int> queue{start};
    cameFrom[static_cast<std::size_t>(start)] = start;
    int best = start;
    float bestDistance = Distance(pointOf(start), to);
    while (!queue.empty()) {
        int i = queue.front();
        queue.pop_front();
        if (i == goal) {
            best = i;
            break;
        }
        int x = i % width, z = i / width;
        for (int dz = -1; dz <= 1; ++dz)
            for (int dx = -1; dx <= 1; ++dx) {
                int nx = x + dx, nz = z + dz;
                if ((dx == 0 && dz == 0) || nx < 0 || nz < 0 || nx >= width || nz >= depth) continue;
                int n = nz * width + nx;
                // No corner cutting past a blocked square.
                if (!open[static_cast<std::size_t>(n)] || cameFrom[static_cast<std::size_t>(n)] >= 0 ||
                    !open[static_cast<std::size_t>(z * width + nx)] || !open[static_cast<std::size_t>(nz * width + x)])
                    continue;
                cameFrom[static_cast<std::size_t>(n)] = i;
                queue.push_back(n);
                if (float d = Distance(pointOf(n), to); d < bestDistance) bestDistance = d, best = n;
            }
    }
    std::vector<Vec2> cells;
    for (int i = best; i != start; i = cameFrom[static_cast<std::size_t>(i)]) cells.push_back(pointOf(i));
    std::reverse(cells.begin(), cells.end());
    cells.push_back(to);
    // Straighten: from each point, on to the farthest one in plain sight.
    auto clear = [&](const Vec2& a, const Vec2& b) {
        float length = Distance(a, b);
        for (float s = 0.6f; s < length - 0.3f; s += 0.25f)
            if (!open[static_cast<std::size_t>(indexOf(a + (b - a) * (s / length)))]) return false;
        return true;
    };
    std::vector<Vec2> points;
    Vec2 at = from;
    std::size_t next = 0;
    while (next < cells.size()) {
        std::size_t far = next;
        for (std::size_t j = cells.size(); j-- > next + 1;)
            if (clear(at, cells[j])) {
                far = j;
                break;
            }
        points.push_back(cells[far]);
        at = cells[far];
        next = far + 1;
    }
    return points;
}

bool Autoplayer::Banned(const std::string& key) const {
    auto it = bannedUntil_.find(key);
    return it != bannedUntil_.end() && it->second > sight_.time;
}

// Prices and limits shown on the panels, kept for the next decisions.
void Autoplayer::Remember(const Sight& sight) {
    if (sight.buyPanel.shown && sight.buyPanel.price >= 0) {
        const SeenSlot* slot = Nearest(sight.slots, sight.player, [](const SeenSlot& s) { return s.at; });
        if (slot && Distance(slot->at, sight.player) < 3.5f) slotPrices_[slot->name] = sight.buyPanel.price;
    }
    if (sight.upgradePanel.shown || goal_.kind == Kind::Upgrade) {
        // The building nearest the player is the one the panel speaks of.
        std::string nearest;
        float best = 4.5f;
        for (const SeenFarm& f : sight.farms)
            if (float d = Distance(f.at, sight.player); d < best) best = d, nearest = f.name;
        for (const SeenTurret& t : sight.turrets)
            if (float d = Distance(t.at, sight.player); d < best) best = d, nearest = t.name;
        if (!nearest.empty() && sight.upgradePanel.shown) {
            if (sight.upgradePanel.price >= 0) upgradePrices_[nearest] = sight.upgradePanel.price;
            if (!sight.upgradePanel.button.interactable && sight.upgradePanel.price < 0) maxedOut_[nearest] = true;
        }
    }
    // A row bought to its end shows no price or takes no more taps.
    for (const SeenMarketRow& row : sight.marketRows) {
        rowTitles_[row.row] = row.title;
        rowPrices_[row.row] = row.price;
        maxedOut_[row.row] = row.price < 0 || !row.button.shown || !row.button.interactable;
    }
    if (!stepAwayFrom_.empty() && Distance(sight.player, stepAwayAt_) > 6) stepAwayFrom_.clear();
}

std::vector<Autoplayer::Offer> Autoplayer::Offers(const Sight& sight) const {
    std::vector<Offer> offers;
    const int turrets = static_cast<int>(sight.turrets.size());
    const int farms = static_cast<int>(sight.farms.size());
    for (const SeenTile& tile : sight.tiles) {
        if (tile.owned || !tile.offered) continue;
        // Stand at the edge it shares with owned land, on the owned side, nearest the player.
        Cell t = CellOf(tile.at);
        const Cell steps[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        bool found = false;
        Vec2 best{0, 0};
        for (const Cell& s : steps) {
            Cell n{t.first + s.first, t.second + s.second};
            if (!Owned(n)) continue;
            Vec2 edge = (CentreOf(n) + tile.at) * 0.5f;
            Vec2 inward = glm::normalize(CentreOf(n) - tile.at);
            // Line up with the sign along the edge where that keeps clear of the corners.
            Vec2 along(inward.y, -inward.x);
            float shift = std::clamp(glm::dot(tile.sign - edge, along), -cellSize_ * 0.3f, cellSize_ * 0.3f);
            Vec2 stand = edge + along * shift + inward * 0.35f;
            if (!found || Distance(stand, sight.player) < Distance(best, sight.player)) best = stand;
            found = true;
        }
        if (!found) continue;
        offers.push_back({Kind::BuyTile, "tile " + tile.name, "buy the land " + tile.name, tile.price,
                          farms == 0 ? 3.0f : 1.0f, best, false});
    }
    for (const SeenSlot& slot : sight.slots) {
        if (!OnLand(slot.at)) continue;
        auto known = slotPrices_.find(slot.name);
        float weight = 1;
        std::string what;
        switch (slot.kind) {
            case SlotKind::Farm:
                weight = 0.5f, what = "build a farm";
                break;
            case SlotKind::Turret:
                weight = turrets < 2 ? 0.6f : 1.1f, what = "build a turret";
                break;
            case SlotKind::Market:
                weight = 0.8f, what = "build the market";
                break;
            case SlotKind::Medbay:
                weight = 0.9f, what = "build the medbay";
                break;
            case SlotKind::Other:
                weight = 1.5f, what = "build on a pad";
                break;
        }
        // A pad not stood on yet tells its price only on the panel: worth the walk to look.
        if (known == slotPrices_.end()) what = "look at a pad";
        offers.push_back({Kind::BuySlot, "slot " + slot.name, what, known != slotPrices_.end() ? known->second : 0,
                          weight, slot.at, false});
    }
    for (const SeenFarm& farm : sight.farms) {
        if (maxedOut_.count(farm.name) && maxedOut_.at(farm.name)) continue;
        if (farm.capacity == 0 || farm.kept < farm.capacity || farm.name == stepAwayFrom_) continue;
        auto known = upgradePrices_.find(farm.name);
        offers.push_back({Kind::Upgrade, "upgrade " + farm.name, "upgrade a farm",
                          known != upgradePrices_.end() ? known->second : 100, 1.3f, farm.at, false});
    }
    if (farms >= 2)
        for (const SeenTurret& turret : sight.turrets) {
            if (turret.name == stepAwayFrom_ || (maxedOut_.count(turret.name) && maxedOut_.at(turret.name))) continue;
            auto known = upgradePrices_.find(turret.name);
            offers.push_back({Kind::Upgrade, "upgrade " + turret.name, "upgrade a turret",
                              known != upgradePrices_.end() ? known->second : 100, 1.6f, turret.at, false});
        }
    if (sight.market && OnLand(*sight.market)) {
        // Rows not seen yet are worth a look once there is gold to spend.
        if (rowPrices_.empty()) {
            offers.push_back({Kind::Market, "market", "look at the market", 40, 1.0f, *sight.market, true});
        } else {
            for (const auto& [row, price] : rowPrices_) {
                if (maxedOut_.count(row) && maxedOut_.at(row)) continue;
                const std::string& title = rowTitles_.at(row);
                float weight = title.find("JAR") != std::string::npos         ? 0.8f
                               : title.find("COMPANION") != std::string::npos ? 0.7f
                                                                              : 1.2f;
                offers.push_back({Kind::Market, "market " + row, "buy " + title, price, weight, *sight.market, true});
            }
        }
    }
    return offers;
}

bool Autoplayer::TapUi(const Sight& sight) {
    if (sight.time < nextTap_) return false;
    auto tap = [&](const SeenButton& button) {
        if (!button.shown || !button.interactable) return false;
        Tap(button.tapAt);
        return true;
    };
    if (sight.inMenu) {
        // Continue a stored game; a new game otherwise.
        if (tap(sight.continueGame)) {
            menuChoice_ = "continuing the stored game";
            return true;
        }
        if (!tap(sight.newGame)) return false;
        menuChoice_ = "starting a new game";
        return true;
    }
    // A paused game was paused by whoever watches: it waits for them. Nothing else takes taps then.
    if (sight.resume.shown) return true;
    if (tap(sight.respawn)) return true;
    // A faster run reaches everything sooner; the health reward when that one is gone.
    for (const SeenButton& reward : sight.rewards)
        if (tap(reward)) return true;
    if (goal_.kind == Kind::BuySlot && sight.buyPanel.shown && sight.buyPanel.price >= 0 &&
        sight.gold >= sight.buyPanel.price && Distance(sight.player, goal_.target) < 3)
        return tap(sight.buyPanel.button);
    if (goal_.kind == Kind::Upgrade && sight.upgradePanel.shown && sight.upgradePanel.price >= 0 &&
        sight.gold >= sight.upgradePanel.price && Distance(sight.player, goal_.target) < 4.5f &&
        tap(sight.upgradePanel.button)) {
        stepAwayFrom_ = goal_.key.substr(std::string("upgrade ").size());
        stepAwayAt_ = goal_.target;
        return true;
    }
    if (sight.marketMenuShown) {
        for (const SeenMarketRow& row : sight.marketRows) {
            if (row.price < 0 || sight.gold <= row.price) continue;
            // Keep enough for what matters more: farms and land come before the market's extras.
            if (goal_.kind != Kind::Market && sight.gold < row.price * 2) continue;
            if (tap(row.button)) return true;
        }
    }
    return false;
}

Autoplayer::Goal Autoplayer::Choose(const Sight& sight) {
    Goal goal;
    const Vec2 me = sight.player;
    bool threatened = sight.dark || !sight.enemies.empty();
    // Heal: by day when hurt, at night only when close to falling. Once there, stay until whole.
    bool healing = goal_.kind == Kind::Heal && sight.health < 0.98f;
    if (sight.medbay && OnLand(*sight.medbay) &&
        (healing || sight.health < (threatened ? kVeryLowHealth : kLowHealth))) {
        goal = {Kind::Heal, "heal", "heal at the medbay", *sight.medbay, 1.0f, true};
        return goal;
    }
    if (threatened && !sight.turrets.empty()) {
        Vec2 enemiesAt(0, 0);
        for (const Vec2& e : sight.enemies) enemiesAt += e / static_cast<float>(sight.enemies.size());
        // By day the turret nearest the camp's enemies; at night, or with none in sight, the nearest one.
        Vec2 toward = sight.enemies.empty() || sight.dark ? me : enemiesAt;
        const SeenTurret* turret = Nearest(sight.turrets, toward, [](const SeenTurret& t) { return t.at; });
        // Stand behind it, seen from the enemies: they come at the player and walk into its reach (those that
        // shoot stop a few steps short of the player, so short of the turret too).
        Vec2 side = sight.enemies.empty() ? me - turret->at : turret->at - enemiesAt;
        if (glm::length(side) < 0.5f) side = Vec2(0, -1);
        Vec2 stand = turret->at + glm::normalize(side) * 2.0f;
        if (!OnLand(stand)) stand = turret->at + Vec2(0, -1.6f);
        goal = {Kind::Defend, "defend " + turret->name, "keep by a turret", stand, 0.6f, true};
        if (!Banned(goal.key)) return goal;
    }
    if (!sight.chests.empty()) {
        const Vec2* chest = Nearest(sight.chests, me, [](const Vec2& v) { return v; });
        goal = {Kind::Chest, "chest", "open the reward chest", *chest, 0.5f, false};
        if (!Banned(goal.key)) return goal;
    }

    const SeenFarm* roomy = nullptr;
    for (const SeenFarm& f : sight.farms)
        if (f.kept < f.capacity && !Banned("unload " + f.name) &&
            (!roomy || Distance(f.at, me) < Distance(roomy->at, me)))
            roomy = &f;
    int waiting = 0;
    const SeenFarm* richest = nullptr;
    for (const SeenFarm& f : sight.farms) {
        waiting += f.waitingGold;
        if (f.waitingGold > 0 && !Banned("collect " + f.name) && (!richest || f.waitingGold > richest->waitingGold))
            richest = &f;
    }
    std::vector<const Vec2*> slimes;
    for (const Vec2& s : sight.slimes)
        if (OnLand(s)) slimes.push_back(&s);
    const bool jarFull = sight.jarCapacity > 0 && sight.jar >= sight.jarCapacity;

    // The best offer: the cheapest by weighted price that is not put aside.
    std::vector<Offer> offers = Offers(sight);
    const Offer* best = nullptr;
    for (const Offer& o : offers) {
        if (Banned(o.key)) continue;
        if (!best || o.price * o.weight < best->price * best->weight) best = &o;
    }
    if (best) {
        bool affordable = best->needsMore ? sight.gold > best->price : sight.gold >= best->price;
        if (affordable) {
            // A tile is bought from right at its edge; a pad or a stall from anywhere on it.
            float radius = best->kind == Kind::BuyTile ? 0.25f : 0.6f;
            goal = {best->kind, best->key, best->what, best->target, radius, false, best->price};
            return goal;
        }
    }
    // Unload a full jar; then gold for the next purchase, else more slimes.
    if (roomy && (jarFull || (sight.jar > 0 && slimes.empty()))) {
        goal = {Kind::Unload, "unload " + roomy->name, "unload the jar", roomy->at, 0.3f, false};
        return goal;
    }
    bool wantGold = best && sight.gold + waiting >= best->price;
    if (richest && (wantGold || richest->waitingGold >= 20 || (slimes.empty() && jarFull) || !roomy)) {
        goal = {Kind::Collect, "collect " + richest->name, "collect a farm's gold", richest->at, 0.3f, false};
        return goal;
    }
    if (!jarFull && !slimes.empty()) {
        const Vec2* slime = nullptr;
        for (const Vec2* s : slimes)
            if (!slime || Distance(*s, me) < Distance(*slime, me)) slime = s;
        goal = {Kind::Catch, "catch", "catch slimes", *slime, 0.9f, false};
        return goal;
    }
    if (roomy && sight.jar > 0) {
        goal = {Kind::Unload, "unload " + roomy->name, "unload the jar", roomy->at, 0.3f, false};
        return goal;
    }
    if (richest) {
        goal = {Kind::Collect, "collect " + richest->name, "collect a farm's gold", richest->at, 0.3f, false};
        return goal;
    }
    // Nothing to do: wait by a turret or a farm.
    if (!sight.turrets.empty()) {
        goal = {Kind::Roam, "wait", "wait for gold", sight.turrets.front().at + Vec2(0, -1.6f), 0.8f, true};
    } else if (!sight.farms.empty()) {
        goal = {Kind::Roam, "wait", "wait for gold", sight.farms.front().at + Vec2(0, -3.0f), 0.8f, true};
    } else {
        goal = {Kind::Roam, "wait", "wait", me, 0.8f, true};
    }
    return goal;
}

void Autoplayer::TrackProgress(const Sight& sight) {
    // A purchase gets somewhere when gold is spent; anything else when gold or the jar moves at all.
    bool buying = goal_.kind == Kind::BuyTile || goal_.kind == Kind::BuySlot || goal_.kind == Kind::Upgrade ||
                  goal_.kind == Kind::Market;
    int measure = sight.jar * 100000 + sight.gold;
    if (buying) measure = sight.gold < progress_.measure ? sight.gold : progress_.measure;
    if (progress_.key != goal_.key) {
        progress_ = {goal_.key, sight.time, sight.time, 1e9f, buying ? sight.gold : measure};
        return;
    }
    float d = Distance(sight.player, goal_.target);
    bool there = d <= goal_.radius + 0.2f;
    // Keeping by a turret gets somewhere while enemies fall (each pays): standing there alone does not.
    bool standingCounts = goal_.stay && goal_.kind != Kind::Defend;
    if (d < progress_.bestDistance - 0.3f || measure != progress_.measure || (standingCounts && there)) {
        progress_.bestDistance = std::min(progress_.bestDistance, d);
        progress_.measure = measure;
        progress_.lastProgress = sight.time;
    }
    double patience = goal_.kind != Kind::Defend ? kGiveUpAfter : sight.dark ? 90.0 : 30.0;
    if (sight.time - progress_.lastProgress > patience) {
        bannedUntil_[goal_.key] = sight.time + kPutAsideFor;
        // Standing by a building that shows no upgrade button: it has none left to give.
        if (goal_.kind == Kind::Upgrade && d < 4.5f && !sight.upgradePanel.shown)
            maxedOut_[goal_.key.substr(std::string("upgrade ").size())] = true;
        if (log_) {
            std::printf("autoplay: t=%.1f s: %s gets nowhere from (%.1f, %.1f); put aside\n", sight.time,
                        goal_.what.c_str(), sight.player.x, sight.player.y);
            std::fflush(stdout);
        }
        progress_ = {};
    }
}

void Autoplayer::Decide(const Sight& sight) {
    if (sight.inMenu || !sight.seesPlayer) {
        TapUi(sight);
        goal_ = {};
        route_.clear();
        return;
    }
    cellSize_ = sight.cellSize;
    owned_.clear();
    for (const Vec2& land : sight.ownedLand) owned_.push_back(CellOf(land));
    Remember(sight);
    if (TapUi(sight)) return;
    if (sight.time < leaveUntil_) {
        route_ = {leaveTo_};
        routedKey_.clear();
        return;
    }
    Goal next = Choose(sight);
    // Flushed at once: the status lines go to standard error, and a log that takes both keeps whole lines.
    if (next.key != goal_.key && log_) {
        std::printf("autoplay: t=%.1f s  gold %d: %s\n", sight.time, sight.gold, next.what.c_str());
        std::fflush(stdout);
    }
    goal_ = next;
    TrackProgress(sight);
    // A tile whose price stands still while the player is at its edge was entered without the gold (or from
    // too far): the purchase starts only on coming in again, so step back onto the land and return.
    if (goal_.kind == Kind::BuyTile && Distance(sight.player, goal_.target) < 0.8f) {
        if (goal_.price != edgePrice_) {
            edgePrice_ = goal_.price;
            edgeSince_ = sight.time;
        } else if (sight.time - edgeSince_ > 2.0) {
            Vec2 centre = CentreOf(CellOf(sight.player));
            Vec2 back = centre - sight.player;
            leaveTo_ = glm::length(back) > 3.5f ? sight.player + glm::normalize(back) * 3.5f : centre;
            leaveUntil_ = sight.time + 1.5;
            edgeSince_ = sight.time + 1.5;
        }
    } else {
        edgePrice_ = -1;
    }
    if (goal_.key != routedKey_ || sight.time >= nextRoute_ || route_.empty()) {
        route_ = Route(sight.player, goal_.target);
        routedKey_ = goal_.key;
        nextRoute_ = sight.time + 0.5;
    }
    if (Distance(sight.player, goal_.target) <= goal_.radius) route_.clear();
}

void Autoplayer::Steer() {
    Input& input = Input::Of(scene_);
    SceneObject* player = scene_.FindWithTag("Player");
    if (!player || !player->activeInHierarchy() || route_.empty() || scene_.time.timeScale == 0) {
        input.SetScriptedJoystick(Vec2(0, 0), false);
        return;
    }
    Vec3 p3 = player->transform().position();
    Vec2 at(p3.x, p3.z);
    const double now = scene_.time.unscaledTime;
    while (route_.size() > 1 && Distance(at, route_.front()) < 0.5f) route_.erase(route_.begin());
    Vec2 offset = route_.front() - at;
    float distance = glm::length(offset);
    if (route_.size() == 1 && distance <= std::max(goal_.radius, 0.05f)) {
        input.SetScriptedJoystick(Vec2(0, 0), false);
        lastMoved_ = now;
        lastPosition_ = at;
        return;
    }
    // Pressed against something: step aside a moment, to one side and then the other.
    if (Distance(at, lastPosition_) > 0.25f) {
        lastPosition_ = at;
        lastMoved_ = now;
        sidesteps_ = 0;
    } else if (now - lastMoved_ > 0.8 && now >= sidestepUntil_) {
        Vec2 ahead = offset / std::max(distance, 1e-3f);
        sidestep_ = ((sidesteps_++ % 2) == 0 ? Vec2(-ahead.y, ahead.x) : Vec2(ahead.y, -ahead.x)) - ahead * 0.3f;
        sidestepUntil_ = now + 0.5;
        lastMoved_ = now;
    }
    Vec2 axes = now < sidestepUntil_ ? sidestep_ : offset / std::max(distance, 1e-3f);
    if (glm::length(axes) > 1) axes = glm::normalize(axes);
    input.SetScriptedJoystick(axes, true);
}

}  // namespace islet::app::autoplay
