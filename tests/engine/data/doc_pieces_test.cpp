/*
 * Compares two ways of reading a YAML text: in one go, and cut at the items of a list into pieces
 * read by several threads. The results must match in values, positions, counts and error messages,
 * so trees are printed as text and a mismatch shows which node differs. FindDocPieces decides
 * where to cut, and ParseDocInPieces reads the pieces or gives nothing, in which case ParseDoc
 * still has to deliver what a whole read gives.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/data/doc.h"
#include "engine/data/doc_pieces.h"

namespace islet::testing {
namespace {

// Every piece as small as the cut allows, so short texts are read by several threads.
constexpr DocThreads kTiny{1, 8};
// One thread, so nothing is cut: the result the other reads are measured against.
constexpr DocThreads kWhole{1, 1};

// Writes a node and then its items, two spaces deeper per level, so the nesting is compared along
// with the values.
void Dump(const DocNode& node, std::string& out, int depth = 0) {
    out += std::string(static_cast<std::size_t>(depth) * 2, ' ');
    out += std::to_string(static_cast<int>(node.kind)) + (node.quoted ? "q " : " ") + std::to_string(node.line) + ":" +
           std::to_string(node.column) + " [" + node.key + "@" + std::to_string(node.keyLine) + ":" +
           std::to_string(node.keyColumn) + "] '" + node.scalar + "' size " + std::to_string(node.size) + "\n";
    for (const DocNode& item : node.items) Dump(item, out, depth + 1);
}

// The tree with every position and count, or the errors, as one text.
std::string Read(const std::string& text, const DocLimits& limits, const DocThreads& threads) {
    // Errors come first in the text and the tree follows if there is one, so two reads compare
    // equal only when both agree.
    ContentErrors errors;
    std::optional<DocNode> doc = ParseDoc(text, "f.yaml", errors, limits, threads);
    std::string out = errors.Format();
    if (doc) Dump(*doc, out);
    return out;
}

std::string Dump(const DocNode& node) {
    std::string out;
    Dump(node, out);
    return out;
}

struct Case {
    const char* name;
    std::string text;
    bool cut;  // read in pieces, rather than handed back to be read whole
    DocLimits limits = {};
};

TEST(DocPiecesTest, ReadingInPiecesGivesWhatReadingWholeGives) {
    DocLimits depth3;
    // For the case where outer levels matter: under a and b, the list [2] sits on level 4, but a
    // piece that counted from its own list would see only level 2.
    depth3.maxDepth = 3;
    // Limits on either side of one text: its nine values and two keys make eleven, so 11 just fits
    // and 10 does not.
    DocLimits values10, values11;
    values10.maxNodes = 10;
    values11.maxNodes = 11;
    const Case cases[] = {
        {"list under a key, then more keys",
         "objects:\n  - a: 1\n    b: [1, \"x, y\"]\n  - a: 2\n    c: {k: 'it''s'}\n  - plain: it's # note\n  -\n    d: ~\nafter: 3\n",
         true},
        {"items at the key's own indent", "objects:\n- a\n- b\n- c\nnext: 1\n", true},
        {"the file is the list", "- 1\n- [2, 3]\n- \"4\"\n", true},
        {"a nested list with more after it", "root:\n  list:\n    - a\n    - b\n\n    - c\n  more: x\n", true},
        {"comments, blank lines and windows line breaks", "list:\r\n  - a  # one\r\n\r\n# aside\r\n  - b\r\n  - c\r\n", true},
        {"lists inside the items", "- - a\n  - b\n- - c\n  - d\n- - e\n", true},
        {"an empty last item at the end of the file", "objects:\n  - name: A\n    cassets:\n  - b:\n  - ", true},
        {"an empty value at the end of the last item", "- {at:}\n- scale: x\n- scale:", true},
        {"an empty value at the end of what follows the list", "objects:\n  - a\n  - b\n  - c\ncall: ", true},
        {"empty values before every cut", "list:\n  - a:\n  -\n  - b:\n\n  -\n# end\n  x:\n", true},
        {"empty values before what follows the list", "list:\n  - a:\n  - b:\n  - c:\nafter:\n", true},
        {"empty items of a list that is the file", "-\n-\n-\n", true},
        {"a quote over two lines", "- 'a\n- b'\n- c\n", false},
        {"plain text over two lines", "- a\n  - b\n- c\n", false},
        {"a value on the line below its key", "- a:\n    b\n- c\n- d\n", false},
        {"block text", "- |\n  - x\n- y\n", false},
        {"anchors and aliases", "- &a [1]\n- *a\n- 2\n", false},
        {"brackets over two lines", "- [1,\n  2]\n- 3\n", false},
        {"a tab", "- a\n- \"b\tc\"\n- d\n", false},
        {"a second document", "- a\n- b\n---\n- c\n", false},
        {"broken YAML in a later piece", "- a: 1\n- b: 2\n- b: c: d\n- e\n", true},
        {"a duplicate key in a later piece", "- a: 1\n- b: 1\n  b: 2\n- c\n", true},
        {"a duplicate key after the list", "list:\n  - 1\n  - 2\n  - 3\nlist: 4\n", true},
        {"too deep only counting what holds the list", "a:\n  b:\n    - 1\n    - [2]\n    - 3\n", true, depth3},
        {"one value too many over all pieces", "list:\n  - 1\n  - [2, 3]\n  - {k: 4}\n  - 5\n", true, values10},
        {"exactly as many values as allowed", "list:\n  - 1\n  - [2, 3]\n  - {k: 4}\n  - 5\n", true, values11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // No parts means the text is not cut, as with a quote or brackets that run over a line
        // end.
        EXPECT_EQ(!FindDocPieces(c.text, 1, 8).parts.empty(), c.cut);
        // An error message starts with the file name f.yaml, which no case has in its text, so
        // finding it below marks a failed read.
        const std::string whole = Read(c.text, c.limits, kWhole);
        EXPECT_EQ(Read(c.text, c.limits, kTiny), whole);
        // A file with a problem is always read whole, for the messages of a whole read.
        const bool fine = whole.find("f.yaml") == std::string::npos;
        // Asked directly, the piecewise reader gives nothing both for uncut texts and for broken
        // ones.
        EXPECT_EQ(ParseDocInPieces(c.text, c.limits, kTiny).has_value(), c.cut && fine);
    }
}

TEST(DocPiecesTest, ASceneOfManyObjectsIsReadInPiecesExactlyAsWhole) {
    std::string text = "name: big\nobjects:\n";
    for (int g = 0; g < 60; ++g) {
        // Three lines per group and one for each of its 20 children: 23 lines.
        text += "  - name: G" + std::to_string(g) + "\n    position: [" + std::to_string(g) + ", 0, 0]\n    children:\n";
        for (int i = 0; i < 20; ++i)
            text += "      - {name: P" + std::to_string(i) + ", components: [{type: Part, link: \"/G" + std::to_string(g) +
                    "#Part\"}]}\n";
    }
    text += "assets:\n  - {kind: paint, name: Red}\n";

    ContentErrors errors;
    std::optional<DocNode> whole = ParseDoc(text, "f.yaml", errors, {}, kWhole);
    ASSERT_TRUE(whole) << errors.Format();
    // The text is over 70,000 bytes, so even pieces of at least 4096 bytes leave work for several
    // threads.
    for (DocThreads threads : {DocThreads{1, 2}, DocThreads{1, 8}, DocThreads{4096, 8}}) {
        SCOPED_TRACE(threads.minPieceBytes);
        std::optional<DocNode> pieces = ParseDocInPieces(text, {}, threads);
        ASSERT_TRUE(pieces);
        EXPECT_EQ(Dump(*pieces), Dump(*whole));
    }
    EXPECT_EQ(whole->Find("objects")->items.size(), 60u);
    EXPECT_EQ(whole->Find("assets")->keyLine, 2 + 60 * 23 + 1);
}

TEST(DocPiecesTest, PiecesAreWholeRunsOfItemsOfTheLargestList) {
    const std::string text = "small:\n  - 1\n  - 2\nbig:\n  - aaaa\n  - bbbb\n  - cccc\n  - dddd\nend: 0\n";
    // The items of big take 9 bytes each, 36 together, against 12 for small, so big is the list to
    // cut.
    DocPieces cut = FindDocPieces(text, 8, 2);
    ASSERT_EQ(cut.parts.size(), 3u);
    EXPECT_EQ(cut.column, 3);
    auto piece = [&](std::size_t k) { return text.substr(cut.parts[k].begin, cut.parts[k].end - cut.parts[k].begin); };
    EXPECT_EQ(piece(0), "  - aaaa\n");
    EXPECT_EQ(piece(1), "  - bbbb\n  - cccc\n");
    EXPECT_EQ(piece(2), "  - dddd\n");
    EXPECT_EQ(cut.parts[1].firstLine, 6);
    EXPECT_EQ(cut.parts[1].items, 2u);
    EXPECT_TRUE(FindDocPieces(text, 64, 8).parts.empty()) << "too small to be worth a thread";
}

}  // namespace
}  // namespace islet::testing
