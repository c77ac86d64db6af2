#pragma once
// The kinds of GL context the window can draw on, and how one is chosen.

namespace islet::window {

enum class GlApi {
    Es,       // OpenGL ES 3.0 (what phones have)
    Desktop,  // desktop OpenGL 3.3 core
};

// Which GL the window asks for.
enum class GlChoice {
    Auto,     // ES 3.0 where the machine offers it, desktop 3.3 core otherwise
    Es,       // ES 3.0 or nothing
    Desktop,  // desktop 3.3 core or nothing
};

}  // namespace islet::window
