// The block font of block_font.h as font picture 290, for drawing tests.
#pragma once

#include "view/graphics_files.h"

#include "tests/support/block_font.h"
#include "tests/support/picture_fixtures.h"

#include <filesystem>
#include <string>
#include <vector>

namespace block_font {

// Writes the block font as picture 290 with its metrics file under the
// program folder `dir` (and makes its tables the ones in use).
inline bool write_picture(const std::filesystem::path& dir)
{
    using test_pictures::Rgba;
    std::vector<Rgba> pixels(static_cast<size_t>(font_picture_width * font_picture_height), Rgba{0, 0, 0, 255});
    for (int f = 0; f < font_count; ++f) {
        for (int g = 0; g < font_glyph_count; ++g) {
            const int top = font_bands[f].band_start + font_line_rows * glyph_line(g) + 2;
            for (int y = top; y < top + glyph_rows; ++y)
                for (int x = 10 * g; x < 10 * g + glyph_width; ++x)
                    pixels[static_cast<size_t>(y * font_picture_width + x)] = Rgba{255, 255, 255, 255};
        }
    }
    use_tables();
    const std::vector<uint8_t> metrics(reinterpret_cast<const uint8_t*>(font_tables),
                                       reinterpret_cast<const uint8_t*>(font_tables) + sizeof font_tables);
    if (!test_pictures::write_file((dir / "Kelmor Files" / "Graphics Core" / "Font290.dat").string(), metrics))
        return false;
    char name[128];
    if (!graphic_file_name(290, ".png", name, sizeof name))
        return false;
    return test_pictures::write_file(
        (dir / name).string(),
        test_pictures::encode(test_pictures::Kind::Png, font_picture_width, font_picture_height, pixels));
}

} // namespace block_font
