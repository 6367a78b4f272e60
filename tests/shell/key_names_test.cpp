/*
 * Checks the keyboard shortcut layer: how binding codes map to key numbers and display names, how
 * modifier codes decide both the match and the name prefix, that every default binding resolves,
 * that names are cut to small buffers, and how keys turn into typed characters. Input dispatch
 * state is reset before and after each test, and modifier cases are set up by writing the held bit
 * straight into key_state, with no window events.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/virtual_keys.h"
#include "shell/input_dispatch.h"
#include "shell/key_names.h"
#include "world/settings_record.h"

namespace {

class KeyNames : public ::testing::Test {
protected:
    void SetUp() override { reset_input_dispatch(); }
    void TearDown() override { reset_input_dispatch(); }
    // Sets the entry to the held bit alone, overwriting whatever it held before.
    static void hold(uint32_t vk) { key_state[vk] = platform::key_held_bit; }
};

// shortcut_name fills a fixed 64-byte buffer, and the string is copied up to its first NUL.
std::string name_of(uint16_t code, uint16_t mod)
{
    char out[64];
    shortcut_name(code, mod, out, sizeof out);
    return out;
}

TEST_F(KeyNames, EveryBindingCodeNamesItsKeysAndShowsItsName)
{
    struct row {
        uint16_t code;
        const char* name;
        std::vector<int32_t> keys;
    };
    // An empty key list means the code names nothing and matches no key; codes 27, 40, 66, 75, 88
    // and 65535 are such gaps. Digits match two keys: code 30 ("1") matches 52 and 62.
    const row rows[] = {
        {0, "", {}},           {1, "A", {25}},          {26, "Z", {50}},         {30, "1", {52, 62}},
        {38, "9", {60, 70}},   {39, "0", {51, 61}},     {50, "F1", {10}},        {61, "F12", {21}},
        {62, "F13", {}},       {65, "F16", {}},         {70, "`", {88}},         {71, "-", {85}},
        {72, "=", {83}},       {73, "[", {89}},         {74, "]", {91}},         {76, ";", {82}},
        {77, "'", {92}},       {78, ",", {84}},         {79, ".", {86}},         {80, "/", {87}},
        {81, "Space", {4}},    {82, "Del", {22, 95}},   {83, "Home", {94}},      {84, "End", {93}},
        {85, "Pg Up", {98}},   {86, "Pg Dn", {99}},     {87, "Esc", {24}},       {27, "", {}},
        {40, "", {}},          {66, "", {}},            {75, "", {}},            {88, "", {}},
        {65535, "", {}},
    };
    for (const row& r : rows) {
        EXPECT_EQ(name_of(r.code, 0), r.name) << "code " << r.code;
        // Every key from 0 to 100 is tried, so a row fails on an extra match as well as a missing
        // one.
        for (int32_t key = 0; key <= 100; ++key) {
            const bool listed = std::find(r.keys.begin(), r.keys.end(), key) != r.keys.end();
            EXPECT_EQ(key_matches_shortcut(r.code, key, 0), listed) << "code " << r.code << " key " << key;
        }
    }
}

TEST_F(KeyNames, LettersDigitsAndFunctionKeysFollowTheirRuns)
{
    // Letter code c matches key 24 + c, so code 1 is key 25 ("A") and code 26 is key 50 ("Z").
    for (uint16_t code = 1; code <= 26; ++code) {
        EXPECT_TRUE(key_matches_shortcut(code, 24 + code, 0));
        EXPECT_EQ(name_of(code, 0), std::string(1, static_cast<char>('A' + code - 1)));
    }
    for (uint16_t code = 30; code <= 38; ++code) {
        EXPECT_TRUE(key_matches_shortcut(code, 22 + code, 0));
        EXPECT_TRUE(key_matches_shortcut(code, 32 + code, 0));
    }
    // Function code c matches key c - 40: code 50 (F1) is key 10.
    for (uint16_t code = 50; code <= 61; ++code)
        EXPECT_TRUE(key_matches_shortcut(code, code - 40, 0));
}

TEST_F(KeyNames, ModifiersDecideTheMatchAndThePrefix)
{
    struct row {
        uint16_t mod;
        uint32_t held; // 0 none
        bool matches;
        const char* name;
    };
    // Mod 1 needs shift held, 2 control and 3 alt (vk_menu); 0 fails with any of these held. 4
    // matches with or without shift and is named Command; 9 adds no prefix and matches with alt
    // held.
    const row rows[] = {
        {0, 0, true, "1"},
        {0, platform::vk_lshift, false, "1"},
        {0, platform::vk_rcontrol, false, "1"},
        {0, platform::vk_menu, false, "1"},
        {1, 0, false, "Shift+1"},
        {1, platform::vk_rshift, true, "Shift+1"},
        {2, platform::vk_lcontrol, true, "Cntrl+1"},
        {2, platform::vk_lshift, false, "Cntrl+1"},
        {3, platform::vk_menu, true, "Alt+1"},
        {3, 0, false, "Alt+1"},
        {4, 0, true, "Command+1"},
        {4, platform::vk_lshift, true, "Command+1"},
        {9, platform::vk_menu, true, "1"},
    };
    for (const row& r : rows) {
        reset_input_dispatch();
        if (r.held != 0)
            hold(r.held);
        EXPECT_EQ(key_matches_shortcut(30, 52, r.mod), r.matches) << "mod " << r.mod << " held " << r.held;
        // Key 62 is the second key for code 30 and must follow the same modifier rule as 52.
        EXPECT_EQ(key_matches_shortcut(30, 62, r.mod), r.matches) << "keypad, mod " << r.mod;
        EXPECT_EQ(name_of(30, r.mod), r.name);
    }
}

TEST_F(KeyNames, DefaultBindingsEachMatchTheirOwnKeyAndShowAName)
{
    settings_record s{};
    set_default_settings(s);
    for (int k = 0; k < key_command_count; ++k) {
        const uint16_t code = s.key_bindings[k];
        if (code == 0)
            continue;
        reset_input_dispatch();
        // Only shift bindings get a modifier held; all others are tried with nothing held.
        if (s.key_binding_mods[k] == shortcut_mod_shift)
            hold(platform::vk_lshift);
        EXPECT_FALSE(name_of(code, s.key_binding_mods[k]).empty()) << "command " << k;
        bool some_key = false;
        for (int32_t key = 0; key < 100; ++key)
            some_key = some_key || key_matches_shortcut(code, key, s.key_binding_mods[k]);
        EXPECT_TRUE(some_key) << "command " << k;
    }
    // Binding 2's default is code 80 with the shift mod.
    EXPECT_EQ(name_of(s.key_bindings[2], s.key_binding_mods[2]), "Shift+/");
}

TEST_F(KeyNames, ShortNameBufferIsCutNotOverrun)
{
    char out[6] = "xxxxx";
    // Code 85 with mod 4 would read "Command+Pg Up"; a 6-byte buffer keeps five characters and the
    // terminator.
    shortcut_name(85, 4, out, sizeof out);
    EXPECT_STREQ(out, "Comma");
}

TEST_F(KeyNames, KeysTypeCharacters)
{
    struct row {
        int32_t key;
        bool shift;
        uint8_t typed;
    };
    // 255 means the key types nothing: special keys such as 83, and keys out of range like -1 and
    // 100. Shift capitalises letters but leaves digit 9 as '9'.
    const row rows[] = {
        {25, false, 'a'}, {50, false, 'z'}, {41, true, 'Q'},  {41, false, 'q'}, {51, false, '0'},
        {60, true, '9'},  {68, false, '7'}, {61, false, '0'}, {4, false, ' '},  {83, false, 255},
        {7, false, 255},  {24, false, 255}, {99, false, 255}, {-1, false, 255}, {100, false, 255},
    };
    for (const row& r : rows) {
        reset_input_dispatch();
        if (r.shift)
            hold(platform::vk_rshift);
        EXPECT_EQ(key_to_char(r.key), r.typed) << "key " << r.key;
    }
    EXPECT_TRUE(key_is_char(83, '='));
    EXPECT_TRUE(key_is_char(4, ' '));
    EXPECT_TRUE(key_is_char(65, '4'));
    // Both keys for "4" (55 and 65) count as that character; key 25 types 'a', not 'A'.
    EXPECT_TRUE(key_is_char(55, '4'));
    EXPECT_FALSE(key_is_char(25, 'A'));
    EXPECT_FALSE(key_is_char(86, '.'));
}

} // namespace
