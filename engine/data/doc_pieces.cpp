// The file is read line by line with a deliberately narrow view of YAML: each
// line must stand on its own (keys, dashes, one-line quotes and brackets,
// plain values that the next line cannot continue). Anything it does not
// recognise rules the whole file out, and the file is read in one go; the
// pieces a cut makes are still checked against it after parsing.

#include "engine/data/doc_pieces.h"

#include <algorithm>
#include <climits>
#include <optional>

namespace islet {
namespace {

constexpr std::size_t kNone = std::string_view::npos;
constexpr int kNever = INT_MAX;

struct Line {
    std::size_t begin = 0;
    int indent = 0;
    bool blank = false;  // empty or a comment
    bool item = false;   // starts with "- " or is a lone "-"
};

// Characters that start something this view does not follow: anchors,
// aliases, tags, block text, directives, reserved and complex keys.
bool StartsUnknown(char c) {
    switch (c) {
        case '&': case '*': case '!': case '|': case '>': case '%': case '@': case '`': case '?':
        case ',': case ']': case '}': case ':':
            return true;
        default:
            return false;
    }
}

bool EndsLine(std::string_view s, std::size_t i) { return i >= s.size() || s[i] == ' '; }

// Index after the closing quote of the quoted text at s[i], or kNone when it does not close on this line.
std::size_t SkipQuoted(std::string_view s, std::size_t i) {
    const char quote = s[i++];
    while (i < s.size()) {
        const char c = s[i];
        if (quote == '"' && c == '\\') {
            i += 2;
            continue;
        }
        if (c == quote) {
            if (quote == '\'' && i + 1 < s.size() && s[i + 1] == '\'') {
                i += 2;
                continue;
            }
            return i + 1;
        }
        ++i;
    }
    return kNone;
}

// Index after the bracket that closes the one at s[i], or kNone when it does not close on this line
// or holds anything but scalars, commas and colons.
std::size_t SkipFlow(std::string_view s, std::size_t i) {
    int depth = 0;
    bool tokenStart = true;
    while (i < s.size()) {
        const char c = s[i];
        if (c == ' ') {
            ++i;
        } else if (c == '[' || c == '{') {
            ++depth, ++i, tokenStart = true;
        } else if (c == ']' || c == '}') {
            ++i, tokenStart = false;
            if (--depth == 0) return i;
        } else if (c == ',' || c == ':') {
            ++i, tokenStart = true;
        } else if (!tokenStart || c == '#' || StartsUnknown(c) || (c == '-' && EndsLine(s, i + 1))) {
            return kNone;
        } else if (c == '"' || c == '\'') {
            i = SkipQuoted(s, i);
            if (i == kNone) return kNone;
            tokenStart = false;
        } else {
            for (; i < s.size(); ++i) {
                const char d = s[i];
                if (d == ',' || d == ']' || d == '}') break;
                if (d == ':' && (i + 1 == s.size() || s[i + 1] == ' ' || s[i + 1] == ',' || s[i + 1] == ']' || s[i + 1] == '}'))
                    break;
                if (d == '[' || d == '{' || d == '"' || d == '\'' || d == '?' || (d == '#' && s[i - 1] == ' ')) return kNone;
            }
            tokenStart = false;
        }
    }
    return kNone;
}

// Reads one line (without its break). Sets continueFrom to the indent from which a following
// line would continue a plain value that ends this one. nullopt: the line rules the file out.
std::optional<Line> ReadLine(std::string_view s, int& continueFrom) {
    Line line;
    std::size_t i = 0;
    while (i < s.size() && s[i] == ' ') ++i;
    line.indent = static_cast<int>(i);
    if (i == s.size() || s[i] == '#') {
        line.blank = true;
        return line;
    }
    if (line.indent >= continueFrom) return std::nullopt;
    if (i == 0 && (s.starts_with("---") || s.starts_with("..."))) return std::nullopt;
    line.item = s[i] == '-' && EndsLine(s, i + 1);
    continueFrom = kNever;
    int owner = -1;  // column of the dash or key the next value belongs to
    bool keyed = false;
    bool tokenStart = true;
    while (true) {
        const std::size_t before = i;
        while (i < s.size() && s[i] == ' ') ++i;
        if (i == s.size()) return line;
        const char c = s[i];
        if (c == '#') {
            if (i == before && s[i - 1] != ' ') return std::nullopt;
            return line;
        }
        if (!tokenStart) return std::nullopt;
        if (c == '-' && EndsLine(s, i + 1)) {
            if (keyed) return std::nullopt;
            owner = static_cast<int>(i++);
            continue;
        }
        if (StartsUnknown(c)) return std::nullopt;
        const int start = static_cast<int>(i);
        bool plain = false;
        if (c == '"' || c == '\'') {
            i = SkipQuoted(s, i);
        } else if (c == '[' || c == '{') {
            i = SkipFlow(s, i);
        } else {
            plain = true;
            while (i < s.size() && !(s[i] == ':' && EndsLine(s, i + 1)) && !(s[i] == ' ' && i + 1 < s.size() && s[i + 1] == '#'))
                ++i;
        }
        if (i == kNone) return std::nullopt;
        std::size_t after = i;
        while (after < s.size() && s[after] == ' ') ++after;
        if (after < s.size() && s[after] == ':' && EndsLine(s, after + 1)) {
            owner = start;
            keyed = true;
            i = after + 1;
            continue;
        }
        // A value with nothing before it on the line may be the rest of the line above.
        if (owner < 0) return std::nullopt;
        if (plain) continueFrom = owner + 1;
        tokenStart = false;
    }
}

// Text that the line view cannot judge anywhere in the file: other encodings, tabs, lone carriage
// returns and the line breaks of other alphabets.
bool HasOddBytes(std::string_view text) {
    if (text.starts_with("\xFE\xFF") || text.starts_with("\xFF\xFE")) return true;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == 0 || c == '\t') return true;
        if (c == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')) return true;
        if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0x85) return true;
        if (c == 0xE2 && i + 2 < text.size() && text[i + 1] == '\x80' && (text[i + 2] == '\xA8' || text[i + 2] == '\xA9'))
            return true;
    }
    return false;
}

std::optional<std::vector<Line>> ReadLines(std::string_view text) {
    std::vector<Line> lines;
    int continueFrom = kNever;
    std::size_t begin = 0;
    while (begin < text.size()) {
        std::size_t end = text.find('\n', begin);
        if (end == kNone) end = text.size();
        std::string_view s = text.substr(begin, end - begin);
        if (!s.empty() && s.back() == '\r') s.remove_suffix(1);
        std::optional<Line> line = ReadLine(s, continueFrom);
        if (!line) return std::nullopt;
        line->begin = begin;
        lines.push_back(*line);
        begin = end + 1;
    }
    return lines;
}

struct List {
    int column = 0;                 // from 0
    std::vector<std::size_t> items;  // indexes of the item lines
    std::size_t endLine = 0;        // index of the first line after the list
};

// The block list whose lines cover the most bytes: item lines at one indent, with only deeper or
// blank lines between them.
std::optional<List> LargestList(const std::vector<Line>& lines, std::size_t textSize) {
    std::vector<List> open;
    std::optional<List> best;
    std::size_t bestBytes = 0;
    auto bytes = [&](const List& list) {
        const std::size_t end = list.endLine < lines.size() ? lines[list.endLine].begin : textSize;
        return end - lines[list.items.front()].begin;
    };
    auto close = [&](std::size_t at) {
        List list = std::move(open.back());
        open.pop_back();
        list.endLine = at;
        if (list.items.size() >= 2 && bytes(list) > bestBytes) {
            bestBytes = bytes(list);
            best = std::move(list);
        }
    };
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const Line& line = lines[n];
        if (line.blank) continue;
        while (!open.empty() && (open.back().column > line.indent || (open.back().column == line.indent && !line.item))) close(n);
        if (!line.item) continue;
        if (!open.empty() && open.back().column == line.indent)
            open.back().items.push_back(n);
        else
            open.push_back(List{line.indent, {n}, 0});
    }
    while (!open.empty()) close(lines.size());
    return best;
}

}  // namespace

DocPieces FindDocPieces(std::string_view text, std::size_t minPieceBytes, int parsers) {
    DocPieces found;
    if (parsers < 2 || text.size() < 2 * minPieceBytes || HasOddBytes(text)) return found;
    std::optional<std::vector<Line>> lines = ReadLines(text);
    if (!lines) return found;
    std::optional<List> list = LargestList(*lines, text.size());
    if (!list) return found;

    const std::size_t begin = (*lines)[list->items.front()].begin;
    const std::size_t end = list->endLine < lines->size() ? (*lines)[list->endLine].begin : text.size();
    // The first and last pieces are read by one parser, so they are half the size of the others.
    const std::size_t count = std::min<std::size_t>(static_cast<std::size_t>(parsers), (end - begin) / std::max<std::size_t>(minPieceBytes, 1));
    if (count < 2) return found;

    found.column = list->column + 1;
    std::size_t next = 0;  // of list->items
    for (std::size_t k = 0; k <= count && next < list->items.size(); ++k) {
        DocPiece piece;
        const Line& first = (*lines)[list->items[next]];
        piece.begin = first.begin;
        const std::size_t target = k < count ? begin + (end - begin) * (2 * k + 1) / (2 * count) : end;
        while (next < list->items.size() && (*lines)[list->items[next]].begin < target) ++next, ++piece.items;
        if (piece.items == 0) ++next, ++piece.items;
        piece.end = next < list->items.size() ? (*lines)[list->items[next]].begin : end;
        found.parts.push_back(piece);
    }
    // Line numbers of the piece starts, counted once over the text.
    int lineNumber = 1;
    std::size_t at = 0;
    for (DocPiece& piece : found.parts) {
        for (; at < piece.begin; ++at)
            if (text[at] == '\n') ++lineNumber;
        piece.firstLine = lineNumber;
    }
    if (found.parts.size() < 3) found.parts.clear();
    return found;
}

}  // namespace islet
