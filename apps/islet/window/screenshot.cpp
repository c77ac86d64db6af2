#include "apps/islet/window/screenshot.h"

#include <stb_image_write.h>

#include <vector>

#include "apps/islet/window/gl_api.h"

namespace islet::window {

bool WriteScreenshot(const std::string& path, int width, int height, std::string& error) {
    // RGBA bytes are the one format every ES context reads back; the alpha is dropped.
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    std::vector<unsigned char> pixels(count * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    for (std::size_t i = 0; i < count; ++i)
        for (std::size_t c = 0; c < 3; ++c) pixels[i * 3 + c] = pixels[i * 4 + c];
    // GL's rows run bottom-up; PNG's top-down.
    stbi_flip_vertically_on_write(1);
    if (!stbi_write_png(path.c_str(), width, height, 3, pixels.data(), width * 3)) {
        error = "cannot write the screenshot " + path;
        return false;
    }
    return true;
}

}  // namespace islet::window
