#pragma once
// Writes what the GL back buffer holds to a PNG file.

#include <string>

namespace islet::window {

// Reads width × height pixels of the current back buffer and writes them as an RGB PNG (top row first).
bool WriteScreenshot(const std::string& path, int width, int height, std::string& error);

}  // namespace islet::window
