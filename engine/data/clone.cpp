// Design note. The copy is built detached, so nothing of it runs while its
// fields are copied and remapped; Attach then wakes and enables it as one
// tree. Originals and copies are walked in the same order, parents first, so
// the i-th original object matches the i-th copy; the remap looks up each
// referenced object in a table sorted by address.

#include "engine/data/clone.h"

#include <algorithm>

namespace islet {
namespace {

struct Pair {
    Object* original;
    Object* copy;
    bool operator<(const Pair& other) const { return original < other.original; }
};

void CopyFields(const ComponentType& type, Component& from, Component& to) {
    void* source = type.self(from);
    void* destination = type.self(to);
    for (const FieldInfo& field : type.fields)
        if (!field.shared) field.type->Copy(field.address(destination), field.address(source));
}

SceneObject* CopyTree(SceneObject& original, std::vector<Pair>& pairs, std::vector<Component*>& copiedComponents) {
    Scene& scene = original.scene();
    std::vector<std::pair<SceneObject*, SceneObject*>> stack{{&original, nullptr}};
    SceneObject* root = nullptr;
    while (!stack.empty()) {
        auto [from, parent] = stack.back();
        stack.pop_back();
        SceneObject* to = scene.CreateDetached(from->name);
        if (parent) to->transform().SetParent(&parent->transform(), false);
        else root = to;
        to->tag = from->tag;
        to->layer = from->layer;
        to->transform().localPosition = from->transform().localPosition;
        to->transform().localRotation = from->transform().localRotation;
        to->transform().localScale = from->transform().localScale;
        if (!from->activeSelf()) to->SetActive(false);
        pairs.push_back({from, to});
        pairs.push_back({&from->transform(), &to->transform()});
        for (const auto& c : from->components()) {
            if (c->isRemoved()) continue;
            const ComponentType& type = c->Type();
            if (!type.create) {
                // A class without its own ISLET_COMPONENT answers with its abstract base's type.
                scene.ReportMisuse(*from, "Clone",
                                   "cannot copy a " + type.name +
                                       ": its registered type is abstract (declare ISLET_COMPONENT in the class); "
                                       "the copy has none");
                continue;
            }
            Component* copy = to->AddComponent(type.create());
            CopyFields(type, *c, *copy);
            if (!c->enabled()) copy->SetEnabled(false);
            pairs.push_back({c.get(), copy});
            copiedComponents.push_back(copy);
        }
        const auto& kids = from->transform().children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it)
            if (!(*it)->object().isRemoved()) stack.push_back({&(*it)->object(), to});
    }
    return root;
}

}  // namespace

SceneObject* CloneDetached(SceneObject& original, RefRemap* copies) {
    std::vector<Pair> pairs;
    std::vector<Component*> components;
    SceneObject* root = CopyTree(original, pairs, components);
    std::sort(pairs.begin(), pairs.end());
    RefRemap remap = [&pairs](Object* target) -> Object* {
        auto it = std::lower_bound(pairs.begin(), pairs.end(), Pair{target, nullptr});
        return it != pairs.end() && it->original == target ? it->copy : nullptr;
    };
    for (Component* c : components) {
        const ComponentType& type = c->Type();
        void* self = type.self(*c);
        for (const FieldInfo& field : type.fields)
            if (field.type->holdsRefs() && !field.shared) field.type->Remap(field.address(self), remap);
    }
    if (copies) *copies = [pairs = std::move(pairs)](Object* target) -> Object* {
        auto it = std::lower_bound(pairs.begin(), pairs.end(), Pair{target, nullptr});
        return it != pairs.end() && it->original == target ? it->copy : nullptr;
    };
    return root;
}

SceneObject* Clone(SceneObject& original) {
    return Clone(original, original.transform().position(), original.transform().rotation(), nullptr);
}

namespace {

// Under a live parent (or the top) the copy joins the running scene; under a template it stays with it.
void Place(SceneObject& copy, Transform* parent) {
    if (parent && !parent->object().isLive())
        copy.transform().SetParent(parent, false);
    else
        copy.scene().Attach(copy, parent);
}

}  // namespace

SceneObject* Clone(SceneObject& original, Transform* parent) {
    SceneObject* copy = CloneDetached(original);
    Place(*copy, parent);
    return copy;
}

SceneObject* Clone(SceneObject& original, const Vec3& position, const Quat& rotation, Transform* parent) {
    SceneObject* copy = CloneDetached(original);
    Transform& t = copy->transform();
    if (parent) {
        t.localPosition = parent->InverseTransformPoint(position);
        t.localRotation = glm::normalize(glm::inverse(parent->rotation()) * rotation);
    } else {
        t.localPosition = position;
        t.localRotation = rotation;
    }
    Place(*copy, parent);
    return copy;
}

}  // namespace islet
