/*
 * Turns a scene into JSON text in two passes. The first walks the tree from the roots and gives
 * each object it reaches a path; the second writes the objects, and their reference fields ask the
 * same path table for the names of their targets. The naming must be finished first, because a
 * field may refer to an object written later, and an object not in the table is named as a
 * detached one. Saved values, the log and any debug lines follow. The outer punctuation is added
 * by hand, while values go through one dump function that escapes them.
 */
#include "engine/data/snapshot.h"

#include <cmath>
#include <unordered_map>

#include "engine/core/debug_lines.h"
#include "engine/core/saved_values.h"
#include "engine/data/content.h"
#include "engine/data/object_path.h"
#include "engine/data/registry.h"

namespace islet {
namespace {

using Ordered = nlohmann::ordered_json;

double Degrees(float d) {
    double rounded = std::round(static_cast<double>(d) * 1000.0) / 1000.0;
    // 359.9996 rounds to 360 and is written as 0, so an angle just below a full turn reads the
    // same as one at zero. -0.0002 rounds to -0, which would otherwise print with its sign.
    if (rounded >= 360.0 || rounded == 0.0) rounded = 0.0;  // also turns -0 into 0
    return rounded;
}

Ordered Triple(const Vec3& v) { return Ordered::array({JsonFloat(v.x), JsonFloat(v.y), JsonFloat(v.z)}); }

// Paths of every live object, worked out once per snapshot with a count of names per parent.
class SnapshotPaths : public WriteContext {
public:
    explicit SnapshotPaths(Scene& scene) : scene_(scene) {}

    void Add(const SceneObject& object, std::string path) { paths_[&object] = std::move(path); }
    // An object the tree walk did not reach is named on first request and remembered. The returned
    // reference survives later insertions, as unordered_map does not move its elements. Keys are
    // addresses, so objects must not be destroyed while the table is in use.
    const std::string& Of(const SceneObject& object) {
        auto it = paths_.find(&object);
        if (it != paths_.end()) return it->second;
        return paths_[&object] = Outside(object);
    }

    std::string PathOf(const Object& target) override {
        if (auto* o = dynamic_cast<const SceneObject*>(&target)) return Of(*o);
        if (auto* t = dynamic_cast<const Transform*>(&target)) return Of(t->object());
        if (auto* c = dynamic_cast<const Component*>(&target)) {
            std::string path = Of(c->object()) + "#" + c->TypeName();
            // Counts earlier components with the same type name on this object: the first Door on
            // "/A" is "/A#Door", the second "/A#Door[1]".
            int before = 0;
            for (const auto& other : c->object().components()) {
                if (other.get() == c) break;
                if (std::string_view(other->TypeName()) == c->TypeName()) ++before;
            }
            if (before > 0) path += std::string("[") + std::to_string(before) + "]";
            return path;
        }
        return {};
    }

private:
    // A detached object: "@name/..." below the template it belongs to.
    std::string Outside(const SceneObject& object) {
        // Climbs to the top of the detached tree. The library's name for that root is preferred;
        // without a library, or when it knows no name, the root's own name is used.
        const SceneObject* root = &object;
        while (root->parent()) root = root->parent();
        const std::string* name = nullptr;
        if (auto* library = scene_.GetSystem<TemplateLibrary>()) name = library->NameOf(*root);
        std::vector<const SceneObject*> chain;
        // Collected from the object upwards without the root, then read backwards: for Tip below
        // Arm in template "crane" the chain is Tip, Arm and the path "@crane/Arm/Tip". For the
        // root itself the chain is empty and the path is just "@crane".
        for (const SceneObject* o = &object; o != root; o = o->parent()) chain.push_back(o);
        std::string path = "@";
        path += name ? *name : root->name;
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
            path += '/';
            path += PathSegment(**it);
        }
        return path;
    }

    Scene& scene_;
    std::unordered_map<const SceneObject*, std::string> paths_;
};

// Declared ahead because NameLevel and NamePaths call each other, one level of the tree at a time.
void NamePaths(const std::vector<Transform*>& children, const std::string& prefix, SnapshotPaths& paths);

// Names one list of siblings and everything below them. The getter lets the same code take the
// scene's roots and a transform's children.
template <class List, class Get>
void NameLevel(const List& level, Get object, const std::string& prefix, SnapshotPaths& paths) {
    // Fresh for each level, so numbering restarts under every parent. The keys are views into the
    // objects' names, which must not change during the loop.
    std::unordered_map<std::string_view, int> seen;
    for (const auto* item : level) {
        const SceneObject& o = object(item);
        // Yields the count before this object: three siblings called Slime become "Slime",
        // "Slime[1]" and "Slime[2]".
        int n = seen[o.name]++;
        std::string path = prefix + "/" + o.name;
        if (n > 0) path += std::string("[") + std::to_string(n) + "]";
        // The children need the path as their prefix, so this must come before the move below
        // empties it.
        NamePaths(o.transform().children(), path, paths);
        paths.Add(o, std::move(path));
    }
}

void NamePaths(const std::vector<Transform*>& children, const std::string& prefix, SnapshotPaths& paths) {
    NameLevel(children, [](const Transform* t) -> const SceneObject& { return t->object(); }, prefix, paths);
}

Ordered ObjectJson(SceneObject& o, SnapshotPaths& paths) {
    const Transform& t = o.transform();
    Vec3 euler = QuatToEuler(t.rotation());
    Ordered out = Ordered::object();
    out["path"] = paths.Of(o);
    out["name"] = o.name;
    out["tag"] = o.tag.str();
    out["layer"] = o.layerName();
    out["active"] = o.activeSelf();
    out["activeInHierarchy"] = o.activeInHierarchy();
    out["position"] = Triple(t.position());
    out["rotation"] = Ordered::array({Degrees(euler.x), Degrees(euler.y), Degrees(euler.z)});
    out["scale"] = Triple(t.lossyScale());
    Ordered components = Ordered::array();
    for (const auto& c : o.components()) {
        // A component marked as removed can still be in the object's list; it is left out of the
        // snapshot.
        if (c->isRemoved()) continue;
        const ComponentType& type = c->Type();
        // The ordered JSON type keeps insertion order, which is what puts the fields in
        // registration order.
        Ordered fields = Ordered::object();
        void* self = type.self(*c);
        for (const FieldInfo& f : type.fields) fields[f.name] = Ordered(f.type->Write(f.address(self), paths));
        Ordered component = Ordered::object();
        component["type"] = type.name;
        component["enabled"] = c->enabled();
        component["fields"] = std::move(fields);
        components.push_back(std::move(component));
    }
    out["components"] = std::move(components);
    return out;
}

}  // namespace

std::string WriteSnapshot(Scene& scene) {
    SnapshotPaths paths(scene);
    // With an empty prefix a root gets a path such as "/Player".
    NameLevel(scene.roots(), [](const SceneObject* o) -> const SceneObject& { return *o; }, "", paths);
    // Text that is not valid UTF-8 (a name from a file) is written with replacement characters.
    auto dump = [](const Ordered& value) { return value.dump(-1, ' ', false, Ordered::error_handler_t::replace); };

    // One object and one log line per line of text, so snapshots diff well.
    std::string out = "{\"time\":";
    // Microseconds: a sum of float frame times carries noise below that.
    out += dump(std::round(scene.time.time * 1e6) / 1e6);
    out += ",\"frame\":" + dump(scene.time.frameCount);
    // A braced list of pairs that each start with a string becomes a JSON object, not an array.
    out += ",\"scene\":" + dump(Ordered{{"index", scene.buildIndex()}, {"name", scene.sceneName()}});
    out += ",\n\"objects\":[";
    // The separator goes before each item except the first, so an empty list needs no special
    // case. The flag is set again for every section.
    bool first = true;
    scene.ForEachObject([&](SceneObject& o) {
        out += first ? "\n" : ",\n";
        first = false;
        out += dump(ObjectJson(o, paths));
    }, true);
    out += "],\n\"prefs\":{";
    first = true;
    // Without a SavedValues system the key is still written, with an empty map.
    if (const SavedValues* save = scene.GetSystem<SavedValues>()) {
        for (const SavedValue& e : save->SavedValuesByKey()) {
            Ordered entry = Ordered::object();
            entry["type"] = e.isInt ? "int" : "float";
            if (e.isInt)
                entry["value"] = e.intValue;
            else
                entry["value"] = JsonFloat(e.floatValue);
            out += first ? "\n" : ",\n";
            first = false;
            // The key goes through dump as well, to be quoted and escaped.
            out += dump(Ordered(e.key)) + ":" + dump(entry);
        }
    }
    out += "},\n\"log\":[";
    first = true;
    for (const LogLine& line : scene.log.lines()) {
        out += first ? "\n" : ",\n";
        first = false;
        // Escaping turns a line break inside the text into \n, so each entry stays on one line.
        out += dump(Ordered{{"level", LogLevelName(line.level)}, {"text", line.text}});
    }
    // Closes only the log; the outer brace waits until the optional key has been added.
    out += "]";
    // Only a scene that draws debug lines has the key, so other snapshots stay as they were.
    if (const DebugLines* debug = scene.GetSystem<DebugLines>(); debug && !debug->lines().empty()) {
        out += ",\n\"debugLines\":[";
        first = true;
        for (const DebugLine& line : debug->lines()) {
            const Color& c = line.color;
            out += first ? "\n" : ",\n";
            first = false;
            out += dump(Ordered{{"start", Triple(line.start)},
                                {"end", Triple(line.end)},
                                {"color", Ordered::array({JsonFloat(c.r), JsonFloat(c.g), JsonFloat(c.b), JsonFloat(c.a)})},
                                {"until", std::round(line.until * 1e6) / 1e6}});
        }
        out += "]";
    }
    out += "}\n";
    return out;
}

}  // namespace islet
