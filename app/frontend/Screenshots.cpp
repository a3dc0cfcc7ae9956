#include "app/frontend/Screenshots.h"

#include <cstdio>
#include <cstring>

#ifdef __EMSCRIPTEN__
#include <stb_image_write.h>
#else
#include <zlib.h>
#endif

namespace Frontend {

#ifdef __EMSCRIPTEN__
// The browser build has no zlib: stb's encoder, with the same row filter and light compression.
struct PngEncoder::Compressor {};

PngEncoder::PngEncoder() = default;
PngEncoder::~PngEncoder() = default;

const std::vector<uint8_t>& PngEncoder::Encode(const Picture& picture) {
    _png.clear();
    if (picture.width <= 0 || picture.height <= 0) return _png;
    stbi_write_force_png_filter = 2;
    stbi_write_png_compression_level = 2;
    auto append = [](void* context, void* data, int size) {
        auto* bytes = static_cast<std::vector<uint8_t>*>(context);
        auto* p = static_cast<const uint8_t*>(data);
        bytes->insert(bytes->end(), p, p + size);
    };
    if (!stbi_write_png_to_func(append, &_png, picture.width, picture.height, 4, picture.rgba.data(),
                                picture.width * 4))
        _png.clear();
    return _png;
}
#else
struct PngEncoder::Compressor {
    z_stream stream{};
    bool ready = false;
};

PngEncoder::PngEncoder() : _compressor(std::make_unique<Compressor>()) {
    // Level 1: a few times faster than the default for a picture a third larger.
    _compressor->ready = deflateInit(&_compressor->stream, 1) == Z_OK;
}

PngEncoder::~PngEncoder() {
    if (_compressor->ready) deflateEnd(&_compressor->stream);
}

namespace {

void PutBigEndian(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

// Starts a chunk: room for its length, then its type.
size_t OpenChunk(std::vector<uint8_t>& out, const char (&type)[5]) {
    size_t start = out.size();
    out.resize(start + 4);
    out.insert(out.end(), type, type + 4);
    return start;
}

// Ends the chunk opened at `start`: its length in front, its CRC (of type and data) behind.
void CloseChunk(std::vector<uint8_t>& out, size_t start) {
    auto length = static_cast<uint32_t>(out.size() - start - 8);
    for (size_t i = 0; i < 4; ++i) out[start + i] = static_cast<uint8_t>(length >> (24 - 8 * i));
    PutBigEndian(out, static_cast<uint32_t>(crc32(0, out.data() + start + 4, length + 4)));
}

}  // namespace

const std::vector<uint8_t>& PngEncoder::Encode(const Picture& picture) {
    _png.clear();
    const auto width = static_cast<size_t>(std::max(picture.width, 0)),
               height = static_cast<size_t>(std::max(picture.height, 0));
    z_stream& z = _compressor->stream;
    if (!_compressor->ready || width == 0 || height == 0 || picture.rgba.size() != width * height * 4 ||
        deflateReset(&z) != Z_OK)
        return _png;
    static const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    _png.assign(signature, signature + 8);
    size_t chunk = OpenChunk(_png, "IHDR");
    PutBigEndian(_png, static_cast<uint32_t>(width));
    PutBigEndian(_png, static_cast<uint32_t>(height));
    _png.insert(_png.end(), {8, 6, 0, 0, 0});  // 8 bits a channel, RGBA, deflate, filtered rows, progressive
    CloseChunk(_png, chunk);

    chunk = OpenChunk(_png, "IDAT");
    const size_t row = width * 4, data = _png.size();
    _png.resize(data + deflateBound(&z, static_cast<uLong>((row + 1) * height)));
    z.next_out = _png.data() + data;
    z.avail_out = static_cast<uInt>(_png.size() - data);
    // Row by row through a small buffer: each byte less the one above it (the first row as it is).
    _row.resize(row + 1);
    for (size_t y = 0; y < height; ++y) {
        const uint8_t* line = picture.rgba.data() + y * row;
        _row[0] = y == 0 ? 0 : 2;
        if (y == 0) {
            std::memcpy(_row.data() + 1, line, row);
        } else {
            const uint8_t* above = line - row;
            for (size_t i = 0; i < row; ++i) _row[1 + i] = static_cast<uint8_t>(line[i] - above[i]);
        }
        z.next_in = _row.data();
        z.avail_in = static_cast<uInt>(row + 1);
        if (deflate(&z, y + 1 == height ? Z_FINISH : Z_NO_FLUSH) == Z_STREAM_ERROR || z.avail_in != 0) {
            _png.clear();
            return _png;
        }
    }
    _png.resize(data + (_png.size() - data - z.avail_out));
    CloseChunk(_png, chunk);
    CloseChunk(_png, OpenChunk(_png, "IEND"));
    return _png;
}
#endif

std::vector<uint8_t> EncodePng(const Picture& picture) {
    return PngEncoder().Encode(picture);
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
