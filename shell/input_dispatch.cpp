#include "shell/input_dispatch.h"

#include <cstring>

#include "platform/virtual_keys.h"
#include "world/game_modes.h"

uint16_t key_state[256] = {};
uint8_t tab_held = 0;
uint8_t shift_held = 0;
uint8_t ctrl_held = 0;
uint8_t alt_held = 0;

// Not built yet: dispatches the key by game_mode and ui_mode through the key
// commands, or to the open screen's click routine.
void handle_key_down(int32_t) {}

namespace {

constexpr uint32_t vk_tab = 0x09;

bool held(uint32_t virtual_key)
{
    return (key_state[virtual_key] & platform::key_held_bit) != 0;
}

} // namespace

void poll_mouse_and_modifiers()
{
    for (int v = 0; v < 256; ++v)
        key_state[v] = platform::async_key_state(v);
    const bool tab_allowed = (game_mode == game_mode_exploring || game_mode == game_mode_combat) &&
                             (ui_mode < 10 || ui_mode == 31 || ui_mode == 32);
    tab_held = tab_allowed && held(vk_tab) ? 1 : 0;
    ctrl_held = held(platform::vk_control) ? 1 : 0;
    shift_held = held(platform::vk_shift) ? 1 : 0;
    alt_held = held(platform::vk_menu) ? 1 : 0;
    // Not built yet: the left and right buttons, clicks within 30 pixels of
    // their press, the drag rectangle, and the clicks to the windows and the
    // map.
}

void reset_input_dispatch()
{
    std::memset(key_state, 0, sizeof key_state);
    tab_held = shift_held = ctrl_held = alt_held = 0;
}
