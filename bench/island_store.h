#pragma once
// A preference store in which the main game's whole island is owned: every
// map tile, every slime farm (with slimes in its pen), every turret, the
// medbay and the market bought, the first night begun. Benchmarks load the
// game scene on such a store to time the island at its fullest.
//
// The ids come from the game's own content (its scene at build index 1), so
// the store follows the island's layout as scripts/island_grid.py writes it.

#include <filesystem>
#include <string>
#include <vector>

namespace islet {

struct GameInfo;
class PreferenceStore;

namespace bench {

// The per-instance ids of what a game scene lets the player buy.
struct IslandIds {
    std::vector<int> tiles;    // tileID of every MapTile
    std::vector<int> farms;    // id of every SlimeFarmLoad (the tutorial farm included)
    std::vector<int> turrets;  // id of every TurretLoad
    std::vector<int> medbays;  // id of every MedbayLoad
    std::vector<int> markets;  // id of every MarketLoad
};

// content/main of this source tree.
std::filesystem::path MainGameFolder();

// The ids in the game's scene at buildIndex, read from a scratch scene; sorted, without repeats.
// Empty lists when the scene does not load (the problems go to standard error).
IslandIds ReadIslandIds(const GameInfo& game, int buildIndex = 1);

struct OwnedIsland {
    int farmSlimes = 40;  // spread over the farms as evenly as they go, the first farms taking the rest
    int gold = 5000;
    bool companion = false;  // the market's companion bought
};

// Writes the keys of an island on which everything in ids is bought.
void OwnWholeIsland(PreferenceStore& store, const IslandIds& ids, const OwnedIsland& island = {});

// A folder in the temporary folder holding a SQLite store filled once, for a new game (nothing in it) or
// with the whole island of content/main owned; removed with the object. Every run takes a fresh copy, so
// every run restores the same progress.
class StoreFolder {
public:
    // tag names the folder (with the process id); island is used when wholeIsland is true.
    StoreFolder(const std::string& tag, bool wholeIsland, const OwnedIsland& island = {});
    ~StoreFolder();
    StoreFolder(const StoreFolder&) = delete;
    StoreFolder& operator=(const StoreFolder&) = delete;

    // False when the store could not be made or the island's ids not read (the problems went to standard error).
    bool ok() const { return ok_; }
    // The path of a fresh copy of the filled store, for one run; it replaces the last copy.
    std::string FreshCopy() const;

private:
    std::filesystem::path pristine() const { return folder_ / "pristine.sqlite3"; }
    std::filesystem::path folder_;
    bool ok_ = false;
};

}  // namespace bench
}  // namespace islet
