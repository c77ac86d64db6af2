/*
 * Loads scenes and templates from texts the tests put into files under the names a game folder
 * would use, with scene.yaml as the file Load reads unless told otherwise. Tests of good content
 * look objects up by path and check their fields, references and callbacks, some also the snapshot
 * written from the scene. Tests of bad content compare the list of problems, mostly to the letter
 * with line and column, and check that a failed load leaves the scene as it was.
 */
#include <gmock/gmock.h>

#include "engine/data/snapshot.h"
#include "tests/engine/data/content_fixture.h"

namespace islet::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

class LoaderTest : public ContentFixture {};

TEST_F(LoaderTest, ReadsObjectsComponentsAndEveryFieldKind) {
    // Box refers to Shelf and Slot, which stand further down, so references cannot be settled
    // while the objects are still being read in order.
    files["scene.yaml"] = R"(
name: yard
assets:
  - {kind: paint, name: Red, color: "#ff0000", shine: 0.5}
objects:
  - name: Box
    tag: Crate
    layer: Walkable
    position: [1, 2, 3]
    rotation: [0, 90, 0]
    scale: [2, 2, 2]
    components:
      - type: Gadget
        count: 7
        speed: 2.5
        armed: true
        label: "042"
        mood: Angry
        size: [1, 2]
        offset: [0.5, 0, -1]
        turn: [0, 45, 0]
        tint: [0, 0.5, 1]
        target: /Shelf/Slot
        anchor: /Shelf
        partner: /Shelf/Slot#Gadget
        anything: /Shelf#Marker
        paint: Red
        items: [/Shelf, /Shelf/Slot, null]
        slots: [4, 5]
        waves:
          - {count: 2, delay: 0.25, spawnPoint: /Shelf}
          - {count: 3}
  - name: Shelf
    active: false
    components:
      - {type: Marker, id: 9}
    children:
      - name: Slot
        components:
          - {type: Gadget, mood: 5, enabled: false}
)";
    // Layers have to be known before the load: with just Default, Box's layer would be refused as
    // unknown.
    scene.SetLayers({"Default", "Walkable"});
    ASSERT_TRUE(Load()) << Problems();

    SceneObject* box = scene.FindByPath("/Box");
    SceneObject* shelf = scene.FindByPath("/Shelf");
    SceneObject* slot = scene.FindByPath("/Shelf/Slot");
    ASSERT_TRUE(box && shelf && slot);
    EXPECT_EQ(box->tag, "Crate");
    EXPECT_EQ(box->layerName(), "Walkable");
    EXPECT_EQ(box->transform().localPosition, Vec3(1, 2, 3));
    // The file gives angles in degrees, but the turn is kept as a quaternion, so reading the angle
    // back is close and not exact.
    EXPECT_NEAR(box->transform().eulerAngles().y, 90, 1e-3);
    EXPECT_EQ(box->transform().localScale, Vec3(2, 2, 2));
    EXPECT_FALSE(shelf->activeSelf());

    auto* g = box->GetComponent<Gadget>();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->count, 7);
    EXPECT_FLOAT_EQ(g->speed, 2.5f);
    EXPECT_TRUE(g->armed);
    // The quotes in the file make 042 text, so its leading zero survives.
    EXPECT_EQ(g->label, "042");
    EXPECT_EQ(g->mood, Mood::Angry);
    EXPECT_EQ(g->size, Vec2(1, 2));
    EXPECT_EQ(g->offset, Vec3(0.5f, 0, -1));
    EXPECT_NEAR(QuatToEuler(g->turn).y, 45, 1e-3);
    // Three numbers are enough for a colour: the fourth part, alpha, becomes 1. The snapshot
    // checked below writes all four.
    EXPECT_EQ(g->tint, Color(0, 0.5f, 1, 1));
    EXPECT_EQ(g->target.get(), slot);
    // The path /Shelf names an object, but the field wants a transform, so it gets that object's
    // transform. In the same way, target above takes the object itself.
    EXPECT_EQ(g->anchor.get(), &shelf->transform());
    EXPECT_EQ(g->partner.get(), slot->GetComponent<Gadget>());
    EXPECT_EQ(g->anything.get(), shelf->GetComponent<Marker>());
    ASSERT_TRUE(g->paint);
    EXPECT_EQ(g->paint->name, "Red");
    EXPECT_FLOAT_EQ(g->paint->shine, 0.5f);
    EXPECT_EQ(g->paint->color, Color(1, 0, 0, 1));
    // A null in a list stays as an empty reference in its place. Dropping it would shift the
    // entries after it.
    EXPECT_THAT(g->items, ElementsAre(Ref<SceneObject>(shelf), Ref<SceneObject>(slot), Ref<SceneObject>()));
    // The file gives two numbers for an array of three, and the last stays 0.
    EXPECT_EQ(g->slots, (std::array<int, 3>{4, 5, 0}));
    ASSERT_EQ(g->waves.size(), 2u);
    EXPECT_EQ(g->waves[0].count, 2);
    EXPECT_EQ(g->waves[0].spawnPoint.get(), shelf);
    EXPECT_EQ(g->waves[1].count, 3);
    // Slot writes its mood as the number 5 where Box writes Angry, and both read as the same
    // value.
    EXPECT_EQ(slot->GetComponent<Gadget>()->mood, Mood::Angry);
    EXPECT_FALSE(slot->GetComponent<Gadget>()->enabled());
    EXPECT_EQ(AssetStore::Of(scene).assets().size(), 1u);

    std::string snapshot = WriteSnapshot(scene);
    // A reference to an object is written as its path, and one to a component gets # and the type
    // after it: the same form the loader reads.
    EXPECT_THAT(snapshot, HasSubstr(R"("target":"/Shelf/Slot")"));
    EXPECT_THAT(snapshot, HasSubstr(R"("partner":"/Shelf/Slot#Gadget")"));
    EXPECT_THAT(snapshot, HasSubstr(R"("speed":2.5)"));
    // A mood is written by name even though the file may give a number, and an asset likewise by
    // its name.
    EXPECT_THAT(snapshot, HasSubstr(R"("mood":"Angry")"));
    EXPECT_THAT(snapshot, HasSubstr(R"("paint":"Red")"));
    EXPECT_THAT(snapshot, HasSubstr(R"("tint":[0.0,0.5,1.0,1.0])"));
}

TEST_F(LoaderTest, EveryObjectWakesBeforeAnyIsEnabled) {
    Recorder recorder;
    // One pointer serves every Gadget, and it points to a local of this test. It is therefore set
    // back to null at the end, before the recorder goes.
    Gadget::recorder = &recorder;
    files["scene.yaml"] = R"(
objects:
  - {name: A, components: [{type: Gadget}]}
  - {name: B, components: [{type: Gadget}], children: [{name: C, components: [{type: Gadget}]}]}
  - {name: D, active: false, components: [{type: Gadget}]}
)";
    ASSERT_TRUE(Load()) << Problems();
    // Objects come in file order, a parent before its child: A, B, then B's child C. All three
    // wake before the first is enabled, so OnEnable can count on the others having woken. D is
    // inactive and gets neither call.
    EXPECT_THAT(recorder.Take(), ElementsAre("A.OnWake", "B.OnWake", "C.OnWake", "A.OnEnable", "B.OnEnable", "C.OnEnable"));
    Frame();
    // The first Take has emptied the recorder, so this holds just what the frame added.
    EXPECT_THAT(recorder.Take(), ElementsAre("A.OnFirstFrame", "B.OnFirstFrame", "C.OnFirstFrame"));
    Gadget::recorder = nullptr;
}

TEST_F(LoaderTest, TemplateInstancesTakeOverridesAndAddedChildren) {
    // Paths here start at the template's root: / is the tile itself and /Handler its child. They
    // have to lead to the same places inside each instance, whatever that instance is called.
    // Floor holds an instance of a second template, with an override of its own.
    files["templates/tile.yaml"] = R"(
name: Tile
components:
  - {type: Marker, id: 1, next: "/Handler#Marker"}
children:
  - name: Handler
    components:
      - {type: Gadget, count: 10, target: /, partner: "/Handler#Gadget"}
      - {type: Marker, id: 2}
  - name: Floor
    children:
      - template: post
        set: {"#Gadget.label": inner}
)";
    // The / here means Post, not the tile it ends up in: each template's paths start at its own
    // root.
    files["templates/post.yaml"] = R"(
name: Post
components: [{type: Gadget, label: post, target: /}]
)";
    // In set, the text before # is a path inside the instance, and nothing there means its root.
    // After # come a type and a field; without #, as in Floor.active, the key names a property of
    // the object. Values given here are paths in the scene, so /Player is found outside the tile.
    // Entries of children go under the instance's root, those of add under the object named inside
    // it.
    files["scene.yaml"] = R"(
objects:
  - name: Player
  - template: tile
    name: Tile_3_4
    position: [30, 0, 40]
    set:
      "Handler#Gadget.count": 120
      "Handler#Gadget.target": /Player
      "#Marker.id": 34
      "Handler#Marker.id": 35
      "Floor.active": false
      "Floor/Post#Gadget.speed": 3
    children:
      - {name: Flag, components: [{type: Marker, next: "/Tile_3_4#Marker"}]}
    add:
      Floor/Post:
        - {name: Lamp, components: [{type: Marker, id: 7, next: "/Tile_3_4/Handler#Marker"}]}
  - template: tile
)";
    ASSERT_TRUE(Load()) << Problems();

    SceneObject* tile = scene.FindByPath("/Tile_3_4");
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->transform().localPosition, Vec3(30, 0, 40));
    EXPECT_EQ(tile->GetComponent<Marker>()->id, 34);
    auto* handler = Get<Gadget>("/Tile_3_4/Handler");
    EXPECT_EQ(handler->count, 120);
    EXPECT_EQ(handler->target.get(), scene.FindByPath("/Player"));
    // Nothing overrides partner, so it keeps the template's meaning: this instance's own Handler.
    EXPECT_EQ(handler->partner.get(), handler);
    // Root and Handler both carry a Marker; 34 went to the one and 35 to the other by the path
    // before #.
    EXPECT_EQ(Get<Marker>("/Tile_3_4/Handler")->id, 35);
    EXPECT_EQ(tile->GetComponent<Marker>()->next.get(), Get<Marker>("/Tile_3_4/Handler"));
    EXPECT_FALSE(scene.FindByPath("/Tile_3_4/Floor")->activeSelf());
    auto* post = Get<Gadget>("/Tile_3_4/Floor/Post");
    // The tile's override of the label beats the post template's own value, and it outlasts the
    // scene's override of another field of the same component.
    EXPECT_EQ(post->label, "inner");
    EXPECT_FLOAT_EQ(post->speed, 3);
    EXPECT_EQ(post->target.get(), scene.FindByPath("/Tile_3_4/Floor/Post"));
    EXPECT_EQ(Get<Marker>("/Tile_3_4/Flag")->next.get(), tile->GetComponent<Marker>());
    auto* lamp = Get<Marker>("/Tile_3_4/Floor/Post/Lamp");
    ASSERT_NE(lamp, nullptr);
    EXPECT_EQ(lamp->id, 7);
    EXPECT_EQ(lamp->next.get(), Get<Marker>("/Tile_3_4/Handler"));

    // The second instance keeps the template's own values, with its references inside itself.
    auto* plain = Get<Gadget>("/Tile/Handler");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->count, 10);
    // The instance was given no name, so it takes the template's, Tile, and the template's / leads
    // to it.
    EXPECT_EQ(plain->target.get(), scene.FindByPath("/Tile"));
    EXPECT_EQ(Get<Gadget>("/Tile/Floor/Post")->label, "inner");
}

TEST_F(LoaderTest, FieldNamingATemplateLoadsItOnceDetachedAndInactiveInTheScene) {
    files["templates/slime.yaml"] = R"(
name: Slime
active: false
components: [{type: Gadget, label: wild, target: /Body}]
children: [{name: Body, components: [{type: Marker}]}]
)";
    // Four fields name the slime template: two want the object, one a component on its root and
    // one a component on its child Body. All of them must end up in a single loaded copy.
    files["scene.yaml"] = R"(
objects:
  - name: Spawner
    components:
      - {type: Gadget, spawn: "@slime", partner: "@slime#Gadget", anything: "@slime/Body#Marker"}
  - name: Other
    components: [{type: Gadget, spawn: "@slime"}]
)";
    ASSERT_TRUE(Load()) << Problems();
    auto* spawner = Get<Gadget>("/Spawner");
    SceneObject* templ = spawner->spawn.get();
    ASSERT_NE(templ, nullptr);
    // The template's object exists so that fields can point to it, but it is no live part of the
    // scene.
    EXPECT_FALSE(templ->isLive());
    EXPECT_FALSE(templ->activeSelf());
    // The same pointer from another object's field shows that the template was not loaded a second
    // time.
    EXPECT_EQ(Get<Gadget>("/Other")->spawn.get(), templ);
    EXPECT_EQ(spawner->partner.get(), templ->GetComponent<Gadget>());
    EXPECT_EQ(spawner->anything.get(), templ->transform().Find("Body")->object().GetComponent<Marker>());
    EXPECT_EQ(templ->GetComponent<Gadget>()->target.get(), &templ->transform().Find("Body")->object());
    EXPECT_EQ(scene.FindByPath("/Slime"), nullptr);
    // Detached roots are kept apart from the scene's own, which is why /Slime finds nothing while
    // one root is counted here.
    EXPECT_EQ(scene.detachedRoots().size(), 1u);
    EXPECT_THAT(WriteSnapshot(scene), HasSubstr(R"("spawn":"@slime")"));
}

TEST_F(LoaderTest, SameNamedSiblingsAreReachedByTheirOrder) {
    // Counting starts at zero and a bare name means the first: /Pen/Slime is the first slime,
    // /Pen/Slime[2] the third, and /Pen[1] the second root object.
    files["scene.yaml"] = R"(
objects:
  - {name: Pen, children: [{name: Slime}, {name: Slime}, {name: Slime}]}
  - {name: Pen}
  - name: Keeper
    components: [{type: Gadget, items: ["/Pen/Slime", "/Pen/Slime[1]", "/Pen/Slime[2]", "/Pen[1]"]}]
)";
    ASSERT_TRUE(Load()) << Problems();
    auto* keeper = Get<Gadget>("/Keeper");
    const auto& pen = scene.roots()[0]->transform();
    ASSERT_EQ(keeper->items.size(), 4u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(keeper->items[static_cast<std::size_t>(i)].get(), &pen.GetChild(i)->object());
    EXPECT_EQ(keeper->items[3].get(), scene.roots()[1]);
    std::string snapshot = WriteSnapshot(scene);
    // The snapshot writes paths by the same numbering, so a path copied from it can serve in a
    // file.
    EXPECT_THAT(snapshot, HasSubstr(R"("path":"/Pen/Slime[2]")"));
    EXPECT_THAT(snapshot, HasSubstr(R"("path":"/Pen[1]")"));
}

TEST_F(LoaderTest, AFileThatDoesNotLoadLeavesTheSceneAsItWas) {
    files["ok.yaml"] = "objects: [{name: Kept}]\nassets: [{kind: paint, name: Blue}]";
    ASSERT_TRUE(Load("ok.yaml")) << Problems();
    // This template is used twice below, as a child in the scene and as a detached object behind
    // spawn, and it brings an asset too. The failed load has to take back all three kinds.
    files["templates/part.yaml"] = "name: Part\nassets: [{kind: paint, name: Green}]\nchildren: [{name: Bit}]";
    files["scene.yaml"] = R"(
assets: [{kind: paint, name: Red}]
objects:
  - {name: A, children: [{name: B}, {template: part}]}
  - {name: C, components: [{type: Gadget, target: /Nowhere, spawn: "@part"}]}
)";
    // Counted after ok.yaml has loaded and before the bad file is tried.
    std::size_t before = scene.objectCount();
    EXPECT_FALSE(Load());
    EXPECT_EQ(scene.objectCount(), before);
    EXPECT_EQ(scene.roots().size(), 1u);
    EXPECT_TRUE(scene.detachedRoots().empty());
    // Blue from ok.yaml is the one left; Red from the scene and Green from the template are gone
    // again.
    EXPECT_EQ(AssetStore::Of(scene).assets().size(), 1u);
    EXPECT_EQ(Problems(), "scene.yaml:5:51: objects[1].components[0].target: reference to nothing: no object at \"/Nowhere\"\n");
}

struct BrokenCase {
    const char* label;
    const char* scene;
    const char* expected;  // every problem, one per line
};

TEST_F(LoaderTest, BrokenFilesAreRefusedWithEveryProblemInPlace) {
    // Two templates that contain each other. Loading starts at loop_a, so the cycle closes in
    // loop_b, and the problem is reported in that file.
    files["templates/loop_a.yaml"] = "name: A\nchildren: [{template: loop_b}]";
    files["templates/loop_b.yaml"] = "name: B\nchildren:\n  - template: loop_a";
    // Carries a fault of its own, so the cases that use it also list that problem, after any
    // problem of the scene that comes first.
    files["templates/bad.yaml"] = "name: Bad\ncomponents: [{type: Gadget, count: many}]";
    files["templates/ruler.yaml"] = "name: Ruler\ncomponents: [{type: Ruler}]";
    // The last case needs arithmetic. Lists count as values too: a stands for 11, b for 111, and
    // so on up to e for 111111, together 123455. In line f each *e adds another 111111: seven
    // bring the total to about 901000, and the eighth, at column 36, passes the million.
    const BrokenCase cases[] = {
        {"unknown component type", "objects:\n  - name: A\n    components: [{type: Gizmo}]",
         "scene.yaml:3:25: objects[0].components[0].type: unknown component type \"Gizmo\"\n"},
        {"unknown field", "objects:\n  - name: A\n    components:\n      - type: Gadget\n        cont: 3",
         "scene.yaml:5:9: objects[0].components[0].cont: unknown field of Gadget\n"},
        {"wrong value type, and a second problem",
         "objects:\n  - components:\n      - {type: Gadget, count: 1.5, armed: yes}",
         "scene.yaml:3:31: objects[0].components[0].count: expected a whole number\n"
         "scene.yaml:3:43: objects[0].components[0].armed: expected true or false\n"},
        {"a wrong value inside a list of records",
         "objects:\n  - components:\n      - type: Gadget\n        waves:\n          - {count: 1}\n          - {count: "
         "x}",
         "scene.yaml:6:21: objects[0].components[0].waves[1].count: expected a whole number\n"},
        {"reference to nothing", "objects:\n  - components: [{type: Gadget, target: /Ghost}]",
         "scene.yaml:2:41: objects[0].components[0].target: reference to nothing: no object at \"/Ghost\"\n"},
        {"reference to a missing component",
         "objects:\n  - {name: A, components: [{type: Gadget, partner: /A#Marker}]}",
         "scene.yaml:2:52: objects[0].components[0].partner: reference \"/A#Marker\" has no Gadget\n"},
        {"unknown asset", "objects:\n  - components: [{type: Gadget, paint: Mauve}]",
         "scene.yaml:2:40: objects[0].components[0].paint: no paint named \"Mauve\"\n"},
        {"unknown asset kind", "assets:\n  - {kind: sound, name: Boom}",
         "scene.yaml:2:12: assets[0].kind: unknown asset kind \"sound\"\n"},
        {"duplicate asset", "assets:\n  - {kind: paint, name: Red}\n  - {kind: paint, name: Red}",
         "scene.yaml:3:25: assets[1].name: a paint named \"Red\" is declared twice\n"},
        {"template cycle", "objects:\n  - template: loop_a",
         "templates/loop_b.yaml:3:15: children[0].template: template cycle: loop_a -> loop_b -> loop_a\n"},
        {"missing template", "objects:\n  - template: nothing",
         "scene.yaml:2:15: objects[0].template: no file \"templates/nothing.yaml\"\n"},
        {"problem inside a template used twice is listed once", "objects:\n  - template: bad\n  - template: bad",
         "templates/bad.yaml:2:36: components[0].count: expected a whole number\n"},
        {"override of nothing", "objects:\n  - template: bad\n    set: {\"Nope#Gadget.count\": 1}",
         "scene.yaml:3:11: objects[0].set.Nope#Gadget.count: no object \"Nope\" in the template\n"
         "templates/bad.yaml:2:36: components[0].count: expected a whole number\n"},
        {"objects added under nothing", "objects:\n  - template: bad\n    add: {Nope: [{name: A}]}",
         "scene.yaml:3:11: objects[0].add.Nope: no object \"Nope\" in the template\n"
         "templates/bad.yaml:2:36: components[0].count: expected a whole number\n"},
        {"unknown object key", "objects:\n  - name: A\n    colour: red",
         "scene.yaml:3:5: objects[0].colour: unknown key\n"},
        {"a position far outside any world", "objects:\n  - {name: A, position: [0, 1e38, 0]}",
         "scene.yaml:2:25: objects[0].position: positions lie within -1000000..1000000\n"},
        {"a scale far outside any world", "objects:\n  - {name: A, scale: [1, 1, -2e6]}",
         "scene.yaml:2:22: objects[0].scale: scales lie within -1000000..1000000\n"},
        {"a value its field's rule refuses", "objects:\n  - components: [{type: Ruler, length: -2}]",
         "scene.yaml:2:40: objects[0].components[0].length: a length is more than 0\n"},
        {"a value its field's rule refuses, in a template override",
         "objects:\n  - template: ruler\n    set: {\"#Ruler.length\": 0}",
         "scene.yaml:3:28: objects[0].set.#Ruler.length: a length is more than 0\n"},
        {"unknown layer", "objects:\n  - {name: A, layer: Water}",
         "scene.yaml:2:22: objects[0].layer: unknown layer \"Water\" (layers: Default)\n"},
        {"not YAML", "objects: [a, b", "scene.yaml:1:1: not valid YAML: end of sequence flow not found\n"},
        {"duplicate key", "objects: []\nobjects: []", "scene.yaml:2:1: duplicate key \"objects\"\n"},
        {"alias that expands past the limit",
         "a: &a [x, x, x, x, x, x, x, x, x, x]\nb: &b [*a, *a, *a, *a, *a, *a, *a, *a, *a, *a]\n"
         "c: &c [*b, *b, *b, *b, *b, *b, *b, *b, *b, *b]\nd: &d [*c, *c, *c, *c, *c, *c, *c, *c, *c, *c]\n"
         "e: &e [*d, *d, *d, *d, *d, *d, *d, *d, *d, *d]\nf: &f [*e, *e, *e, *e, *e, *e, *e, *e, *e, *e]\n"
         "g: &g [*f, *f, *f, *f, *f, *f, *f, *f, *f, *f]\n",
         "scene.yaml:6:36: more than 1000000 values (aliases expanded)\n"},
    };
    for (const BrokenCase& c : cases) {
        SCOPED_TRACE(c.label);
        files["scene.yaml"] = c.scene;
        EXPECT_FALSE(Load());
        // Compares the whole list, so a missing problem, an extra one, a repeated one or one left
        // over from the case before fails.
        EXPECT_EQ(Problems(), c.expected);
        // Each refused file leaves the scene empty, so the next case starts from the same state.
        EXPECT_EQ(scene.objectCount(), 0u);
    }
}

TEST_F(LoaderTest, DeepNestingIsRefusedNotRecursedInto) {
    std::string deep = "objects:\n";
    // Each line opens a list and, in its item, a map, two columns further right than the line
    // before. The 300 lines therefore go well past the 200 levels allowed.
    for (int i = 0; i < 300; ++i) deep += std::string(static_cast<std::size_t>(i) * 2, ' ') + "- children:\n";
    files["scene.yaml"] = deep;
    EXPECT_FALSE(Load());
    EXPECT_THAT(Problems(), HasSubstr("nesting deeper than 200 levels"));
    // A run of opening brackets nests far deeper than the case above. The wording of the problem
    // is left open: what counts is that the load comes back with an error for this file instead of
    // running out of stack.
    files["scene.yaml"] = std::string(100000, '[');
    EXPECT_FALSE(Load());
    EXPECT_THAT(Problems(), HasSubstr("scene.yaml:"));
}

}  // namespace
}  // namespace islet::testing
