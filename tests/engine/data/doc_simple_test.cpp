/*
 * Holds the quick YAML reader to yaml-cpp's behaviour. The same text goes through both, a Recorder
 * turns each one's events into lines of text, and the two texts must be equal. Where the quick
 * reader gives up, its returned flag is what counts and its events are not compared. This runs
 * first over a table of small documents, then over the game's content files; a last test checks
 * the wording and places of the errors ParseDoc reports.
 */
#include "engine/data/doc_simple.h"

#include <gtest/gtest.h>
#include <yaml-cpp/exceptions.h>
#include <yaml-cpp/mark.h>
#include <yaml-cpp/parser.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/data/doc.h"

namespace islet::testing {
namespace {

// Every event with its mark, tag and value, one a line.
class Recorder : public YAML::EventHandler {
public:
    // One string for the whole document, so a comparison covers the order of events as well as
    // their content.
    std::string events;

    // Leaves no line, so the mark given for the document's start is not compared. The end does
    // leave one, which makes a reader that stops short of it differ.
    void OnDocumentStart(const YAML::Mark&) override {}
    void OnDocumentEnd() override { events += "end of document\n"; }
    // Anchors are dropped here and in the handlers below; the table expects a text with anchors to
    // be given up on.
    void OnNull(const YAML::Mark& mark, YAML::anchor_t) override { Add("null", mark); }
    void OnAlias(const YAML::Mark& mark, YAML::anchor_t) override { Add("alias", mark); }
    // yaml-cpp tags plain text "?" and quoted text "!", so recording the tag tells 1 from "1". For
    // "a: 1" the value's line is: scalar ? '1' at 3 0:3.
    void OnScalar(const YAML::Mark& mark, const std::string& tag, YAML::anchor_t, const std::string& value) override {
        Add("scalar " + tag + " '" + value + "'", mark);
    }
    // The style is left out, here and for maps: a flow list and a block list differ in this record
    // by their marks, not by a word for the style.
    void OnSequenceStart(const YAML::Mark& mark, const std::string& tag, YAML::anchor_t,
                         YAML::EmitterStyle::value) override {
        Add("list " + tag, mark);
    }
    void OnSequenceEnd() override { events += "end of list\n"; }
    void OnMapStart(const YAML::Mark& mark, const std::string& tag, YAML::anchor_t,
                    YAML::EmitterStyle::value) override {
        Add("map " + tag, mark);
    }
    void OnMapEnd() override { events += "end of map\n"; }

private:
    // yaml-cpp counts all three from zero: the offset in the text, the line and the column. A
    // reader that finds the right value in the wrong place therefore fails the comparison.
    void Add(const std::string& what, const YAML::Mark& mark) {
        events += what + " at " + std::to_string(mark.pos) + " " + std::to_string(mark.line) + ":" +
                  std::to_string(mark.column) + "\n";
    }
};

// yaml-cpp's events for the first document, or its error.
std::string YamlCppEvents(const std::string& text) {
    std::istringstream in(text);
    Recorder recorder;
    try {
        YAML::Parser parser(in);
        // Reads one document and ignores the result, which is false when there is none; the events
        // are then empty.
        parser.HandleNextDocument(recorder);
    } catch (const YAML::Exception& e) {
        // The events before the error are kept and the error is added as a line of its own. If the
        // quick reader accepts a text that yaml-cpp refuses, this line makes the two records
        // differ.
        return recorder.events + "error: " + e.msg;
    }
    return recorder.events;
}

struct Case {
    const char* name;
    std::string text;
    bool simple;  // read by the quick reader rather than given up on
};

// The flag is checked both ways: a text the reader newly gives up on fails, and so does one it
// newly accepts. Giving up is no verdict on the text, since block text and anchors are good YAML
// too.
TEST(DocSimpleTest, GivesYamlCppsEventsOrGivesUp) {
    const Case cases[] = {
        {"a map of plain values", "a: 1\nbb:   two words  \nc: x:y\nd: /Body/Parts#Handler\n", true},
        {"comments and blank lines everywhere", "# top\n\na: 1 # note\n  # indented aside\n\nb: 2\n# end\n", true},
        {"empty values before a key, a dash, a less indented key and the end",
         "a:\nb:\n  - x\n  -\n  - c:\n    d:\ne:\n", true},
        {"an empty value followed by comments, then the end", "a:\n  b:\n# x\n\n", true},
        {"an empty value at the end", "a:\n  b:\n", true},
        {"null spelt out", "a: ~\nb: null\nc: Null\nd: NULL\ne: nulls\n", true},
        {"quoted text with escapes", "a: \"x\\ty \\\"q\\\" \\\\ \\/\"\nb: 'it''s'\nc: \"\"\nd: ''\n", true},
        {"quoted keys", "\"a b\": 1\n'c': 2\n\"d\" : 3\n", true},
        {"a space before the colon", "key : value\n", true},
        {"lists in lists and maps in lists", "- - a\n  - b\n- x: 1\n  y: [2]\n-\n  z: 3\n- # aside\n  w\n", true},
        {"a list at its key's own column", "a:\n- 1\n-\nb:\n- 2\n", true},
        {"a list at its key's column inside a list", "- a:\n  - x\n  b: 1\n- c\n", true},
        {"flow lists and maps",
         "a: [1, -2.5, [x, y], {k: v, e: }, \"q, r\", 'z']\nb: {}\nc: [ ]\nd: {a: [1], b: {c: d}}\n", true},
        {"flow values with hashes and dashes", "a: [/Root#Part, -x, a-b]\nb: {ref: /A#B, n: -1}\n", true},
        {"a document that is one value", "just text\n", true},
        {"a document that is a flow list", "[1, 2]\n", true},
        {"the map starts indented", "  a: 1\n  b: 2\n", true},
        {"no line break at the end", "a: 1\nb:", false},
        {"spaces after the last line break", "a:\n  ", false},
        {"block text", "a: |\n  x\n", false},
        {"plain text over two lines", "a: b\n  c\n", false},
        {"a list item over two lines", "- b\n  c\n", false},
        {"a value on the line below its key, then more of it", "a:\n  b\n  c\n", false},
        {"a quote over two lines", "a: 'b\n  c'\n", false},
        {"brackets over two lines", "a: [1,\n  2]\n", false},
        {"anchors and aliases", "a: &x 1\nb: *x\n", false},
        {"a tag", "a: !t 1\n", false},
        {"a tab", "a:\t1\n", false},
        {"windows line breaks", "a: 1\r\nb: 2\r\n", false},
        {"text outside ASCII", "a: caf\xc3\xa9\n", false},
        {"a second document", "a: 1\n---\nb: 2\n", false},
        {"an escape it does not know", "a: \"\\u00e9\"\n", false},
        {"a trailing comma", "a: [1, 2, ]\n", false},
        {"a pair in a flow list", "a: [b: c]\n", false},
        {"a complex key", "? a\n: b\n", false},
        {"a flow list as a key", "[a]: b\n", false},
        {"a null key", "~: b\n", false},
        {"an empty file", "", false},
        {"only comments", "# nothing\n\n", false},
        {"a key where a value belongs", "a: b: c\n", false},
        {"a dash where a value belongs", "a: - b\n", false},
        {"a line further right than its map", "a: 1\n   b: 2\n", false},
        {"a line between two columns", "a:\n    b: 1\n  c: 2\n", false},
        {"a list item in a map", "a: 1\n- b\n", false},
        {"text after a quote", "a: 'b' c\n", false},
        {"text after a flow list", "a: [b] c\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Recorder quick;
        const bool simple = ReadSimpleYaml(c.text, quick);
        EXPECT_EQ(simple, c.simple);
        // Goes by what the reader returned, not by what the table expects, so a text it was not
        // meant to accept is still compared.
        if (simple) {
            EXPECT_EQ(quick.events, YamlCppEvents(c.text));
        }
    }
}

TEST(DocSimpleTest, ReadsEveryContentFileAsYamlCppDoes) {
    const std::filesystem::path root = std::filesystem::path(ISLET_SOURCE_DIR) / "content";
    int files = 0, mainFiles = 0, mainSimple = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (entry.path().extension() != ".yaml") continue;
        SCOPED_TRACE(entry.path().string());
        // Binary mode hands the reader the bytes as stored, line breaks included; a file with
        // Windows line breaks is one the table above expects it to give up on.
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        Recorder quick;
        const bool simple = ReadSimpleYaml(text, quick);
        if (simple) {
            // Files outside the main game may be given up on, but those that are read have to
            // match.
            EXPECT_EQ(quick.events, YamlCppEvents(text));
        }
        ++files;
        if (entry.path().string().find("/content/main/") != std::string::npos) {
            ++mainFiles;
            mainSimple += simple;
        }
    }
    // Keeps the test from passing on a folder with next to nothing in it.
    EXPECT_GT(files, 50);
    // The main game's files are all of the kind the quick reader takes: its start depends on it.
    EXPECT_EQ(mainSimple, mainFiles);
}

// Errors found by the document's own checks are worded from yaml-cpp's reading, as before.
TEST(DocSimpleTest, ProblemsAreReportedAsReadingWholeReportsThem) {
    DocLimits shallow;
    shallow.maxDepth = 2;
    struct Problem {
        const char* text;
        DocLimits limits;
        const char* error;
    };
    // Places in these messages count from one, unlike the marks above. The unclosed list is
    // reported at 2:1, where the text ends, not where the list opens.
    const Problem problems[] = {
        {"a: 1\nb: 2\na: 3\n", {}, "f.yaml:3:1: duplicate key \"a\""},
        {"a:\n  b:\n    c: 1\n", shallow, "f.yaml:3:5: nesting deeper than 2 levels"},
        {"a: [1, 2\n", {}, "f.yaml:2:1: not valid YAML: end of sequence flow not found"},
    };
    for (const Problem& p : problems) {
        SCOPED_TRACE(p.text);
        ContentErrors errors;
        EXPECT_FALSE(ParseDoc(p.text, "f.yaml", errors, p.limits, {1, 1}).has_value());
        // Looks for the message inside the report, so other text around it does not matter.
        EXPECT_NE(errors.Format().find(p.error), std::string::npos) << errors.Format();
    }
}

}  // namespace
}  // namespace islet::testing
