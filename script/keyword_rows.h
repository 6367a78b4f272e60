// Building a keyword table from its listed rows (row number and word), so
// each table reads the way it is documented: sparse rows stay empty.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

struct keyword_row {
    int16_t row;
    const char* word;
};

template <std::size_t N, std::size_t M>
constexpr std::array<const char*, N> make_keyword_rows(const keyword_row (&listed)[M])
{
    std::array<const char*, N> rows{};
    for (const auto& r : listed)
        rows[static_cast<std::size_t>(r.row)] = r.word;
    return rows;
}
