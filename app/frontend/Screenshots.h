#pragma once
// Writing pictures as PNG files.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/frontend/Picture.h"

namespace Frontend {

// Encodes pictures as PNG, made for speed over size (the "up" row filter, the fastest compression).
// It keeps its buffers and compressor from one picture to the next, so a run of screenshots does
// not allocate and touch fresh memory for each.
class PngEncoder {
public:
    PngEncoder();
    ~PngEncoder();
    PngEncoder(const PngEncoder&) = delete;
    PngEncoder& operator=(const PngEncoder&) = delete;

    // The picture's PNG bytes, valid until the next call; empty if encoding fails.
    const std::vector<uint8_t>& Encode(const Picture& picture);

private:
    struct Compressor;
    std::unique_ptr<Compressor> _compressor;
    std::vector<uint8_t> _row, _png;
};

// One picture as PNG bytes (see PngEncoder); empty if encoding fails.
std::vector<uint8_t> EncodePng(const Picture& picture);

// The file name of the `index`-th screenshot of a run named `name`: "0003-L1-2-win.png". Letters,
// digits, '-', '_' and '.' are kept, anything else becomes '_'; an empty name becomes "shot".
std::string ScreenshotFileName(int index, std::string_view name);

}  // namespace Frontend
