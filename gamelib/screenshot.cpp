#include "gamelib/screenshot.h"

#include <stb_image_write.h>

#include <vector>

bool save_frame_pixels(const char* path, int32_t format, const uint8_t* pixels, int32_t width, int32_t height,
                       int32_t outWidth, int32_t outHeight)
{
    if (!path || !pixels || width < 1 || height < 1)
        return false;
    if (format < K_IMAGE_BMP || format > K_IMAGE_PNG)
        return false;
    int32_t w = width, h = height;
    if (outWidth >= 1 && outHeight >= 1) {
        w = outWidth;
        h = outHeight;
    }
    std::vector<uint8_t> rgb(static_cast<size_t>(w) * static_cast<size_t>(h) * 3u);
    for (int32_t y = 0; y < h; ++y) {
        int32_t sy = static_cast<int32_t>(static_cast<int64_t>(y) * height / h);
        for (int32_t x = 0; x < w; ++x) {
            int32_t sx = static_cast<int32_t>(static_cast<int64_t>(x) * width / w);
            const uint8_t* from = pixels + (static_cast<size_t>(sy) * static_cast<size_t>(width) + static_cast<size_t>(sx)) * 4u;
            uint8_t* to = &rgb[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 3u];
            to[0] = from[0];
            to[1] = from[1];
            to[2] = from[2];
        }
    }
    switch (format) {
    case K_IMAGE_BMP: return stbi_write_bmp(path, w, h, 3, rgb.data()) != 0;
    case K_IMAGE_JPEG: return stbi_write_jpg(path, w, h, 3, rgb.data(), 90) != 0;
    case K_IMAGE_TGA: return stbi_write_tga(path, w, h, 3, rgb.data()) != 0;
    default: return stbi_write_png(path, w, h, 3, rgb.data(), w * 3) != 0;
    }
}
