// Reading YAML through the parser's events rather than its node graph: an
// alias is copied here, where its size counts against the limit, so a file of
// nested aliases that would expand to billions of values is refused instead of
// walked. An alias to a node that is still open (a node containing itself) is
// refused too.

#include "engine/data/doc.h"

#include <yaml-cpp/depthguard.h>
#include <yaml-cpp/eventhandler.h>
#include <yaml-cpp/exceptions.h>
#include <yaml-cpp/parser.h>

#include <charconv>
#include <cmath>
#include <map>
#include <sstream>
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
    explicit DocBuilder(const DocLimits& limits) : limits_(limits) {}

    std::optional<DocNode> result;
    int documents = 0;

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
        copy.line = mark.line + 1;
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
        node.line = mark.line + 1;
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
    std::vector<Frame> stack_;
    std::map<YAML::anchor_t, DocNode> anchors_;
    std::size_t nodes_ = 0;
};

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

std::optional<DocNode> ParseDoc(const std::string& text, const std::string& file, ContentErrors& errors, const DocLimits& limits) {
    if (text.size() > limits.maxFileBytes) {
        errors.Add(file, 0, 0, {}, "file larger than " + std::to_string(limits.maxFileBytes) + " bytes");
        return std::nullopt;
    }
    std::istringstream stream(text);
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
    if (s == ".inf" || s == "+.inf" || s == ".Inf" || s == "+.Inf") return out = HUGE_VAL, true;
    if (s == "-.inf" || s == "-.Inf") return out = -HUGE_VAL, true;
    if (s == ".nan" || s == ".NaN") return out = NAN, true;
    if (s.empty()) return false;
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
