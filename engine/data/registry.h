#pragma once
// The registry: every component, asset and record type by name, with its
// fields and public operations by name. Scene files, cloning, snapshots,
// buttons and animation events all work through it.
//
// A component registers next to its definition, in its source file:
//
//   ISLET_REGISTER(SlimeFarmHandler) {
//       type.Field("slimeCapacity", &SlimeFarmHandler::slimeCapacity)
//           .Field("capacityText", &SlimeFarmHandler::capacityText)
//           .Op("Collect", &SlimeFarmHandler::Collect);
//   }
//
// Field values cross the registry as JSON (files are read into it, snapshots
// are written from it). Supported field kinds: int, float, double, bool,
// string, enums (ISLET_REGISTER_ENUM), Vec2, Vec3, Vec4, Quat (Euler degrees),
// Color, Ref<T>, AssetRef<T>, records (ISLET_RECORD), std::vector and
// std::array of any of these.

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/data/asset.h"

namespace islet {

using Json = nlohmann::json;

class TypeInfo;

// What reading a field value may ask of the file it comes from.
class ReadContext {
public:
    virtual ~ReadContext() = default;
    // The object a reference path names; component names after '#' are for the caller.
    virtual SceneObject* ResolveObject(const std::string& path) = 0;
    virtual Asset* ResolveAsset(const TypeInfo& kind, const std::string& name) = 0;
    // Reports a problem with the value at the current key path.
    virtual void Error(const std::string& message) = 0;

    // Key path bookkeeping for nested values ("waves[2].count").
    void PushKey(const std::string& key) { keys_.push_back(key); }
    void PopKey() { keys_.pop_back(); }
    std::string keyPath() const;

private:
    std::vector<std::string> keys_;
};

// What writing a field value may ask of the snapshot or file it goes to.
class WriteContext {
public:
    virtual ~WriteContext() = default;
    // The path of an object ("/A/B"), a transform (its object's path) or a component ("/A/B#Type").
    virtual std::string PathOf(const Object& target) = 0;
};

// Maps each object, transform and component inside a cloned template to its copy; nullptr keeps the reference.
using RefRemap = std::function<Object*(Object*)>;

class FieldType {
public:
    virtual ~FieldType() = default;
    virtual std::string name() const = 0;
    virtual void Read(void* field, const Json& value, ReadContext& ctx) const = 0;
    virtual Json Write(const void* field, WriteContext& ctx) const = 0;
    virtual void Copy(void* destination, const void* source) const = 0;
    virtual void Remap(void* field, const RefRemap& remap) const {}
    virtual bool holdsRefs() const { return false; }
};

template <class V, class Enable = void>
struct FieldTraits {
    static_assert(sizeof(V) == 0, "this field type cannot be registered: see the list in registry.h");
};
template <class V>
const FieldType& FieldTypeOf() {
    return FieldTraits<V>::Get();
}

struct FieldInfo {
    std::string name;
    const FieldType* type = nullptr;
    std::function<void*(void*)> address;  // from the owner (as its registered type) to the field
    // When set, a value read from a file must pass it, or the file is refused with rule as the reason.
    std::function<bool(const void* field)> valid;
    std::string rule;
    // A static variable (TypeBuilder::SharedField): the same value whatever the owner, so cloning
    // neither copies it nor points a reference in it at the copy.
    bool shared = false;
};

enum class ArgKind { None, Int, Float, Bool, String };

struct OpArg {
    ArgKind kind = ArgKind::None;
    int i = 0;
    float f = 0;
    bool b = false;
    std::string s;
};

struct OpInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    std::function<void(void*, const OpArg&)> invoke;
};

enum class TypeKind { Component, Asset, Record };

class TypeInfo {
public:
    std::string name;
    TypeKind kind = TypeKind::Component;
    std::vector<FieldInfo> fields;
    std::vector<OpInfo> ops;

    const FieldInfo* FindField(const std::string& fieldName) const;
    const OpInfo* FindOp(const std::string& opName) const;
    void* FieldAddress(const FieldInfo& field, void* owner) const { return field.address(owner); }
};

class ComponentType : public TypeInfo {
public:
    std::function<std::unique_ptr<Component>()> create;  // empty for abstract types
    std::function<bool(const Component&)> isInstance;
    std::function<void*(Component&)> self;  // the component as its registered type
    const ComponentType* base = nullptr;
};

class AssetType : public TypeInfo {
public:
    std::function<std::unique_ptr<Asset>()> create;
    std::function<void*(Asset&)> self;
};

class RecordType : public TypeInfo {};

template <class T>
class TypeBuilder;

class Registry {
public:
    static Registry& Get();

    const ComponentType* FindComponent(const std::string& name) const;
    // By std::type_index(typeid(T*)): what a Ref<T> field uses, T being maybe only declared.
    const ComponentType* FindComponent(std::type_index pointerType) const;
    const AssetType* FindAsset(const std::string& name) const;
    const RecordType* FindRecord(const std::string& name) const;
    std::vector<const ComponentType*> components() const;
    std::vector<const AssetType*> assets() const;

    template <class T>
    const ComponentType& DefineComponent(const char* name, void (*describe)(TypeBuilder<T>&));
    template <class T>
    const AssetType& DefineAsset(const char* name, void (*describe)(TypeBuilder<T>&));
    template <class T>
    const RecordType& DefineRecord(const char* name, void (*describe)(TypeBuilder<T>&));

    // Two types of one kind under one name would leave the first one's users holding a freed type:
    // the program stops at start-up, naming both.
    [[noreturn]] static void RefuseSecondName(const char* kind, const std::string& name);

private:
    std::map<std::string, std::unique_ptr<ComponentType>> components_;
    std::map<std::type_index, const ComponentType*> componentsByPointerType_;
    std::map<std::string, std::unique_ptr<AssetType>> assets_;
    std::map<std::string, std::unique_ptr<RecordType>> records_;
};

// Calls an operation by name on a component; false with a reason when there is no such operation
// or the argument does not fit. Faults inside the operation are contained and logged.
bool InvokeOperation(Component& component, const std::string& op, const OpArg& arg, std::string* error = nullptr);
// The component's field by name as JSON (references as paths through ctx), or null.
Json ReadFieldJson(Component& component, const std::string& field, WriteContext& ctx);

// --- Building a type's description -----------------------------------------------

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <class V>
    TypeBuilder& Field(const char* name, V T::*member) {
        FieldInfo& field = info_.fields.emplace_back();
        field.name = name;
        field.type = &FieldTypeOf<V>();
        field.address = [member](void* owner) -> void* { return &(static_cast<T*>(owner)->*member); };
        return *this;
    }
    // A field whose value from a file must pass valid; rule says what it must be ("more than 0").
    template <class V>
    TypeBuilder& Field(const char* name, V T::*member, bool (*valid)(const V&), const char* rule) {
        Field(name, member);
        info_.fields.back().valid = [valid](const void* field) { return valid(*static_cast<const V*>(field)); };
        info_.fields.back().rule = rule;
        return *this;
    }

    // A static variable shared by every instance (a process-wide counter): files, clones and snapshots
    // reach the one variable through any instance.
    template <class V>
    TypeBuilder& SharedField(const char* name, V* variable) {
        FieldInfo& field = info_.fields.emplace_back();
        field.name = name;
        field.type = &FieldTypeOf<V>();
        field.address = [variable](void*) -> void* { return variable; };
        field.shared = true;
        return *this;
    }

    // Takes the fields and operations of a registered base type.
    template <class B>
    TypeBuilder& Base() {
        static_assert(std::is_base_of_v<B, T>);
        const TypeInfo& base = B::StaticType();
        for (const FieldInfo& f : base.fields) {
            auto address = f.address;
            FieldInfo& field = info_.fields.emplace_back(f);
            field.address = [address](void* owner) -> void* {
                return address(static_cast<B*>(static_cast<T*>(owner)));
            };
        }
        for (const OpInfo& op : base.ops) {
            auto invoke = op.invoke;
            info_.ops.push_back(OpInfo{op.name, op.arg, [invoke](void* owner, const OpArg& arg) {
                                           invoke(static_cast<B*>(static_cast<T*>(owner)), arg);
                                       }});
        }
        if constexpr (std::is_base_of_v<Component, B>) static_cast<ComponentType&>(info_).base = &B::StaticType();
        return *this;
    }

    template <class R>
    TypeBuilder& Op(const char* name, R (T::*method)()) {
        info_.ops.push_back(
            OpInfo{name, ArgKind::None, [method](void* o, const OpArg&) { (static_cast<T*>(o)->*method)(); }});
        return *this;
    }
    template <class R, class A>
    TypeBuilder& Op(const char* name, R (T::*method)(A)) {
        using Arg = std::remove_cvref_t<A>;
        ArgKind kind;
        if constexpr (std::is_same_v<Arg, int>)
            kind = ArgKind::Int;
        else if constexpr (std::is_same_v<Arg, float>)
            kind = ArgKind::Float;
        else if constexpr (std::is_same_v<Arg, bool>)
            kind = ArgKind::Bool;
        else if constexpr (std::is_same_v<Arg, std::string>)
            kind = ArgKind::String;
        else
            static_assert(sizeof(Arg) == 0, "operations take no argument, or one int, float, bool or string");
        info_.ops.push_back(OpInfo{name, kind, [method](void* o, const OpArg& arg) {
                                       T* self = static_cast<T*>(o);
                                       if constexpr (std::is_same_v<Arg, int>)
                                           (self->*method)(arg.i);
                                       else if constexpr (std::is_same_v<Arg, float>)
                                           (self->*method)(arg.f);
                                       else if constexpr (std::is_same_v<Arg, bool>)
                                           (self->*method)(arg.b);
                                       else
                                           (self->*method)(arg.s);
                                   }});
        return *this;
    }

private:
    TypeInfo& info_;
};

template <class T>
const ComponentType& Registry::DefineComponent(const char* name, void (*describe)(TypeBuilder<T>&)) {
    auto type = std::make_unique<ComponentType>();
    type->name = name;
    type->kind = TypeKind::Component;
    if constexpr (!std::is_abstract_v<T>) type->create = [] { return std::unique_ptr<Component>(new T()); };
    type->isInstance = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
    type->self = [](Component& c) -> void* { return static_cast<T*>(&c); };
    TypeBuilder<T> builder(*type);
    describe(builder);
    ComponentType& stored = *type;
    if (components_.count(name)) RefuseSecondName("component", name);
    components_[name] = std::move(type);
    componentsByPointerType_[std::type_index(typeid(T*))] = &stored;
    return stored;
}

template <class T>
const AssetType& Registry::DefineAsset(const char* name, void (*describe)(TypeBuilder<T>&)) {
    auto type = std::make_unique<AssetType>();
    type->name = name;
    type->kind = TypeKind::Asset;
    type->create = [] { return std::unique_ptr<Asset>(new T()); };
    type->self = [](Asset& a) -> void* { return static_cast<T*>(&a); };
    TypeBuilder<T> builder(*type);
    describe(builder);
    AssetType& stored = *type;
    if (assets_.count(name)) RefuseSecondName("asset", name);
    assets_[name] = std::move(type);
    return stored;
}

template <class T>
const RecordType& Registry::DefineRecord(const char* name, void (*describe)(TypeBuilder<T>&)) {
    auto type = std::make_unique<RecordType>();
    type->name = name;
    type->kind = TypeKind::Record;
    TypeBuilder<T> builder(*type);
    describe(builder);
    RecordType& stored = *type;
    if (records_.count(name)) RefuseSecondName("record", name);
    records_[name] = std::move(type);
    return stored;
}

}  // namespace islet

#include "engine/data/field_types.h"

// Registers a component type declared with ISLET_COMPONENT(T); the braces that follow describe it.
#define ISLET_REGISTER(T)                                                                        \
    static void IsletDescribe_##T(::islet::TypeBuilder<T>& type);                                \
    const ::islet::ComponentType& T::StaticType() {                                              \
        static const ::islet::ComponentType& registered =                                        \
            ::islet::Registry::Get().DefineComponent<T>(#T, &IsletDescribe_##T);                 \
        return registered;                                                                       \
    }                                                                                            \
    [[maybe_unused]] static const ::islet::ComponentType& isletRegistered_##T = T::StaticType(); \
    static void IsletDescribe_##T([[maybe_unused]] ::islet::TypeBuilder<T>& type)

// Declares an asset class's registered type; put it first in the class body.
#define ISLET_ASSET(T)                              \
public:                                             \
    static const ::islet::AssetType& StaticType();  \
    const ::islet::TypeInfo& Type() const override; \
                                                    \
private:

// Registers an asset type declared with ISLET_ASSET(T) under its kind name ("material").
#define ISLET_REGISTER_ASSET(T, kindName)                                                    \
    static void IsletDescribe_##T(::islet::TypeBuilder<T>& type);                            \
    const ::islet::AssetType& T::StaticType() {                                              \
        static const ::islet::AssetType& registered =                                        \
            ::islet::Registry::Get().DefineAsset<T>(kindName, &IsletDescribe_##T);           \
        return registered;                                                                   \
    }                                                                                        \
    const ::islet::TypeInfo& T::Type() const {                                               \
        return StaticType();                                                                 \
    }                                                                                        \
    [[maybe_unused]] static const ::islet::AssetType& isletRegistered_##T = T::StaticType(); \
    static void IsletDescribe_##T([[maybe_unused]] ::islet::TypeBuilder<T>& type)

// Declares a plain nested record (a struct of fields); put it in the struct body.
#define ISLET_RECORD(T) static const ::islet::RecordType& StaticType();

#define ISLET_REGISTER_RECORD(T)                                                              \
    static void IsletDescribe_##T(::islet::TypeBuilder<T>& type);                             \
    const ::islet::RecordType& T::StaticType() {                                              \
        static const ::islet::RecordType& registered =                                        \
            ::islet::Registry::Get().DefineRecord<T>(#T, &IsletDescribe_##T);                 \
        return registered;                                                                    \
    }                                                                                         \
    [[maybe_unused]] static const ::islet::RecordType& isletRegistered_##T = T::StaticType(); \
    static void IsletDescribe_##T([[maybe_unused]] ::islet::TypeBuilder<T>& type)
