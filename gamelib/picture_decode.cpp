/*
 * Checks that a picture's bytes really are of the type its file name shows, decodes them to RGBA
 * with stb_image, and turns the decoded image into ARGB texture words. decode_picture takes the
 * type from picture_type_from_name and tests signatures or header sizes with bytes_are_of_type. It
 * then reads only the size through stbi_info_from_memory before decoding, and copies stb's buffer
 * into the caller's KDecodedPicture. For textures, the side functions size a square texture, and
 * build_texture_pixels writes each pixel through reduce_to_format, which uses the widen helpers.
 */
#include "gamelib/picture_decode.h"

#include "gamelib/archive_file.h"

#include <stb_image.h>

#include <climits>
#include <cstring>

namespace {

// False without reading when the data is shorter than the signature, so memcmp never runs past the
// end.
bool starts_with(const uint8_t* bytes, size_t size, const uint8_t* magic, size_t length)
{
    return size >= length && std::memcmp(bytes, magic, length) == 0;
}

// Little-endian: the byte at p is the low one, as TGA and BMP headers store their fields.
uint32_t read16(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8;
}

uint32_t read32(const uint8_t* p)
{
    return read16(p) | read16(p + 2) << 16;
}

// A TGA file has no signature; its header must describe a picture the
// decoder takes, and the file must hold all its pixels (the decoder would
// fill a cut file with black). Its second byte (0 or 1) also tells it apart
// from every type the decoder would try before TGA.
bool looks_like_tga(const uint8_t* bytes, size_t size)
{
    if (size < 18)
        return false;
    uint32_t colourMapType = bytes[1], imageType = bytes[2], bits = bytes[16];
    uint64_t width = read16(bytes + 12), height = read16(bytes + 14);
    bool compressed = imageType == 9 || imageType == 10 || imageType == 11;
    bool knownType = imageType == 1 || imageType == 2 || imageType == 3 || compressed;
    bool knownBits = bits == 8 || bits == 15 || bits == 16 || bits == 24 || bits == 32;
    if (colourMapType > 1 || !knownType || !knownBits || width == 0 || height == 0)
        return false;
    // Bits round up to whole bytes, so 15 counts as 2. Pixels start after the 18-byte header, the
    // ID field and the colour map. All sums are 64-bit, so even 65535 x 65535 x 4 cannot overflow.
    uint64_t pixelBytes = (bits + 7) / 8;
    uint64_t colourMapBytes = colourMapType ? read16(bytes + 5) * uint64_t((bytes[7] + 7) / 8) : 0;
    uint64_t start = 18 + uint64_t(bytes[0]) + colourMapBytes;
    uint64_t pixels = width * height;
    // A run-length packet holds at most 128 pixels.
    uint64_t least = compressed ? (pixels + 127) / 128 * (1 + pixelBytes) : pixels * pixelBytes;
    return size >= start + least;
}

// A BMP file must hold every row its header promises (the decoder would
// fill a cut file with black).
bool looks_like_bmp(const uint8_t* bytes, size_t size)
{
    // 26 bytes cover the 12-byte header's fields; larger headers need 34 before the bit count at
    // offset 28 can be read.
    if (size < 26 || bytes[0] != 'B' || bytes[1] != 'M')
        return false;
    uint64_t offset = read32(bytes + 10), headerSize = read32(bytes + 14);
    uint64_t width = 0, height = 0, bits = 0;
    // A 12-byte header holds 16-bit sizes. Larger headers hold signed 32-bit sizes: a negative
    // height is taken by its magnitude, while a negative width becomes 0 and is refused.
    if (headerSize == 12) {
        width = read16(bytes + 18);
        height = read16(bytes + 20);
        bits = read16(bytes + 24);
    } else {
        if (size < 34)
            return false;
        int32_t w = static_cast<int32_t>(read32(bytes + 18)), h = static_cast<int32_t>(read32(bytes + 22));
        width = w < 0 ? 0 : uint64_t(w);
        height = h < 0 ? uint64_t(-int64_t(h)) : uint64_t(h);
        bits = read16(bytes + 28);
    }
    if (width == 0 || height == 0 || bits == 0 || bits > 32)
        return false;
    // Rows are padded to 4 bytes: width 10 at 24 bits gives (240 + 31) / 32 * 4 = 32 bytes per
    // row, so the file must reach offset + 32 x height.
    uint64_t row = (width * bits + 31) / 32 * 4;
    return size >= offset + row * height;
}

// None falls to false, so a name with no known extension is never decoded.
bool bytes_are_of_type(KPictureType type, const uint8_t* bytes, size_t size)
{
    static const uint8_t png[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    static const uint8_t jpeg[] = {0xFF, 0xD8, 0xFF};
    static const uint8_t gif87[] = {'G', 'I', 'F', '8', '7', 'a'}, gif89[] = {'G', 'I', 'F', '8', '9', 'a'};
    switch (type) {
    case KPictureType::Png: return starts_with(bytes, size, png, sizeof png);
    case KPictureType::Bmp: return looks_like_bmp(bytes, size);
    case KPictureType::Jpeg: return starts_with(bytes, size, jpeg, sizeof jpeg);
    case KPictureType::Tga: return looks_like_tga(bytes, size);
    case KPictureType::Gif:
        return starts_with(bytes, size, gif87, sizeof gif87) || starts_with(bytes, size, gif89, sizeof gif89);
    default: return false;
    }
}

// Keeps the top 4 bits and repeats them below: 0xAB becomes 0xA * 17 = 0xAA, while 0xFF and 0 stay
// as they are.
uint32_t widen4(uint32_t v)
{
    return (v >> 4) * 17u;
}

// Keeps the top 5 bits and fills the low 3 from their top bits: 200 gives 25, then 200 | 6 = 206;
// 255 stays 255.
uint32_t widen5(uint32_t v)
{
    v >>= 3;
    return (v << 3) | (v >> 2);
}

} // namespace

// The match is case-sensitive and may sit anywhere in the file part. So "x.tga.bak" gives Tga, and
// "a.png.tga" does too, because .tga is tested first. Only '/' separates directories.
KPictureType picture_type_from_name(const char* name, bool acceptGif)
{
    if (!name)
        return KPictureType::None;
    const char* slash = std::strrchr(name, '/');
    const char* file = slash ? slash + 1 : name;
    if (std::strstr(file, ".tga"))
        return KPictureType::Tga;
    if (std::strstr(file, ".jpg"))
        return KPictureType::Jpeg;
    if (std::strstr(file, ".bmp"))
        return KPictureType::Bmp;
    if (std::strstr(file, ".png"))
        return KPictureType::Png;
    if (acceptGif && std::strstr(file, ".gif"))
        return KPictureType::Gif;
    return KPictureType::None;
}

bool decode_picture(const char* name, const void* data, size_t size, KDecodedPicture& out, bool acceptGif)
{
    out = KDecodedPicture{};
    // stb takes the length as an int, so larger data is refused rather than cut.
    if (!data || size == 0 || size > static_cast<size_t>(INT_MAX))
        return false;
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    if (!bytes_are_of_type(picture_type_from_name(name, acceptGif), bytes, size))
        return false;
    int length = static_cast<int>(size);
    int width = 0, height = 0, channels = 0;
    // Only the header is read here, so an oversized picture is refused before any pixel memory is
    // allocated.
    if (!stbi_info_from_memory(bytes, length, &width, &height, &channels))
        return false;
    if (width < 1 || height < 1 || width > k_max_picture_side || height > k_max_picture_side)
        return false;
    // Asks for 4 channels, so the buffer is RGBA whatever the file holds. channels still receives
    // the file's own count, which sets hasAlpha below (2 is grey with alpha).
    stbi_uc* pixels = stbi_load_from_memory(bytes, length, &width, &height, &channels, 4);
    if (!pixels)
        return false;
    // The copy's length is computed from these sizes, so they are checked again on what the load
    // returned.
    if (width < 1 || height < 1 || width > k_max_picture_side || height > k_max_picture_side) {
        stbi_image_free(pixels);
        return false;
    }
    out.width = width;
    out.height = height;
    out.hasAlpha = channels == 2 || channels == 4;
    out.rgba.assign(pixels, pixels + static_cast<size_t>(width) * static_cast<size_t>(height) * 4u);
    stbi_image_free(pixels);
    return true;
}

// bytes is cleared on entry and on every failure, so a caller never sees part of a file; the file
// is closed on both paths.
bool read_picture_file(const char* path, std::vector<uint8_t>& bytes)
{
    bytes.clear();
    if (!path || !*path)
        return false;
    KArchiveFile file;
    if (file.Open(path, K_FILE_MODE_READ) != K_FILE_OK)
        return false;
    uint32_t size = 0;
    // The size is what Tell reports after the first Seek; the second Seek goes back to the start
    // before reading. An empty file fails.
    bool ok = file.Seek(2, 0) == K_FILE_OK && file.Tell(&size) == K_FILE_OK && size > 0 &&
              file.Seek(0, 0) == K_FILE_OK;
    if (ok) {
        bytes.resize(size);
        ok = file.Read(bytes.data(), size) == K_FILE_OK;
    }
    file.Close();
    if (!ok)
        bytes.clear();
    return ok;
}

// The path doubles as the name that picks the type. out is reset here because decode_picture,
// which would reset it, is not reached.
bool load_picture_file(const char* path, KDecodedPicture& out, bool acceptGif)
{
    std::vector<uint8_t> bytes;
    if (!read_picture_file(path, bytes)) {
        out = KDecodedPicture{};
        return false;
    }
    return decode_picture(path, bytes.data(), bytes.size(), out, acceptGif);
}

KTextureFormat choose_texture_format(bool trueColor, bool withAlpha, bool imageHasAlpha)
{
    if (trueColor)
        return KTextureFormat::Argb8888;
    if (withAlpha || imageHasAlpha)
        return KTextureFormat::Argb4444;
    return KTextureFormat::Rgb555;
}

// Example: 300 x 200 gives 512, and 256 x 256 gives 256; sides of 1 or less give 1.
int32_t file_texture_side(int32_t width, int32_t height)
{
    int32_t larger = width > height ? width : height;
    int32_t side = 1;
    while (side < larger)
        side *= 2;
    return side;
}

// Never below 4: 2 x 2 gives 4 here but 2 in file_texture_side; 5 gives 8, and 300 gives 512.
int32_t array_texture_side(int32_t width, int32_t height)
{
    int32_t larger = width > height ? width : height;
    int32_t side = 2;
    do {
        side *= 2;
    } while (side < larger);
    return side;
}

uint32_t reduce_to_format(uint32_t argb, KTextureFormat format)
{
    uint32_t a = argb >> 24, r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
    switch (format) {
    case KTextureFormat::Argb4444:
        a = widen4(a);
        r = widen4(r);
        g = widen4(g);
        b = widen4(b);
        break;
    case KTextureFormat::Rgb555:
        // RGB555 also forces alpha to 255, so any transparency is dropped.
        a = 255;
        r = widen5(r);
        g = widen5(g);
        b = widen5(b);
        break;
    case KTextureFormat::Argb8888:
        break;
    }
    return a << 24 | r << 16 | g << 8 | b;
}

void build_texture_pixels(const KDecodedPicture& image, const KDecodedPicture* mask, KColorKey key,
                          KTextureFormat format, int32_t pitch, int32_t rows, std::vector<uint32_t>& out)
{
    // Zero-filled, so every word outside the image is transparent black.
    out.assign(static_cast<size_t>(pitch) * static_cast<size_t>(rows), 0u);
    // A mask of another size is ignored rather than refused, and the image's own alpha applies.
    if (mask && (mask->width != image.width || mask->height != image.height))
        mask = nullptr;
    for (int32_t y = 0; y < image.height && y < rows; ++y) {
        for (int32_t x = 0; x < image.width && x < pitch; ++x) {
            size_t at = static_cast<size_t>(y) * static_cast<size_t>(image.width) + static_cast<size_t>(x);
            const uint8_t* p = &image.rgba[at * 4u];
            uint32_t alpha = image.hasAlpha ? p[3] : 255u;
            // Index 2 is the mask pixel's blue byte in RGBA order, and it replaces the image's
            // alpha entirely.
            if (mask)
                alpha = mask->rgba[at * 4u + 2u];
            // Tested after the mask, so a keyed colour is transparent whatever the mask says.
            if (key.on && p[0] == key.r && p[1] == key.g && p[2] == key.b)
                alpha = 0;
            // RGBA bytes become an ARGB word: red 0x12, green 0x34 and blue 0x56, opaque, give
            // 0xFF123456.
            uint32_t argb = alpha << 24 | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
            out[static_cast<size_t>(y) * static_cast<size_t>(pitch) + static_cast<size_t>(x)] =
                reduce_to_format(argb, format);
        }
    }
}
