/*
 * Copies the back buffer into memory and hands it to the PNG writer, so it must run after drawing
 * and before the buffers are swapped.
 */
#include "apps/islet/window/screenshot.h"

#include <GL/glew.h>
#include <stb_image_write.h>

#include <vector>

namespace islet::window {

bool WriteScreenshot(const std::string& path, int width, int height, std::string& error) {
    std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
    // The default alignment pads rows to 4 bytes: 5 pixels would take 16 bytes, not 15.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    // GL's rows run bottom-up; PNG's top-down.
    stbi_flip_vertically_on_write(1);
    if (!stbi_write_png(path.c_str(), width, height, 3, pixels.data(), width * 3)) {
        error = "cannot write the screenshot " + path;
        return false;
    }
    return true;
}

}  // namespace islet::window
