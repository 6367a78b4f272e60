/*
 * Builds the default settings record and grants medals. set_all_default_settings zeroes the whole
 * record, fills its option fields and the desktop window size, then calls set_default_settings for
 * the key bindings and sets the load marker last. check_medals reads stuff-done flags, the main
 * character's level and the lowest difficulty kept in the world, and passes each medal whose test
 * holds to award_medal. award_medal refuses a medal already held in the settings or flagged in
 * group 103; otherwise it marks both, shows a notice and has the settings saved.
 */
#include "world/game_flow.h"
#include "world/settings_record.h"

#include <algorithm>
#include <cstring>

#include "script/text_library.h"
#include "world/characters.h"
#include "world/message_log.h"
#include "world/presentation.h"
#include "world/world_state.h"

settings_record settings{};

namespace {

// Binding key codes of the keys the defaults use.
constexpr uint16_t key_letter(char c)
{
    // Letters map to consecutive codes from 1: 'A' gives 1, 'I' gives 9, 'X' gives 24; a
    // lower-case letter would give another code ('a' gives 33).
    return static_cast<uint16_t>(c - 'A' + 1);
}
constexpr uint16_t key_digit(int d)
{
    // Digit 1 gives 30 and 9 gives 38; 0 is placed after 9, at 39, rather than before 1.
    return static_cast<uint16_t>(d == 0 ? 39 : 29 + d);
}
constexpr uint16_t key_f(int n)
{
    // F1 gives 50, F5 gives 54, F12 gives 61.
    return static_cast<uint16_t>(49 + n);
}
constexpr uint16_t key_slash = 80;
constexpr uint16_t key_space = 81;
constexpr uint16_t modifier_shift = 1;

} // namespace

void set_default_settings(settings_record& s)
{
    // Clearing first leaves every command not named below unbound and without a modifier.
    std::fill(std::begin(s.key_bindings), std::end(s.key_bindings), uint16_t{0});
    std::fill(std::begin(s.key_binding_mods), std::end(s.key_binding_mods), uint16_t{0});
    uint16_t* k = s.key_bindings;
    k[1] = key_letter('A');  // use ability
    k[2] = key_slash;        // train / see stats (with Shift)
    k[3] = key_letter('I');  // inventory
    k[5] = key_letter('G');  // get item
    k[7] = key_letter('F');  // start combat
    k[8] = key_letter('F');  // end combat
    // For i 0..3, commands 9..12 take F5..F8 and commands 13..16 take F9..F12.
    for (int i = 0; i < 4; ++i) {
        k[9 + i] = key_f(5 + i);   // quick spells
        k[13 + i] = key_f(9 + i);  // quick-use items
    }
    k[18] = key_f(1);          // instructions
    k[21] = key_letter('W');   // switch default weapon
    k[23] = key_f(3);          // quick save
    k[24] = key_f(4);          // quick load
    k[25] = key_space;         // wait
    // Commands 26..30 take digits 1..5 (codes 30..34); commands 31..34 continue with 6, 7, 8 and
    // 0, so command 34 gets code 39.
    for (int i = 0; i < 5; ++i)
        k[26 + i] = key_digit(1 + i);  // select char 1..5
    k[31] = key_digit(6);
    k[32] = key_digit(7);
    k[33] = key_digit(8);
    k[34] = key_digit(0);
    // Commands 35..58 take letters A..X, codes 1..24: command 35 is 'A', command 58 is 'X'.
    for (int i = 0; i < 24; ++i)
        k[35 + i] = key_letter(static_cast<char>('A' + i));  // select keys A..X
    k[59] = key_letter('T');  // show/hide text console
    // Only command 2, the slash key, needs a modifier: Shift (1).
    s.key_binding_mods[2] = modifier_shift;
}

void set_all_default_settings(settings_record& s, int desktop_width, int desktop_height)
{
    // Zeroing the whole 416-byte record covers the reserved and padding fields and also clears any
    // medals held in s.
    std::memset(&s, 0, sizeof s);
    s.version = 1;
    s.sound_volume = 2;
    s.word_6 = 1;
    // Clamped so an odd desktop size cannot wrap in the 16-bit field: 70000 becomes 65535 and -1
    // becomes 0.
    s.window_width = static_cast<uint16_t>(std::clamp(desktop_width, 0, 65535));
    s.window_height = static_cast<uint16_t>(std::clamp(desktop_height, 0, 65535));
    // Runs after the memset, so the bindings it writes are kept.
    set_default_settings(s);
    s.load_marker = 5;
}

void check_medals()
{
    // Without a main character no medal is tested and the lowest difficulty stays unchanged.
    int main_pc = find_main_pc();
    if (main_pc < 0)
        return;
    // The lowest difficulty is stored plus one so that 0 means none recorded yet: difficulty 0 is
    // kept as 1, and a later difficulty 2 (stored 3) leaves 1 in place.
    int difficulty_plus_one = world.difficulty + 1;
    if (world.lowest_difficulty == 0)
        world.lowest_difficulty = static_cast<uint16_t>(difficulty_plus_one);
    else
        world.lowest_difficulty = static_cast<uint16_t>(std::min<int>(world.lowest_difficulty, difficulty_plus_one));
    const int lowest = world.lowest_difficulty;
    const int level = chars[main_pc].level;
    const int ending = get_sdf(100, 15);

    // Tests in medal order. The difficulty tests use the stored plus-one value, so lowest >= 2
    // means every recorded difficulty was at least 1; the last medal also needs the world's entry
    // counter at 0.
    const bool earned[medal_count] = {
        get_sdf(100, 0) >= 5,
        level >= 10,
        level >= 20,
        level >= 30,
        get_sdf(5, 18) > 0,
        get_sdf(14, 18) > 0,
        get_sdf(5, 20) > 0,
        get_sdf(100, 1) >= 3 && get_sdf(100, 2) >= 3 && get_sdf(100, 3) >= 3 && get_sdf(100, 4) >= 3,
        get_sdf(100, 10) > 0 && lowest >= 2,
        get_sdf(100, 12) > 0 && lowest >= 3,
        ending != 0 && lowest >= 2,
        ending != 0 && lowest >= 3,
        ending > 0 && lowest >= 4,
        ending == 1 && lowest >= 2,
        ending == 2 && lowest >= 2 && world.entry_counter == 0,
    };
    // Every earned medal is passed on each call; award_medal drops the ones already held.
    for (int n = 0; n < medal_count; ++n)
        if (earned[n])
            award_medal(n);
}

void award_medal(int n)
{
    // known holds only for 0..14, the medals the settings record can store.
    const bool known = kelmor::in_range(n, 0, medal_count - 1);
    // A medal already held on this installation returns before its flag is read or set.
    if (known && settings.medals[n] != 0)
        return;
    // A set flag in group 103 also refuses the medal, even when the settings lack it.
    if (n < 80) {
        if (get_sdf(103, n) != 0)
            return;
        set_flag(103, n, 1);
    } else {
        // The flag lies outside the table: both refusals are logged.
        get_sdf(103, n);
        set_flag(103, n, 1);
    }
    // Unknown medal numbers stop after their flag: no settings entry, notice or save.
    if (!known)
        return;

    settings.medals[n] = 1;
    char name[text_string_buffer_size];
    // Medal names are the even strings 2n of text library 3: medal 7's name is string 14.
    get_text_string(2 * n, 3, name);
    char notice[600];
    KELMOR_FORMAT(notice, "Medal Earned: %s", name);
    int main_pc = find_main_pc();
    // Placed at the main character's map cell, as every placed notice is.
    int32_t x = main_pc >= 0 ? chars[main_pc].pos.cell_x : 0;
    int32_t y = main_pc >= 0 ? chars[main_pc].pos.cell_y : 0;
    show_notice_at(6, notice, x, y);
    // The settings are saved at once because the medal is kept in the settings record, not in the
    // saved game.
    game_flow.save_settings();
}
