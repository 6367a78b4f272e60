// The shell's reset puts every global of shell/ back: the frame loop, the
// input, the start-up state, the file paths, the sounds and the saved-game
// buffers. A check of the build (scripts/check-reset-lists) fails when a
// global of shell/ is missing from the lists below.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "shell/file_paths.h"
#include "shell/frame_loop.h"
#include "shell/input_dispatch.h"
#include "shell/saved_games.h"
#include "shell/shell_reset.h"
#include "shell/sounds.h"
#include "shell/startup.h"
#include "shell/startup_dialog.h"
#include "tests/support/world_reset.h"

namespace {

struct shell_global {
    const char* name;
    void* at;
    std::size_t size;
};

#define SHELL_GLOBAL(g) shell_global{#g, static_cast<void*>(&(g)), sizeof(g)}

// Every global of the shell that holds no heap memory.
std::vector<shell_global> shell_globals()
{
    return {
        SHELL_GLOBAL(alt_held), SHELL_GLOBAL(ambient_sound_delay), SHELL_GLOBAL(anim_phase),
        SHELL_GLOBAL(anim_pulse), SHELL_GLOBAL(arrow_down_held), SHELL_GLOBAL(arrow_left_held),
        SHELL_GLOBAL(arrow_right_held), SHELL_GLOBAL(arrow_up_held), SHELL_GLOBAL(ctrl_held),
        SHELL_GLOBAL(delayed_sounds), SHELL_GLOBAL(display_mode_count), SHELL_GLOBAL(display_modes),
        SHELL_GLOBAL(drag_rect), SHELL_GLOBAL(drag_select_active), SHELL_GLOBAL(frame_count_start),
        SHELL_GLOBAL(frame_interval_ms), SHELL_GLOBAL(frames_this_second), SHELL_GLOBAL(game_area),
        SHELL_GLOBAL(game_area_cut), SHELL_GLOBAL(game_area_inner), SHELL_GLOBAL(game_save_header),
        SHELL_GLOBAL(game_window), SHELL_GLOBAL(hover_thing), SHELL_GLOBAL(ignore_key_events),
        SHELL_GLOBAL(key_state), SHELL_GLOBAL(left_button_down), SHELL_GLOBAL(left_press_point),
        SHELL_GLOBAL(left_press_world), SHELL_GLOBAL(mouse_outside_window), SHELL_GLOBAL(only_16_bit_modes),
        SHELL_GLOBAL(play_running), SHELL_GLOBAL(quick_bar_flash), SHELL_GLOBAL(quickload_armed),
        SHELL_GLOBAL(quit_failed), SHELL_GLOBAL(quit_flag), SHELL_GLOBAL(quit_key_pressed),
        SHELL_GLOBAL(quit_request_pending), SHELL_GLOBAL(right_button_down), SHELL_GLOBAL(right_press_point),
        SHELL_GLOBAL(save_root), SHELL_GLOBAL(save_root_ok), SHELL_GLOBAL(screen_inner_rect),
        SHELL_GLOBAL(shift_held), SHELL_GLOBAL(sound_muted), SHELL_GLOBAL(sound_shut),
        SHELL_GLOBAL(sounds_enabled), SHELL_GLOBAL(tab_held), SHELL_GLOBAL(window_fade_level),
    };
}

// The globals that own heap memory (loaded sounds, slot headers): freed and
// emptied by the reset, never scribbled.
std::vector<shell_global> shell_owners()
{
    return {SHELL_GLOBAL(sounds), SHELL_GLOBAL(slot_headers)};
}

std::vector<std::vector<unsigned char>> shell_snapshot(const std::vector<shell_global>& globals)
{
    std::vector<std::vector<unsigned char>> bytes;
    for (const shell_global& g : globals) {
        const auto* p = static_cast<const unsigned char*>(g.at);
        bytes.emplace_back(p, p + g.size);
    }
    return bytes;
}

TEST(ShellReset, PutsEveryGlobalBackAfterItIsScribbledOver)
{
    reset_shell();
    const std::vector<shell_global> globals = shell_globals();
    const auto clean = shell_snapshot(globals);
    for (const shell_global& g : globals)
        std::memset(g.at, 0x5A, g.size);
    reset_shell();
    const auto after = shell_snapshot(globals);
    for (std::size_t i = 0; i < globals.size(); ++i)
        EXPECT_TRUE(after[i] == clean[i]) << globals[i].name << " is not put back";
}

TEST(ShellReset, FreesTheSlotHeadersAndTheWorldResetOfTestsRunsIt)
{
    slot_headers[3] = new save_header{};
    quit_flag = 1;
    reset_world_for_test();
    for (const shell_global& g : shell_owners()) {
        const auto* p = static_cast<const unsigned char*>(g.at);
        for (std::size_t i = 0; i < g.size; ++i)
            ASSERT_EQ(p[i], 0) << g.name;
    }
    EXPECT_EQ(quit_flag, 0);
}

} // namespace
