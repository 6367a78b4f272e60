// The icon sheet of interface picture 132: 46-pixel icons ten to a row at a
// 47-pixel pitch (icon n at top 1 + 47 x (n div 10), left 1 + 47 x (n mod
// 10)). The skill icons of the four classes, the icons of abilities by their
// kind and the two button faces are cells of it; the button face and the
// number badge of the modal screens lie below the grid. The picture
// generator draws the sheet from these same tables.
#pragma once

#include <cstdint>

#include "world/rect.h"

namespace portrait_cells {

inline constexpr int per_row = 10;
inline constexpr int pitch = 47;
inline constexpr int size = 46;
inline constexpr int count = 100;

inline constexpr int icon_top(int n) { return 1 + pitch * (n / per_row); }
inline constexpr int icon_left(int n) { return 1 + pitch * (n % per_row); }

// The Cancel and OK button faces.
inline constexpr int cancel_icon = 20;
inline constexpr int ok_icon = 21;

// Skill icons by class 0..3 and the skill's stat offset 0..12.
inline constexpr int16_t skill_icons[4][13] = {
    {30, 31, 32, 34, 35, 36, 37, 39, 41, 43, 45, 48, 47},
    {49, 50, 51, 53, 54, 55, 56, 58, 60, 62, 64, 66, 67},
    {68, 69, 71, 73, 74, 75, 76, 78, 80, 82, 16, 19, 18},
    {84, 85, 87, 89, 90, 91, 92, 94, 96, 98, 6, 9, 8},
};

// An ability's icon by its kind (ab_abil_type): basic melee, basic missile,
// special strike, bolt, any-target, burst, kinds 6..9, heal, blessings 11..20,
// summon, cures 22..24; other kinds the last.
inline constexpr int16_t ability_kind_icons[] = {0, 1, 2, 3, 4, 5, 7, 7, 7, 7, 10, 11, 11, 11, 11, 11, 11,
                                                 11, 11, 11, 11, 12, 13, 13, 13};
inline constexpr int16_t other_ability_icon = 14;
// A foe-aimed ability that lays a status (a hex) rather than harming.
inline constexpr int16_t curse_ability_icon = 15;
// A special strike that a missile weapon looses (a bow's shot): a drawn bow
// with an arrow on its string.
inline constexpr int16_t shot_ability_icon = 17;
inline constexpr int ability_kind_count = static_cast<int>(sizeof ability_kind_icons / sizeof ability_kind_icons[0]);

inline constexpr int16_t ability_kind_icon(int kind)
{
    return kind >= 0 && kind < ability_kind_count ? ability_kind_icons[kind] : other_ability_icon;
}

// The wide button face, below the icon grid: left 4, 120 x 32; under it
// the number badge, a 32-pixel square (drawn small over a cell's corner,
// it keeps its shape).
inline constexpr int wide_piece_left = 4;
inline constexpr int wide_piece_width = 120;
inline constexpr int wide_piece_height = 32;
inline constexpr int button_face_top = 476;
inline constexpr int badge_top = 514;
inline constexpr rect button_face_piece{button_face_top, wide_piece_left, button_face_top + wide_piece_height,
                                        wide_piece_left + wide_piece_width};
inline constexpr rect badge_piece{badge_top, wide_piece_left, badge_top + wide_piece_height,
                                  wide_piece_left + wide_piece_height};

} // namespace portrait_cells
