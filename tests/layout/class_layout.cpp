// Design note. Reading happens in two passes. Cleaning keeps the text's shape
// (same length, same line breaks) but blanks comments, the insides of string
// and character literals and preprocessor lines, so braces, semicolons and
// commas that remain are code; it notes the lines whose comments opt a field
// out. Then every `class Name ... {` or `struct Name ... {` head is found,
// its body cut at the matching brace, and the body's top level split into
// member declarations at `;`, with brace blocks (function bodies, nested
// types, brace initialisers) told apart by what precedes them.

#include "tests/layout/class_layout.h"

#include <algorithm>
#include <cctype>
#include <set>

namespace islet::testing {
namespace {

// The match is exact in case and spacing, and may sit anywhere in a comment. HasReason also wants
// at least one letter or digit after it.
constexpr std::string_view kOptOut = "not saved:";

// The cleaned text has the length of the source, so one offset fits both. LineOf can therefore
// turn any offset in `code` into a source line.
struct CleanText {
    std::string code;
    std::set<int> optOutLines;  // lines whose comment opts a field out
    // Ascending offsets of each line's first character, starting with 0. LineOf's binary search
    // depends on that order.
    std::vector<std::size_t> lineStarts;

    int LineOf(std::size_t pos) const {
        auto it = std::upper_bound(lineStarts.begin(), lineStarts.end(), pos);
        return static_cast<int>(it - lineStarts.begin());
    }
    bool LineIsBlank(int line) const {
        if (line < 1 || line > static_cast<int>(lineStarts.size())) return false;
        std::size_t from = lineStarts[static_cast<std::size_t>(line - 1)];
        std::size_t to =
            line < static_cast<int>(lineStarts.size()) ? lineStarts[static_cast<std::size_t>(line)] : code.size();
        return std::all_of(code.begin() + static_cast<long>(from), code.begin() + static_cast<long>(to),
                           [](char c) { return std::isspace(static_cast<unsigned char>(c)); });
    }
};

bool HasReason(std::string_view comment) {
    std::size_t at = comment.find(kOptOut);
    if (at == std::string_view::npos) return false;
    std::string_view why = comment.substr(at + kOptOut.size());
    return std::any_of(why.begin(), why.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
}

// Decisions are taken from the untouched `text` while only `out.code` is written, so blanking one
// stretch cannot change how a later one is read. The line starts must be complete before the scan,
// because LineOf is called during it.
CleanText Clean(std::string_view text) {
    CleanText out;
    out.code.assign(text.begin(), text.end());
    std::string& code = out.code;
    out.lineStarts.push_back(0);
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n') out.lineStarts.push_back(i + 1);

    // Newlines survive, which keeps `lineStarts` true for the cleaned code as well.
    auto blank = [&](std::size_t from, std::size_t to) {
        for (std::size_t k = from; k < to && k < code.size(); ++k)
            if (code[k] != '\n') code[k] = ' ';
    };
    // Tells a directive's '#', the first non-space character on its line, from one further along.
    // Comments do not set it, so a '#' after a leading block comment still opens a directive.
    bool lineHasCode = false;
    std::size_t i = 0;
    while (i < text.size()) {
        char c = text[i];
        if (c == '\n') {
            lineHasCode = false;
            ++i;
        } else if (c == '#' && !lineHasCode) {
            // A preprocessor line, with its continuations.
            std::size_t end = i;
            while (end < text.size() && !(text[end] == '\n' && text[end - 1] != '\\')) ++end;
            // `end` rests on the newline that closes the directive, not past it, so the next turn
            // sees that newline and resets `lineHasCode`.
            blank(i, end);
            i = end;
        } else if (text.compare(i, 2, "//") == 0) {
            std::size_t end = text.find('\n', i);
            if (end == std::string_view::npos) end = text.size();
            // The reason must be looked for before the comment is blanked out of use, and it is
            // filed under the line where the comment starts.
            if (HasReason(text.substr(i, end - i))) out.optOutLines.insert(out.LineOf(i));
            blank(i, end);
            i = end;
        } else if (text.compare(i, 2, "/*") == 0) {
            std::size_t end = text.find("*/", i + 2);
            end = end == std::string_view::npos ? text.size() : end + 2;
            if (HasReason(text.substr(i, end - i))) out.optOutLines.insert(out.LineOf(i));
            blank(i, end);
            i = end;
        } else if (c == '"' || c == '\'') {
            // Digit separators (1'000) are not literals.
            if (c == '\'' && i > 0 && std::isalnum(static_cast<unsigned char>(text[i - 1]))) {
                // Only the quote is passed over. Taken as an opening quote, the one in 1'000;
                // would blank the rest of the number and the ';' with it.
                ++i;
                continue;
            }
            std::size_t end = i + 1;
            while (end < text.size() && text[end] != c && text[end] != '\n') end += text[end] == '\\' ? 2 : 1;
            // The quotes stay and only the inside goes, so the ';' in "a;b" no longer ends a
            // declaration. A backslash steps two characters, which keeps an escaped quote from
            // closing the literal but can carry `end` past the text, hence the clamp.
            blank(i + 1, std::min(end, text.size()));
            i = std::min(end + 1, text.size());
            lineHasCode = true;
        } else {
            if (!std::isspace(static_cast<unsigned char>(c))) lineHasCode = true;
            ++i;
        }
    }
    return out;
}

bool IsIdentChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

std::string Trim(std::string_view s) {
    std::size_t a = 0, b = s.size();
    while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
    return std::string(s.substr(a, b - a));
}

// The character after the word must not continue an identifier, so "classes" does not start with
// the word "class". If `s` is shorter than the word the comparison fails first, and the index is
// never read out of range.
bool StartsWithWord(std::string_view s, std::string_view word) {
    return s.substr(0, word.size()) == word && (s.size() == word.size() || !IsIdentChar(s[word.size()]));
}

// The position just past the block that opens at `open` ('{', '(' or '[').
std::size_t SkipBlock(const std::string& code, std::size_t open) {
    // One counter serves all three bracket kinds, which works because brackets in comments and
    // literals are already blanked. For "{a(b)}" the depth goes 1, 2, 1, 0 and the result is 6.
    int depth = 0;
    for (std::size_t i = open; i < code.size(); ++i) {
        char c = code[i];
        if (c == '{' || c == '(' || c == '[') ++depth;
        if (c == '}' || c == ')' || c == ']') {
            if (--depth == 0) return i + 1;
        }
    }
    // With no matching bracket the rest of the text counts as the block.
    return code.size();
}

// Stops at the end of the text, not at the end of a class body, so BodyReader compares the result
// with `end_` itself. Blanked comments are spaces by now and are skipped too.
std::size_t SkipSpace(const std::string& code, std::size_t i) {
    while (i < code.size() && std::isspace(static_cast<unsigned char>(code[i]))) ++i;
    return i;
}

// Leading attributes ([[nodiscard]]) say nothing about the member.
std::string DropAttributes(std::string s) {
    // Each turn removes one attribute, so several in a row all go. An attribute that never closes
    // is returned as it stands, which also ends the loop.
    for (;;) {
        s = Trim(s);
        if (s.rfind("[[", 0) != 0) return s;
        std::size_t end = s.find("]]");
        if (end == std::string::npos) return s;
        s.erase(0, end + 2);
    }
}

// A declaration is a function when a parenthesis opens at its top level (outside template arguments)
// before any initialiser, or it names an operator.
bool IsFunction(std::string_view decl) {
    // "int f(int a = 1)" is a function at its '('. "int x = f(1)" is settled as a field at the
    // '=', before the parenthesis is reached. In "std::function<void(int)> f" the parenthesis lies
    // inside template arguments and does not count.
    int angle = 0, paren = 0;
    for (std::size_t i = 0; i < decl.size(); ++i) {
        char c = decl[i];
        if (c == '<') ++angle;
        if (c == '>' && angle > 0) --angle;
        if (c == '(' && angle == 0 && paren == 0) return true;
        if (c == '(') ++paren;
        if (c == ')') --paren;
        if ((c == '=' || c == '{') && angle == 0 && paren == 0) return false;
        // The word is recognised at its first letter, so "bool operator==(...)" answers true
        // before its '=' could answer false. Both neighbours are checked, so a longer identifier
        // containing the word does not match.
        if (decl.compare(i, 8, "operator") == 0 && (i == 0 || !IsIdentChar(decl[i - 1])) &&
            (i + 8 >= decl.size() || !IsIdentChar(decl[i + 8])))
            return true;
    }
    return false;
}

// The names declared by a data member declaration: "std::function<void(int)> a, b = f(1, 2);" gives a and b.
std::vector<std::string> DeclaredNames(std::string_view decl) {
    // First the declaration is cut at top-level commas, then each piece yields the last identifier
    // before its initialiser, array bound or bit-field width.
    std::vector<std::string> pieces;
    std::string piece;
    int depth = 0, angle = 0;
    bool initialiser = false;  // template arguments are counted only before an initialiser
    for (char c : decl) {
        if (c == '(' || c == '[' || c == '{') ++depth;
        if (c == ')' || c == ']' || c == '}') --depth;
        if (!initialiser && c == '<') ++angle;
        if (!initialiser && c == '>' && angle > 0) --angle;
        // From here '<' and '>' are read as comparisons. In "a = x < y, b" the '<' would otherwise
        // hold `angle` at 1 and the comma would no longer separate b.
        if (depth == 0 && angle == 0 && c == '=') initialiser = true;
        if (depth == 0 && angle == 0 && c == ',') {
            pieces.push_back(piece);
            piece.clear();
            // The next declarator has no initialiser yet, so its template brackets count again.
            initialiser = false;
            continue;
        }
        piece += c;
    }
    pieces.push_back(piece);

    std::vector<std::string> names;
    for (const std::string& p : pieces) {
        // The declarator ends where an initialiser, an array bound or a bit-field width begins.
        std::size_t end = p.size();
        int d = 0, a = 0;
        for (std::size_t i = 0; i < p.size(); ++i) {
            char c = p[i];
            if (c == '<') ++a;
            if (c == '>' && a > 0) --a;
            if (c == '(') ++d;
            if (c == ')') --d;
            // Only a lone colon starts a bit-field width: "unsigned flags : 3" is cut before it,
            // while the "::" in "std::string s" is left alone.
            bool colon = c == ':' && (i + 1 >= p.size() || p[i + 1] != ':') && (i == 0 || p[i - 1] != ':');
            if (d == 0 && a == 0 && (c == '=' || c == '{' || c == '[' || colon)) {
                end = i;
                break;
            }
        }
        // For "int values[4]" the head is "int values". Walking back from its end over identifier
        // characters gives "values"; type, '*' and '&' need no parsing.
        std::string head = Trim(std::string_view(p).substr(0, end));
        std::size_t last = head.size();
        while (last > 0 && !IsIdentChar(head[last - 1])) --last;
        std::size_t first = last;
        while (first > 0 && IsIdentChar(head[first - 1])) --first;
        if (first < last && !std::isdigit(static_cast<unsigned char>(head[first])))
            names.push_back(head.substr(first, last - first));
    }
    return names;
}

// The name of a function declaration: the identifier before its parameter list ("" for operators).
std::string FunctionName(std::string_view decl) {
    // A '(' inside template arguments is passed over, so "std::function<void(int)> Get()" gives
    // "Get". A constructor and a destructor both give the class name, since '~' is no identifier
    // character.
    int angle = 0;
    for (std::size_t i = 0; i < decl.size(); ++i) {
        if (decl[i] == '<') ++angle;
        if (decl[i] == '>' && angle > 0) --angle;
        if (decl[i] != '(' || angle > 0) continue;
        std::size_t last = i;
        while (last > 0 && std::isspace(static_cast<unsigned char>(decl[last - 1]))) --last;
        std::size_t first = last;
        while (first > 0 && IsIdentChar(decl[first - 1])) --first;
        std::string name(decl.substr(first, last - first));
        // "operator()(int)" reaches its first '(' with "operator" as the identifier, which is
        // turned into an empty name. "operator+(" is empty already, because '+' is no identifier
        // character.
        return name.rfind("operator", 0) == 0 ? std::string() : name;
    }
    return {};
}

// Looks at the first word only, so attributes and surrounding space must be removed before the
// call.
bool IsSkippedDeclaration(std::string_view decl) {
    static const char* const kWords[] = {"using",     "typedef", "friend", "static", "template", "static_assert",
                                         "namespace", "enum",    "class",  "struct", "union",    "constexpr"};
    for (const char* w : kWords)
        if (StartsWithWord(decl, w)) return true;
    return false;
}

// Template arguments and qualifiers are dropped: "public core::Base<int, 4>, private Other" gives
// "Base" and "Other". The comma inside the angle brackets is skipped with them and does not split
// the list.
std::vector<std::string> ReadBases(std::string_view list) {
    std::vector<std::string> bases;
    std::string piece;
    int angle = 0;
    auto flush = [&] {
        std::string p = Trim(piece);
        piece.clear();
        for (const char* word : {"public", "protected", "private", "virtual"}) {
            if (StartsWithWord(p, word)) p = Trim(std::string_view(p).substr(std::string_view(word).size()));
            if (StartsWithWord(p, word)) p = Trim(std::string_view(p).substr(std::string_view(word).size()));
        }
        std::size_t colon = p.rfind("::");
        if (colon != std::string::npos) p = p.substr(colon + 2);
        if (!p.empty()) bases.push_back(p);
    };
    for (char c : list) {
        if (c == '<') ++angle;
        if (angle > 0) {
            if (c == '>') --angle;
            continue;
        }
        if (c == ',') {
            flush();
            continue;
        }
        piece += c;
    }
    // The last base has no comma after it. For a class without bases the piece is empty and
    // nothing is added.
    flush();
    return bases;
}

// Walks one class body with a single cursor, `pos_`, and writes what it finds into the caller's
// layout. A step that does not recognise its input returns false and leaves the cursor where it
// was, so the next step can try the same text.
class BodyReader {
public:
    // `begin` is just past the opening brace and `end` is the closing one, itself excluded. A
    // struct starts out public, a class private.
    BodyReader(const CleanText& text, ClassLayout& layout, std::size_t begin, std::size_t end, bool isStruct)
        : text_(text), code_(text.code), layout_(layout), pos_(begin), end_(end), public_(isStruct) {}

    void Read() {
        // Labels and macros are tried first because ReadDeclaration accepts whatever is left. It
        // consumes at least one character each time, which is what makes this loop end.
        while ((pos_ = SkipSpace(code_, pos_)) < end_) {
            if (ReadAccess() || ReadMacro()) continue;
            ReadDeclaration();
        }
    }

private:
    bool ReadAccess() {
        for (const char* word : {"public", "protected", "private"}) {
            std::string_view rest(code_.data() + pos_, end_ - pos_);
            if (!StartsWithWord(rest, word)) continue;
            std::size_t after = SkipSpace(code_, pos_ + std::string_view(word).size());
            // The word needs a single colon behind it to be a label; "::" would be the start of a
            // qualified name.
            if (after < end_ && code_[after] == ':' && (after + 1 >= end_ || code_[after + 1] != ':')) {
                // Protected counts as not public, and the setting holds for the members that
                // follow until the next label or macro changes it.
                public_ = std::string_view(word) == "public";
                pos_ = after + 1;
                return true;
            }
        }
        return false;
    }

    // ISLET_COMPONENT(Name) and its kin; the component and asset macros leave the body private.
    bool ReadMacro() {
        std::size_t i = pos_;
        while (i < end_ && (std::isupper(static_cast<unsigned char>(code_[i])) || code_[i] == '_' ||
                            std::isdigit(static_cast<unsigned char>(code_[i]))))
            ++i;
        // At least three capitals, digits or underscores, with no other identifier character
        // following. A constructor such as "Foo(int);" stops after one capital and is left to
        // ReadDeclaration.
        if (i - pos_ < 3 || (i < end_ && IsIdentChar(code_[i]))) return false;
        std::size_t open = SkipSpace(code_, i);
        // An all-capitals word without a parenthesis may be a type, as in "FILE* f;", so it is
        // read as a declaration.
        if (open >= end_ || code_[open] != '(') return false;
        std::string name = code_.substr(pos_, i - pos_);
        layout_.macros.push_back(name);
        if (name == "ISLET_COMPONENT" || name == "ISLET_ASSET") public_ = false;
        pos_ = SkipBlock(code_, open);
        std::size_t after = SkipSpace(code_, pos_);
        if (after < end_ && code_[after] == ';') pos_ = after + 1;
        return true;
    }

    void ReadDeclaration() {
        // Read has already skipped spaces and blanked comments, so this is the first character of
        // the declaration and gives the line reported for its fields.
        const std::size_t start = pos_;
        std::string decl;
        std::size_t i = pos_;
        // Set when a brace block has settled the matter, so that the code after the loop does not
        // record the member again.
        bool done = false;
        while (i < end_ && !done) {
            char c = code_[i];
            if (c == ';') {
                ++i;
                break;
            }
            // Bracketed parts are copied whole. A brace or ';' inside them, as in the default
            // argument of "void f(X x = {});", never reaches the tests for the member's end or
            // body.
            if (c == '(' || c == '[') {
                std::size_t after = SkipBlock(code_, i);
                decl.append(code_, i, after - i);
                i = after;
                continue;
            }
            if (c == '{') {
                // The text before the brace decides what the brace means. "int size" before "{0}"
                // is neither a function nor a skipped word, so the block is an initialiser; "int
                // Size() const" makes it a body.
                std::string head = DropAttributes(decl);
                if (head.empty()) {
                    i = SkipBlock(code_, i);  // a stray block
                    done = true;
                } else if (IsFunction(head)) {
                    AddFunction(head);
                    i = SkipFunctionBody(i);
                    done = true;
                } else if (IsSkippedDeclaration(head)) {
                    // A nested type: what follows its body up to the ';' may declare fields of it.
                    i = SkipBlock(code_, i);
                    // In "struct Slot { ... } slots[4];" the text between the body and this ';' is
                    // "slots[4]", which declares a field of the enclosing class.
                    std::size_t semi = code_.find(';', i);
                    semi = std::min(semi == std::string::npos ? end_ : semi, end_);
                    bool isType = StartsWithWord(head, "enum") || StartsWithWord(head, "class") ||
                                  StartsWithWord(head, "struct") || StartsWithWord(head, "union");
                    std::string after = Trim(std::string_view(code_).substr(i, semi - i));
                    // A placeholder type in front gives the text the shape of an ordinary field
                    // declaration, and DeclaredNames then picks out "slots". The nested type's own
                    // members are not read here; ReadClassLayouts finds its head separately.
                    if (isType && !after.empty()) AddFields("T " + after, start, semi);
                    i = semi + 1;
                    pos_ = i;
                    return;
                } else {
                    // The loop goes on afterwards, because more may follow before the ';', as in
                    // "int a{1}, b{2};".
                    std::size_t after = SkipBlock(code_, i);  // a brace initialiser
                    decl.append(code_, i, after - i);
                    i = after;
                }
                continue;
            }
            decl += c;
            ++i;
        }
        pos_ = std::min(i, end_);
        if (done) return;
        std::string head = DropAttributes(decl);
        // This has to come before the skip test below, which drops whatever starts with "static".
        if (public_ && StartsWithWord(head, "static") && !IsFunction(head)) AddPublicStatic(head);
        if (head.empty() || IsSkippedDeclaration(head)) return;
        if (IsFunction(head)) {
            AddFunction(head);
            return;
        }
        // The end passed on is the ';' itself, so a comment after it on the same line still
        // belongs to this field.
        AddFields(head, start, pos_ > start ? pos_ - 1 : start);
    }

    // A function body, with a constructor's initialiser list around brace-initialised members.
    std::size_t SkipFunctionBody(std::size_t open) {
        // In "Foo() : a_{1}, b_{2} { }" the first brace belongs to a_. The comma leads on to the
        // brace of b_, and the block that follows with no comma is the body.
        std::size_t i = SkipBlock(code_, open);
        for (;;) {
            std::size_t next = SkipSpace(code_, i);
            if (next < end_ && code_[next] == '{') {
                i = SkipBlock(code_, next);
            } else if (next < end_ && code_[next] == ',') {
                std::size_t brace = code_.find('{', next);
                // With no further brace inside the class, the rest of the body is treated as
                // consumed.
                if (brace == std::string::npos || brace >= end_) return end_;
                i = SkipBlock(code_, brace);
            } else {
                if (next < end_ && code_[next] == ';') return next + 1;
                return i;
            }
        }
    }

    // "static int goldScore;" or "static int goldScore = 0;": a variable a registration may share.
    void AddPublicStatic(const std::string& decl) {
        std::string_view d(decl);
        // A missing character gives npos, the largest value, so the minimum is the first one
        // present, and substr takes the whole text if there is neither. "static int n = 4" is cut
        // to "static int n " and yields "n".
        d = d.substr(0, std::min(d.find('='), d.find('{')));
        std::size_t last = d.size();
        while (last > 0 && !IsIdentChar(d[last - 1])) --last;
        std::size_t first = last;
        while (first > 0 && IsIdentChar(d[first - 1])) --first;
        if (first < last) layout_.publicStatics.emplace_back(d.substr(first, last - first));
    }

    void AddFunction(const std::string& decl) {
        if (!public_) return;
        std::string name = FunctionName(decl);
        if (!name.empty()) layout_.publicFunctions.push_back(name);
    }

    // All names of one declaration share its first line, its access and its opt-out mark. `from`
    // and `to` are offsets in the whole text and serve only to find the lines.
    void AddFields(const std::string& decl, std::size_t from, std::size_t to) {
        std::string d = decl;
        for (const char* word : {"mutable", "inline"})
            if (StartsWithWord(d, word)) d = Trim(std::string_view(d).substr(std::string_view(word).size()));
        int first = text_.LineOf(from), last = text_.LineOf(to);
        // The line above counts only if it holds nothing but the comment. A trailing remark on the
        // previous field's line therefore does not opt this one out as well.
        bool notSaved = text_.optOutLines.count(first - 1) && text_.LineIsBlank(first - 1);
        for (int line = first; line <= last && !notSaved; ++line) notSaved = text_.optOutLines.count(line) > 0;
        for (std::string& name : DeclaredNames(d)) layout_.fields.push_back(FieldDecl{name, first, public_, notSaved});
    }

    // The text and the layout are only referred to, so both must outlive the reader.
    const CleanText& text_;
    const std::string& code_;
    ClassLayout& layout_;
    std::size_t pos_;
    std::size_t end_;
    bool public_;
};

}  // namespace

// Returns the first match, or null. The pointer leads into `fields`, so it holds only while the
// layout lives and its fields are not altered.
const FieldDecl* ClassLayout::FindField(std::string_view fieldName) const {
    for (const FieldDecl& f : fields)
        if (f.name == fieldName) return &f;
    return nullptr;
}

bool ClassLayout::Invokes(std::string_view macro) const {
    return std::find(macros.begin(), macros.end(), macro) != macros.end();
}

// Layouts come in the order of their heads. The scan moves on by one character even after a match,
// so a nested class gets its own entry after the class around it.
std::vector<ClassLayout> ReadClassLayouts(std::string_view source, const std::string& file) {
    CleanText text = Clean(source);
    const std::string& code = text.code;
    std::vector<ClassLayout> layouts;
    for (std::size_t at = 0; at < code.size(); ++at) {
        // A head: class|struct Name [final] [: bases] {
        if (at > 0 && IsIdentChar(code[at - 1])) continue;
        std::string_view rest(code.data() + at, code.size() - at);
        bool isStruct = StartsWithWord(rest, "struct");
        if (!isStruct && !StartsWithWord(rest, "class")) continue;
        std::size_t before = at;
        while (before > 0 && std::isspace(static_cast<unsigned char>(code[before - 1]))) --before;
        if (before >= 4 && code.compare(before - 4, 4, "enum") == 0) continue;  // "enum class Kind {" is no class
        std::size_t i = SkipSpace(code, at + (isStruct ? 6 : 5));
        std::size_t nameStart = i;
        while (i < code.size() && IsIdentChar(code[i])) ++i;
        // A struct without a name has nothing to be listed under and is passed over.
        if (i == nameStart) continue;
        std::string name = code.substr(nameStart, i - nameStart);
        i = SkipSpace(code, i);
        if (StartsWithWord(std::string_view(code).substr(i), "final")) i = SkipSpace(code, i + 5);
        std::string bases;
        if (i < code.size() && code[i] == ':' && (i + 1 >= code.size() || code[i + 1] != ':')) {
            // A ';' or a parenthesis before the brace means the colon did not introduce a base
            // list.
            std::size_t open = code.find_first_of("{;()", i);
            if (open == std::string::npos || code[open] != '{') continue;
            bases = code.substr(i + 1, open - i - 1);
            i = open;
        }
        // Drops uses of the keyword that open no body, such as "class Name;" or the parameter in
        // "template <class T>".
        if (i >= code.size() || code[i] != '{') continue;
        ClassLayout layout;
        layout.name = std::move(name);
        layout.file = file;
        layout.line = text.LineOf(at);
        layout.bases = ReadBases(bases);
        // SkipBlock returns the position past the closing brace; one less is the brace itself, the
        // excluded end that BodyReader expects.
        std::size_t close = SkipBlock(code, i) - 1;
        // The reader fills `layout` by reference and is gone after this statement, so the layout
        // can then be moved into the result.
        BodyReader(text, layout, i + 1, close, isStruct).Read();
        layouts.push_back(std::move(layout));
    }
    return layouts;
}

}  // namespace islet::testing
