#pragma once
// Where a large YAML file can be read in pieces, each by a parser of its own:
// at the item lines of its largest block list, and only when nothing in the
// file could make a line that starts with "- " at that list's column mean
// anything but the list's next item. Quotes, brackets or plain text running
// over lines, block text, anchors, aliases, tags, tabs, odd line breaks and
// document markers all rule the file out.

#include <cstddef>
#include <string_view>
#include <vector>

namespace islet {

struct DocPiece {
    std::size_t begin = 0, end = 0;  // byte range of the text, whole lines
    int firstLine = 1;               // line of begin, from 1
    std::size_t items = 0;           // item lines of the list inside the piece
};

struct DocPieces {
    int column = 0;               // of the items' dashes, from 1
    std::vector<DocPiece> parts;  // in file order, at least three; the first begins at the list's first item
};

// The list cut for `parsers` parsers (at most), each reading about minPieceBytes or more: one reads the
// first and last pieces with the rest of the file, each other one piece. No parts when the file cannot be cut.
DocPieces FindDocPieces(std::string_view text, std::size_t minPieceBytes, int parsers);

}  // namespace islet
