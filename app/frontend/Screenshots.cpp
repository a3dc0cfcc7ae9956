#include "app/frontend/Screenshots.h"

#include <stb_image_write.h>

#include <cstdio>

namespace Frontend {

std::vector<uint8_t> EncodePng(const Picture& picture) {
    std::vector<uint8_t> out;
    if (picture.width <= 0 || picture.height <= 0) return out;
    // The "up" filter suits rendered pictures (smooth vertical gradients) and skips trying all five.
    stbi_write_force_png_filter = 2;
    stbi_write_png_compression_level = 2;
    auto append = [](void* context, void* data, int size) {
        auto* bytes = static_cast<std::vector<uint8_t>*>(context);
        auto* p = static_cast<const uint8_t*>(data);
        bytes->insert(bytes->end(), p, p + size);
    };
    if (!stbi_write_png_to_func(append, &out, picture.width, picture.height, 4, picture.rgba.data(),
                                picture.width * 4))
        out.clear();
    return out;
}

std::string ScreenshotFileName(int index, std::string_view name) {
    char prefix[16];
    std::snprintf(prefix, sizeof prefix, "%04d-", index);
    std::string file = prefix;
    for (char c : name) {
        bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                    c == '_' || c == '.';
        file += keep ? c : '_';
    }
    if (name.empty()) file += "shot";
    return file + ".png";
}

}  // namespace Frontend
