// Reading YAML through the parser's events rather than its node graph: an
// alias is copied here, where its size counts against the limit, so a file of
// nested aliases that would expand to billions of values is refused instead of
// walked. An alias to a node that is still open (a node containing itself) is
// refused too.
//
// A large file whose layout allows it is read in pieces on several threads
// (see doc_pieces.h); anything unexpected in the pieces, an error included,
// sends the file back to a single parser, so messages and positions are
// always those of reading it whole.

#include "engine/data/doc.h"

#include "engine/core/cores.h"
#include "engine/data/doc_pieces.h"
#include "engine/data/doc_simple.h"

#include <yaml-cpp/depthguard.h>
#include <yaml-cpp/eventhandler.h>
#include <yaml-cpp/exceptions.h>
#include <yaml-cpp/parser.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <istream>
#include <map>
#include <streambuf>
#include <string_view>
#include <system_error>
#include <thread>
#include <unordered_set>

namespace islet {
namespace {

struct LimitBroken {
    int line = 0, column = 0;  // from 1
    std::string message;
    LimitBroken(int l, int c, std::string m) : line(l), column(c), message(std::move(m)) {}
    LimitBroken(const YAML::Mark& mark, std::string m) : LimitBroken(mark.line + 1, mark.column + 1, std::move(m)) {}
};

class DocBuilder : public YAML::EventHandler {
public:
    // lineOffset: lines of the file before the text this builder is given.
    explicit DocBuilder(const DocLimits& limits, int lineOffset = 0) : limits_(limits), lineOffset_(lineOffset) {}

    std::optional<DocNode> result;
    int documents = 0;
    std::size_t values() const { return nodes_; }
    int deepest() const { return deepest_; }

    void OnDocumentStart(const YAML::Mark&) override { ++documents; }
    void OnDocumentEnd() override {}

    void OnNull(const YAML::Mark& mark, YAML::anchor_t anchor) override {
        DocNode node = Start(mark, DocNode::Kind::Null);
        Finish(std::move(node), anchor);
    }
    void OnAlias(const YAML::Mark& mark, YAML::anchor_t anchor) override {
        auto it = anchors_.find(anchor);
        if (it == anchors_.end()) throw LimitBroken(mark, "an alias refers to a node that contains it");
        Count(mark, it->second.size);
        DocNode copy = it->second;
        copy.line = mark.line + 1 + lineOffset_;
        copy.column = mark.column + 1;
        Finish(std::move(copy), 0);
    }
    void OnScalar(const YAML::Mark& mark, const std::string& tag, YAML::anchor_t anchor, const std::string& value) override {
        DocNode node = Start(mark, DocNode::Kind::Scalar);
        node.scalar = value;
        node.quoted = tag != "?";
        Finish(std::move(node), anchor);
    }
    void OnSequenceStart(const YAML::Mark& mark, const std::string&, YAML::anchor_t anchor, YAML::EmitterStyle::value) override {
        Open(mark, DocNode::Kind::Sequence, anchor);
    }
    void OnSequenceEnd() override { Close(); }
    void OnMapStart(const YAML::Mark& mark, const std::string&, YAML::anchor_t anchor, YAML::EmitterStyle::value) override {
        Open(mark, DocNode::Kind::Map, anchor);
    }
    void OnMapEnd() override { Close(); }

private:
    struct Frame {
        DocNode node;
        YAML::anchor_t anchor = 0;
        bool expectKey = true;  // maps: the next value is a key
        std::string key;
        int keyLine = 0, keyColumn = 0;
        std::unordered_set<std::string> keys;  // big maps only, for the duplicate check
    };

    void Count(const YAML::Mark& mark, std::size_t values) {
        nodes_ += values;
        if (nodes_ > limits_.maxNodes)
            throw LimitBroken(mark, "more than " + std::to_string(limits_.maxNodes) + " values (aliases expanded)");
    }

    DocNode Start(const YAML::Mark& mark, DocNode::Kind kind) {
        Count(mark, 1);
        DocNode node;
        node.kind = kind;
        node.line = mark.line + 1 + lineOffset_;
        node.column = mark.column + 1;
        return node;
    }

    void Open(const YAML::Mark& mark, DocNode::Kind kind, YAML::anchor_t anchor) {
        if (static_cast<int>(stack_.size()) >= limits_.maxDepth)
            throw LimitBroken(mark, "nesting deeper than " + std::to_string(limits_.maxDepth) + " levels");
        Frame frame;
        frame.node = Start(mark, kind);
        frame.anchor = anchor;
        stack_.push_back(std::move(frame));
        deepest_ = std::max(deepest_, static_cast<int>(stack_.size()));
    }

    void Close() {
        Frame frame = std::move(stack_.back());
        stack_.pop_back();
        if (frame.node.kind == DocNode::Kind::Map && !frame.expectKey)
            throw LimitBroken(frame.keyLine, frame.keyColumn, "a key without a value");
        Finish(std::move(frame.node), frame.anchor);
    }

    void Finish(DocNode node, YAML::anchor_t anchor) {
        if (anchor != 0) anchors_[anchor] = node;
        if (stack_.empty()) {
            result = std::move(node);
            return;
        }
        Frame& parent = stack_.back();
        parent.node.size += node.size;
        if (parent.node.kind == DocNode::Kind::Sequence) {
            parent.node.items.push_back(std::move(node));
            return;
        }
        if (parent.expectKey) {
            if (!node.isScalar() && !node.isNull())
                throw LimitBroken(node.line, node.column, "a map key must be plain text");
            parent.key = node.scalar;
            parent.keyLine = node.line;
            parent.keyColumn = node.column;
            parent.expectKey = false;
            return;
        }
        if (parent.node.items.size() < 16) {
            for (const DocNode& sibling : parent.node.items)
                if (sibling.key == parent.key) Duplicate(parent);
        } else {
            if (parent.keys.empty())
                for (const DocNode& sibling : parent.node.items) parent.keys.insert(sibling.key);
            if (!parent.keys.insert(parent.key).second) Duplicate(parent);
        }
        node.key = std::move(parent.key);
        node.keyLine = parent.keyLine;
        node.keyColumn = parent.keyColumn;
        parent.node.items.push_back(std::move(node));
        parent.expectKey = true;
    }

    [[noreturn]] static void Duplicate(const Frame& parent) {
        throw LimitBroken(parent.keyLine, parent.keyColumn, "duplicate key \"" + parent.key + "\"");
    }

    const DocLimits& limits_;
    int lineOffset_ = 0;
    int deepest_ = 0;
    std::vector<Frame> stack_;
    std::map<YAML::anchor_t, DocNode> anchors_;
    std::size_t nodes_ = 0;
};

// Lets the parser read a piece of the text where it lies.
class ViewBuffer : public std::streambuf {
public:
    explicit ViewBuffer(std::string_view text) {
        char* begin = const_cast<char*>(text.data());
        setg(begin, begin, begin + text.size());
    }
};

struct PieceRead {
    std::optional<DocNode> root;
    std::size_t values = 0;
    int deepest = 0;
};

// The text read by the quick reader, when it is of its kind and keeps to the limits; nullopt to read it
// with yaml-cpp, which words any problem.
std::optional<DocNode> ReadSimple(std::string_view text, int lineOffset, const DocLimits& limits,
                                  PieceRead* read = nullptr) {
    DocBuilder builder(limits, lineOffset);
    try {
        if (!ReadSimpleYaml(text, builder) || !builder.result) return std::nullopt;
    } catch (const LimitBroken&) {
        return std::nullopt;
    }
    if (read) {
        read->values = builder.values();
        read->deepest = builder.deepest();
    }
    return std::move(builder.result);
}

// Reads text as the only document; false when it does not parse, breaks a limit or is empty.
bool ReadPiece(std::string_view text, int lineOffset, const DocLimits& limits, PieceRead& out) {
    if ((out.root = ReadSimple(text, lineOffset, limits, &out))) return true;
    try {
        ViewBuffer buffer(text);
        std::istream stream(&buffer);
        YAML::Parser parser(stream);
        DocBuilder builder(limits, lineOffset);
        if (!parser.HandleNextDocument(builder) || !builder.result) return false;
        DocBuilder rest(limits);
        if (parser.HandleNextDocument(rest)) return false;
        out.root = std::move(builder.result);
        out.values = builder.values();
        out.deepest = builder.deepest();
        return true;
    } catch (...) {
        return false;
    }
}

void ShiftLines(DocNode& node, int fromLine, int by) {
    if (node.line >= fromLine) node.line += by;
    if (node.keyLine >= fromLine) node.keyLine += by;
    for (DocNode& item : node.items) ShiftLines(item, fromLine, by);
}

// The collections from node down to the list that starts at line:column, node first; false when there is none.
bool PathToList(DocNode& node, int line, int column, std::vector<DocNode*>& path) {
    path.push_back(&node);
    if (node.isSequence() && node.line == line && node.column == column) return true;
    for (DocNode& item : node.items)
        if ((item.isSequence() || item.isMap()) && PathToList(item, line, column, path)) return true;
    path.pop_back();
    return false;
}

// The file read by one parser per piece: the first reads everything but the middle pieces, so the
// list's start and end are read where they stand; each middle piece is read with one more dash at
// the next piece's first line, so that its last values end as they do in the file. The items join
// the list in order. nullopt: read the file whole instead.
std::optional<DocNode> ReadInPieces(const std::string& text, const DocPieces& cut, const DocLimits& limits) {
    const std::vector<DocPiece>& parts = cut.parts;
    const std::size_t last = parts.size() - 1;
    const std::size_t cutBegin = parts[1].begin, cutEnd = parts[last].begin;
    std::string outer;
    outer.reserve(text.size() - (cutEnd - cutBegin));
    outer.append(text, 0, cutBegin).append(text, cutEnd);
    const std::string nextDash = std::string(static_cast<std::size_t>(cut.column - 1), ' ') + "-\n";

    std::vector<PieceRead> reads(parts.size());
    std::vector<char> read(parts.size(), 0);
    {
        std::vector<std::jthread> workers;
        try {
            for (std::size_t k = 1; k < last; ++k)
                workers.emplace_back([&, k] {
                    std::string piece = text.substr(parts[k].begin, parts[k].end - parts[k].begin) + nextDash;
                    read[k] = ReadPiece(piece, parts[k].firstLine - 1, limits, reads[k]);
                });
        } catch (const std::system_error&) {
            return std::nullopt;
        }
        read[0] = ReadPiece(outer, 0, limits, reads[0]);
    }
    for (std::size_t k = 0; k < last; ++k)
        if (!read[k]) return std::nullopt;

    DocNode& root = *reads[0].root;
    std::vector<DocNode*> path;
    if (!PathToList(root, parts[0].firstLine, cut.column, path)) return std::nullopt;
    DocNode& list = *path.back();
    if (list.items.size() != parts[0].items + parts[last].items) return std::nullopt;

    // What the first parser read after the cut moves down by the lines cut out. The first piece's
    // items stay: an empty value at their end stands at the next dash, where it stands in the file.
    std::vector<DocNode> joined;
    const auto firstPieceEnd = list.items.begin() + static_cast<std::ptrdiff_t>(parts[0].items);
    joined.insert(joined.end(), std::make_move_iterator(list.items.begin()), std::make_move_iterator(firstPieceEnd));
    list.items.erase(list.items.begin(), firstPieceEnd);
    int cutLines = 0;
    for (std::size_t i = cutBegin; i < cutEnd; ++i) cutLines += text[i] == '\n';
    ShiftLines(root, parts[1].firstLine, cutLines);

    // Each piece must be the items the cut saw and the dash after them, and the whole must keep to
    // the limits it would have been read under.
    const int around = static_cast<int>(path.size()) - 1;
    std::size_t values = reads[0].values, items = joined.size() + list.items.size();
    for (std::size_t k = 1; k < last; ++k) {
        DocNode& piece = *reads[k].root;
        if (!piece.isSequence() || piece.line != parts[k].firstLine || piece.column != cut.column ||
            piece.items.size() != parts[k].items + 1 || !piece.items.back().isNull() || around + reads[k].deepest > limits.maxDepth)
            return std::nullopt;
        piece.items.pop_back();
        values += reads[k].values - 2;
        items += piece.items.size();
    }
    if (values > limits.maxNodes) return std::nullopt;

    joined.reserve(items);
    std::size_t added = 0;
    for (std::size_t k = 1; k < last; ++k)
        for (DocNode& item : reads[k].root->items) {
            added += item.size;
            joined.push_back(std::move(item));
        }
    joined.insert(joined.end(), std::make_move_iterator(list.items.begin()), std::make_move_iterator(list.items.end()));
    list.items = std::move(joined);
    for (DocNode* node : path) node->size += added;
    return std::move(root);
}

std::optional<DocNode> ReadWhole(const std::string& text, const std::string& file, ContentErrors& errors, const DocLimits& limits) {
    if (std::optional<DocNode> doc = ReadSimple(text, 0, limits)) return doc;
    ViewBuffer buffer(text);
    std::istream stream(&buffer);
    DocBuilder builder(limits);
    try {
        YAML::Parser parser(stream);
        if (!parser.HandleNextDocument(builder) || !builder.result) {
            DocNode empty;
            empty.line = empty.column = 1;
            return empty;
        }
        // A second document is read only far enough to see that it is there.
        DocBuilder rest(limits);
        if (parser.HandleNextDocument(rest)) {
            errors.Add(file, 0, 0, {}, "more than one YAML document in the file");
            return std::nullopt;
        }
    } catch (const LimitBroken& e) {
        errors.Add(file, e.line, e.column, {}, e.message);
        return std::nullopt;
    } catch (const YAML::Exception& e) {
        errors.Add(file, e.mark.line + 1, e.mark.column + 1, {}, "not valid YAML: " + e.msg);
        return std::nullopt;
    } catch (const std::exception& e) {
        errors.Add(file, 0, 0, {}, std::string("not valid YAML: ") + e.what());
        return std::nullopt;
    }
    return std::move(builder.result);
}

bool IsPlainNull(const std::string& s) { return s.empty() || s == "~" || s == "null" || s == "Null" || s == "NULL"; }

}  // namespace

const DocNode* DocNode::Find(const std::string& k) const {
    for (const DocNode& item : items)
        if (item.key == k) return &item;
    return nullptr;
}

const char* DocNode::KindName() const {
    switch (kind) {
        case Kind::Null: return "nothing";
        case Kind::Scalar: return "a single value";
        case Kind::Sequence: return "a list";
        case Kind::Map: return "a map";
    }
    return "?";
}

std::optional<DocNode> ParseDoc(const std::string& text, const std::string& file, ContentErrors& errors, const DocLimits& limits,
                                const DocThreads& threads) {
    if (text.size() > limits.maxFileBytes) {
        errors.Add(file, 0, 0, {}, "file larger than " + std::to_string(limits.maxFileBytes) + " bytes");
        return std::nullopt;
    }
    if (std::optional<DocNode> doc = ParseDocInPieces(text, limits, threads)) return doc;
    return ReadWhole(text, file, errors, limits);
}

std::optional<DocNode> ParseDocInPieces(const std::string& text, const DocLimits& limits, const DocThreads& threads) {
    if (text.size() > limits.maxFileBytes) return std::nullopt;
    int pieces = threads.maxPieces;
    if (pieces == 0) pieces = std::clamp(UsableCores(), 1, 8);
    const DocPieces cut = FindDocPieces(text, threads.minPieceBytes, pieces);
    if (cut.parts.empty()) return std::nullopt;
    return ReadInPieces(text, cut, limits);
}

bool ScalarBool(const DocNode& node, bool& out) {
    if (!node.isScalar() || node.quoted) return false;
    const std::string& s = node.scalar;
    if (s == "true" || s == "True" || s == "TRUE") return out = true, true;
    if (s == "false" || s == "False" || s == "FALSE") return out = false, true;
    return false;
}

namespace {

bool ParseInteger(const std::string& s, long long& out) {
    const char* begin = s.data();
    const char* end = s.data() + s.size();
    if (begin != end && *begin == '+') ++begin;
    auto [ptr, ec] = std::from_chars(begin, end, out);
    return ec == std::errc() && ptr == end && begin != end;
}

bool ParseReal(const std::string& s, double& out) {
    if (s.empty()) return false;
    // Only text that begins with a point, or a sign and a point, can spell an infinity or nothing.
    if (s[0] == '.' || (s.size() > 1 && s[1] == '.')) {
        if (s == ".inf" || s == "+.inf" || s == ".Inf" || s == "+.Inf") return out = HUGE_VAL, true;
        if (s == "-.inf" || s == "-.Inf") return out = -HUGE_VAL, true;
        if (s == ".nan" || s == ".NaN") return out = NAN, true;
    }
    // Only what YAML calls a number: digits, a sign, a point and an exponent.
    for (char c : s)
        if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E'))
            return false;
    const char* begin = s.data();
    if (*begin == '+') ++begin;
    auto [ptr, ec] = std::from_chars(begin, s.data() + s.size(), out);
    return (ec == std::errc() || ec == std::errc::result_out_of_range) && ptr == s.data() + s.size();
}

}  // namespace

bool ScalarNumber(const DocNode& node, double& out) {
    if (!node.isScalar() || node.quoted) return false;
    long long whole;
    if (ParseInteger(node.scalar, whole)) return out = static_cast<double>(whole), true;
    return ParseReal(node.scalar, out);
}

Json DocToJson(const DocNode& node) {
    switch (node.kind) {
        case DocNode::Kind::Null: return nullptr;
        case DocNode::Kind::Scalar: {
            if (node.quoted) return node.scalar;
            if (IsPlainNull(node.scalar)) return nullptr;
            bool flag;
            if (ScalarBool(node, flag)) return flag;
            long long whole;
            if (ParseInteger(node.scalar, whole)) return whole;
            double real;
            if (ParseReal(node.scalar, real)) return real;
            return node.scalar;
        }
        case DocNode::Kind::Sequence: {
            Json out = Json::array();
            for (const DocNode& item : node.items) out.push_back(DocToJson(item));
            return out;
        }
        case DocNode::Kind::Map: {
            Json out = Json::object();
            for (const DocNode& item : node.items) out[item.key] = DocToJson(item);
            return out;
        }
    }
    return nullptr;
}

const DocNode& DocAt(const DocNode& node, const std::string& keyPath) {
    const DocNode* at = &node;
    std::size_t i = 0;
    while (i < keyPath.size()) {
        if (keyPath[i] == '.') {
            ++i;
            continue;
        }
        const DocNode* next = nullptr;
        if (keyPath[i] == '[') {
            std::size_t close = keyPath.find(']', i);
            if (close == std::string::npos) break;
            std::size_t index = std::strtoul(keyPath.c_str() + i + 1, nullptr, 10);
            if (at->isSequence() && index < at->items.size()) next = &at->items[index];
            i = close + 1;
        } else {
            std::size_t end = keyPath.find_first_of(".[", i);
            if (end == std::string::npos) end = keyPath.size();
            if (at->isMap()) next = at->Find(keyPath.substr(i, end - i));
            i = end;
        }
        if (!next) break;
        at = next;
    }
    return *at;
}

}  // namespace islet
