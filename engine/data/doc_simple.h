#pragma once
// A quick reader for the YAML that content is written in: block maps and
// lists by indentation, one-line flow lists and maps, plain and quoted text
// on one line, comments. It hands the same events, with the same marks, to
// the handler as yaml-cpp's parser does for such text, for about a tenth of
// the work. Anything else (text over several lines, block text, anchors,
// aliases, tags, tabs, carriage returns, bytes outside ASCII, document
// markers, a last line without a line break, keys that are not plain or
// quoted text, odd escapes) makes it give up: the caller reads the text with
// yaml-cpp instead, which also words the errors, so text it gives up on may
// have had some of its events handed on.

#include <yaml-cpp/eventhandler.h>

#include <string_view>

namespace islet {

// Hands text's one document to handler; false when the text is not of the simple kind (or empty).
// Exceptions the handler throws go through.
bool ReadSimpleYaml(std::string_view text, YAML::EventHandler& handler);

}  // namespace islet
