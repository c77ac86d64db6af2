// Every key the game reads, as a hostile or damaged save may hold it, against
// the real game scene: the start stays bounded (a second of frames, an object
// count near an ordinary full island's, no error) and every ordinary value
// keeps its meaning.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/prefs/prefs.h"
#include "game/common/game_manager.h"
#include "game/common/pref_keys.h"
#include "game/common/score_handler.h"
#include "game/defence/day_night_cycle.h"
#include "game/defence/player_hp.h"
#include "game/defence/ranged_enemy_ai.h"
#include "game/player/player.h"
#include "game/slimes/slime_farm_handler.h"
#include "game/world/tile_bying_handler.h"
#include "tests/support/main_game_fixture.h"

namespace islet::scenarios {
namespace {

namespace prefkey = game::prefkey;

// Both limits also serve as ids in kStrayIds, so the same extremes are tried as the numeric part
// of a key as well as its value.
constexpr int intMax = std::numeric_limits<int>::max();
constexpr int intMin = std::numeric_limits<int>::min();
constexpr float floatMax = std::numeric_limits<float>::max();
constexpr float inf = std::numeric_limits<float>::infinity();

// One stored value: an int or a float.
struct Value {
    // Int and Float each set exactly one of the two fields. Keep it so: with both set, StoreUnder
    // would write the key twice, and with neither it would write nothing.
    std::optional<int> asInt;
    std::optional<float> asFloat;
    static Value Int(int v) { return {v, {}}; }
    static Value Float(float v) { return {{}, v}; }
    // The value's own type picks the setter, not the type the key is meant to hold. That is how a
    // case puts a float under an int key: Value::Float(3.5f) under prefkey::score goes through
    // SetFloat.
    void StoreUnder(PreferenceStore& prefs, const std::string& key) const {
        if (asInt) prefs.SetInt(key, *asInt);
        if (asFloat) prefs.SetFloat(key, *asFloat);
    }
};

// The keys the game reads that hold a whole number or a float, and the keyed families with the ids
// the island uses.
const char* const kIntKeys[] = {
    prefkey::score,       prefkey::slimeCount,         prefkey::capacity,      prefkey::vacuumUnlocked,
    prefkey::jarUnlocked, prefkey::companionUnlocked,  prefkey::slimeCapacity, prefkey::enemySpawnCount,
    prefkey::dayNight,    prefkey::firstTurretUnlocked};
// Kept apart from the int keys so that StoreEverywhere can give this group a value of its own, of
// the right type or the wrong one.
const char* const kFloatKeys[] = {prefkey::size, prefkey::vacuumSpeed};
// A group of keys that share a prefix; prefkey::Keyed builds the key for one id from it.
struct Family {
    const char* prefix;
    int lastId;  // the island's ids run from 1 to this
};
// The order of the rows matters: StoreFullIsland picks rows 0, 2, 6, 9 and 10 by position (tiles,
// farms, turrets, medbay, market). Add new families at the end, or adjust those indices.
const Family kFamilies[] = {
    {prefkey::mapTile, 24},         {prefkey::mapTilePrice, 24},         {prefkey::slimeFarm, 7},
    {prefkey::slimeFarmUpgrade, 7}, {prefkey::slimeFarmUpgradePrice, 7}, {prefkey::slimesInFarm, 7},
    {prefkey::turret, 6},           {prefkey::turretUpgrade, 6},         {prefkey::turretUpgradePrice, 6},
    {prefkey::medbay, 1},           {prefkey::marketUnlocked, 1},        {prefkey::event, 3},
    {prefkey::reward, 3},
};
// Ids no entity of the island has.
const int kStrayIds[] = {0, -1, intMax, intMin, 99999};

// Both kinds of test here follow one path: fill the preference store, start the game scene on it
// with StartAndRunASecond, then check with ExpectASaneIsland and whatever the case adds. The store
// is filled before the start, since the start is what is being tested.
class StoredKeysTest : public islet::testing::MainGameFixture {
protected:
    // A start of the game scene on the store as it is now, run for a second.
    void StartAndRunASecond() {
        // One test starts the scene many times, so the log is emptied first; otherwise an error
        // from an earlier case would be blamed on this one.
        scene.log.Clear();
        Load(kGameScene);
        Frames(60);
    }
    // Every key, of every family, with intValue under the int keys and floatValue under the float keys.
    void StoreEverywhere(const Value& intValue, const Value& floatValue) {
        PreferenceStore& prefs = Prefs::Of(scene);
        // Emptied first so that nothing an earlier case or its start saved mixes with this case's
        // values.
        prefs.DeleteAll();
        for (const char* key : kIntKeys) intValue.StoreUnder(prefs, key);
        for (const char* key : kFloatKeys) floatValue.StoreUnder(prefs, key);
        // Families take intValue, prices and counts included. The 13 families have 102 regular ids
        // and 5 stray ones each, which makes 167 keys on top of the 12 single ones.
        for (const Family& family : kFamilies) {
            for (int id = 1; id <= family.lastId; ++id) intValue.StoreUnder(prefs, prefkey::Keyed(family.prefix, id));
            for (int id : kStrayIds) intValue.StoreUnder(prefs, prefkey::Keyed(family.prefix, id));
        }
    }
    // An ordinary save of a finished island: everything bought, every farm full.
    void StoreFullIsland() {
        PreferenceStore& prefs = Prefs::Of(scene);
        prefs.DeleteAll();
        prefs.SetInt(prefkey::score, 500);
        prefs.SetInt(prefkey::dayNight, 1);
        prefs.SetInt(prefkey::firstTurretUnlocked, 1);
        prefs.SetInt(prefkey::enemySpawnCount, 9);
        // Each of these keys holds its own id, as in MapTile13 = 13, the form the ordinary cases
        // below use too. Upgrade and price keys stay absent, so this island is fully bought but
        // not upgraded.
        for (const Family& family : {kFamilies[0], kFamilies[2], kFamilies[6], kFamilies[9], kFamilies[10]})
            for (int id = 1; id <= family.lastId; ++id) prefs.SetInt(prefkey::Keyed(family.prefix, id), id);
        for (int id = 1; id <= 7; ++id) prefs.SetInt(prefkey::Keyed(prefkey::slimesInFarm, id), 4);
    }
    // What every start must show, whatever the store held.
    void ExpectASaneIsland() {
        // A void helper, as the ASSERT below requires. Apart from that one, its checks are
        // non-fatal, so one start can report several faults at once.
        EXPECT_EQ(scene.buildIndex(), kGameScene);
        for (const std::string& error : Errors()) ADD_FAILURE() << error;
        const std::string gold = Text("/Hud/GoldCounter/Text");
        // Needed beside the character check, because find_first_not_of also returns npos for an
        // empty string.
        EXPECT_FALSE(gold.empty());
        // Lets "-5" and "123" through but stops at the first letter or dot, so "nan", "inf" and
        // "1e+30" fail.
        EXPECT_EQ(gold.find_first_not_of("-0123456789"), std::string::npos) << gold;
        game::GameManager* hub = Get<game::GameManager>("/GameManager");
        // Guards the dereferences below. It leaves only this helper; the calling test carries on.
        ASSERT_NE(hub, nullptr);
        EXPECT_GE(hub->enemySpawnCount, 0);
        // A generous ceiling: the ordinary saves here use counts from 0 to 9, while an unbounded
        // intMax would fail.
        EXPECT_LE(hub->enemySpawnCount, 1000);
        for (game::SlimeFarmHandler* farm : scene.FindObjectsOfType<game::SlimeFarmHandler>(true)) {
            SCOPED_TRACE(farm->object().Path());
            EXPECT_GE(farm->slimeInBarnCount, 0);
            EXPECT_LE(farm->slimeInBarnCount, farm->slimeCapacity);
            // Compares the real list with the capacity, as the counter above could be right while
            // the list is not. The max matters: a capacity of -1 cast straight to size_t would
            // become a huge number and the check would pass.
            EXPECT_LE(farm->slimesInBarn.size(), static_cast<std::size_t>(std::max(0, farm->slimeCapacity)));
        }
        // Only the lower end is checked, so a very high price is accepted but a negative one is
        // not.
        for (game::TileByingHandler* tile : scene.FindObjectsOfType<game::TileByingHandler>(true))
            EXPECT_GE(tile->tilePrice, 0) << tile->object().Path();
    }
};

// The full ordinary island is started first because its object count is the yardstick for the
// extreme cases that follow.
TEST_F(StoredKeysTest, ExtremeValuesInEveryKeyStartABoundedIsland) {
    StoreFullIsland();
    StartAndRunASecond();
    ExpectASaneIsland();
    // This count varies with the random slimes, hence the margin added later: 24 tiles, at most 2
    // slimes more on each (3 drawn instead of 1), 12 objects allowed per slime, 24 * 2 * 12 = 576.
    const std::size_t fullIsland = scene.objectCount();
    ASSERT_GT(fullIsland, 0u);

    // NaN and the infinities have no int form, so those rows store floats under the int keys as
    // well.
    struct Case {
        const char* what;
        Value intKeys;
        Value floatKeys;
    } cases[] = {
        {"the int maximum", Value::Int(intMax), Value::Float(floatMax)},
        {"the int minimum", Value::Int(intMin), Value::Float(-floatMax)},
        {"-1", Value::Int(-1), Value::Float(-1)},
        {"NaN", Value::Float(std::nanf("")), Value::Float(std::nanf(""))},
        {"infinity", Value::Float(inf), Value::Float(inf)},
        {"minus infinity", Value::Float(-inf), Value::Float(-inf)},
        {"the other type: floats under int keys, ints under float keys", Value::Float(3.5f), Value::Int(7)},
        {"a float past the int range under int keys", Value::Float(1e30f), Value::Int(intMax)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StoreEverywhere(c.intKeys, c.floatKeys);
        StartAndRunASecond();
        ExpectASaneIsland();
        // Every farm is at most full and every tile at most owned: no more objects than a full island,
        // give or take the wild slimes each floor draws at random (1 to 3 of about ten objects each).
        EXPECT_LE(scene.objectCount(), fullIsland + 24 * 2 * 12) << "a full island has " << fullIsland;
    }
}

// The store is filled once, outside the loop, so each start reads what the one before left behind.
// A start that changed the count by one and saved it would be caught at once, and so would a
// change that only a later start makes.
TEST_F(StoredKeysTest, StartsWithoutPlayLeaveTheEnemyAllowanceAsStored) {
    PreferenceStore& prefs = Prefs::Of(scene);
    // Marks the free turret as already given, so the turret seen below has to come from the
    // Turret1 key.
    prefs.SetInt(prefkey::firstTurretUnlocked, 1);
    prefs.SetInt("MapTile13", 13);  // the tile whose floor carries turret 1
    prefs.SetInt("Turret1", 1);
    prefs.SetInt(prefkey::enemySpawnCount, 5);
    for (int start = 1; start <= 5; ++start) {
        SCOPED_TRACE("start " + std::to_string(start));
        StartAndRunASecond();
        // The premise of the test: without a restored turret, an unchanged count would prove
        // nothing, so the test stops here.
        ASSERT_TRUE(Active("/Island/Tile_1_0/Floor/TurretSlot/Turret")) << "the turret is restored";
        // The live count and the stored one are checked separately, since either could change
        // without the other.
        EXPECT_EQ(Get<game::GameManager>("/GameManager")->enemySpawnCount, 5);
        EXPECT_EQ(prefs.GetInt(prefkey::enemySpawnCount), 5);
    }
}

TEST_F(StoredKeysTest, OrdinaryValuesKeepTheirMeaning) {
    using Fill = std::function<void(PreferenceStore&)>;
    using Check = std::function<void()>;
    // Each row's fill runs before the start and its check after it. The checks look objects up
    // when called, never earlier, because every start loads the scene anew.
    struct Case {
        const char* what;
        Fill fill;
        Check check;
    } cases[] = {
        {"an empty store is a new game", [](PreferenceStore&) {},
         [&] {
             EXPECT_EQ(Text("/Hud/GoldCounter/Text"), "0");
             // 4 is the count when the key is absent. The row with a stored 0 must give 0, so
             // "absent" and "zero" have to stay distinct.
             EXPECT_EQ(Get<game::GameManager>("/GameManager")->enemySpawnCount, 4);
             EXPECT_FALSE(Get<game::DayNightCycle>("/DayNightCycle")->dayNightEnabled);
             EXPECT_FALSE(Active("/Island/Tile_1_0/Floor"));
         }},
        {"Score", [](PreferenceStore& p) { p.SetInt(prefkey::score, 123); },
         [&] { EXPECT_EQ(Text("/Hud/GoldCounter/Text"), "123"); }},
        {"a negative Score", [](PreferenceStore& p) { p.SetInt(prefkey::score, -5); },
         [&] { EXPECT_EQ(Text("/Hud/GoldCounter/Text"), "-5"); }},
        {"EnemySpawnCount", [](PreferenceStore& p) { p.SetInt(prefkey::enemySpawnCount, 6); },
         [&] { EXPECT_EQ(Get<game::GameManager>("/GameManager")->enemySpawnCount, 6); }},
        {"EnemySpawnCount 0", [](PreferenceStore& p) { p.SetInt(prefkey::enemySpawnCount, 0); },
         [&] { EXPECT_EQ(Get<game::GameManager>("/GameManager")->enemySpawnCount, 0); }},
        {"DayNight 1 runs the clock", [](PreferenceStore& p) { p.SetInt(prefkey::dayNight, 1); },
         [&] { EXPECT_TRUE(Get<game::DayNightCycle>("/DayNightCycle")->dayNightEnabled); }},
        {"MapTile restores the tile",
         [](PreferenceStore& p) {
             // With the flag at 1 the tile comes back without a turret. The next row leaves the
             // flag out and gets the turret from the same tile.
             p.SetInt(prefkey::firstTurretUnlocked, 1);
             p.SetInt("MapTile13", 13);
         },
         [&] {
             EXPECT_TRUE(Active("/Island/Tile_1_0/Floor"));
             EXPECT_FALSE(Active("/Island/Tile_1_0/Handler"));
             EXPECT_FALSE(Active("/Island/Tile_1_0/Floor/TurretSlot/Turret")) << "given free once, not again";
         }},
        {"FirstTurretUnlocked 0: the first turret slot switched on is free",
         [](PreferenceStore& p) { p.SetInt("MapTile13", 13); },
         [&] {
             EXPECT_TRUE(Active("/Island/Tile_1_0/Floor/TurretSlot/Turret"));
             // The flag must also reach the store, or the next start would give the free turret
             // again.
             EXPECT_EQ(Prefs::Of(scene).GetInt(prefkey::firstTurretUnlocked), 1);
         }},
        {"Turret restores the turret",
         [](PreferenceStore& p) {
             // Differs from the MapTile row only by Turret1, so the turret can be put down to that
             // key alone.
             p.SetInt(prefkey::firstTurretUnlocked, 1);
             p.SetInt("MapTile13", 13);
             p.SetInt("Turret1", 1);
         },
         [&] { EXPECT_TRUE(Active("/Island/Tile_1_0/Floor/TurretSlot/Turret")); }},
        {"MapTilePrice keeps an unfinished purchase", [](PreferenceStore& p) { p.SetInt("MapTilePrice14", 30); },
         [&] {
             // No MapTile14 is stored, so the tile is still for sale; both the handler and its
             // label must show the remaining 30.
             EXPECT_EQ(Get<game::TileByingHandler>("/Island/Tile_2_0/Handler")->tilePrice, 30);
             EXPECT_EQ(Text("/Island/Tile_2_0/Handler/PriceMarker/Price"), "30");
         }},
        {"SlimeFarm and SlimesInFarm restore the farm with its slimes",
         [](PreferenceStore& p) {
             p.SetInt("SlimeFarm1", 1);
             p.SetInt("SlimesInFarm1", 3);
         },
         [&] {
             EXPECT_TRUE(Active("/Island/TutorialFarm/Farm"));
             EXPECT_EQ(Get<game::SlimeFarmHandler>("/Island/TutorialFarm/Farm")->slimeInBarnCount, 3);
         }},
        {"MapTile of a camp's tile: its wave comes", [](PreferenceStore& p) { p.SetInt("MapTile30", 30); },
         [&] {
             EXPECT_TRUE(Active("/Island/Tile_2_-3/Floor/EventCamp"));
             // The wave has to appear within the 60 frames of the start. At least two are asked
             // for, so a larger wave passes too.
             EXPECT_GE(scene.FindObjectsOfType<game::RangedEnemyAI>().size(), 2u);
         }},
        {"Event of a camp: no wave, and the reward never chosen stands by the fire",
         [](PreferenceStore& p) {
             p.SetInt("MapTile30", 30);
             p.SetInt("Event1", 1);
         },
         [&] {
             EXPECT_TRUE(scene.FindObjectsOfType<game::RangedEnemyAI>().empty());
             EXPECT_TRUE(Active("/Island/Tile_2_-3/Floor/EventCamp/RewardSpot/Reward"));
             // Health without a reward, the base for the next row, where reward 2 raises it to
             // 120.
             EXPECT_EQ(Get<game::PlayerHP>("/Player")->maxHealth, 100);
         }},
        {"Reward 2 of a won camp: more health, and the reward is not placed again",
         [](PreferenceStore& p) {
             p.SetInt("MapTile30", 30);
             p.SetInt("Event1", 1);
             p.SetInt("Reward1", 2);
         },
         [&] {
             EXPECT_EQ(Get<game::PlayerHP>("/Player")->maxHealth, 120);
             // Current health has to rise along with the maximum; a player left at 100 of 120
             // would fail.
             EXPECT_EQ(Get<game::PlayerHP>("/Player")->currentHealth, 120);
             // Asks that the object does not exist at all, which is stricter than finding it
             // switched off.
             EXPECT_FALSE(Object("/Island/Tile_2_-3/Floor/EventCamp/RewardSpot/Reward"));
         }},
        {"Reward 1 of a camp whose tile is not yet back: the speed all the same",
         [](PreferenceStore& p) {
             p.SetInt("Event2", 2);
             p.SetInt("Reward2", 1);
         },
         [&] {
             const game::Player* player = Get<game::Player>("/Player");
             // The vacuum slows the player while it holds a slime, then gives back the hub's speed.
             EXPECT_EQ(player->moveForce, player->isVacuuming ? 1 : 6);
             // The hub's speed does not depend on the vacuum, so this proves the reward even when
             // moveForce is 1 at this moment.
             EXPECT_EQ(Get<game::GameManager>("/GameManager")->playerMoveSpeed, 6);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A start can write keys itself, as the free turret row shows with its flag; left in
        // place, they would change the next row's outcome.
        Prefs::Of(scene).DeleteAll();
        c.fill(Prefs::Of(scene));
        StartAndRunASecond();
        ExpectASaneIsland();
        // Ordinary values must not even cause a warning, while the extreme cases only rule out
        // errors. front() is safe on an empty list here, because the message is evaluated only
        // when the check fails.
        EXPECT_TRUE(Warnings().empty()) << Warnings().front();
        c.check();
    }
}

}  // namespace
}  // namespace islet::scenarios
