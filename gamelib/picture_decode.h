// Picture files into texture pixels, with no display involved: the file's
// type by its name, decoding (the bytes must really be of that type), and the
// conversion of the decoded image into the pixels of a texture in one of the
// three texture formats, with the colour key and an optional mask.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

enum class KPictureType { None, Tga, Jpeg, Bmp, Png, Gif };

// Texture formats. Textures always hold 32-bit ARGB words; a 16-bit format
// keeps only the top bits of each channel and widens them back the way the
// display samples such a texture (4 bits v -> v * 17, 5 bits v -> v << 3 | v >> 2).
enum class KTextureFormat { Argb8888, Argb4444, Rgb555 };

// Largest picture side accepted from a file (a larger header is refused
// before anything is decoded).
constexpr int32_t k_max_picture_side = 8192;

// A decoded image: 4 bytes per pixel (red, green, blue, alpha), top row
// first. hasAlpha: the file has an alpha channel of its own.
struct KDecodedPicture {
    int32_t width = 0;
    int32_t height = 0;
    bool hasAlpha = false;
    std::vector<uint8_t> rgba;
};

// The type shown by the file name (the part after the last '/'): ".tga",
// ".jpg", ".bmp", ".png" tested in that order, then ".gif" when acceptGif,
// the first found wins; None when the name shows none of them.
KPictureType picture_type_from_name(const char* name, bool acceptGif = false);

// Decodes `size` bytes as the type `name` shows. False (and `out` empty) for
// an unknown type, empty or damaged data, data of another type, or a side
// above k_max_picture_side. A GIF (its first frame) only when acceptGif.
bool decode_picture(const char* name, const void* data, size_t size, KDecodedPicture& out, bool acceptGif = false);

// Reads a whole file through the library's file object. False when it can't
// be opened or read, or is empty.
bool read_picture_file(const char* path, std::vector<uint8_t>& bytes);

// Reads and decodes a picture file.
bool load_picture_file(const char* path, KDecodedPicture& out, bool acceptGif = false);

// trueColor: ARGB8888; else withAlpha or an image with alpha: ARGB4444;
// else RGB555 (opaque).
KTextureFormat choose_texture_format(bool trueColor, bool withAlpha, bool imageHasAlpha);

// Side of the square texture of a file picture: the smallest power of two
// not below the larger side.
int32_t file_texture_side(int32_t width, int32_t height);

// Side of the square texture of a picture made from an array: starts at 2
// and doubles at least once, until it reaches the larger side.
int32_t array_texture_side(int32_t width, int32_t height);

struct KColorKey {
    bool on = false;
    uint8_t r = 0, g = 0, b = 0;
};

// The texture's pixels: `rows` rows of `pitch` ARGB words, top row first,
// the image in the top-left corner and transparent black beyond it (the
// image is cut where it passes them). Alpha: the image's own (255 without
// one); with a mask, the mask's first colour byte (its blue: grey masks
// have all three equal); 0 where the colour key is on and red, green and
// blue equal it exactly. Then the format's precision. The mask must have
// the image's size.
void build_texture_pixels(const KDecodedPicture& image, const KDecodedPicture* mask, KColorKey key,
                          KTextureFormat format, int32_t pitch, int32_t rows, std::vector<uint32_t>& out);
// The same for a square texture of side x side.
inline void build_texture_pixels(const KDecodedPicture& image, const KDecodedPicture* mask, KColorKey key,
                                 KTextureFormat format, int32_t side, std::vector<uint32_t>& out)
{
    build_texture_pixels(image, mask, key, format, side, side, out);
}

// One ARGB word reduced to the format's precision.
uint32_t reduce_to_format(uint32_t argb, KTextureFormat format);
