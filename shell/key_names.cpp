/*
 * Matches library key codes against stored binding codes, names bindings for display, and turns a
 * key into the character it types. Binding codes 1..26 are letters, 30..39 digits, 50 and up
 * function keys, and a small table covers punctuation and named keys. The modifier queries read
 * key_press_modifiers while a press is being handled, and otherwise fall back to the polled
 * key_state table. key_matches_shortcut combines the code check with those queries.
 */
#include "shell/key_names.h"

#include <cstdio>

#include "gamelib/window.h"
#include "platform/virtual_keys.h"
#include "shell/input_dispatch.h"

namespace {

struct binding_key {
    uint16_t code;
    const char* name;
    // Two slots let one code match two library keys, as Del does with 22 and 95.
    int32_t keys[2]; // library keys that match; -1 none
};

// Codes with a single name and key list; letters, digits and function keys
// are worked out below.
constexpr binding_key named_keys[] = {
    {70, "`", {88, -1}},      {71, "-", {85, -1}},     {72, "=", {83, -1}},     {73, "[", {89, -1}},
    {74, "]", {91, -1}},      {76, ";", {82, -1}},     {77, "'", {92, -1}},     {78, ",", {84, -1}},
    {79, ".", {86, -1}},      {80, "/", {87, -1}},     {81, "Space", {4, -1}},  {82, "Del", {22, 95}},
    {83, "Home", {94, -1}},   {84, "End", {93, -1}},   {85, "Pg Up", {98, -1}}, {86, "Pg Dn", {99, -1}},
    {87, "Esc", {24, -1}},
};

// Linear search of named_keys; null for a code with no entry there.
const binding_key* find_named(uint16_t code)
{
    for (const auto& k : named_keys)
        if (k.code == code)
            return &k;
    return nullptr;
}

bool key_names_code(uint16_t code, int32_t key)
{
    // Code 1 gives key_a (25), and code 26 gives 25 + 25 = 50, which is key_z.
    if (code >= 1 && code <= 26)
        return key == key_a + code - 1;
    // Codes 30..38 are digits 1..9 (code 30 gives key_digit_0 + 1), on the row or the keypad; code
    // 39 below is 0.
    if (code >= 30 && code <= 38)
        return key == key_digit_0 + code - 29 || key == key_pad_0 + code - 29;
    if (code == 39)
        return key == key_digit_0 || key == key_pad_0;
    // Codes 50..61 match F1..F12: code 52 gives key_f1 + 2.
    if (code >= 50 && code <= 61)
        return key == key_f1 + code - 50;
    if (const binding_key* k = find_named(code))
        return key >= 0 && (key == k->keys[0] || key == k->keys[1]);
    return false;
}

} // namespace

bool key_down_in_poll(uint32_t virtual_key)
{
    // key_state has 256 entries, so a larger code is never down.
    if (virtual_key > 255)
        return false;
    // Testing the pressed bit as well as the held bit means a key tapped and released between two
    // polls still counts.
    return (key_state[virtual_key] & (platform::key_held_bit | platform::key_pressed_bit)) != 0;
}

int key_press_modifiers = -1;

bool shift_down()
{
    // A value of 0 or more means a press is being handled, so its own event bits decide.
    if (key_press_modifiers >= 0)
        return (key_press_modifiers & K_MOD_SHIFT) != 0;
    return key_down_in_poll(platform::vk_lshift) || key_down_in_poll(platform::vk_rshift);
}

bool control_down()
{
    if (key_press_modifiers >= 0)
        return (key_press_modifiers & K_MOD_CONTROL) != 0;
    return key_down_in_poll(platform::vk_lcontrol) || key_down_in_poll(platform::vk_rcontrol);
}

bool alt_down()
{
    if (key_press_modifiers >= 0)
        return (key_press_modifiers & K_MOD_ALT) != 0;
    return key_down_in_poll(platform::vk_menu);
}

// The initializer fills indices 0..59; entries 60..79 are zero-initialized to null.
const char* const key_command_names[80] = {
    "",
    "Use Ability",
    "Train Character/See Stats",
    "Inventory",
    "",
    "Get Item",
    "Journal",
    "Start Combat",
    "End Combat",
    "Quick Spell 1",
    "Quick Spell 2",
    "Quick Spell 3",
    "Quick Spell 4",
    "Quick Use Item 1",
    "Quick Use Item 2",
    "Quick Use Item 3",
    "Quick Use Item 4",
    "",
    "Instructions",
    "",
    "",
    "Switch Default Weapon",
    "",
    "Quick Save",
    "Quick Load",
    "Wait",
    "Select Char 1",
    "Select Char 2",
    "Select Char 3",
    "Select Char 4",
    "Select Char 5",
    "", "", "", "",
    "Select Key A", "Select Key B", "Select Key C", "Select Key D", "Select Key E", "Select Key F",
    "Select Key G", "Select Key H", "Select Key I", "Select Key J", "Select Key K", "Select Key L",
    "Select Key M", "Select Key N", "Select Key O", "Select Key P", "Select Key Q", "Select Key R",
    "Select Key S", "Select Key T", "Select Key U", "Select Key V", "Select Key W", "Select Key X",
    "Show/Hide Text Console",
};

bool key_matches_shortcut(uint16_t code, int32_t key, uint16_t mod)
{
    if (!key_names_code(code, key))
        return false;
    // Shift, Control and Alt each need only their own key held, whatever else is held. Only
    // shortcut_mod_none requires all three to be up, and any other mod value always matches.
    switch (mod) {
    case shortcut_mod_none:
        return !shift_down() && !control_down() && !alt_down();
    case shortcut_mod_shift:
        return shift_down();
    case shortcut_mod_control:
        return control_down();
    case shortcut_mod_alt:
        return alt_down();
    default:
        return true;
    }
}

void shortcut_name(uint16_t code, uint16_t mod, char* out, size_t size)
{
    if (out == nullptr || size == 0)
        return;
    const char* prefix = "";
    if (mod == shortcut_mod_shift)
        prefix = "Shift+";
    else if (mod == shortcut_mod_control)
        prefix = "Cntrl+";
    else if (mod == shortcut_mod_alt)
        prefix = "Alt+";
    else if (mod == shortcut_mod_any)
        prefix = "Command+";
    // The key part stays empty for a code that names nothing, so the output is then only the
    // prefix. Example: code 3 with mod 1 gives "Shift+C", and code 52 gives "F3".
    char key[8] = "";
    if (code >= 1 && code <= 26)
        std::snprintf(key, sizeof key, "%c", 'A' + code - 1);
    else if (code >= 30 && code <= 38)
        std::snprintf(key, sizeof key, "%c", '1' + code - 30);
    else if (code == 39)
        std::snprintf(key, sizeof key, "0");
    else if (code >= 50 && code <= 65)
        std::snprintf(key, sizeof key, "F%d", code - 49);
    else if (const binding_key* k = find_named(code))
        std::snprintf(key, sizeof key, "%s", k->name);
    // snprintf cuts the text to fit size and always ends it with a terminator.
    std::snprintf(out, size, "%s%s", prefix, key);
}

bool key_is_char(int32_t key, char c)
{
    if (c == ' ')
        return key == key_space;
    // 83 is the library key that the named table binds to "=".
    if (c == '=')
        return key == 83;
    if (c >= 'a' && c <= 'z')
        return key == key_a + (c - 'a');
    if (c >= '0' && c <= '9')
        return key == key_digit_0 + (c - '0') || key == key_pad_0 + (c - '0');
    return false;
}

uint8_t key_to_char(int32_t key)
{
    // Letters are tried first and take Shift into account. Digits and space ignore it, and '=' is
    // never returned, so it gives 255.
    for (char c = 'a'; c <= 'z'; ++c)
        if (key_is_char(key, c))
            return static_cast<uint8_t>(shift_down() ? c - 'a' + 'A' : c);
    for (char c = '0'; c <= '9'; ++c)
        if (key_is_char(key, c))
            return static_cast<uint8_t>(c);
    if (key_is_char(key, ' '))
        return ' ';
    return 255;
}
