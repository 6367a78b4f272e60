/*
 * Turns a frame of red, green, blue, alpha bytes with the top row first into a picture file.
 * save_frame_pixels checks its arguments and picks the output size. It copies the frame into a
 * fresh buffer, scaling by nearest pixel and forcing the alpha opaque. It then hands that buffer
 * to stb_image_write for BMP, JPEG or PNG, or to the local TGA writer, which reorders rows and
 * bytes itself.
 */
#include "gamelib/screenshot.h"

#include <stb_image_write.h>

#include <cstdio>
#include <vector>

namespace {

// Uncompressed 32-bit true-colour TGA: an 18-byte header, then blue, green,
// red, alpha per pixel, the bottom row first.
bool write_tga(const char* path, int32_t w, int32_t h, const std::vector<uint8_t>& rgba)
{
    // The header keeps each size in two bytes, so larger pictures can't be described.
    if (w > 0xFFFF || h > 0xFFFF)
        return false;
    uint8_t header[18] = {};
    header[2] = 2;  // uncompressed true colour
    header[12] = static_cast<uint8_t>(w);
    header[13] = static_cast<uint8_t>(w >> 8);
    header[14] = static_cast<uint8_t>(h);
    header[15] = static_cast<uint8_t>(h >> 8);
    header[16] = 32;
    header[17] = 8;  // 8 alpha bits, rows from the bottom
    std::vector<uint8_t> body(rgba.size());
    size_t row = static_cast<size_t>(w) * 4u;
    for (int32_t y = 0; y < h; ++y) {
        // Output row y takes source row h-1-y: with h = 3, row 0 of the file holds the frame's
        // bottom row 2.
        const uint8_t* from = &rgba[static_cast<size_t>(h - 1 - y) * row];
        uint8_t* to = &body[static_cast<size_t>(y) * row];
        for (int32_t x = 0; x < w; ++x, from += 4, to += 4) {
            to[0] = from[2];
            to[1] = from[1];
            to[2] = from[0];
            to[3] = from[3];
        }
    }
    FILE* file = std::fopen(path, "wb");
    if (!file)
        return false;
    bool ok = std::fwrite(header, 1, sizeof header, file) == sizeof header &&
              std::fwrite(body.data(), 1, body.size(), file) == body.size();
    ok = std::fclose(file) == 0 && ok;
    // A failed write or close leaves no partial file behind.
    if (!ok)
        std::remove(path);
    return ok;
}

} // namespace

bool save_frame_pixels(const char* path, int32_t format, const uint8_t* pixels, int32_t width, int32_t height,
                       int32_t outWidth, int32_t outHeight)
{
    if (!path || !pixels || width < 1 || height < 1)
        return false;
    if (format < K_IMAGE_BMP || format > K_IMAGE_PNG)
        return false;
    int32_t w = width, h = height;
    // Both output sizes must be at least 1; otherwise the frame keeps its own size.
    if (outWidth >= 1 && outHeight >= 1) {
        w = outWidth;
        h = outHeight;
    }
    // Scaled by taking the nearest pixel; the alpha is opaque whatever the
    // frame holds.
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * static_cast<size_t>(h) * 4u);
    for (int32_t y = 0; y < h; ++y) {
        // The source row comes from integer division in 64 bits, so y * height can't overflow:
        // height 600 scaled to h 300 maps y = 10 to row 20.
        int32_t sy = static_cast<int32_t>(static_cast<int64_t>(y) * height / h);
        for (int32_t x = 0; x < w; ++x) {
            int32_t sx = static_cast<int32_t>(static_cast<int64_t>(x) * width / w);
            const uint8_t* from =
                pixels + (static_cast<size_t>(sy) * static_cast<size_t>(width) + static_cast<size_t>(sx)) * 4u;
            uint8_t* to = &rgba[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4u];
            to[0] = from[0];
            to[1] = from[1];
            to[2] = from[2];
            to[3] = 255;
        }
    }
    switch (format) {
    case K_IMAGE_BMP: return stbi_write_bmp(path, w, h, 4, rgba.data()) != 0;
    case K_IMAGE_JPEG: return stbi_write_jpg(path, w, h, 4, rgba.data(), 90) != 0;
    case K_IMAGE_TGA: return write_tga(path, w, h, rgba);
    default: return stbi_write_png(path, w, h, 4, rgba.data(), w * 4) != 0;
    }
}
