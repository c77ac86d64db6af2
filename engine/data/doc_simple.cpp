// The reader walks the text line by line with one position. Each block
// collection knows its own column: a line at that column goes on with it, a
// line further left ends it, and a line further right where nothing may
// begin is a value running over lines, which it leaves to yaml-cpp. Marks
// follow yaml-cpp's: a block map stands at its first key, a list at its first
// dash, and an empty value at whatever comes next in the text (the next key
// or dash, the flow's closing bracket, or the end of the text).

#include "engine/data/doc_simple.h"

#include <yaml-cpp/emitterstyle.h>
#include <yaml-cpp/mark.h>

#include <string>

namespace islet {
namespace {

struct NotSimple {};

// Deeper than the documents' own limit; only there so that hostile text cannot run the stack out.
constexpr int kMaxDepth = 1000;

bool IsBlankOrEnd(char c) {
    return c == ' ' || c == '\n' || c == '\0';
}
bool IsFlowIndicator(char c) {
    return c == ',' || c == '[' || c == ']' || c == '{' || c == '}';
}
bool IsNullText(std::string_view s) {
    return s == "~" || s == "null" || s == "Null" || s == "NULL";
}

// Only what needs no more thought than it gets here: no tabs or carriage returns, no other control
// characters, nothing outside ASCII (whose columns yaml-cpp may count otherwise), no document markers,
// and a line break at the end.
bool PlainCharacters(std::string_view text) {
    // Where the text ends without a line break, yaml-cpp's mark of the end depends on what the last line holds.
    if (text.empty() || text.back() != '\n') return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if ((c < 0x20 && c != '\n') || c >= 0x7f) return false;
        if ((i == 0 || text[i - 1] == '\n') && (text.substr(i, 3) == "---" || text.substr(i, 3) == "...")) return false;
    }
    return true;
}

class SimpleReader {
public:
    SimpleReader(std::string_view text, YAML::EventHandler& handler) : text_(text), handler_(handler) {}

    bool Read() {
        SkipSpaces();
        if (At(pos_) == '\n' || At(pos_) == '#') NextContentLine();
        eof_ = pos_ >= text_.size();
        if (eof_) return false;
        handler_.OnDocumentStart(MarkAt(pos_));
        BlockNode(-1);
        if (!eof_) throw NotSimple{};
        handler_.OnDocumentEnd();
        return true;
    }

private:
    // --- Moving through the text ---------------------------------------------

    char At(std::size_t i) const { return i < text_.size() ? text_[i] : '\0'; }
    int Column() const { return static_cast<int>(pos_ - lineStart_); }
    YAML::Mark MarkAt(std::size_t at) const {
        YAML::Mark mark;
        mark.pos = static_cast<int>(at);
        mark.line = line_;
        mark.column = at < text_.size() ? static_cast<int>(at - lineStart_) : 0;  // yaml-cpp's end of the text
        return mark;
    }
    void SkipSpaces() {
        while (At(pos_) == ' ') ++pos_;
    }
    // A comment begins the line or follows a space.
    bool AtComment() const { return At(pos_) == '#' && (pos_ == lineStart_ || At(pos_ - 1) == ' '); }
    bool AtLineEnd() const { return At(pos_) == '\n' || At(pos_) == '\0' || AtComment(); }
    bool AtListEntry() const { return At(pos_) == '-' && IsBlankOrEnd(At(pos_ + 1)); }

    // After a value: nothing but spaces and a comment may follow on its line.
    void EndOfLine() {
        SkipSpaces();
        if (!AtLineEnd()) throw NotSimple{};
    }

    // From anywhere on a line to the first character of the next line with content, or the end.
    void NextContentLine() {
        for (;;) {
            while (At(pos_) != '\n' && At(pos_) != '\0') ++pos_;
            if (At(pos_) == '\0') break;
            ++pos_;
            ++line_;
            lineStart_ = pos_;
            SkipSpaces();
            if (At(pos_) != '\n' && At(pos_) != '#' && At(pos_) != '\0') break;
        }
        eof_ = pos_ >= text_.size();
    }

    void Enter() {
        if (++depth_ > kMaxDepth) throw NotSimple{};
    }

    // --- Block collections ----------------------------------------------------

    // A node that begins here, inside a block collection at parentColumn (-1: the document).
    void BlockNode(int parentColumn) {
        if (AtListEntry()) return BlockList(Column());
        if (KeyAhead()) return BlockMap(Column());
        InlineValue();
        EndOfLine();
        NextContentLine();
        if (!eof_ && Column() > parentColumn) throw NotSimple{};  // the value runs on over lines
    }

    // The value of a key or list entry whose line ends after the colon or dash.
    void ValueBelow(int column, bool inMap) {
        NextContentLine();
        if (!eof_ && Column() > column)
            BlockNode(column);
        else if (!eof_ && inMap && Column() == column && AtListEntry())
            BlockList(column);  // a list at its key's own column
        else
            handler_.OnNull(MarkAt(pos_), 0);
    }

    void BlockList(int column) {
        Enter();
        handler_.OnSequenceStart(MarkAt(pos_), "?", 0, YAML::EmitterStyle::Block);
        for (;;) {
            ++pos_;
            SkipSpaces();
            if (AtLineEnd())
                ValueBelow(column, false);
            else
                BlockNode(column);
            if (eof_ || Column() < column) break;
            if (Column() > column) throw NotSimple{};
            if (!AtListEntry()) break;  // a list at its key's column has ended at the next key
        }
        handler_.OnSequenceEnd();
        --depth_;
    }

    void BlockMap(int column) {
        Enter();
        handler_.OnMapStart(MarkAt(pos_), "?", 0, YAML::EmitterStyle::Block);
        for (;;) {
            Key();
            SkipSpaces();
            if (AtLineEnd()) {
                ValueBelow(column, true);
            } else {
                if (AtListEntry()) throw NotSimple{};
                InlineValue();
                EndOfLine();
                NextContentLine();
            }
            if (eof_ || Column() < column) break;
            if (Column() > column || !KeyAhead()) throw NotSimple{};
        }
        handler_.OnMapEnd();
        --depth_;
    }

    // Whether the line goes on with a key and its colon, from here.
    bool KeyAhead() const {
        const char c = At(pos_);
        std::size_t i = pos_;
        if (c == '"' || c == '\'') {
            for (++i;; ++i) {
                const char d = At(i);
                if (d == '\n' || d == '\0') return false;
                if (c == '"' && d == '\\') {
                    ++i;
                } else if (d == c) {
                    if (c == '\'' && At(i + 1) == '\'') {
                        ++i;
                        continue;
                    }
                    break;
                }
            }
            for (++i; At(i) == ' ';) ++i;
            return At(i) == ':' && IsBlankOrEnd(At(i + 1));
        }
        if (!PlainStart(c, At(pos_ + 1), false)) return false;
        for (;; ++i) {
            const char d = At(i);
            if (d == '\n' || d == '\0' || (d == '#' && At(i - 1) == ' ')) return false;
            if (d == ':' && IsBlankOrEnd(At(i + 1))) return true;
        }
    }

    void Key() {
        const YAML::Mark mark = MarkAt(pos_);
        if (At(pos_) == '"' || At(pos_) == '\'') {
            handler_.OnScalar(mark, "!", 0, Quoted());
            SkipSpaces();
        } else {
            const std::size_t begin = pos_;
            while (!(At(pos_) == ':' && IsBlankOrEnd(At(pos_ + 1)))) ++pos_;
            std::size_t end = pos_;
            while (text_[end - 1] == ' ') --end;
            const std::string_view key = text_.substr(begin, end - begin);
            if (IsNullText(key)) throw NotSimple{};
            handler_.OnScalar(mark, "?", 0, std::string(key));
        }
        if (At(pos_) != ':') throw NotSimple{};
        ++pos_;
    }

    // --- Values on one line -----------------------------------------------------

    // Only a dash may begin plain text of the indicators, and only when text follows it.
    static bool PlainStart(char c, char next, bool flow) {
        if (c == '-') return !IsBlankOrEnd(next) && !(flow && IsFlowIndicator(next));
        static constexpr std::string_view kIndicators = "?:,[]{}#&*!|>'\"%@`";
        return !IsBlankOrEnd(c) && kIndicators.find(c) == std::string_view::npos;
    }

    void InlineValue() {
        const char c = At(pos_);
        if (c == '[' || c == '{' || c == '"' || c == '\'') return FlowNode();
        if (!PlainStart(c, At(pos_ + 1), false)) throw NotSimple{};
        const std::size_t begin = pos_;
        for (;; ++pos_) {
            const char d = At(pos_);
            if (d == '\n' || d == '\0' || (d == '#' && At(pos_ - 1) == ' ')) break;
            if (d == ':' && IsBlankOrEnd(At(pos_ + 1))) throw NotSimple{};  // a key where a value belongs
        }
        Plain(begin, pos_);
    }

    // Plain text from begin to end, its trailing spaces left out.
    void Plain(std::size_t begin, std::size_t end) {
        while (end > begin && text_[end - 1] == ' ') --end;
        const std::string_view value = text_.substr(begin, end - begin);
        if (IsNullText(value))
            handler_.OnNull(MarkAt(begin), 0);
        else
            handler_.OnScalar(MarkAt(begin), "?", 0, std::string(value));
    }

    std::string Quoted() {
        const char quote = At(pos_++);
        std::string out;
        for (;;) {
            const char c = At(pos_);
            if (c == '\n' || c == '\0') throw NotSimple{};
            ++pos_;
            if (c == quote) {
                if (quote == '\'' && At(pos_) == '\'') {
                    out += '\'';
                    ++pos_;
                    continue;
                }
                return out;
            }
            if (quote == '"' && c == '\\') {
                switch (At(pos_++)) {
                    case '\\':
                        out += '\\';
                        break;
                    case '"':
                        out += '"';
                        break;
                    case '/':
                        out += '/';
                        break;
                    case 'n':
                        out += '\n';
                        break;
                    case 't':
                        out += '\t';
                        break;
                    case 'r':
                        out += '\r';
                        break;
                    default:
                        throw NotSimple{};
                }
                continue;
            }
            out += c;
        }
    }

    // A flow list, flow map or quoted text, all on this line.
    void FlowNode() {
        const char c = At(pos_);
        const YAML::Mark mark = MarkAt(pos_);
        if (c == '"' || c == '\'') {
            handler_.OnScalar(mark, "!", 0, Quoted());
        } else if (c == '[') {
            Enter();
            handler_.OnSequenceStart(mark, "?", 0, YAML::EmitterStyle::Flow);
            FlowItems(']', [this] { FlowItem(); });
            handler_.OnSequenceEnd();
            --depth_;
        } else if (c == '{') {
            Enter();
            handler_.OnMapStart(mark, "?", 0, YAML::EmitterStyle::Flow);
            FlowItems('}', [this] { FlowPair(); });
            handler_.OnMapEnd();
            --depth_;
        } else {
            FlowPlain(false);
        }
    }

    template <typename ReadItem>
    void FlowItems(char close, ReadItem readItem) {
        ++pos_;
        SkipSpaces();
        if (At(pos_) == close) {
            ++pos_;
            return;
        }
        for (;;) {
            readItem();
            SkipSpaces();
            if (At(pos_) == close) {
                ++pos_;
                return;
            }
            if (At(pos_) != ',') throw NotSimple{};
            ++pos_;
            SkipSpaces();
            if (At(pos_) == close) throw NotSimple{};  // a trailing comma
        }
    }

    void FlowItem() {
        const char c = At(pos_);
        if (c == '[' || c == '{' || c == '"' || c == '\'')
            FlowNode();
        else
            FlowPlain(false);
    }

    void FlowPair() {
        if (At(pos_) == '"' || At(pos_) == '\'') {
            const YAML::Mark mark = MarkAt(pos_);
            handler_.OnScalar(mark, "!", 0, Quoted());
            SkipSpaces();
        } else {
            FlowPlain(true);
        }
        if (At(pos_) != ':' || !IsBlankOrEnd(At(pos_ + 1))) throw NotSimple{};
        ++pos_;
        SkipSpaces();
        if (At(pos_) == ',' || At(pos_) == '}')
            handler_.OnNull(MarkAt(pos_), 0);
        else
            FlowItem();
    }

    // Plain text inside brackets: it ends at a flow indicator or a colon with a space after it.
    void FlowPlain(bool key) {
        if (!PlainStart(At(pos_), At(pos_ + 1), true)) throw NotSimple{};
        const std::size_t begin = pos_;
        for (;; ++pos_) {
            const char d = At(pos_);
            if (d == '\n' || d == '\0' || (d == '#' && At(pos_ - 1) == ' ')) throw NotSimple{};
            if (IsFlowIndicator(d)) break;
            if (d == ':') {
                // yaml-cpp reads a colon before a bracket or comma as part of the text; that is left to it.
                if (IsBlankOrEnd(At(pos_ + 1))) break;
                throw NotSimple{};
            }
        }
        std::size_t end = pos_;
        while (end > begin && text_[end - 1] == ' ') --end;
        if (key && IsNullText(text_.substr(begin, end - begin))) throw NotSimple{};
        Plain(begin, end);
    }

    std::string_view text_;
    YAML::EventHandler& handler_;
    std::size_t pos_ = 0;
    std::size_t lineStart_ = 0;
    int line_ = 0;  // from 0, as yaml-cpp counts
    int depth_ = 0;
    bool eof_ = false;
};

}  // namespace

bool ReadSimpleYaml(std::string_view text, YAML::EventHandler& handler) {
    if (!PlainCharacters(text)) return false;
    try {
        return SimpleReader(text, handler).Read();
    } catch (const NotSimple&) {
        return false;
    }
}

}  // namespace islet
