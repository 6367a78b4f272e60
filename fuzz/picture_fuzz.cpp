// Fuzzes the picture reader: the input is decoded as each of the five
// picture types the file name can show, GIF included as the OpenGL pictures
// take it (only bytes of that type get past the check), then turned into texture pixels in every format, with the
// colour key and with itself as the mask. Loading touches no world state.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "gamelib/picture_decode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const char* const names[] = {"fuzz.tga", "fuzz.jpg", "fuzz.bmp", "fuzz.png",
                                          "fuzz.gif"};
    for (const char* name : names) {
        KDecodedPicture image;
        if (!decode_picture(name, data, size, image, true))
            continue;
        if (image.width < 1 || image.height < 1 || image.width > k_max_picture_side ||
            image.height > k_max_picture_side ||
            image.rgba.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4u)
            __builtin_trap();
        int32_t side = file_texture_side(image.width, image.height);
        if (side < image.width || side < image.height)
            __builtin_trap();
        std::vector<uint32_t> pixels;
        KColorKey key{true, 255, 255, 255};
        for (KTextureFormat format : {KTextureFormat::Argb8888, KTextureFormat::Argb4444, KTextureFormat::Rgb555})
            build_texture_pixels(image, &image, key, format, side, pixels);
    }
    return 0;
}
