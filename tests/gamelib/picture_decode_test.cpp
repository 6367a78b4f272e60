/*
 * Checks the picture decoding helpers that both back-ends build on: the file name alone picks the
 * decoder, `decode_picture` turns the bytes into a `KDecodedPicture` of RGBA bytes with the top
 * row first, and `load_picture_file` reads a whole file before decoding it. It also checks the
 * texture helpers that come after decoding. `file_texture_side` and `array_texture_side` size the
 * texture, `choose_texture_format` and `reduce_to_format` set its depth, and
 * `build_texture_pixels` lays the image out with the colour key and an optional mask. `image_of`
 * builds decoded pictures by hand, so the texture tests skip the decoders.
 */
#include "gamelib/picture_decode.h"

#include "tests/support/picture_fixtures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;
using test_pictures::Kind;
using test_pictures::Rgba;

namespace {

TEST(PictureType, ChosenByTheFileNameAlone)
{
    // Only lowercase suffixes count. When both ".png" and ".bmp" appear, BMP wins in either order,
    // so this is not a last-suffix rule. A null name gives None, the same as an empty one.
    struct { const char* name; KPictureType type; } cases[] = {
        {"a.tga", KPictureType::Tga},
        {"a.jpg", KPictureType::Jpeg},
        {"a.bmp", KPictureType::Bmp},
        {"Kelmor Files/a.png", KPictureType::Png},
        {"a.png.bmp", KPictureType::Bmp},  // both shown: BMP
        {"a.bmp.png", KPictureType::Bmp},
        {"a.gif", KPictureType::None},
        {"a.PNG", KPictureType::None},
        {"pictures.tga/a.png", KPictureType::Png},  // a folder's name shows nothing
        {"", KPictureType::None},
        {nullptr, KPictureType::None},
    };
    for (auto& c : cases)
        EXPECT_EQ(picture_type_from_name(c.name), c.type) << (c.name ? c.name : "null");
}

TEST(PictureDecode, EachTypeDecodesItsOwnBytes)
{
    // Six pixels make a 3 x 2 image. The second pixel has alpha 128, which tells formats that keep
    // alpha from those that make every pixel opaque.
    std::vector<Rgba> pixels = {{255, 0, 0, 255}, {0, 255, 0, 128}, {0, 0, 255, 255}, {10, 20, 30, 0},
                                {1, 2, 3, 255}, {200, 100, 50, 255}};
    // BMP and JPEG are encoded with three channels only. Alpha is expected exactly when four
    // channels are written.
    struct { Kind kind; const char* name; int channels; bool alpha; } cases[] = {
        {Kind::Png, "p.png", 4, true}, {Kind::Png, "p.png", 3, false}, {Kind::Bmp, "p.bmp", 3, false},
        {Kind::Tga, "p.tga", 4, true}, {Kind::Tga, "p.tga", 3, false}, {Kind::Jpeg, "p.jpg", 3, false},
    };
    for (auto& c : cases) {
        std::vector<uint8_t> bytes = test_pictures::encode(c.kind, 3, 2, pixels, c.channels);
        KDecodedPicture image;
        ASSERT_TRUE(decode_picture(c.name, bytes.data(), bytes.size(), image)) << c.name;
        EXPECT_EQ(image.width, 3);
        EXPECT_EQ(image.height, 2);
        EXPECT_EQ(image.hasAlpha, c.alpha) << c.name << " " << c.channels;
        ASSERT_EQ(image.rgba.size(), 3u * 2u * 4u);
        // JPEG is lossy, so only its size and its alpha flag are checked.
        if (c.kind != Kind::Jpeg) {
            // Pixel 5 is (200, 100, 50), the last one given, so it must be the bottom-right pixel
            // at byte 5 * 4 = 20 in every format. This also holds for formats that store rows
            // bottom first.
            EXPECT_EQ(image.rgba[5 * 4 + 0], 200) << c.name;  // bottom right, top row first
            EXPECT_EQ(image.rgba[5 * 4 + 2], 50) << c.name;
            // Byte 1 * 4 + 3 is the second pixel's alpha: 128 when it was encoded, 255 when the
            // format has none.
            EXPECT_EQ(image.rgba[1 * 4 + 3], c.alpha ? 128 : 255) << c.name;
        }
    }
}

TEST(PictureDecode, GifOnlyWhenAsked)
{
    std::vector<uint8_t> gif = test_pictures::red_dot_gif();
    KDecodedPicture image;
    // The second argument admits GIF, and it is tried after the other types, so "a.gif.png" is
    // still PNG.
    EXPECT_EQ(picture_type_from_name("a.gif", true), KPictureType::Gif);
    EXPECT_EQ(picture_type_from_name("a.gif.png", true), KPictureType::Png);  // GIF is tested last
    // Without the flag a GIF name is refused before any decoding. With it, the dot decodes to one
    // red pixel.
    EXPECT_FALSE(decode_picture("dot.gif", gif.data(), gif.size(), image));
    ASSERT_TRUE(decode_picture("dot.gif", gif.data(), gif.size(), image, true));
    EXPECT_EQ(image.width, 1);
    EXPECT_EQ(image.height, 1);
    ASSERT_EQ(image.rgba.size(), 4u);
    EXPECT_EQ(image.rgba[0], 255);
    EXPECT_EQ(image.rgba[1], 0);
    EXPECT_EQ(image.rgba[2], 0);
    // Other bytes under a GIF name are refused.
    std::vector<uint8_t> png = test_pictures::encode(Kind::Png, 1, 1, {{255, 0, 0, 255}});
    // The type comes from the name, not from the bytes, so PNG data under a GIF name fails.
    EXPECT_FALSE(decode_picture("dot.gif", png.data(), png.size(), image, true));
}

TEST(PictureDecode, BytesOfAnotherTypeEmptyOrDamagedDataFail)
{
    std::vector<Rgba> pixels(4, Rgba{9, 9, 9, 255});
    std::vector<uint8_t> png = test_pictures::encode(Kind::Png, 2, 2, pixels);
    std::vector<uint8_t> bmp = test_pictures::encode(Kind::Bmp, 2, 2, pixels, 3);
    KDecodedPicture image;
    // A name that lies about the type.
    EXPECT_FALSE(decode_picture("lies.bmp", png.data(), png.size(), image));
    EXPECT_FALSE(decode_picture("lies.tga", png.data(), png.size(), image));
    EXPECT_FALSE(decode_picture("lies.jpg", bmp.data(), bmp.size(), image));
    EXPECT_FALSE(decode_picture("lies.tga", bmp.data(), bmp.size(), image));
    EXPECT_FALSE(decode_picture("none.gif", png.data(), png.size(), image));
    // Empty, cut short, damaged.
    EXPECT_FALSE(decode_picture("empty.png", png.data(), 0, image));
    EXPECT_FALSE(decode_picture("null.png", nullptr, 10, image));
    EXPECT_FALSE(decode_picture("short.png", png.data(), png.size() / 2, image));
    // TGA and BMP files cut short would decode with black rows: refused.
    std::vector<uint8_t> tga = test_pictures::encode(Kind::Tga, 2, 2, pixels, 3);
    // Byte 2 of the TGA header is the image type. With it set, the data becomes the 18-byte header
    // plus 2 * 2 * 3 = 30 bytes of pixels, so one byte less is a short file.
    tga[2] = 2;  // uncompressed
    tga.resize(18 + 2 * 2 * 3);
    for (size_t i = 18; i < tga.size(); ++i)
        tga[i] = 9;
    EXPECT_TRUE(decode_picture("whole.tga", tga.data(), tga.size(), image));
    EXPECT_FALSE(decode_picture("short.tga", tga.data(), tga.size() - 1, image));
    EXPECT_TRUE(decode_picture("whole.bmp", bmp.data(), bmp.size(), image));
    EXPECT_FALSE(decode_picture("short.bmp", bmp.data(), bmp.size() - 1, image));
    // Every byte from offset 40 onward is flipped.
    std::vector<uint8_t> damaged = png;
    for (size_t i = 40; i < damaged.size(); ++i)
        damaged[i] ^= 0x5A;
    EXPECT_FALSE(decode_picture("damaged.png", damaged.data(), damaged.size(), image));
    // After the failure the image is empty with width 0, even though the earlier decode of
    // "whole.bmp" filled it.
    EXPECT_TRUE(image.rgba.empty());
    EXPECT_EQ(image.width, 0);
    // A header claiming a side above the limit is refused before decoding.
    std::vector<uint8_t> huge = test_pictures::encode(Kind::Tga, 1, 1, {Rgba{1, 1, 1, 255}}, 3);
    // Bytes 12 and 13 are the TGA width, little-endian: 0x7FFF, which is 32767.
    huge[12] = 0xFF;
    huge[13] = 0x7F;
    EXPECT_FALSE(decode_picture("huge.tga", huge.data(), huge.size(), image));
}

TEST(PictureDecode, FilesAreReadWholeThroughTheFileObject)
{
    // The process id in the folder name keeps concurrent test runs apart.
    fs::path dir = fs::temp_directory_path() / ("kelmor_decode_" + std::to_string(getpid()));
    fs::create_directories(dir);
    std::vector<uint8_t> png = test_pictures::encode(Kind::Png, 2, 1, {{1, 2, 3, 255}, {4, 5, 6, 255}});
    ASSERT_TRUE(test_pictures::write_file((dir / "good.png").string(), png));
    ASSERT_TRUE(test_pictures::write_file((dir / "empty.png").string(), {}));
    KDecodedPicture image;
    EXPECT_TRUE(load_picture_file((dir / "good.png").c_str(), image));
    EXPECT_EQ(image.width, 2);
    // An empty file, a missing file and an empty path each fail.
    EXPECT_FALSE(load_picture_file((dir / "empty.png").c_str(), image));
    EXPECT_FALSE(load_picture_file((dir / "missing.png").c_str(), image));
    EXPECT_FALSE(load_picture_file("", image));
    fs::remove_all(dir);
}

TEST(TextureSide, PowersOfTwoForFilesAtLeastFourForArrays)
{
    // Files get the next power of two of their larger side: 300 gives 512, 256 stays 256, 257
    // gives 512. Arrays are handled the same way but never go below 4: 1 gives 4, 5 gives 8, 100
    // gives 128.
    EXPECT_EQ(file_texture_side(1, 1), 1);
    EXPECT_EQ(file_texture_side(300, 40), 512);
    EXPECT_EQ(file_texture_side(40, 256), 256);
    EXPECT_EQ(file_texture_side(257, 3), 512);
    EXPECT_EQ(array_texture_side(1, 1), 4);
    EXPECT_EQ(array_texture_side(4, 2), 4);
    EXPECT_EQ(array_texture_side(5, 2), 8);
    EXPECT_EQ(array_texture_side(16, 16), 16);
    EXPECT_EQ(array_texture_side(100, 75), 128);
}

TEST(TextureFormat, ChosenByTheFlagsAndTheImage)
{
    // A true first flag always gives 32 bits. Otherwise either of the other two flags gives
    // Argb4444, and none gives Rgb555.
    EXPECT_EQ(choose_texture_format(true, false, false), KTextureFormat::Argb8888);
    EXPECT_EQ(choose_texture_format(true, true, true), KTextureFormat::Argb8888);
    EXPECT_EQ(choose_texture_format(false, true, false), KTextureFormat::Argb4444);
    EXPECT_EQ(choose_texture_format(false, false, true), KTextureFormat::Argb4444);
    EXPECT_EQ(choose_texture_format(false, false, false), KTextureFormat::Rgb555);
}

TEST(TextureFormat, SixteenBitFormatsKeepTheTopBits)
{
    EXPECT_EQ(reduce_to_format(0x807F3F1Fu, KTextureFormat::Argb8888), 0x807F3F1Fu);
    // Argb4444 keeps each channel's top four bits and repeats them: 0x80 becomes 0x88, 0x7F
    // becomes 0x77, 0x3F becomes 0x33, 0x1F becomes 0x11.
    EXPECT_EQ(reduce_to_format(0x807F3F1Fu, KTextureFormat::Argb4444), 0x88773311u);
    EXPECT_EQ(reduce_to_format(0xFFFFFFFFu, KTextureFormat::Argb4444), 0xFFFFFFFFu);
    // RGB555: no alpha; 0x7F -> 01111 -> 0x7B, 0x3F -> 00111 -> 0x39, 0x1F -> 00011 -> 0x18.
    EXPECT_EQ(reduce_to_format(0x007F3F1Fu, KTextureFormat::Rgb555), 0xFF7B3918u);
    // Full channels stay full, and alpha is forced to 0xFF whatever the input holds.
    EXPECT_EQ(reduce_to_format(0x00FFFFFFu, KTextureFormat::Rgb555), 0xFFFFFFFFu);
}

// Bytes are appended in the order given, four per pixel. The pixel count is not checked against
// width * height.
KDecodedPicture image_of(int width, int height, const std::vector<Rgba>& pixels, bool alpha)
{
    KDecodedPicture image;
    image.width = width;
    image.height = height;
    image.hasAlpha = alpha;
    for (const Rgba& p : pixels)
        image.rgba.insert(image.rgba.end(), {p.r, p.g, p.b, p.a});
    return image;
}

TEST(TexturePixels, ColourKeyMatchesExactlyAndMaskGivesTheAlpha)
{
    KDecodedPicture image = image_of(3, 1, {{255, 255, 255, 255}, {254, 255, 255, 255}, {10, 20, 30, 7}}, false);
    std::vector<uint32_t> out;
    // Side 4 gives a 4 x 4 texture of 16 words in rows. The key must match exactly, so (254, 255,
    // 255) stays opaque. For pixel (10, 20, 30), the missing alpha becomes 0xFF, 0x0A keeps 0x0,
    // 0x14 becomes 0x11 and 0x1E becomes 0x11. Index 3 is past the row's end and index 4 starts
    // the second row, so both are zero.
    build_texture_pixels(image, nullptr, KColorKey{true, 255, 255, 255}, KTextureFormat::Argb4444, 4, out);
    ASSERT_EQ(out.size(), 16u);
    EXPECT_EQ(out[0] >> 24, 0u);      // white: transparent
    EXPECT_EQ(out[1] >> 24, 0xFFu);   // (254, 255, 255): opaque
    EXPECT_EQ(out[2], 0xFF001111u);   // no alpha channel: opaque; 4 bits a channel
    EXPECT_EQ(out[3], 0u);            // outside the image
    EXPECT_EQ(out[4], 0u);

    // The image's own alpha counts when it has one.
    image.hasAlpha = true;
    // With `hasAlpha` set, the stored alpha 7 is kept: 0x07 alpha, then red 10, green 20, blue 30.
    build_texture_pixels(image, nullptr, KColorKey{}, KTextureFormat::Argb8888, 4, out);
    EXPECT_EQ(out[2], 0x070A141Eu);

    // A mask's blue gives the alpha; the colour key still wins.
    KDecodedPicture mask = image_of(3, 1, {{0, 0, 200, 255}, {0, 0, 100, 255}, {0, 0, 0, 255}}, false);
    // The mask's blue replaces the image's own alpha, so the second pixel becomes 100, not 255.
    // The keyed white pixel stays 0 despite the mask's 200.
    build_texture_pixels(image, &mask, KColorKey{true, 255, 255, 255}, KTextureFormat::Argb8888, 4, out);
    EXPECT_EQ(out[0] >> 24, 0u);
    EXPECT_EQ(out[1] >> 24, 100u);
    EXPECT_EQ(out[2] >> 24, 0u);

    // Rows of the picture's own width, or wider and more of them, padded
    // with transparent black.
    build_texture_pixels(image, nullptr, KColorKey{}, KTextureFormat::Argb8888, 3, 1, out);
    EXPECT_EQ(out, (std::vector<uint32_t>{0xFFFFFFFFu, 0xFFFEFFFFu, 0x070A141Eu}));
    build_texture_pixels(image, nullptr, KColorKey{}, KTextureFormat::Argb8888, 5, 2, out);
    EXPECT_EQ(out, (std::vector<uint32_t>{0xFFFFFFFFu, 0xFFFEFFFFu, 0x070A141Eu, 0u, 0u, 0u, 0u, 0u, 0u, 0u}));
}

} // namespace
