/*
 * Turns single field values from JSON into C++ memory and back: numbers, truth values, text,
 * vectors, rotations, colours and enums. Each kind is a class without state, and a function at the
 * end hands out its one shared instance. Callers pass the field as an untyped pointer, which the
 * class casts to the type it was chosen for. A Read that meets a value it cannot take reports it
 * through the ReadContext and leaves the field as it was. Numbers pass through ReadNumber, alone
 * or in groups, before anything is stored.
 */
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "engine/data/registry.h"

namespace islet {

// to_chars without a precision gives the shortest text that reads back as the same float, and
// strtod finds the double nearest to that text. A plain cast would carry the float's binary
// rounding into the file as extra digits.
double JsonFloat(float value) {
    // Infinity and NaN have no decimal digits to shorten, so they pass through as they are.
    if (!std::isfinite(value)) return static_cast<double>(value);
    char text[32];
    // The last byte is held back for the terminator, which to_chars does not write and strtod
    // needs.
    auto [end, ec] = std::to_chars(text, text + sizeof text - 1, value);
    if (ec != std::errc()) return static_cast<double>(value);
    *end = '\0';
    return std::strtod(text, nullptr);
}

// Index 2 gives "[2]". The buffer holds two brackets, the 20 digits of the largest 64-bit index
// and the terminator, so n is the full length.
std::string IndexKey(std::size_t index) {
    char text[24];
    int n = std::snprintf(text, sizeof text, "[%zu]", index);
    return std::string(text, static_cast<std::size_t>(n));
}

namespace {

// Base for kinds where plain assignment makes the copy. V must be the field's exact type, since a
// cast from void* checks nothing.
template <class V>
class ValueFieldType : public FieldType {
public:
    void Copy(void* d, const void* s) const override { *static_cast<V*>(d) = *static_cast<const V*>(s); }
};

class IntType : public ValueFieldType<int> {
public:
    std::string name() const override { return "int"; }
    // Both spellings of a whole number are taken: 3 and 3.0 give 3, while 3.5 is refused.
    void Read(void* field, const Json& value, ReadContext& ctx) const override {
        double number;
        if (value.is_number_integer()) {
            // Both forms go through double so that one range check serves them; a double holds
            // every int exactly.
            number = static_cast<double>(value.get<long long>());
        } else if (value.is_number_float() && std::floor(value.get<double>()) == value.get<double>()) {
            number = value.get<double>();
        } else {
            ctx.Error("expected a whole number");
            return;
        }
        // This has to come before the cast, because converting a double outside int's range is
        // undefined. It also stops infinity, which passes the floor test above.
        if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max()) {
            ctx.Error("whole number out of range");
            return;
        }
        *static_cast<int*>(field) = static_cast<int>(number);
    }
    Json Write(const void* field, WriteContext&) const override { return *static_cast<const int*>(field); }
};

// Takes whole and fractional numbers alike. out is already written when the finite check fails, so
// callers read into a local and store it only on true.
bool ReadNumber(const Json& value, double& out, ReadContext& ctx) {
    if (!value.is_number()) {
        ctx.Error("expected a number");
        return false;
    }
    out = value.get<double>();
    // A JSON value in memory can hold infinity or NaN although JSON text cannot.
    if (!std::isfinite(out)) {
        ctx.Error("expected a finite number");
        return false;
    }
    return true;
}

class FloatType : public ValueFieldType<float> {
public:
    std::string name() const override { return "float"; }
    void Read(void* field, const Json& value, ReadContext& ctx) const override {
        double number;
        if (ReadNumber(value, number, ctx)) *static_cast<float*>(field) = static_cast<float>(number);
    }
    Json Write(const void* field, WriteContext&) const override { return JsonFloat(*static_cast<const float*>(field)); }
};

class DoubleType : public ValueFieldType<double> {
public:
    std::string name() const override { return "double"; }
    void Read(void* field, const Json& value, ReadContext& ctx) const override {
        double number;
        if (ReadNumber(value, number, ctx)) *static_cast<double*>(field) = number;
    }
    Json Write(const void* field, WriteContext&) const override { return *static_cast<const double*>(field); }
};

class BoolType : public ValueFieldType<bool> {
public:
    std::string name() const override { return "bool"; }
    void Read(void* field, const Json& value, ReadContext& ctx) const override {
        if (!value.is_boolean()) {
            ctx.Error("expected true or false");
            return;
        }
        *static_cast<bool*>(field) = value.get<bool>();
    }
    Json Write(const void* field, WriteContext&) const override { return *static_cast<const bool*>(field); }
};

class StringType : public ValueFieldType<std::string> {
public:
    std::string name() const override { return "string"; }
    // A plain 42 or true in a file arrives as a number or a boolean, and dump turns it back into
    // the text "42" or "true". Null, lists and maps are refused.
    void Read(void* field, const Json& value, ReadContext& ctx) const override {
        if (value.is_string())
            *static_cast<std::string*>(field) = value.get<std::string>();
        else if (value.is_number() || value.is_boolean())
            *static_cast<std::string*>(field) = value.dump();
        else
            ctx.Error("expected text");
    }
    Json Write(const void* field, WriteContext&) const override { return *static_cast<const std::string*>(field); }
};

// All or nothing: when the third of three values is bad, out keeps all its old values.
bool ReadNumbers(const Json& value, float* out, std::size_t count, ReadContext& ctx) {
    if (!value.is_array() || value.size() != count) {
        ctx.Error("expected a list of " + std::to_string(count) + " numbers");
        return false;
    }
    // Its size limits count to 4, which the vector, rotation and colour kinds keep to.
    float read[4];
    for (std::size_t i = 0; i < count; ++i) {
        double number;
        if (!ReadNumber(value[i], number, ctx)) return false;
        read[i] = static_cast<float>(number);
    }
    for (std::size_t i = 0; i < count; ++i) out[i] = read[i];
    return true;
}

// V must store its N floats one after another, because ReadNumbers fills them through a pointer to
// the first.
template <class V, std::size_t N>
class VectorType : public ValueFieldType<V> {
public:
    std::string name() const override { return "vector" + std::to_string(N); }
    void Read(void* field, const Json& value, ReadContext& ctx) const override {
        ReadNumbers(value, &(*static_cast<V*>(field))[0], N, ctx);
    }
    Json Write(const void* field, WriteContext&) const override {
        const V& v = *static_cast<const V*>(field);
        Json out = Json::array();
        for (std::size_t i = 0; i < N; ++i) out.push_back(JsonFloat(v[static_cast<int>(i)]));
        return out;
    }
};

// The field is a quaternion but files give three Euler angles in degrees, so a rotation that is
// written and read again may differ by the rounding in Write.
class QuatType : public ValueFieldType<Quat> {
public:
    std::string name() const override { return "rotation"; }
    void Read(void* field, const Json& value, ReadContext& ctx) const override {
        Vec3 degrees;
        if (ReadNumbers(value, &degrees[0], 3, ctx)) *static_cast<Quat*>(field) = EulerToQuat(degrees);
    }
    Json Write(const void* field, WriteContext&) const override {
        Vec3 degrees = QuatToEuler(*static_cast<const Quat*>(field));
        Json out = Json::array();
        for (int i = 0; i < 3; ++i) {
            // Rounded to 0.001 degrees, 360 written as 0: what a file would say.
            double d = std::round(static_cast<double>(degrees[i]) * 1000.0) / 1000.0;
            // 359.9996 rounds to 360 and becomes 0. The test against 0.0 also matches negative
            // zero, which -0.0002 rounds to, so no "-0.0" is written.
            out.push_back(d >= 360.0 || d == 0.0 ? 0.0 : d);
        }
        return out;
    }
};

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

class ColorType : public ValueFieldType<Color> {
public:
    std::string name() const override { return "colour"; }
    void Read(void* field, const Json& value, ReadContext& ctx) const override {
        Color& color = *static_cast<Color*>(field);
        if (value.is_string()) {
            std::string hex = value.get<std::string>();
            // The '#' is optional: "FF8000" and "#FF8000" give the same colour.
            if (!hex.empty() && hex[0] == '#') hex.erase(0, 1);
            if (hex.size() != 6 && hex.size() != 8) {
                ctx.Error("expected a colour as #RRGGBB, #RRGGBBAA or [r, g, b, a]");
                return;
            }
            // Alpha starts at 1, so six digits give an opaque colour: "#FF8000" has the pairs 255,
            // 128 and 0, which become 1, about 0.502 and 0.
            float channels[4] = {0, 0, 0, 1};
            for (std::size_t i = 0; i < hex.size() / 2; ++i) {
                int hi = HexDigit(hex[2 * i]), lo = HexDigit(hex[2 * i + 1]);
                if (hi < 0 || lo < 0) {
                    ctx.Error("expected hexadecimal digits in a colour");
                    return;
                }
                channels[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
            }
            color = Color(channels[0], channels[1], channels[2], channels[3]);
            return;
        }
        // Checking the size first keeps ReadNumbers within its four values. List channels are
        // stored as given, without the division by 255 that hex pairs get.
        if (value.is_array() && (value.size() == 3 || value.size() == 4)) {
            float channels[4] = {0, 0, 0, 1};
            if (ReadNumbers(value, channels, value.size(), ctx)) color = Color(channels[0], channels[1], channels[2], channels[3]);
            return;
        }
        ctx.Error("expected a colour as #RRGGBB, #RRGGBBAA or [r, g, b, a]");
    }
    // Writes four numbers and not hex, so a channel that falls between two of the 256 hex steps
    // keeps its value.
    Json Write(const void* field, WriteContext&) const override {
        const Color& c = *static_cast<const Color*>(field);
        return Json::array({JsonFloat(c.r), JsonFloat(c.g), JsonFloat(c.b), JsonFloat(c.a)});
    }
};

}  // namespace

// Each instance is built on the first call, so code that runs before main can ask for a kind
// whatever the order of static initialisers.
const FieldType& IntFieldType() { static const IntType t; return t; }
const FieldType& FloatFieldType() { static const FloatType t; return t; }
const FieldType& DoubleFieldType() { static const DoubleType t; return t; }
const FieldType& BoolFieldType() { static const BoolType t; return t; }
const FieldType& StringFieldType() { static const StringType t; return t; }
const FieldType& Vec2FieldType() { static const VectorType<Vec2, 2> t; return t; }
const FieldType& Vec3FieldType() { static const VectorType<Vec3, 3> t; return t; }
const FieldType& Vec4FieldType() { static const VectorType<Vec4, 4> t; return t; }
const FieldType& QuatFieldType() { static const QuatType t; return t; }
const FieldType& ColorFieldType() { static const ColorType t; return t; }

// With {"A", 1} and {"B", 4}, the list [A, B] gives 1 | 4 = 5. Items are read by the same
// function, so they may be names, numbers or lists, and out is set only once all of them have been
// read.
bool ReadEnumValue(const EnumNameList& names, const Json& value, int& out, ReadContext& ctx) {
    // An empty list is neither text nor a number, so it falls through to the error at the end.
    if (value.is_array() && !value.empty()) {
        // A list of values of a flags enum combines them.
        int combined = 0;
        for (const Json& item : value) {
            int one = 0;
            if (!ReadEnumValue(names, item, one, ctx)) return false;
            combined |= one;
        }
        out = combined;
        return true;
    }
    if (value.is_string()) {
        for (const auto& [name, number] : names) {
            if (value.get<std::string>() == name) {
                out = number;
                return true;
            }
        }
    } else if (value.is_number_integer()) {
        for (const auto& [name, number] : names) {
            // Compared as long long, so 4294967296 is not cut down to an int and taken for 0.
            if (value.get<long long>() == number) {
                out = number;
                return true;
            }
        }
    }
    std::string known;
    for (const auto& [name, number] : names) known += (known.empty() ? "" : ", ") + std::string(name);
    ctx.Error("expected one of: " + known);
    return false;
}

// When two names share a number, the earlier one is written. A value without a name, such as 5
// from 1 | 4, stays a number.
Json WriteEnumValue(const EnumNameList& names, int value) {
    for (const auto& [name, number] : names)
        if (number == value) return name;
    return value;
}

}  // namespace islet
