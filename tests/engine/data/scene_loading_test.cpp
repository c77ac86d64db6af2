/*
 * Writes small game folders of YAML, reads them with ReadGame, loads their scenes and checks the
 * resulting scene, error list and log. InstallGame gives the fixture's scene the list of scene
 * files that a build index picks from, so it comes before LoadSceneNow. LoadSceneNow acts at once,
 * while Switcher calls LoadScene during a frame and the change comes at that frame's end.
 */
#include <gmock/gmock.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/data/game_file.h"
#include "tests/engine/data/content_fixture.h"

namespace islet::testing {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Asks for a scene load from its per-frame work, and counts wakes in a static that outlives scenes.
class Switcher : public Component {
    ISLET_COMPONENT(Switcher)
public:
    // Negative means no request; 0 is a valid build index, so OnFrame tests for >= 0.
    int target = -1;
    static inline int wakes = 0;
    void OnWake() override { ++wakes; }
    void OnFrame() override {
        if (target >= 0) scene().LoadScene(target);
    }
};
ISLET_REGISTER(Switcher) { type.Field("target", &Switcher::target); }

class SceneLoadingTest : public SceneFixture {
protected:
    // The process id keeps test programs running at the same time apart. Tests in one process
    // share the name, so TearDown has to empty it between them.
    fs::path folder = fs::temp_directory_path() / ("islet_scene_loading_" + std::to_string(::getpid()));

    void Write(const std::string& name, const std::string& text) {
        fs::create_directories((folder / name).parent_path());
        // The unnamed stream closes at the end of this statement, so the text is on disk before
        // ReadGame looks for it.
        std::ofstream(folder / name) << text;
    }
    void TearDown() override { fs::remove_all(folder); }
};

TEST_F(SceneLoadingTest, ALoadTakesEffectAtTheEndOfTheFrameAndStaticsSurvive) {
    Write("game.yaml", "name: Two\nlayers: [Default, Walkable, Water]\nscenes: [menu.yaml, island.yaml]\n");
    Write("menu.yaml", "objects:\n  - {name: Menu, components: [{type: Switcher, target: 1}, {type: Gadget}]}\n");
    // This Switcher has no target, stays at -1 and so asks for no further load.
    Write("island.yaml", "name: island\nobjects:\n  - {name: Island, layer: Water, components: [{type: Switcher}]}\n");
    ContentErrors errors;
    auto game = ReadGame(folder, errors);
    ASSERT_TRUE(game) << errors.Format();
    InstallGame(scene, std::make_shared<const GameInfo>(*game));
    EXPECT_EQ(scene.sceneCount(), 2);
    Switcher::wakes = 0;
    ASSERT_TRUE(scene.LoadSceneNow(0));
    EXPECT_EQ(scene.buildIndex(), 0);
    EXPECT_EQ(scene.sceneName(), "menu");

    Recorder recorder;
    Gadget::recorder = &recorder;
    Ref<SceneObject> menu = scene.FindByPath("/Menu");
    Frame();  // first frames and the request; the load runs at the frame's end
    Gadget::recorder = nullptr;
    EXPECT_THAT(recorder.Take(), ElementsAre("Menu.OnFirstFrame"));
    EXPECT_FALSE(menu);
    EXPECT_EQ(scene.buildIndex(), 1);
    EXPECT_EQ(scene.sceneName(), "island");
    ASSERT_NE(scene.FindByPath("/Island"), nullptr);
    EXPECT_EQ(scene.FindByPath("/Island")->layerName(), "Water");
    // One wake for Menu's Switcher and one for Island's: the count carried over the change of
    // scene.
    EXPECT_EQ(Switcher::wakes, 2);
}

TEST_F(SceneLoadingTest, GameFilesAreCheckedWhole) {
    // The plain entry a.yaml takes index 0 and the other two both claim 2, so 2 is a duplicate and
    // 1 is a gap.
    Write("game.yaml", "scenes:\n  - a.yaml\n  - {index: 2, file: b.yaml}\n  - {index: 2, file: a.yaml}\nlayers: [Default, Water, Water]\n");
    Write("a.yaml", "objects: []\n");
    ContentErrors errors;
    EXPECT_FALSE(ReadGame(folder, errors));
    std::string game = (folder / "game.yaml").string();
    EXPECT_EQ(errors.Format(), game + ":3:22: scenes[1]: no scene file \"b.yaml\"\n" +
                                   game + ":4:13: scenes[2].index: duplicate build index 2\n" +
                                   game + ":2:3: scenes: build indices must run from 0 without gaps; 1 is missing\n" +
                                   game + ":5:26: layers[2]: layer \"Water\" is named twice\n");
}

TEST_F(SceneLoadingTest, AGameSceneThatHoldsNoObjectsIsRefused) {
    Write("game.yaml", "scenes: [menu.yaml, empty.yaml, bare.yaml]\n");
    Write("menu.yaml", "objects:\n  - {name: Menu, components: [{type: Switcher, target: 1}]}\n");
    Write("empty.yaml", "# the island, some day\n");
    Write("bare.yaml", "name: bare\nobjects: []\n");
    ContentErrors errors;
    std::optional<GameInfo> game = ReadGame(folder, errors);
    ASSERT_TRUE(game) << errors.Format();
    for (int index : {1, 2}) {
        SCOPED_TRACE(index);
        Scene scratch;
        // Cleared each round, or the message for scene 1 would still stand in front of the one for
        // scene 2.
        errors = ContentErrors();
        EXPECT_FALSE(LoadGameScene(scratch, *game, index, errors));
        EXPECT_EQ(errors.Format(),
                  (folder / game->scenes[static_cast<std::size_t>(index)]).string() + ": the scene holds no objects\n");
        EXPECT_EQ(scratch.buildIndex(), -1) << "a refused scene is not made current";
    }

    // At run time the load fails with the problem logged, rather than playing an empty island.
    InstallGame(scene, std::make_shared<const GameInfo>(*game));
    ASSERT_TRUE(scene.LoadSceneNow(0));
    // Menu's Switcher asks for scene 1, empty.yaml, during this frame.
    Frame();
    EXPECT_THAT(Errors(), ElementsAre(HasSubstr("empty.yaml: the scene holds no objects")));
}

}  // namespace
}  // namespace islet::testing
