// Reads any bytes as the font metrics file ("Font290.dat"), then lays texts
// out and measures them with whatever tables were taken. Bytes past the
// file's size are the text.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "view/text_drawing.h"
#include "world/rules_reset.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    reset_rules();
    std::memset(font_tables, 0, sizeof font_tables);
    const size_t table_bytes = size < font_metrics_file_size ? size : font_metrics_file_size;
    read_font_metrics(data, table_bytes);

    char text[700];
    const size_t text_bytes = (size - table_bytes) < sizeof text - 1 ? size - table_bytes : sizeof text - 1;
    std::memcpy(text, data + table_bytes, text_bytes);
    text[text_bytes] = 0;
    if (text[0] == 0)
        std::strcpy(text, "The quick brown fox|jumps over [N] the lazy dog. !@#$%^&*()_+{}|:\"<>?");

    static text_layout layout;
    for (int16_t mode = 0; mode < 3; ++mode)
        for (int16_t font_size : {10, 14, 15, 18, 24})
            layout_text(mode, text, font_size, rect{0, 0, 100, 160}, layout);
    string_width(text);
    return 0;
}
