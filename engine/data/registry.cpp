/*
 * Finds component, asset and record types in one process-wide table, and reads, writes, remaps and
 * calls their members through type-erased descriptors. A record goes field by field: the
 * descriptor turns the owner's address into the field's address, and the field's own type converts
 * the value there. Problems in a file are reported through the ReadContext, whose key stack says
 * where they occurred, and reading goes on. Calls on a live component start from its Type() and
 * must pass it through type.self before an address or invoke function may use the pointer.
 */
#include "engine/data/registry.h"

#include <cstdio>
#include <cstdlib>

#include "engine/core/scene.h"

namespace islet {

std::string ReadContext::keyPath() const {
    std::string path;
    for (const std::string& key : keys_) {
        // An index key such as "[2]" brings its own bracket and gets no dot: "waves", "[2]",
        // "count" join to "waves[2].count".
        if (!path.empty() && key.front() != '[') path += '.';
        path += key;
    }
    return path;
}

// Linear search that returns the first match. The pointer goes into the fields vector, so adding a
// field later may invalidate it.
const FieldInfo* TypeInfo::FindField(const std::string& fieldName) const {
    for (const FieldInfo& f : fields)
        if (f.name == fieldName) return &f;
    return nullptr;
}

const OpInfo* TypeInfo::FindOp(const std::string& opName) const {
    for (const OpInfo& op : ops)
        if (op.name == opName) return &op;
    return nullptr;
}

// Built on the first call, so registrations that run during static initialisation find it ready
// whichever source file is initialised first.
Registry& Registry::Get() {
    static Registry registry;
    return registry;
}

void Registry::RefuseSecondName(const char* kind, const std::string& name) {
    std::fprintf(stderr, "islet: two %s types are registered under the name \"%s\"; rename one\n", kind, name.c_str());
    std::abort();
}

const ComponentType* Registry::FindComponent(const std::string& name) const {
    auto it = components_.find(name);
    return it == components_.end() ? nullptr : it->second.get();
}

const ComponentType* Registry::FindComponent(std::type_index pointerType) const {
    auto it = componentsByPointerType_.find(pointerType);
    return it == componentsByPointerType_.end() ? nullptr : it->second;
}

const AssetType* Registry::FindAsset(const std::string& name) const {
    auto it = assets_.find(name);
    return it == assets_.end() ? nullptr : it->second.get();
}

const RecordType* Registry::FindRecord(const std::string& name) const {
    auto it = records_.find(name);
    return it == records_.end() ? nullptr : it->second.get();
}

// Walks a std::map, so the list is in name order and does not depend on the order of registration.
// The registry keeps ownership.
std::vector<const ComponentType*> Registry::components() const {
    std::vector<const ComponentType*> all;
    for (const auto& [name, type] : components_) all.push_back(type.get());
    return all;
}

std::vector<const AssetType*> Registry::assets() const {
    std::vector<const AssetType*> all;
    for (const auto& [name, type] : assets_) all.push_back(type.get());
    return all;
}

const ComponentType* FindComponentTypeByName(const std::string& name) {
    return Registry::Get().FindComponent(name);
}

// Expects typeid(T*), the key DefineComponent stores; typeid(T) would find nothing.
const ComponentType* FindComponentTypeOf(const std::type_info& pointerType) {
    return Registry::Get().FindComponent(std::type_index(pointerType));
}

// Returns the first component, in the object's order, that passes both filters. A null wanted or
// an empty typeName drops that filter, while an unregistered typeName gives nullptr. isInstance is
// a dynamic_cast, so naming a base type also matches types derived from it.
Object* PickComponent(SceneObject& o, const ComponentType* wanted, const std::string& typeName) {
    const ComponentType* named = nullptr;
    if (!typeName.empty()) {
        named = FindComponentTypeByName(typeName);
        if (!named) return nullptr;
    }
    for (const auto& c : o.components())
        if ((!wanted || wanted->isInstance(*c)) && (!named || named->isInstance(*c))) return c.get();
    return nullptr;
}

Object* ResolveRefTarget(const std::string& path, ReadContext& ctx, const char* wanted,
                         const std::function<Object*(SceneObject&, const std::string&)>& pick) {
    std::string objectPath = path;
    std::string typeName;
    // Splits at the last '#': "/A/B#Door" gives the object path "/A/B" and the type "Door".
    // Without a '#', typeName stays empty and the choice is left to pick.
    if (auto hash = path.rfind('#'); hash != std::string::npos) {
        objectPath = path.substr(0, hash);
        typeName = path.substr(hash + 1);
        // Checked before pick runs, so that a misspelt type is reported as unknown and not as
        // missing from the object.
        if (!FindComponentTypeByName(typeName)) {
            ctx.Error("reference \"" + path + "\" names an unknown component type \"" + typeName + "\"");
            return nullptr;
        }
    }
    SceneObject* object = ctx.ResolveObject(objectPath);
    if (!object) {
        ctx.Error("reference to nothing: no object at \"" + objectPath + "\"");
        return nullptr;
    }
    Object* target = pick(*object, typeName);
    if (!target) ctx.Error("reference \"" + path + "\" has no " + wanted);
    return target;
}

// Fields the map does not mention keep their present value. An unknown key is reported and the
// remaining keys are still read.
void ReadRecord(const TypeInfo& type, void* record, const Json& value, ReadContext& ctx) {
    if (!value.is_object()) {
        ctx.Error("expected a " + type.name + " (a map of fields)");
        return;
    }
    for (auto it = value.begin(); it != value.end(); ++it) {
        // Pushed before the lookup so that errors from either branch carry this key; each push
        // needs its pop, or later paths would be wrong.
        ctx.PushKey(it.key());
        if (const FieldInfo* f = type.FindField(it.key()))
            f->type->Read(f->address(record), it.value(), ctx);
        else
            ctx.Error("unknown field of " + type.name);
        ctx.PopKey();
    }
}

// Json sorts its keys, so a record's fields come out by name and not in registration order.
Json WriteRecord(const TypeInfo& type, void* record, WriteContext& ctx) {
    Json out = Json::object();
    for (const FieldInfo& f : type.fields) out[f.name] = f.type->Write(f.address(record), ctx);
    return out;
}

void RemapRecord(const TypeInfo& type, void* record, const RefRemap& remap) {
    for (const FieldInfo& f : type.fields)
        if (f.type->holdsRefs()) f.type->Remap(f.address(record), remap);
}

bool RecordHoldsRefs(const TypeInfo& type) {
    for (const FieldInfo& f : type.fields)
        if (f.type->holdsRefs()) return true;
    return false;
}

bool InvokeOperation(Component& component, const std::string& opName, const OpArg& arg, std::string* error) {
    const ComponentType& type = component.Type();
    const OpInfo* op = type.FindOp(opName);
    if (!op) {
        if (error) *error = type.name + " has no operation \"" + opName + "\"";
        return false;
    }
    // A copy, because the conversion below writes to it and the caller's argument is const.
    OpArg given = arg;
    // An operation without a parameter accepts whatever is given, as its invoke function ignores
    // the argument.
    if (op->arg != ArgKind::None && given.kind != op->arg) {
        // Whole numbers may stand for floats; anything else must match.
        if (op->arg == ArgKind::Float && given.kind == ArgKind::Int) {
            // An Int 3 becomes f = 3.0. The kind can stay Int, since invoke reads only the member
            // that fits the operation's parameter.
            given.f = static_cast<float>(given.i);
        } else if (given.kind == ArgKind::None) {
            // A missing argument reads as the type's zero.
        } else {
            if (error) *error = type.name + "." + opName + " takes a different argument";
            return false;
        }
    }
    // invoke casts the void pointer straight back to the registered type, so it needs that type's
    // address, which may differ from the Component's under multiple inheritance.
    void* self = type.self(component);
    // The result does not tell whether the operation faulted: true means only that it was found
    // and its argument fitted.
    component.scene().Guard(component, op->name.c_str(), [&] { op->invoke(self, given); });
    return true;
}

Json ReadFieldJson(Component& component, const std::string& fieldName, WriteContext& ctx) {
    const ComponentType& type = component.Type();
    const FieldInfo* f = type.FindField(fieldName);
    // Callers cannot tell an unknown field from one whose value is itself written as null.
    if (!f) return nullptr;
    return f->type->Write(f->address(type.self(component)), ctx);
}

}  // namespace islet
