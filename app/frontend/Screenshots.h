#pragma once
// Writing pictures as PNG files.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/frontend/Picture.h"

namespace Frontend {

// The picture as PNG bytes, made for speed over size (one row filter, light compression); empty if
// encoding fails.
std::vector<uint8_t> EncodePng(const Picture& picture);

// The file name of the `index`-th screenshot of a run named `name`: "0003-L1-2-win.png". Letters,
// digits, '-', '_' and '.' are kept, anything else becomes '_'; an empty name becomes "shot".
std::string ScreenshotFileName(int index, std::string_view name);

}  // namespace Frontend
