// Small pictures made by the tests themselves: an RGBA pixel list encoded
// as PNG, BMP, TGA or JPEG bytes, and written to a file.
#pragma once

#include <stb_image_write.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace test_pictures {

struct Rgba {
    uint8_t r, g, b, a;
};

enum class Kind { Png, Bmp, Tga, Jpeg };

inline void append_bytes(void* context, void* data, int size)
{
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

// `pixels` holds width x height colours, top row first. `channels` 3 drops
// the alpha (the file then has none).
inline std::vector<uint8_t> encode(Kind kind, int width, int height, const std::vector<Rgba>& pixels,
                                   int channels = 4)
{
    std::vector<uint8_t> raw;
    for (const Rgba& p : pixels) {
        raw.push_back(p.r);
        raw.push_back(p.g);
        raw.push_back(p.b);
        if (channels == 4)
            raw.push_back(p.a);
    }
    std::vector<uint8_t> out;
    switch (kind) {
    case Kind::Png: stbi_write_png_to_func(append_bytes, &out, width, height, channels, raw.data(), width * channels); break;
    case Kind::Bmp: stbi_write_bmp_to_func(append_bytes, &out, width, height, channels, raw.data()); break;
    case Kind::Tga: stbi_write_tga_to_func(append_bytes, &out, width, height, channels, raw.data()); break;
    case Kind::Jpeg: stbi_write_jpg_to_func(append_bytes, &out, width, height, channels, raw.data(), 95); break;
    }
    return out;
}

// A 1 x 1 GIF whose one pixel is red (a two-colour table, one LZW-coded index).
inline std::vector<uint8_t> red_dot_gif()
{
    return {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0xFF, 0, 0, 0, 0, 0,
            0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 0x44, 0x01, 0, 0x3B};
}

inline bool write_file(const std::string& path, const std::vector<uint8_t>& bytes)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && ok;
}

} // namespace test_pictures
