// The grid building prototype played headless on its real content through
// the real program: the labelled grid, the build menu and blueprints, the
// refinery's income, a map piece bought with slimes, the medbay, and the
// grid placer. Pointer positions are the headless screen's pixels (1080 x
// 1920, from the bottom left) of the menu buttons and of the land.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/scenarios/islet_run.h"

namespace islet::scenarios {
namespace {

// Presses at one point: down, up a tenth of a second later.
std::string Press(double at, int x, int y) {
    // Makes one script line for the pointer at the given time. Press(0.5, 190, 265) yields a down
    // at 0.5 and an up at 0.6, both at the same pixel.
    auto step = [&](double t, const char* state) {
        return "- {at: " + std::to_string(t) + ", pointer: {x: " + std::to_string(x) + ", y: " + std::to_string(y) +
               ", state: " + state + "}}\n";
    };
    return step(at, "down") + step(at + 0.1, "up");
}

// The command center placed a little north of the middle of the land, and the slime factory to the
// north-west of it, each through its menu button and its blueprint.
std::string BuildCommandCenterAndFactory() {
    // Each building takes three steps: press its menu button, move the pointer with the button up
    // to the chosen land, and press there. The command center has to come first, since the
    // factory's button is locked until it stands. The last release is at 2.6 s, so further steps
    // can start at 3.0.
    return Press(0.5, 190, 265) + "- {at: 0.8, pointer: {x: 540, y: 1000, state: up}}\n" + Press(1.0, 540, 1000) +
           Press(2.0, 540, 265) + "- {at: 2.3, pointer: {x: 250, y: 1300, state: up}}\n" + Press(2.5, 250, 1300);
}

// Past the slime drops, around the buildings.
std::string CollectTheDrops(double from) {
    // World x and z, not pixels. Eight points at 3.5 s apiece take 28 s: starting from 3.0, the
    // last order goes out at 27.5 and its time is up at 31, which is why later walks in the tests
    // begin at 32 or after.
    const int points[][2] = {{212, 208}, {236, 206}, {248, 214}, {241, 226},
                             {244, 238}, {222, 246}, {214, 232}, {208, 252}};
    std::string script;
    for (const auto& p : points) {
        script += "- {at: " + std::to_string(from) + ", walk_to: [" + std::to_string(p[0]) + ", " +
                  std::to_string(p[1]) + "], radius: 0.5}\n";
        // The parameter is a copy and serves as the running clock for the next order.
        from += 3.5;
    }
    return script;
}

// A file that cannot be opened gives an empty string, which then fails to parse as JSON, so a
// snapshot that was not written cannot pass unnoticed.
std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Looks for a screen label first and a text standing in the world second, so the same call reads
// the gold counter and a map piece's price.
std::string Text(const Json& snapshot, const std::string& path) {
    for (const char* type : {"TextLabel", "WorldText"})
        if (const Json* fields = FindFields(snapshot, path, type)) return fields->value("text", "");
    return "<no label at " + path + ">";
}
// The label must begin with a number. The placeholder for a missing label does not, so std::stoi
// throws and the test fails instead of going on with a made-up value.
int Number(const Json& snapshot, const std::string& path) {
    return std::stoi(Text(snapshot, path));
}
// Reads the figure shown on the screen, so the tests cover the counter's display along with the
// sum behind it.
int Gold(const Json& snapshot) {
    return Number(snapshot, "/Hud/GoldCounter/Text");
}
int Slimes(const Json& snapshot) {
    return Number(snapshot, "/Hud/SlimeCounter/Text");
}
// An object that is not in the snapshot counts as inactive, as does one whose parent is switched
// off.
bool Active(const Json& snapshot, const std::string& path) {
    const Json* object = FindObject(snapshot, path);
    return object && (*object)["activeInHierarchy"].get<bool>();
}
// Takes the button's name below /Hud/. False also covers a button that is not found.
bool Interactable(const Json& snapshot, const std::string& button) {
    const Json* fields = FindFields(snapshot, "/Hud/" + button, "Button");
    return fields && (*fields)["interactable"].get<bool>();
}

TEST(GridPrototype, EveryCellOfTheBuildingGridIsLabelledAndOutlined) {
    IsletRun run("grid_labels");
    RunResult result = run.Run("grid", 0.5);
    ASSERT_EQ(result.exitCode, 0) << result.output;
    const Json& snapshot = result.snapshot;
    int labels = 0;
    for (const Json& object : snapshot["objects"]) {
        for (const Json& component : object["components"]) {
            // Other texts can stand in the world too; the sorting order of 5000 picks out the
            // grid's labels.
            if (component["type"] != "WorldText" || component["fields"]["sortingOrder"] != 5000) continue;
            ++labels;
            // Labels sit at the middle of their cells. Cells are 10 wide and start at 200, so cell
            // 0 is centred on 205 and cell 9 on 200 + 90 + 5 = 295.
            if (component["fields"]["text"] == "0, 0") {
                EXPECT_EQ(object["position"], Json::parse("[205, 0, 205]"));
            }
            if (component["fields"]["text"] == "9, 9") {
                EXPECT_EQ(object["position"], Json::parse("[295, 0, 295]"));
            }
        }
    }
    // Ten columns by ten rows, from 0, 0 to 9, 9.
    EXPECT_EQ(labels, 100);
    ASSERT_TRUE(snapshot.contains("debugLines")) << "the cell borders are debug lines";
    EXPECT_EQ(snapshot["debugLines"].size(), 202u);
    EXPECT_EQ(snapshot["debugLines"][0]["color"], Json::parse("[1, 1, 1, 1]"));
    EXPECT_NEAR(snapshot["debugLines"][0]["until"].get<double>(), 100, 0.05);
    EXPECT_EQ(Gold(snapshot), 40) << "the opening purse";
    const Json* scores = FindFields(snapshot, "/Scores", "ScoreSystem");
    ASSERT_NE(scores, nullptr);
    EXPECT_EQ((*scores)["goldScore"], 40) << "the process-wide counters show on the component";
    EXPECT_EQ((*scores)["slimeScore"], 0);
    EXPECT_TRUE(Interactable(snapshot, "CommandCenterButton"));
    EXPECT_FALSE(Interactable(snapshot, "SlimeFactoryButton")) << "locked until the command center stands";
}

TEST(GridPrototype, TheCommandCenterOpensTheMenuAndABlueprintPlacesTheFactory) {
    IsletRun run("grid_build");
    // The same steps as BuildCommandCenterAndFactory, written out so that snapshots fit between
    // them: at 0.9 the blueprint is out but not yet pressed down, and at 1.5 the command center
    // stands while the factory has not been started.
    std::string script = Press(0.5, 190, 265) + "- {at: 0.8, pointer: {x: 540, y: 1000, state: up}}\n" +
                         "- {at: 0.9, snapshot: " + (run.folder() / "outline.json").string() + "}\n" +
                         Press(1.0, 540, 1000) + "- {at: 1.5, snapshot: " + (run.folder() / "built.json").string() +
                         "}\n" + Press(2.0, 540, 265) + "- {at: 2.3, pointer: {x: 250, y: 1300, state: up}}\n" +
                         Press(2.5, 250, 1300);
    RunResult result = run.Run("grid", 3.0, script);
    ASSERT_EQ(result.exitCode, 0) << result.output;

    Json outline = Json::parse(ReadFile(run.folder() / "outline.json"));
    EXPECT_NE(FindObject(outline, "/CommandCenterBluePrint"), nullptr) << "the press on the button left its blueprint";
    EXPECT_EQ(FindObject(outline, "/CommandCenter"), nullptr);

    Json built = Json::parse(ReadFile(run.folder() / "built.json"));
    const Json* center = FindObject(built, "/CommandCenter");
    ASSERT_NE(center, nullptr);
    EXPECT_EQ(FindObject(built, "/CommandCenterBluePrint"), nullptr);
    // The purse opens at 40, so the command center cost 20. The factory then takes 10 more, which
    // leaves the 10 checked at the end.
    EXPECT_EQ(Gold(built), 20);
    EXPECT_TRUE(Interactable(built, "SlimeFactoryButton"));
    EXPECT_TRUE(Interactable(built, "TurretsButton"));
    EXPECT_FALSE(Interactable(built, "MarketButton"));
    EXPECT_FALSE(Interactable(built, "MedBayButton")) << "20 gold is not more than its price of 20";

    const Json* factory = FindObject(result.snapshot, "/SlimeFactory");
    ASSERT_NE(factory, nullptr);
    // The factory was pressed at pixel (250, 1300) and the center at (540, 1000): further left on
    // the screen is a smaller x, further up a larger z.
    EXPECT_LT((*factory)["position"][0].get<double>(), (*center)["position"][0].get<double>());
    EXPECT_GT((*factory)["position"][2].get<double>(), (*center)["position"][2].get<double>());
    EXPECT_EQ(Gold(result.snapshot), 10);
    EXPECT_EQ(Slimes(result.snapshot), 1) << "the factory's first slime comes at once";
}

TEST(GridPrototype, ABlueprintOverABuildingGoesWithoutBuilding) {
    IsletRun run("grid_blocked");
    // The factory's blueprint is pressed down over the command center, then a second one on free land.
    std::string script =
        Press(0.5, 190, 265) + "- {at: 0.8, pointer: {x: 540, y: 1000, state: up}}\n" + Press(1.0, 540, 1000) +
        Press(2.0, 540, 265) + "- {at: 2.3, pointer: {x: 560, y: 1010, state: up}}\n" + Press(2.5, 560, 1010) +
        "- {at: 2.8, snapshot: " + (run.folder() / "refused.json").string() + "}\n" + Press(3.0, 540, 265) +
        "- {at: 3.3, pointer: {x: 850, y: 1290, state: up}}\n" + Press(3.5, 850, 1290);
    RunResult result = run.Run("grid", 4.0, script);
    ASSERT_EQ(result.exitCode, 0) << result.output;
    Json refused = Json::parse(ReadFile(run.folder() / "refused.json"));
    EXPECT_EQ(FindObject(refused, "/SlimeFactory"), nullptr);
    EXPECT_EQ(FindObject(refused, "/SlimeFactoryBluePrint"), nullptr) << "the outline went all the same";
    EXPECT_EQ(Gold(refused), 20) << "nothing was paid";
    // The refusal shows in the log as a line that reads just "false".
    bool saidFalse = false;
    for (const Json& line : refused["log"]) saidFalse = saidFalse || line["text"] == "false";
    EXPECT_TRUE(saidFalse);
    EXPECT_NE(FindObject(result.snapshot, "/SlimeFactory"), nullptr);
    // The [1] suffix asks for a second object of the same name, so its absence shows that only the
    // later press built a factory.
    EXPECT_EQ(FindObject(result.snapshot, "/SlimeFactory[1]"), nullptr);
    // 40 less 20 for the command center and 10 for one factory; the refused attempt added no cost.
    EXPECT_EQ(Gold(result.snapshot), 10);
}

TEST(GridPrototype, StandingInTheFactoryTurnsSlimesAboveThirtyIntoGold) {
    std::string build = BuildCommandCenterAndFactory() + CollectTheDrops(3.0);
    IsletRun away("grid_refinery_away");
    // Both runs share the same script up to 40 s. Only the second then walks into the factory, so
    // differences in gold and slimes come from standing there.
    RunResult apart = away.Run("grid", 60, build);
    IsletRun yard("grid_refinery_yard");
    RunResult inside = yard.Run("grid", 60, build + "- {at: 40, walk_to: [218, 240], radius: 0.5}\n");
    ASSERT_EQ(apart.exitCode, 0) << apart.output;
    ASSERT_EQ(inside.exitCode, 0) << inside.output;

    // The factory stands from about 2.5 s, so at a slime a second some 57 are made by the end of
    // the run, before counting the drops.
    EXPECT_GT(Slimes(apart.snapshot), 50) << "a slime a second and the drops";
    // Only slimes above 30 are exchanged, so the count is held at or below that mark while the
    // player stays inside.
    EXPECT_LE(Slimes(inside.snapshot), 30);
    EXPECT_GT(Gold(inside.snapshot), Gold(apart.snapshot) + 5);
    EXPECT_EQ(FindObject(inside.snapshot, "/SlimeDrop0"), nullptr) << "the drops were picked up";
}

TEST(GridPrototype, AMapPieceIsBoughtWithSlimesAndRevealsTheLandBeyond) {
    IsletRun run("grid_map_piece");
    std::string script = BuildCommandCenterAndFactory() + CollectTheDrops(3.0) +
                         "- {at: 32, walk_to: [222, 250], radius: 0.5}\n"
                         "- {at: 34, walk_to: [215, 255], radius: 0.5}\n"
                         "- {at: 50, snapshot: " +
                         (run.folder() / "paying.json").string() + "}\n";
    RunResult result = run.Run("grid", 90, script);
    ASSERT_EQ(result.exitCode, 0) << result.output;

    Json paying = Json::parse(ReadFile(run.folder() / "paying.json"));
    // The player is sent to the piece at 34 s. By 50 s, at a slime every 3 s, about five have been
    // paid, so a price of 15 would show about 10. Paying on every physics step would have brought
    // it to 0 long before.
    int left = Number(paying, "/MapPieceNorth/Price");
    EXPECT_LT(left, 15);
    EXPECT_GT(left, 5) << "a slime every 3 s, not one every physics step";
    // Part payment reveals nothing; the land appears only once the price is paid off.
    EXPECT_FALSE(Active(paying, "/TerrainNorth"));

    EXPECT_TRUE(Active(result.snapshot, "/TerrainNorth"));
    EXPECT_FALSE(Active(result.snapshot, "/MapPieceNorth"));
    EXPECT_FALSE(Active(result.snapshot, "/FenceNorth"));
    EXPECT_TRUE(Active(result.snapshot, "/MapPieceEast")) << "the other piece stays on offer";
    // The bought piece is switched off but not removed, so its component can still be read and
    // must show that nothing is left to pay.
    const Json* piece = FindFields(result.snapshot, "/MapPieceNorth", "BuyMap");
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ((*piece)["price"], 0);
}

TEST(GridPrototype, TheMedbayHealsTheCharacterForGold) {
    IsletRun run("grid_medbay");
    std::string script = BuildCommandCenterAndFactory() + CollectTheDrops(3.0) +
                         // Enough gold comes from the factory's slimes; the medbay goes east of the command center.
                         "- {at: 70, snapshot: " + (run.folder() / "before.json").string() + "}\n" +
                         Press(70.5, 540, 100) + "- {at: 70.8, pointer: {x: 820, y: 1150, state: up}}\n" +
                         Press(71.0, 820, 1150) + "- {at: 71.5, walk_to: [248, 229.5], radius: 0.3}\n";
    RunResult result = run.Run("grid", 80, script);
    ASSERT_EQ(result.exitCode, 0) << result.output;

    Json before = Json::parse(ReadFile(run.folder() / "before.json"));
    // Taken half a second before the button is pressed. Building leaves only 10 gold and the
    // medbay needs more than 20, so this assertion separates a lack of income from a failure to
    // build or heal.
    ASSERT_TRUE(Interactable(before, "MedBayButton")) << Gold(before) << " gold";
    ASSERT_NE(FindObject(result.snapshot, "/Medbay"), nullptr);
    const Json* health = FindFields(result.snapshot, "/Player", "PlayerHP");
    ASSERT_NE(health, nullptr);
    EXPECT_GT((*health)["currentHealth"].get<int>(), 60);
    EXPECT_TRUE(Active(result.snapshot, "/Player/HealStream"));
    // The label is compared with the health in the same snapshot, so the test does not depend on
    // how far the healing has come after the walk at 71.5 s.
    EXPECT_EQ(Text(result.snapshot, "/Hud/Health"), "Health " + std::to_string((*health)["currentHealth"].get<int>()));
}

TEST(GridPrototype, ThePlacerPutsATurnedHallOnFreeCellsOnly) {
    IsletRun run("grid_placer");
    std::string script =
        "- {at: 0.5, key: R}\n- {at: 0.7, key: \"2\"}\n- {at: 1.0, pointer: {x: 700, y: 1100, state: up}}\n" +
        Press(1.2, 700, 1100) + Press(1.6, 700, 1100);
    RunResult result = run.Run("grid", 2.0, script);
    ASSERT_EQ(result.exitCode, 0) << result.output;
    const Json* hall = FindObject(result.snapshot, "/Hall");
    ASSERT_NE(hall, nullptr);
    // Both presses hit the same pixel, 0.4 s apart, so the second asks for the very cells the
    // first hall has just filled.
    EXPECT_EQ(FindObject(result.snapshot, "/Hall[1]"), nullptr) << "the second press found its cells taken";
    EXPECT_EQ((*hall)["rotation"], Json::parse("[0, 90, 0]"));
    const Json* placed = FindFields(result.snapshot, "/Hall", "PlacedObject_Done");
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ((*placed)["dir"], "Left");
    EXPECT_EQ((*placed)["placedObjectTypeSO"], "@kind_hall#PlacedObjectTypeSO");
    // The grid's second coordinate is named y but runs along the world's z. An origin of (4, 6)
    // puts the model at x = 200 + 40 = 240 and z = 200 + 10 * (6 + 2) = 280.
    int x = (*placed)["origin"]["x"], z = (*placed)["origin"]["y"];
    // Facing Left, the model's corner sits two cells (the hall's width) further along z.
    EXPECT_EQ((*hall)["position"], Json::array({200 + 10 * x, 0, 200 + 10 * (z + 2)}));
    // The refused press also has to tell the player why, and the message must still be showing
    // when the run ends 0.4 s later.
    EXPECT_NE(Text(result.snapshot, "/Hud/PlacerInfo").find("is taken"), std::string::npos);
}

}  // namespace
}  // namespace islet::scenarios
