/*
 * Finds the first place where two snapshot texts part and names it as narrowly as the differing
 * line allows. Both texts are cut into lines and walked to the first unequal pair, and that raw
 * pair already makes a usable answer. The lines above it tell which section it lies in, and the
 * section decides how the pair is closed into JSON and compared: by object, component and field,
 * by stored key, by log line number, or by top-level key. Where a line does not parse, the raw
 * answer stands.
 */
#include "engine/data/snapshot_diff.h"

#include <nlohmann/json.hpp>
#include <string_view>
#include <vector>

namespace islet {

namespace {

// In the order the snapshot writes them, so the first difference is the first a reader meets.
using Json = nlohmann::ordered_json;

constexpr std::size_t kShown = 160;

// The views point into text, so text must outlive them. A final newline adds no empty line, but an
// empty line in the middle is kept: "a\n\nb\n" gives "a", "" and "b".
std::vector<std::string_view> Lines(const std::string& text) {
    std::vector<std::string_view> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        lines.emplace_back(text.data() + at, end - at);
        at = end + 1;
    }
    return lines;
}

std::string Shown(std::string text) {
    // A raw line without the comma that ends it in its list.
    if (!text.empty() && text.back() == ',') text.pop_back();
    if (text.size() <= kShown) return text;
    return text.substr(0, kShown) + "...";
}

std::string Shown(const Json& value) {
    // Replacing invalid UTF-8 keeps dump from throwing, as its strict default would.
    return Shown(value.dump(-1, ' ', false, Json::error_handler_t::replace));
}

// A line of a snapshot as a JSON value, between prefix and suffix, without the closing brackets
// and comma of the list it ends: an object line "{...}]," or a stored key "\"K\":{...}},".
Json ParseItem(std::string_view line, std::string_view prefix = {}, std::string_view suffix = {}) {
    // The whole line is tried first and one closing character goes per round, so a value keeps its
    // own brackets: {"a":{}}], fails, loses the comma, fails, loses the ] and then parses. Any
    // other last character ends the tries with a discarded value.
    for (;;) {
        Json value = Json::parse(std::string(prefix) + std::string(line) + std::string(suffix), nullptr, false);
        if (!value.is_discarded() || line.empty()) return value;
        if (line.back() != ',' && line.back() != ']' && line.back() != '}') return value;
        line.remove_suffix(1);
    }
}

enum class Section { Head, Objects, Prefs, Log, Other };

// The nearest header at or above index decides. The lines before index are equal in both texts, so
// the expected ones are enough to search. The header lines of objects and log count as Other
// themselves, being no item of their list.
Section SectionAt(const std::vector<std::string_view>& lines, std::size_t index) {
    for (std::size_t i = index + 1; i-- > 0;) {
        std::string_view line = lines[i];
        if (line.starts_with("\"objects\":")) return i == index ? Section::Other : Section::Objects;
        if (line.starts_with("\"prefs\":")) return Section::Prefs;
        if (line.starts_with("\"log\":")) return i == index ? Section::Other : Section::Log;
        if (line.starts_with("\"debugLines\":")) return Section::Other;
    }
    return index == 0 ? Section::Head : Section::Other;
}

// The first key of two objects whose values differ, in the expected one's order, then keys only the actual has.
bool FirstKey(const Json& a, const Json& b, std::string& key) {
    // contains has to come first: operator[] on a const Json needs the key to be there.
    for (auto it = a.begin(); it != a.end(); ++it)
        if (!b.contains(it.key()) || b[it.key()] != it.value()) {
            key = it.key();
            return true;
        }
    for (auto it = b.begin(); it != b.end(); ++it)
        if (!a.contains(it.key())) {
            key = it.key();
            return true;
        }
    return false;
}

Json At(const Json& object, const std::string& key) {
    return object.contains(key) ? object[key] : Json("(none)");
}

// Narrows two versions of one object line level by level: path, top-level key, component, field. d
// already holds the raw lines, which stay if no key differs.
void DescribeObject(const Json& a, const Json& b, SnapshotDifference& d) {
    std::string path = a.value("path", "?");
    // With different paths the two lists no longer line up here, so comparing the keys of two
    // unrelated objects would tell nothing.
    if (a.value("path", "") != b.value("path", "")) {
        d.where = "the object list (an object more or fewer, or in another order)";
        d.expected = Shown(a.value("path", "?"));
        d.actual = Shown(b.value("path", "?"));
        return;
    }
    std::string key;
    if (!FirstKey(a, b, key)) return;
    if (key != "components" || !a[key].is_array() || !b[key].is_array()) {
        d.where = path + " " + key;
        d.expected = Shown(At(a, key));
        d.actual = Shown(At(b, key));
        return;
    }
    const Json& ca = a[key];
    const Json& cb = b[key];
    // Running to the longer list catches a component only one side has: with 2 against 3 and the
    // first two equal, i reaches 2 and component 3 is reported.
    for (std::size_t i = 0; i < std::max(ca.size(), cb.size()); ++i) {
        if (i >= ca.size() || i >= cb.size()) {
            d.where = path + " component " + std::to_string(i + 1);
            d.expected = i < ca.size() ? Shown(ca[i].value("type", "?")) : "(none)";
            d.actual = i < cb.size() ? Shown(cb[i].value("type", "?")) : "(none)";
            return;
        }
        if (ca[i] == cb[i]) continue;
        std::string type = ca[i].value("type", "?");
        // Components are paired by position, so one inserted in the middle shows up here as
        // another type at that position.
        if (type != cb[i].value("type", "?")) {
            d.where = path + " component " + std::to_string(i + 1);
            d.expected = type;
            d.actual = cb[i].value("type", "?");
            return;
        }
        std::string part;
        FirstKey(ca[i], cb[i], part);
        // One more step down names the single field instead of showing the whole fields object.
        if (part == "fields" && ca[i][part].is_object() && cb[i][part].is_object()) {
            std::string field;
            FirstKey(ca[i][part], cb[i][part], field);
            d.where = path + " " + type + "." + field;
            d.expected = Shown(At(ca[i][part], field));
            d.actual = Shown(At(cb[i][part], field));
        } else {
            d.where = path + " " + type + " " + part;
            d.expected = Shown(At(ca[i], part));
            d.actual = Shown(At(cb[i], part));
        }
        return;
    }
}

}  // namespace

std::optional<SnapshotDifference> FirstDifference(const std::string& expected, const std::string& actual) {
    if (expected == actual) return std::nullopt;
    std::vector<std::string_view> a = Lines(expected), b = Lines(actual);
    std::size_t index = 0;
    while (index < a.size() && index < b.size() && a[index] == b[index]) ++index;
    SnapshotDifference d;
    d.line = static_cast<int>(index + 1);
    // At least one text ran out of lines without a difference before, so there is no pair to
    // parse.
    if (index >= a.size() || index >= b.size()) {
        d.where = "the end of the text";
        d.expected = index < a.size() ? Shown(std::string(a[index])) : "(ends)";
        d.actual = index < b.size() ? Shown(std::string(b[index])) : "(ends)";
        return d;
    }
    // The fallback answer, overwritten below only where something narrower can be said.
    d.where = "line " + std::to_string(index + 1);
    d.expected = Shown(std::string(a[index]));
    d.actual = Shown(std::string(b[index]));
    Section section = SectionAt(a, index);
    Json ja = ParseItem(a[index]), jb = ParseItem(b[index]);
    if (ja.is_discarded() || jb.is_discarded()) {
        // A stored key's line ("\"K\":{...},") and the first line ("{\"time\":...,") are no JSON
        // values by themselves: close them.
        if (section == Section::Prefs) {
            ja = ParseItem(a[index], "{", "}");
            jb = ParseItem(b[index], "{", "}");
        } else if (section == Section::Head) {
            // {"time":1.5, fails with the added brace, loses its comma and parses as {"time":1.5}.
            ja = ParseItem(a[index], "", "}");
            jb = ParseItem(b[index], "", "}");
        }
        if (ja.is_discarded() || jb.is_discarded() || !ja.is_object() || !jb.is_object()) return d;
    }
    if (section == Section::Objects && ja.is_object() && jb.is_object() && ja.contains("path")) {
        DescribeObject(ja, jb, d);
    } else if (section == Section::Prefs && ja.is_object() && jb.is_object() && !ja.empty() && !jb.empty()) {
        // The emptiness checks above matter because a closing line such as }, parses to an empty
        // object, which has no first key to read.
        std::string ka = ja.begin().key(), kb = jb.begin().key();
        d.where = ka == kb ? "prefs " + Shown(ka) : "the stored keys (a key more or fewer)";
        d.expected = ka == kb ? Shown(ja.begin().value()) : Shown(ka);
        d.actual = ka == kb ? Shown(jb.begin().value()) : Shown(kb);
    } else if (section == Section::Log) {
        std::size_t first = index;
        while (first > 0 && !a[first - 1].starts_with("\"log\":")) --first;
        d.where = "log line " + std::to_string(index - first + 1);
    } else if (ja.is_object() && jb.is_object()) {
        std::string key;
        if (FirstKey(ja, jb, key)) {
            d.where = key;
            d.expected = Shown(At(ja, key));
            d.actual = Shown(At(jb, key));
        }
    }
    return d;
}

std::string Describe(const SnapshotDifference& difference) {
    return difference.where + ": expected " + difference.expected + ", got " + difference.actual + " (line " +
           std::to_string(difference.line) + ")";
}

}  // namespace islet
