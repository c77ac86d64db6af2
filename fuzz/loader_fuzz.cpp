// libFuzzer target for the content loader: scene files, templates, asset
// files and input scripts. The input is split into files at lines
// "#@ NAME" (the first part is scene.yaml), so the fuzzer can grow template
// trees and asset files next to the scene. A file that loads is snapshotted,
// cloned and run for a frame; one that does not must leave the scene empty.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "engine/data/clone.h"
#include "engine/data/content.h"
#include "engine/data/snapshot.h"
#include "engine/script/input_script.h"
#include "engine/script/script_player.h"

namespace islet::fuzz {

// The gap matters: 1 and 2 name no shade, so an enum's number differs from its place in the list.
enum class Shade { Light, Dark = 3 };
ISLET_ENUM(Shade, {"Light", 0}, {"Dark", 3})

class Tint : public Asset {
    ISLET_ASSET(Tint)
public:
    Color color{1, 1, 1, 1};
    // A reference to its own type lets asset files link one Tint to another.
    AssetRef<Tint> fallback;
};
ISLET_REGISTER_ASSET(Tint, "tint") { type.Field("color", &Tint::color).Field("fallback", &Tint::fallback); }

// A record that itself holds a reference and a list, so values nested inside a component's list
// are exercised too.
struct Step {
    ISLET_RECORD(Step)
    int count = 0;
    Ref<SceneObject> where;
    std::vector<float> delays;
};
ISLET_REGISTER_RECORD(Step) { type.Field("count", &Step::count).Field("where", &Step::where).Field("delays", &Step::delays); }

// Gives input files one component with many field shapes to fill: plain values, an enum, vectors,
// references to objects, components and assets, a fixed array, and lists of references and
// records.
class Thing : public Component {
    ISLET_COMPONENT(Thing)
public:
    int i = 0;
    float f = 0;
    bool b = false;
    std::string s;
    Shade shade = Shade::Light;
    Vec2 v2{0, 0};
    Vec3 v3{0, 0, 0};
    Vec4 v4{0, 0, 0, 0};
    Quat q{1, 0, 0, 0};
    Color c{1, 1, 1, 1};
    Ref<SceneObject> object;
    Ref<Transform> place;
    Ref<Thing> other;
    Ref<Component> any;
    AssetRef<Tint> tint;
    std::vector<Ref<Thing>> others;
    std::array<Vec3, 2> pair{};
    std::vector<Step> steps;
    void Poke() { ++i; }
    void Set(int n) { i = n; }
};
ISLET_REGISTER(Thing) {
    type.Field("i", &Thing::i).Field("f", &Thing::f).Field("b", &Thing::b).Field("s", &Thing::s);
    type.Field("shade", &Thing::shade).Field("v2", &Thing::v2).Field("v3", &Thing::v3).Field("v4", &Thing::v4);
    type.Field("q", &Thing::q).Field("c", &Thing::c).Field("object", &Thing::object).Field("place", &Thing::place);
    type.Field("other", &Thing::other).Field("any", &Thing::any).Field("tint", &Thing::tint);
    type.Field("others", &Thing::others).Field("pair", &Thing::pair).Field("steps", &Thing::steps);
    // One op takes no argument and one takes an int; both leave their effect in i, a registered
    // field.
    type.Op("Poke", &Thing::Poke).Op("Set", &Thing::Set);
}

// Cuts the input at each newline followed by "#@ ". For "a\n#@ t.yaml\nb" the marker is at 1 and
// the name runs from 5 up to the newline at 11, so scene.yaml holds "a" and t.yaml holds "b". The
// newline before a marker belongs to neither file, and a marker on the very first line is plain
// text.
std::map<std::string, std::string> SplitFiles(const std::string& input) {
    std::map<std::string, std::string> files;
    std::string name = "scene.yaml";
    std::size_t at = 0;
    while (at <= input.size()) {
        std::size_t marker = input.find("\n#@ ", at);
        std::string part = input.substr(at, marker == std::string::npos ? std::string::npos : marker - at);
        // Appending means a name used twice gathers both parts in one file; an empty part still
        // creates its entry.
        files[name] += part;
        if (marker == std::string::npos) break;
        std::size_t end = input.find('\n', marker + 4);
        name = input.substr(marker + 4, end == std::string::npos ? std::string::npos : end - marker - 4);
        // A name with no newline after it ends the input: size + 1 fails the loop test, so no part
        // is added for it. A newline as the last byte gives at == size, which still runs once and
        // adds an empty part.
        at = end == std::string::npos ? input.size() + 1 : end + 1;
    }
    return files;
}

// Aborting is what makes libFuzzer count the input as a crash and keep it.
void Fail(const char* what) {
    std::fprintf(stderr, "fuzz invariant broken: %s\n", what);
    std::abort();
}

// Compares whole trees, source positions and quoting included, so a node with the right text but
// the wrong line or column counts as different.
bool Same(const DocNode& a, const DocNode& b) {
    if (a.kind != b.kind || a.quoted != b.quoted || a.line != b.line || a.column != b.column || a.key != b.key ||
        a.keyLine != b.keyLine || a.keyColumn != b.keyColumn || a.scalar != b.scalar || a.size != b.size ||
        a.items.size() != b.items.size())
        return false;
    for (std::size_t i = 0; i < a.items.size(); ++i)
        if (!Same(a.items[i], b.items[i])) return false;
    return true;
}

// A file read in the smallest pieces on several threads reads exactly as it does whole, errors included.
void ReadBothWays(const std::string& text, const DocLimits& limits) {
    ContentErrors wholeErrors, pieceErrors;
    std::optional<DocNode> whole = ParseDoc(text, "f.yaml", wholeErrors, limits, DocThreads{1, 1});
    std::optional<DocNode> pieces = ParseDoc(text, "f.yaml", pieceErrors, limits, DocThreads{1, 8});
    // The has_value test comes first, so by the time Same dereferences both trees, a present whole
    // means pieces is present too.
    if (whole.has_value() != pieces.has_value() || wholeErrors.Format() != pieceErrors.Format() ||
        (whole && !Same(*whole, *pieces)))
        Fail("a file reads the same in pieces as whole");
}

}  // namespace islet::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace islet;
    std::string input(reinterpret_cast<const char*>(data), size);
    auto files = fuzz::SplitFiles(input);

    ContentSource source;
    // These caps bound the work one input can cause: 1,048,576 bytes a file, 100,000 nodes and
    // 20,000 objects.
    source.limits.maxFileBytes = 1 << 20;
    source.limits.maxNodes = 100'000;
    source.maxObjects = 20'000;
    // Serves files from the map alone, never from disk; an unknown name reads as missing. It holds
    // files by reference, so the map must outlive the loading.
    source.read = [&files](const std::string& name) -> std::optional<std::string> {
        auto it = files.find(name);
        if (it == files.end()) return std::nullopt;
        return it->second;
    };
    if (files.count("assets.yaml")) source.sharedAssets = {"assets.yaml"};
    for (const auto& [name, text] : files) fuzz::ReadBothWays(text, source.limits);

    Scene scene;
    scene.SetLayers({"Default", "Walkable"});
    ContentErrors errors;
    bool loaded = LoadSceneFile(scene, source, "scene.yaml", errors);
    // Catches both mismatches: a load that succeeds yet lists errors, and one that fails without
    // saying why.
    if (loaded != errors.empty()) fuzz::Fail("a load succeeds exactly when it lists no problem");
    for (const ContentError& e : errors.all()) (void)e.Format();
    static const bool verbose = std::getenv("FUZZ_VERBOSE") != nullptr;
    if (verbose) std::fprintf(stderr, "%s: %s", loaded ? "loaded" : "refused", errors.Format().c_str());
    if (!loaded) {
        // Assets are checked as well as objects, since a load can fail after some of either were
        // made.
        if (scene.objectCount() != 0 || !AssetStore::Of(scene).assets().empty()) fuzz::Fail("a refused file leaves nothing behind");
        return 0;
    }
    std::string first = WriteSnapshot(scene);
    if (WriteSnapshot(scene) != first) fuzz::Fail("snapshots of one state are equal");

    if (auto script = files.find("script.yaml"); script != files.end()) {
        ContentErrors scriptErrors;
        // A script that does not parse or does not fit the loaded scene is skipped, as bad scripts
        // are expected input here.
        if (auto parsed = InputScript::Read(script->second, "script.yaml", scriptErrors); parsed && parsed->Check(scene, scriptErrors)) {
            InputScriptPlayer player(scene, std::move(*parsed), [&](const std::string&) { (void)WriteSnapshot(scene); });
            // Three frames of 0.5 s cover 1.5 s of script time, each keeping the order before,
            // run, after.
            for (int i = 0; i < 3; ++i) {
                player.BeforeFrame(0.5f);
                scene.RunFrame(0.5f);
                player.AfterFrame();
            }
        }
    }

    // Cloning can add objects to the scene, so the loop walks a copy of the list and clones only
    // the roots present now.
    std::vector<SceneObject*> roots(scene.roots().begin(), scene.roots().end());
    // Script frames may already have removed a root. The count is tested before each clone, so the
    // last one may pass 5,000, but no further clone starts after that.
    for (SceneObject* root : roots)
        if (!root->isRemoved() && scene.objectCount() < 5'000) Clone(*root, Vec3(1, 2, 3), Quat(1, 0, 0, 0));
    std::vector<SceneObject*> templates(scene.detachedRoots().begin(), scene.detachedRoots().end());
    for (SceneObject* t : templates)
        if (scene.objectCount() < 5'000) Clone(*t);
    // Runs the clones for a frame along with the originals.
    scene.RunFrame(1.0f / 60.0f);
    (void)WriteSnapshot(scene);
    return 0;
}
