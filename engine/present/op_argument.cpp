/*
 * Parses text into the OpArg member that its kind selects, with the return value telling whether
 * the whole text fitted.
 */
#include "engine/present/op_argument.h"

#include <charconv>

namespace islet {

bool ParseOpArgument(ArgKind kind, const std::string& text, OpArg& arg) {
    arg.kind = kind;
    const char* end = text.data() + text.size();
    switch (kind) {
        case ArgKind::None: return true;
        case ArgKind::String: arg.s = text; return true;
        case ArgKind::Bool:
            if (text == "true" || text == "1") arg.b = true;
            else if (text == "false" || text == "0" || text.empty()) arg.b = false;
            else return false;
            return true;
        case ArgKind::Int: {
            // Empty text leaves arg.i as the caller passed it, since from_chars would report an
            // error for it.
            if (text.empty()) return true;
            auto [at, ec] = std::from_chars(text.data(), end, arg.i);
            // The whole text must be used: "12" fits, while "12x" stops at the x and fails.
            return ec == std::errc() && at == end;
        }
        case ArgKind::Float: {
            if (text.empty()) return true;
            auto [at, ec] = std::from_chars(text.data(), end, arg.f);
            return ec == std::errc() && at == end;
        }
    }
    return false;
}

}  // namespace islet
