#include "app/frontend/Screenshots.h"

#include <stb_image_write.h>

#include <cstdio>

namespace Frontend {

Picture Shrink(const Picture& picture, int factor) {
    if (factor <= 1) return picture;
    Picture out;
    out.width = picture.width / factor;
    out.height = picture.height / factor;
    out.rgba.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height) * 4);
    const int area = factor * factor;
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x)
            for (int c = 0; c < 4; ++c) {
                int sum = 0;
                for (int dy = 0; dy < factor; ++dy)
                    for (int dx = 0; dx < factor; ++dx) {
                        size_t at =
                            (static_cast<size_t>(y * factor + dy) * static_cast<size_t>(picture.width) +
                             static_cast<size_t>(x * factor + dx)) *
                                4 +
                            static_cast<size_t>(c);
                        sum += picture.rgba[at];
                    }
                out.rgba[(static_cast<size_t>(y) * static_cast<size_t>(out.width) + static_cast<size_t>(x)) *
                             4 +
                         static_cast<size_t>(c)] = static_cast<uint8_t>((sum + area / 2) / area);
            }
    return out;
}

std::vector<uint8_t> EncodePng(const Picture& picture) {
    std::vector<uint8_t> out;
    if (picture.width <= 0 || picture.height <= 0) return out;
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
