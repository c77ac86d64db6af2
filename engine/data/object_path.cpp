/*
 * Converts between objects and text paths, in both directions. Writing climbs from an object to
 * its root and gives each name an index where earlier siblings share it; reading cuts the path at
 * slashes and searches one level of siblings per segment. Both count same-named siblings from 0 in
 * list order, so a stored path holds only while names and sibling order stay the same.
 */
#include "engine/data/object_path.h"

#include <charconv>

#include "engine/core/scene.h"

namespace islet {
namespace {

// This pair of overloads lets the templates below run over object lists and transform lists alike.
const SceneObject& ObjectOf(const SceneObject* o) { return *o; }
const SceneObject& ObjectOf(const Transform* t) { return t->object(); }

// Stops at the object itself, compared by address, so the third "Slime" gets 2 and the first gets
// 0.
template <class List>
int SameNameBefore(const List& siblings, const SceneObject& object) {
    int count = 0;
    for (const auto* s : siblings) {
        const SceneObject& o = ObjectOf(s);
        if (&o == &object) break;
        if (o.name == object.name) ++count;
    }
    return count;
}

// Splits "Name[3]" into "Name" and 3; false when there is no index.
bool SplitIndex(std::string_view segment, std::string_view& name, int& index) {
    // The shortest indexed form, "A[0]", has four characters.
    if (segment.size() < 4 || segment.back() != ']') return false;
    std::size_t open = segment.rfind('[');
    if (open == std::string_view::npos || open == 0) return false;
    std::string_view digits = segment.substr(open + 1, segment.size() - open - 2);
    if (digits.empty()) return false;
    auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
    // The number must fill the whole bracket: "A[3x]", "A[-1]" and a value too large for int are
    // refused, and the caller then takes the segment as a plain name.
    if (ec != std::errc() || ptr != digits.data() + digits.size() || index < 0) return false;
    name = segment.substr(0, open);
    return true;
}

template <class List>
SceneObject* FindIn(const List& siblings, std::string_view segment) {
    std::string_view name;
    int index = 0;
    if (SplitIndex(segment, name, index)) {
        int seen = 0;
        // For "Slime[2]" the count passes 0 and 1 on the first two and matches on the third; it
        // grows only when the name fits.
        for (const auto* s : siblings) {
            SceneObject& o = const_cast<SceneObject&>(ObjectOf(s));
            if (o.name == name && seen++ == index) return &o;
        }
    }
    // A name that itself ends in "[n]".
    for (const auto* s : siblings) {
        SceneObject& o = const_cast<SceneObject&>(ObjectOf(s));
        if (o.name == segment) return &o;
    }
    return nullptr;
}

}  // namespace

std::string PathSegment(const SceneObject& object) {
    int before = 0;
    // A root has no parent to list its siblings, so it is counted among the scene's live or
    // detached roots.
    if (const SceneObject* parent = object.parent())
        before = SameNameBefore(parent->transform().children(), object);
    else
        before = SameNameBefore(object.isLive() ? object.scene().roots() : object.scene().detachedRoots(), object);
    if (before == 0) return object.name;
    std::string segment = object.name;
    segment += '[';
    segment += std::to_string(before);
    segment += ']';
    return segment;
}

std::string StablePath(const SceneObject& object) {
    std::vector<const SceneObject*> chain;
    for (const SceneObject* o = &object; o; o = o->parent()) chain.push_back(o);
    std::string path;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        path += '/';
        path += PathSegment(**it);
    }
    return path;
}

SceneObject* FindSegment(const std::vector<SceneObject*>& siblings, std::string_view segment) { return FindIn(siblings, segment); }
SceneObject* FindSegment(const std::vector<Transform*>& siblings, std::string_view segment) { return FindIn(siblings, segment); }

SceneObject* FindBelow(SceneObject& root, std::string_view path) {
    SceneObject* at = &root;
    while (!path.empty()) {
        if (path.front() == '/') {
            // Leading and doubled slashes are skipped, so "A//B" means the same as "A/B".
            path.remove_prefix(1);
            continue;
        }
        std::size_t slash = path.find('/');
        at = FindSegment(at->transform().children(), path.substr(0, slash));
        if (!at) return nullptr;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return at;
}

SceneObject* FindFromRoots(const std::vector<SceneObject*>& roots, std::string_view path) {
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    // Unlike FindBelow, where an empty path is the root itself, "" and "/" have no single object
    // to name here.
    if (path.empty()) return nullptr;
    std::size_t slash = path.find('/');
    SceneObject* top = FindSegment(roots, path.substr(0, slash));
    if (!top || slash == std::string_view::npos) return top;
    return FindBelow(*top, path.substr(slash + 1));
}

}  // namespace islet
