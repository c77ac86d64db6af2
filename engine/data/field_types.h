/*
 * Maps the C++ type of a registered member to the object that reads, writes, copies and remaps it
 * through untyped pointers. FieldTraits<T>::Get() picks that object at compile time and returns a
 * shared reference. Lists, arrays and records hand their parts on to the kinds of those parts, so
 * nested types work by recursion. Problems go to the ReadContext, whose key path grows and shrinks
 * as lists and arrays step through their items. A void* passed in must point to exactly the type
 * the kind was made for, since nothing checks it at run time.
 */
#pragma once
// The field kinds of the registry (included by registry.h).

#include <array>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

namespace islet {

// --- Scalars and math types (field_types.cpp) ------------------------------------

// The double whose shortest decimal is the float's (0.1f is written 0.1, not 0.10000000149011612).
double JsonFloat(float value);
// "[i]": the key of a list item in a key path.
std::string IndexKey(std::size_t index);

// The traits below pass these references on, so the objects behind them have to live as long as
// anything uses the fields.
const FieldType& IntFieldType();
const FieldType& FloatFieldType();
const FieldType& DoubleFieldType();
const FieldType& BoolFieldType();
const FieldType& StringFieldType();
const FieldType& Vec2FieldType();
const FieldType& Vec3FieldType();
const FieldType& Vec4FieldType();
const FieldType& QuatFieldType();
const FieldType& ColorFieldType();

// Specialisations match the exact type: int does not also serve short or unsigned. Get() is
// defined inside the class and so is implicitly inline, which lets several source files include
// this header.
template <>
struct FieldTraits<int> {
    static const FieldType& Get() { return IntFieldType(); }
};
template <>
struct FieldTraits<float> {
    static const FieldType& Get() { return FloatFieldType(); }
};
template <>
struct FieldTraits<double> {
    static const FieldType& Get() { return DoubleFieldType(); }
};
template <>
struct FieldTraits<bool> {
    static const FieldType& Get() { return BoolFieldType(); }
};
template <>
struct FieldTraits<std::string> {
    static const FieldType& Get() { return StringFieldType(); }
};
template <>
struct FieldTraits<Vec2> {
    static const FieldType& Get() { return Vec2FieldType(); }
};
template <>
struct FieldTraits<Vec3> {
    static const FieldType& Get() { return Vec3FieldType(); }
};
template <>
struct FieldTraits<Vec4> {
    static const FieldType& Get() { return Vec4FieldType(); }
};
template <>
struct FieldTraits<Quat> {
    static const FieldType& Get() { return QuatFieldType(); }
};
template <>
struct FieldTraits<Color> {
    static const FieldType& Get() { return ColorFieldType(); }
};

// --- Enums ----------------------------------------------------------------------------
// Declare the names of an enum next to it, in its namespace:
//   ISLET_ENUM(BlockColor, {"Nil", -1}, {"Red", 0}, {"Green", 1}, {"Blue", 2})
// Files give an enum by name or by number, or a flags enum as a list of them
// ([PositionX, PositionZ]); snapshots write the name, or the number of a combination.

using EnumNameList = std::vector<std::pair<const char*, int>>;

// The E* parameter only selects the overload: argument-dependent lookup finds the function in the
// enum's own namespace, which is why the macro must stand there. The macro is variadic because the
// preprocessor splits {"Red", 0} at its comma; __VA_ARGS__ puts the pieces back together.
#define ISLET_ENUM(E, ...)                                     \
    inline const ::islet::EnumNameList& IsletEnumNames(E*) {   \
        static const ::islet::EnumNameList names{__VA_ARGS__}; \
        return names;                                          \
    }

// Reads an enum value from a name, a number or a list of them (combined); false when one names no value.
bool ReadEnumValue(const EnumNameList& names, const Json& value, int& out, ReadContext& ctx);
Json WriteEnumValue(const EnumNameList& names, int value);

// Values pass through int in both directions, as in the name list, so an enum with a wider
// underlying type must keep its values within int's range.
template <class E>
class EnumFieldType : public FieldType {
public:
    std::string name() const override { return "enum"; }
    void Read(void* field, const Json& value, ReadContext& ctx) const override {
        // Read into a local first: when a name is unknown, the field keeps the value it had.
        int raw = 0;
        // The null pointer carries only the type E for overload lookup; the function ISLET_ENUM
        // defines does not look at it.
        if (ReadEnumValue(IsletEnumNames(static_cast<E*>(nullptr)), value, raw, ctx))
            *static_cast<E*>(field) = static_cast<E>(raw);
    }
    Json Write(const void* field, WriteContext&) const override {
        return WriteEnumValue(IsletEnumNames(static_cast<E*>(nullptr)),
                              static_cast<int>(*static_cast<const E*>(field)));
    }
    void Copy(void* d, const void* s) const override { *static_cast<E*>(d) = *static_cast<const E*>(s); }
};

// Takes in scoped and unscoped enums alike. An enum without an ISLET_ENUM list stops the build
// when its field type is instantiated, because no IsletEnumNames overload accepts it.
template <class E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
    static const FieldType& Get() {
        // One object per enum type, built on the first call; later calls return the same address.
        static const EnumFieldType<E> type;
        return type;
    }
};

// --- References -----------------------------------------------------------------------
// A file names an object by path ("/Hud/Joystick"); "/Hud/Joystick#Joystick" names a
// component by type. A component reference without '#' takes the first component of
// its type on that object; a transform reference takes the object's transform.
//
// A Ref<T> field registers with T only declared: the field works on the untyped RefBase,
// and the target's type is checked at run time against T's registered component type,
// found by the type id of T* (which needs no definition of T).

// Finds what a reference path names for a Ref<T>; reports a problem through ctx.
Object* ResolveRefTarget(const std::string& path, ReadContext& ctx, const char* wanted,
                         const std::function<Object*(SceneObject&, const std::string& typeName)>& pick);
const ComponentType* FindComponentTypeByName(const std::string& name);
// The component type registered for T, given typeid(T*); nullptr when T is not registered.
const ComponentType* FindComponentTypeOf(const std::type_info& pointerType);
// The first component of o that is a `wanted`, or, with a type name, the first that is both.
Object* PickComponent(SceneObject& o, const ComponentType* wanted, const std::string& typeName);

// A non-template step through which RefFieldType<T> sets an untyped reference. The target arrives
// as a plain Object and is not compared with T here, so the caller must already have chosen one of
// the right type.
class RefFieldAccess {
protected:
    static void Assign(RefBase& ref, const Object* target) { ref.Assign(target); }
};

template <class T>
class RefFieldType : public FieldType, private RefFieldAccess {
public:
    std::string name() const override { return "reference"; }
    // Null clears the reference, and a value of the wrong JSON type reports an error and leaves it
    // alone. A string is looked up, and whatever the lookup returns is assigned, a null pointer
    // included.
    void Read(void* field, const Json& value, ReadContext& ctx) const override {
        RefBase& ref = Untyped(field);
        if (value.is_null()) {
            ref.Reset();
            return;
        }
        if (!value.is_string()) {
            ctx.Error("expected a reference path (a string) or null");
            return;
        }
        // Pick is private, so it is wrapped in a lambda made inside the class; the resolver can
        // then apply T's rules without being a template itself.
        Object* target =
            ResolveRefTarget(value.get<std::string>(), ctx, TypeLabel(),
                             [](SceneObject& o, const std::string& typeName) -> Object* { return Pick(o, typeName); });
        Assign(ref, target);
    }
    // An empty reference is written as null, which Read turns back into a reset. The const_cast is
    // there because Untyped takes a void*; the target is only looked up.
    Json Write(const void* field, WriteContext& ctx) const override {
        if (Object* target = Untyped(const_cast<void*>(field)).object()) return ctx.PathOf(*target);
        return nullptr;
    }
    // Copies the reference, not its target: afterwards both fields name the same object, until
    // Remap redirects one of them.
    void Copy(void* d, const void* s) const override { Untyped(d) = Untyped(const_cast<void*>(s)); }
    void Remap(void* field, const RefRemap& remap) const override {
        RefBase& ref = Untyped(field);
        // When remap returns null for a target, the reference stays on the object it already
        // names; only targets with a counterpart are redirected.
        if (Object* target = ref.object())
            if (Object* copy = remap(target)) Assign(ref, copy);
    }
    bool holdsRefs() const override { return true; }

private:
    // The cast must go to Ref<T> first, the type that really lies behind the pointer, and then to
    // its base. Casting void* straight to RefBase would skip any offset between the two.
    static RefBase& Untyped(void* field) { return *static_cast<Ref<T>*>(field); }
    static const ComponentType* Wanted() {
        // Looked up once and kept for the rest of the run, a null result included, so T's
        // component type must be registered before the first read through this field. typeid(T*)
        // compiles with T only declared.
        static const ComponentType* type = FindComponentTypeOf(typeid(T*));
        return type;
    }
    // The label for messages. The three built-in types are told apart by name alone; others use
    // their registered name. That pointer is borrowed from the component type, not copied.
    static const char* TypeLabel() {
        if constexpr (std::is_same_v<T, SceneObject>)
            return "object";
        else if constexpr (std::is_same_v<T, Transform>)
            return "transform";
        else if constexpr (std::is_same_v<T, Component>)
            return "component";
        else
            return Wanted() ? Wanted()->name.c_str() : "component";
    }
    // Applies the path rules for T. With "/Hud/Joystick#Joystick" the type name is "Joystick": a
    // SceneObject or Transform reference then gets null, while a Component reference gets the
    // first component of that type. Without a type name it is the reverse: the object or its
    // transform is returned, and a plain Component reference gets null.
    static Object* Pick(SceneObject& o, const std::string& typeName) {
        if constexpr (std::is_same_v<T, SceneObject>) {
            return typeName.empty() ? &o : nullptr;
        } else if constexpr (std::is_same_v<T, Transform>) {
            return typeName.empty() ? &o.transform() : nullptr;
        } else if constexpr (std::is_same_v<T, Component>) {
            return typeName.empty() ? nullptr : PickComponent(o, nullptr, typeName);
        } else {
            // An unregistered T must give null here. Passing a null wanted type on would drop the
            // check against T, as the Component case above does on purpose.
            return Wanted() ? PickComponent(o, Wanted(), typeName) : nullptr;
        }
    }
};

template <class T>
struct FieldTraits<Ref<T>> {
    static const FieldType& Get() {
        static const RefFieldType<T> type;
        return type;
    }
};

// --- Asset handles ------------------------------------------------------------------------

template <class T>
class AssetFieldType : public FieldType {
public:
    std::string name() const override { return "asset " + T::StaticType().name; }
    // Null clears the handle; a value that is not a string, or a name that finds nothing, reports
    // an error and keeps the old asset.
    void Read(void* field, const Json& value, ReadContext& ctx) const override {
        auto& ref = *static_cast<AssetRef<T>*>(field);
        if (value.is_null()) {
            ref = nullptr;
            return;
        }
        if (!value.is_string()) {
            ctx.Error("expected the name of a " + T::StaticType().name);
            return;
        }
        Asset* asset = ctx.ResolveAsset(T::StaticType(), value.get<std::string>());
        if (!asset) {
            ctx.Error("no " + T::StaticType().name + " named \"" + value.get<std::string>() + "\"");
            return;
        }
        // The lookup returns the base type Asset, and the cast gives null if the object is not a
        // T. Unlike Ref<T>, this needs T's full definition.
        ref = dynamic_cast<T*>(asset);
    }
    Json Write(const void* field, WriteContext&) const override {
        const auto& ref = *static_cast<const AssetRef<T>*>(field);
        // Only the name is stored; Read finds the asset again by that name together with T's
        // static type.
        if (T* asset = ref.get()) return asset->name;
        return nullptr;
    }
    void Copy(void* d, const void* s) const override {
        *static_cast<AssetRef<T>*>(d) = *static_cast<const AssetRef<T>*>(s);
    }
};

template <class T>
struct FieldTraits<AssetRef<T>> {
    static const FieldType& Get() {
        static const AssetFieldType<T> type;
        return type;
    }
};

// --- Records ----------------------------------------------------------------------------

void ReadRecord(const TypeInfo& type, void* record, const Json& value, ReadContext& ctx);
Json WriteRecord(const TypeInfo& type, void* record, WriteContext& ctx);
void RemapRecord(const TypeInfo& type, void* record, const RefRemap& remap);
bool RecordHoldsRefs(const TypeInfo& type);

// Reading, writing and remapping go through non-template functions driven by the record's type
// information.
template <class T>
class RecordFieldType : public FieldType {
public:
    std::string name() const override { return T::StaticType().name; }
    void Read(void* field, const Json& value, ReadContext& ctx) const override {
        ReadRecord(T::StaticType(), field, value, ctx);
    }
    Json Write(const void* field, WriteContext& ctx) const override {
        return WriteRecord(T::StaticType(), const_cast<void*>(field), ctx);
    }
    // Uses T's own assignment, so members that were not registered as fields are copied too.
    void Copy(void* d, const void* s) const override { *static_cast<T*>(d) = *static_cast<const T*>(s); }
    void Remap(void* field, const RefRemap& remap) const override { RemapRecord(T::StaticType(), field, remap); }
    bool holdsRefs() const override { return RecordHoldsRefs(T::StaticType()); }
};

// Chosen only when T::StaticType() returns exactly const RecordType&. Types without StaticType, or
// with another return type, drop out of this overload quietly. T must be complete where the trait
// is first used.
template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_same_v<decltype(T::StaticType()), const RecordType&>>> {
    static const FieldType& Get() {
        static const RecordFieldType<T> type;
        return type;
    }
};

// --- Lists and fixed arrays ------------------------------------------------------------------

template <class X>
class ListFieldType : public FieldType {
public:
    std::string name() const override { return "list of " + FieldTypeOf<X>().name(); }
    // The file's list replaces the old one: five items read from [1, 2] become two. A value that
    // is not a list leaves the field untouched.
    void Read(void* field, const Json& value, ReadContext& ctx) const override {
        auto& list = *static_cast<std::vector<X>*>(field);
        if (!value.is_array()) {
            ctx.Error("expected a list");
            return;
        }
        // Sized before the loop, so the item addresses handed out below stay valid. An item whose
        // own read fails keeps the value of X{}. The items must be addressable, which rules out
        // std::vector<bool>.
        list.assign(value.size(), X{});
        for (std::size_t i = 0; i < value.size(); ++i) {
            // Puts the item's index, such as "[2]", into the key path for messages from the nested
            // read. Each push needs its pop, or the following items would be reported under the
            // wrong path.
            ctx.PushKey(IndexKey(i));
            FieldTypeOf<X>().Read(&list[i], value[i], ctx);
            ctx.PopKey();
        }
    }
    Json Write(const void* field, WriteContext& ctx) const override {
        const auto& list = *static_cast<const std::vector<X>*>(field);
        Json out = Json::array();
        for (const X& item : list) out.push_back(FieldTypeOf<X>().Write(&item, ctx));
        return out;
    }
    void Copy(void* d, const void* s) const override {
        *static_cast<std::vector<X>*>(d) = *static_cast<const std::vector<X>*>(s);
    }
    void Remap(void* field, const RefRemap& remap) const override {
        // The answer depends on X alone, so a list of numbers is skipped without visiting its
        // items.
        if (!FieldTypeOf<X>().holdsRefs()) return;
        for (X& item : *static_cast<std::vector<X>*>(field)) FieldTypeOf<X>().Remap(&item, remap);
    }
    // A statement about the type, not the contents: an empty list of references still answers
    // true.
    bool holdsRefs() const override { return FieldTypeOf<X>().holdsRefs(); }
};

template <class X>
struct FieldTraits<std::vector<X>> {
    static const FieldType& Get() {
        static const ListFieldType<X> type;
        return type;
    }
};

template <class X, std::size_t N>
class ArrayFieldType : public FieldType {
public:
    std::string name() const override { return "array of " + std::to_string(N) + " " + FieldTypeOf<X>().name(); }
    // With N = 4, [7, 8] sets the first two elements and leaves the last two as they were, unlike
    // a list, which is rebuilt. Five values are refused before anything is written.
    void Read(void* field, const Json& value, ReadContext& ctx) const override {
        auto& array = *static_cast<std::array<X, N>*>(field);
        if (!value.is_array() || value.size() > N) {
            ctx.Error("expected a list of at most " + std::to_string(N) + " values");
            return;
        }
        for (std::size_t i = 0; i < value.size(); ++i) {
            ctx.PushKey(IndexKey(i));
            FieldTypeOf<X>().Read(&array[i], value[i], ctx);
            ctx.PopKey();
        }
    }
    Json Write(const void* field, WriteContext& ctx) const override {
        const auto& array = *static_cast<const std::array<X, N>*>(field);
        Json out = Json::array();
        // Writes the whole array, so reading the result back sets each element even where the file
        // gave fewer.
        for (const X& item : array) out.push_back(FieldTypeOf<X>().Write(&item, ctx));
        return out;
    }
    void Copy(void* d, const void* s) const override {
        *static_cast<std::array<X, N>*>(d) = *static_cast<const std::array<X, N>*>(s);
    }
    void Remap(void* field, const RefRemap& remap) const override {
        if (!FieldTypeOf<X>().holdsRefs()) return;
        for (X& item : *static_cast<std::array<X, N>*>(field)) FieldTypeOf<X>().Remap(&item, remap);
    }
    bool holdsRefs() const override { return FieldTypeOf<X>().holdsRefs(); }
};

// N is part of the type, so arrays of three and of four ints have separate field types, each with
// its own limit and name.
template <class X, std::size_t N>
struct FieldTraits<std::array<X, N>> {
    static const FieldType& Get() {
        static const ArrayFieldType<X, N> type;
        return type;
    }
};

}  // namespace islet
