// Writing a frame read back from the display to a picture file.
#pragma once

#include <cstdint>

// Picture file formats by number.
constexpr int32_t K_IMAGE_BMP = 0;
constexpr int32_t K_IMAGE_JPEG = 1;
constexpr int32_t K_IMAGE_TGA = 2;
constexpr int32_t K_IMAGE_PNG = 3;

// Writes `pixels` (width x height, 4 bytes per pixel in the byte order red,
// green, blue, alpha, top row first) to `path` as a picture with opaque alpha in the
// format by number; any other number writes nothing. With outWidth and
// outHeight both at least 1 the frame is scaled to that size first. Returns
// whether a file was written.
bool save_frame_pixels(const char* path, int32_t format, const uint8_t* pixels, int32_t width, int32_t height,
                       int32_t outWidth, int32_t outHeight);
