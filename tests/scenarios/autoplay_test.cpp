// The autoplayer on the real content: `islet run --autoplay` from the menu,
// through the joystick and taps only. Runs stay a few simulated minutes.

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "tests/scenarios/islet_run.h"

namespace islet::scenarios {
namespace {

int CountIn(const std::string& text, const std::string& part) {
    int n = 0;
    // The search resumes one character after each hit, so overlapping matches count too.
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// The path is tried as a TextLabel first, then as a WorldText. A missing label gives a message
// holding the path instead of an empty string, so a failed comparison shows which label was
// absent.
std::string Text(const Json& snapshot, const std::string& path) {
    for (const char* type : {"TextLabel", "WorldText"})
        if (const Json* label = FindFields(snapshot, path, type)) return label->value("text", "");
    return "<no label at " + path + ">";
}

// Paths of the active objects carrying any of these component types.
std::set<std::string> ActiveWith(const Json& snapshot, const std::set<std::string>& types) {
    // Being a set, it holds a path once even when the object carries several of the wanted types.
    std::set<std::string> paths;
    for (const Json& object : snapshot["objects"]) {
        // An object that lacks the activeInHierarchy key counts as inactive.
        if (object.value("activeInHierarchy", false) != true || !object.contains("components")) continue;
        for (const Json& component : object["components"])
            if (types.count(component.value("type", ""))) paths.insert(object.value("path", ""));
    }
    return paths;
}

// The text of every label on and under the active objects whose path contains part.
std::map<std::string, std::string> LabelsUnder(const Json& snapshot, const std::string& part) {
    // Keyed by path, so if two labels share a path the later one replaces the earlier.
    std::map<std::string, std::string> texts;
    for (const Json& object : snapshot["objects"]) {
        std::string path = object.value("path", "");
        if (object.value("activeInHierarchy", false) != true || path.find(part) == std::string::npos) continue;
        // The empty array as default lets an object without components pass through the loop with
        // no special case.
        for (const Json& component : object.value("components", Json::array()))
            if (component.value("type", "") == "TextLabel" || component.value("type", "") == "WorldText")
                texts[path] = component["fields"].value("text", "");
    }
    return texts;
}

// How each farm and turret looks: which level's model a farm shows, which material a turret wears.
std::map<std::string, std::string> Looks(const Json& snapshot) {
    // Farms are keyed by the path above "/Farm" and turrets by the full path of their base, so
    // both kinds fit in one map.
    std::map<std::string, std::string> looks;
    for (const Json& object : snapshot["objects"]) {
        std::string path = object.value("path", "");
        if (object.value("activeInHierarchy", false) != true || path.rfind("/Island/", 0) != 0) continue;
        // "/Farm/" is 6 characters, so level + 6 is where the level's name starts.
        // "/Island/TutorialFarm/Farm/Level2" gives the key "/Island/TutorialFarm" and the look
        // "Level2". A further slash after that point means a child of the model, which is skipped.
        std::size_t level = path.find("/Farm/Level");
        if (level != std::string::npos && path.find('/', level + 7) == std::string::npos)
            looks[path.substr(0, level)] = path.substr(level + 6);
        // "/Turret/Base" is 12 characters. The size test must come first, because the unsigned
        // subtraction would wrap around on a shorter path.
        if (path.size() > 12 && path.compare(path.size() - 12, 12, "/Turret/Base") == 0)
            for (const Json& component : object.value("components", Json::array()))
                if (component.value("type", "") == "MeshRenderer")
                    looks[path] = component["fields"].value("material", "");
    }
    return looks;
}

// The whole text of a log line must match; a part of it is not enough.
bool LogHas(const Json& snapshot, const std::string& text) {
    for (const Json& line : snapshot["log"])
        if (line.value("text", "") == text) return true;
    return false;
}

TEST(Autoplay, ANewGameFromTheMenuEarnsFarmGoldAndWinsTheFirstNightWithTheTurret) {
    IsletRun run("autoplay_first_minutes");
    RunResult played = run.Run("main", 90, {}, "--autoplay");
    // The snapshot is examined only after a clean exit; the program's output is attached so a
    // failure can be read without running it again.
    ASSERT_EQ(played.exitCode, 0) << played.output;
    const Json& end = played.snapshot;
    ASSERT_EQ(end["scene"].value("index", -1), 1) << "it went past the menu\n" << played.output;
    EXPECT_EQ(Stored(end, "SlimeFarm1"), 1) << "the tutorial farm was bought";
    EXPECT_TRUE(Active(end, "/Island/TutorialFarm/Farm"));
    EXPECT_EQ(Stored(end, "FirstTurretUnlocked"), 1) << "the first tile brought the turret";
    // Stored gives -1 for a key that was never written, so this accepts whatever value the tile
    // saved.
    EXPECT_GE(Stored(end, "MapTile13"), 0) << "the tile to the right was bought";
    EXPECT_EQ(Text(end, "/Hud/GoldCounter/Text"), std::to_string(Stored(end, "Score")));
    // The night fell and its enemies all fell to the turret: the day came long before the night's 180 s.
    EXPECT_TRUE(LogHas(end, "Reached night!")) << played.output;
    // The run lasts 90 s, less than a night's 180 s, so the day cannot have come by the night
    // simply running out.
    EXPECT_TRUE(LogHas(end, "Switching to day!")) << played.output;
    EXPECT_EQ(CountIn(played.output, "deaths 0"), 2) << "the minute's line and the summary\n" << played.output;
    // A run of 90 s passes one full minute, so one progress line is due.
    EXPECT_EQ(CountIn(played.output, "autoplay   1:00"), 1) << played.output;
    EXPECT_EQ(CountIn(played.output, "first farm gold at not yet"), 0) << played.output;
    EXPECT_EQ(CountIn(played.output, "first night survived at not yet"), 0) << played.output;

    // 61 s is just past the first minute, when a run without --quiet would have printed its
    // progress line.
    RunResult quiet = IsletRun("autoplay_quiet").Run("main", 61, {}, "--autoplay --quiet");
    ASSERT_EQ(quiet.exitCode, 0) << quiet.output;
    EXPECT_EQ(CountIn(quiet.output, "autoplay "), 0) << quiet.output;
}

TEST(Autoplay, ItTapsRespawnWhenItFallsAndPlaysOn) {
    IsletRun run("autoplay_respawn");
    // Space hurts the player by 5: twenty blows once the game is under way.
    std::ostringstream script;
    // The presses run from 20.0 s to 24.2 s, two more than the twenty blows needed. That leaves
    // over 15 s of the 40 s run for tapping the button and playing on.
    for (int i = 0; i < 22; ++i) script << "- {at: " << 20.0 + 0.2 * i << ", key: Space}\n";
    RunResult played = run.Run("main", 40, script.str(), "--autoplay");
    ASSERT_EQ(played.exitCode, 0) << played.output;
    const Json& end = played.snapshot;
    // Once, not twice as in the 90 s run: this one ends before a minute's line is due, which
    // leaves the summary.
    EXPECT_EQ(CountIn(played.output, "deaths 1"), 1) << played.output;
    EXPECT_FALSE(Active(end, "/Hud/RespawnPanel")) << "the respawn button was tapped";
    EXPECT_TRUE(Active(end, "/Player"));
    EXPECT_EQ(Text(end, "/Hud/GoldCounter/Text"), std::to_string(Stored(end, "Score")));
}

// A rich start with land bought up to the south-east camp, so that a few minutes buy land, buildings,
// upgrades, the market's rows and the companion, and win the camp's reward.
std::string RichStart() {
    // The script holds no taps, so getting past the menu is left to --autoplay. The gold calls run
    // from 3.0 s to 3.9 s, ahead of the purchases at 4.0 s.
    std::string script;
    for (int i = 0; i < 10; ++i)
        script += "- {at: " + std::to_string(3.0 + 0.1 * i) +
                  ", call: {path: /GameManager, component: GameManager, op: AddGoldDebug}}\n";
    // Each tile lies one step from the one before it, from (1, 0) to (2, -3), so the list forms an
    // unbroken path.
    for (const char* tile : {"Tile_1_0", "Tile_1_-1", "Tile_1_-2", "Tile_2_-2", "Tile_2_-3"})
        script += std::string("- {at: 4.0, call: {path: /Island/") + tile +
                  "/Handler, component: TileByingHandler, op: Buy}}\n";
    return script;
}

// Component types whose active objects show what has been bought or won. The restart test compares
// the paths carrying them before and after loading.
const std::set<std::string> kBuilt = {"SaveMapTile", "SlimeFarmHandler", "Turret",      "MedbayHandler",
                                      "MarketSave",  "Companion",        "RewardObject"};

// All four runs go through the same IsletRun, so each starts from the prefs the one before left
// behind. Their order matters: the comparisons with `before` need the Continue run to come
// directly after the long one.
TEST(Autoplay, ARestartAfterALongGameRestoresItAndNewGameClearsIt) {
    IsletRun run("autoplay_restart");
    RunResult played = run.Run("main", 180, RichStart(), "--autoplay --quiet");
    ASSERT_EQ(played.exitCode, 0) << played.output;
    const Json& before = played.snapshot;
    // These are preconditions. Something the long game never reached could not show that it
    // survives a restart.
    for (const char* key : {"CompanionUnlocked", "JarUnlocked", "VacuumUnlocked", "MarketUnlocked1", "Medbay1",
                            "Event1", "Reward1", "Turret2"})
        EXPECT_GE(Stored(before, key), 0) << key << " was not reached: the fixture no longer shows it";
    int farmUpgrades = 0;
    // Adds 1 for each key that begins with the prefix.
    for (const auto& [key, value] : before["prefs"].items()) farmUpgrades += key.rfind("SlimeFarmUpgrade", 0) == 0;
    EXPECT_GE(farmUpgrades, 1) << "the fixture upgrades a farm";

    // Continue, as a player would, and look before anyone moves.
    RunResult again = run.Run("main", 1.5, "- {at: 0.5, tap: /Canvas/ContinueButton}\n");
    ASSERT_EQ(again.exitCode, 0) << again.output;
    const Json& after = again.snapshot;
    ASSERT_EQ(after["scene"].value("index", -1), 1) << again.output;
    EXPECT_EQ(Text(after, "/Hud/GoldCounter/Text"), std::to_string(Stored(before, "Score")));
    EXPECT_EQ(Text(after, "/Hud/JarCounter/Text"), Text(before, "/Hud/JarCounter/Text")) << "the jar and its size";
    EXPECT_EQ(ActiveWith(after, kBuilt), ActiveWith(before, kBuilt)) << "land, buildings, companion, chest";
    EXPECT_EQ(LabelsUnder(after, "/Capacity"), LabelsUnder(before, "/Capacity")) << "the slimes in each farm";
    EXPECT_EQ(Looks(after), Looks(before)) << "every farm and turret shows its level";
    int upgradedFarms = 0;
    // Looks also returns turret materials, so the farm levels are picked out by name. A farm at
    // its first level would not show that upgrades are restored.
    for (const auto& [path, look] : Looks(before)) upgradedFarms += look == "Level2" || look == "Level3";
    EXPECT_GE(upgradedFarms, 1) << "the fixture upgrades a farm";
    for (const char* row : {"JarRow", "VacuumRow", "CompanionRow"}) {
        std::string title = std::string("/Hud/Market/Menu/") + row + "/Title";
        EXPECT_EQ(Text(after, title), Text(before, title)) << row;
    }
    // Each restored farm's upgrade writes the shared "capacity of the farm upgraded last" again, so that
    // key may name another farm's; every other key comes back as it was.
    Json storedAfter = after["prefs"], storedBefore = before["prefs"];
    storedAfter.erase("SlimeCapacity");
    storedBefore.erase("SlimeCapacity");
    EXPECT_EQ(storedAfter, storedBefore);
    EXPECT_TRUE(ActiveWith(after, {"RangedEnemyAI"}).empty()) << "a camp that was won stays won";

    // The game goes on from there.
    RunResult onward = run.Run("main", 20, {}, "--autoplay");
    ASSERT_EQ(onward.exitCode, 0) << onward.output;
    // Some pref must have changed, which shows that the restored game is being played and not
    // merely displayed.
    EXPECT_NE(onward.snapshot["prefs"], before["prefs"]) << onward.output;
    // Equal is enough, since 20 s may be too short to buy another tile; land must not be lost.
    EXPECT_GE(ActiveWith(onward.snapshot, {"SaveMapTile"}).size(), ActiveWith(before, {"SaveMapTile"}).size());

    // New game, confirmed, deletes it all.
    RunResult fresh = run.Run("main", 3,
                              "- {at: 0.5, tap: /Canvas/NewGameButton}\n"
                              "- {at: 1.0, tap: /Canvas/ConfirmPanel/ConfirmButton}\n");
    ASSERT_EQ(fresh.exitCode, 0) << fresh.output;
    ASSERT_EQ(fresh.snapshot["scene"].value("index", -1), 1) << fresh.output;
    // SlimeFarmHandler and RewardObject from kBuilt are not in this list; the tutorial farm is
    // checked by its path on the next line.
    EXPECT_TRUE(
        ActiveWith(fresh.snapshot, {"SaveMapTile", "Turret", "MedbayHandler", "MarketSave", "Companion"}).empty());
    EXPECT_FALSE(Active(fresh.snapshot, "/Island/TutorialFarm/Farm"));
    EXPECT_EQ(Text(fresh.snapshot, "/Hud/GoldCounter/Text"), "0");
    // The keys must be gone, not reset to zero: even Score is absent while the counter shows "0".
    for (const char* key : {"Score", "CompanionUnlocked", "Event1", "Reward1", "MapTile13", "SlimeFarm1"})
        EXPECT_EQ(Stored(fresh.snapshot, key), -1) << key;
}

TEST(Autoplay, TheSameSeedPlaysTheSameGame) {
    // The two runs have separate names and objects, so the second does not continue from what the
    // first saved.
    RunResult first = IsletRun("autoplay_same_a").Run("main", 45, {}, "--autoplay --quiet --seed 7");
    RunResult second = IsletRun("autoplay_same_b").Run("main", 45, {}, "--autoplay --quiet --seed 7");
    ASSERT_EQ(first.exitCode, 0) << first.output;
    ASSERT_EQ(second.exitCode, 0) << second.output;
    // Two null snapshots would compare equal and prove nothing.
    ASSERT_FALSE(first.snapshot.is_null());
    // Comparing the serialized text covers every value in the snapshot, not a chosen few.
    EXPECT_EQ(first.snapshot.dump(), second.snapshot.dump());
    // A stored Score rules out two runs that match only because neither got a game going.
    EXPECT_GT(Stored(first.snapshot, "Score"), -1) << "the game was played";
}

}  // namespace
}  // namespace islet::scenarios
