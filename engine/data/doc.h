#pragma once
// Content documents: a YAML file read into a plain tree that remembers where
// every value stood (line and column, from 1), with limits that hostile input
// cannot get past: file size, nesting depth and the number of values after
// aliases are expanded. Field values cross to the registry as JSON.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/data/content_error.h"
#include "engine/data/registry.h"

namespace islet {

struct DocLimits {
    std::size_t maxFileBytes = 16u << 20;
    int maxDepth = 200;
    std::size_t maxNodes = 1'000'000;  // values in the file, aliases expanded
};

// Large files are read by several parsers at once, one per thread, each
// taking a run of items of the file's largest list (when its layout allows).
struct DocThreads {
    std::size_t minPieceBytes = 64u << 10;  // no piece smaller than this
    int maxPieces = 0;                      // 0: one per core, at most 8; 1: never in pieces
};

class DocNode {
public:
    enum class Kind : std::uint8_t { Null, Scalar, Sequence, Map };

    Kind kind = Kind::Null;
    bool quoted = false;       // a quoted scalar is always text
    int line = 0, column = 0;  // of the value, from 1
    std::string key;           // for a value in a map: its key
    int keyLine = 0, keyColumn = 0;
    std::string scalar;
    std::vector<DocNode> items;  // sequence items, or map values in file order
    std::size_t size = 1;        // values in this subtree

    bool isNull() const { return kind == Kind::Null; }
    bool isScalar() const { return kind == Kind::Scalar; }
    bool isSequence() const { return kind == Kind::Sequence; }
    bool isMap() const { return kind == Kind::Map; }
    // A map's value by key, or nullptr.
    const DocNode* Find(const std::string& k) const;
    // What the value is, for messages ("a map", "a list", "text").
    const char* KindName() const;
};

// Reads one YAML document; nullopt (with errors added) when the text does not parse or breaks a limit.
std::optional<DocNode> ParseDoc(const std::string& text, const std::string& file, ContentErrors& errors,
                                const DocLimits& limits = {}, const DocThreads& threads = {});
// Reads a large file in pieces on several threads; nullopt when it cannot be cut or a piece is amiss (read it whole then).
std::optional<DocNode> ParseDocInPieces(const std::string& text, const DocLimits& limits = {}, const DocThreads& threads = {});

// A value as JSON: plain scalars become numbers, booleans or null where they read as one.
Json DocToJson(const DocNode& node);
// The node a registry key path inside node names ("waves[2].count"), or node itself.
const DocNode& DocAt(const DocNode& node, const std::string& keyPath);

// Plain scalars: true/false, whole numbers and finite numbers as YAML reads them.
bool ScalarBool(const DocNode& node, bool& out);
bool ScalarNumber(const DocNode& node, double& out);

}  // namespace islet
