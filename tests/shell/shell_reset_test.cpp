// The shell's reset puts every global of shell/ back: the frame loop, the
// input, the start-up state, the file paths, the sounds and the saved-game
// buffers. A check of the build (scripts/check-reset-lists) fails when a
// global of shell/ is missing from the lists below.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/file_paths.h"
#include "shell/frame_loop.h"
#include "shell/input_dispatch.h"
#include "shell/key_names.h"
#include "shell/saved_games.h"
#include "shell/shell_reset.h"
#include "shell/sounds.h"
#include "shell/startup.h"
#include "shell/startup_dialog.h"
#include "tests/support/global_bytes.h"
#include "tests/support/world_reset.h"

namespace {

using test_globals::global_bytes;

// Every global of the shell that holds no heap memory.
std::vector<global_bytes> shell_globals()
{
    return {
        GLOBAL(alt_held), GLOBAL(ambient_sound_delay),
        GLOBAL(arrow_down_held), GLOBAL(arrow_left_held),
        GLOBAL(arrow_right_held), GLOBAL(arrow_up_held), GLOBAL(ctrl_held),
        GLOBAL(delayed_sounds), GLOBAL(display_mode_count), GLOBAL(display_modes),
        GLOBAL(drag_rect), GLOBAL(drag_select_active), GLOBAL(frame_count_start),
        GLOBAL(frame_interval_ms), GLOBAL(frames_this_second), GLOBAL(game_area),
        GLOBAL(game_area_cut), GLOBAL(game_area_inner), GLOBAL(game_save_header),
        GLOBAL(game_window), GLOBAL(ignore_key_events),
        GLOBAL(key_press_modifiers), GLOBAL(key_state), GLOBAL(left_button_down), GLOBAL(left_press_point),
        GLOBAL(left_press_world), GLOBAL(mouse_outside_window), GLOBAL(only_16_bit_modes),
        GLOBAL(play_running), GLOBAL(quick_bar_flash), GLOBAL(quickload_armed),
        GLOBAL(quit_failed), GLOBAL(quit_flag), GLOBAL(quit_key_pressed),
        GLOBAL(quit_request_pending), GLOBAL(right_button_down), GLOBAL(right_press_point),
        GLOBAL(save_root), GLOBAL(save_root_ok), GLOBAL(screen_inner_rect),
        GLOBAL(shift_held), GLOBAL(sound_muted), GLOBAL(sound_shut),
        GLOBAL(sounds_enabled), GLOBAL(tab_held), GLOBAL(window_fade_level),
    };
}

// The globals that own heap memory (loaded sounds, slot headers): freed and
// emptied by the reset, never scribbled.
std::vector<global_bytes> shell_owners()
{
    return {GLOBAL(sounds), GLOBAL(slot_headers)};
}

TEST(ShellReset, PutsEveryGlobalBackAfterItIsScribbledOver)
{
    reset_shell();
    const std::vector<global_bytes> globals = shell_globals();
    const auto clean = test_globals::snapshot(globals);
    test_globals::scribble(globals);
    reset_shell();
    for (const std::string& name : test_globals::changed_globals(globals, clean))
        ADD_FAILURE() << name << " is not put back";
}

TEST(ShellReset, FreesTheSlotHeadersAndTheWorldResetOfTestsRunsIt)
{
    slot_headers[3] = new save_header{};
    quit_flag = 1;
    reset_world_for_test();
    for (const global_bytes& g : shell_owners()) {
        const auto* p = static_cast<const unsigned char*>(g.at);
        for (std::size_t i = 0; i < g.size; ++i)
            ASSERT_EQ(p[i], 0) << g.name;
    }
    EXPECT_EQ(quit_flag, 0);
}

} // namespace
