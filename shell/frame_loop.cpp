#include "shell/frame_loop.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "gamelib/input_device.h"
#include "platform/posix_tools.h"
#include "platform/stop_signals.h"
#include "platform/virtual_keys.h"
#include "shell/input_dispatch.h"
#include "shell/saved_games.h"
#include "shell/sounds.h"
#include "shell/startup.h"
#include "ui/inventory.h"
#include "ui/query_window.h"
#include "ui/screen_composition.h"
#include "ui/story_slides.h"
#include "ui/title_screen.h"
#include "ui/yes_no_box.h"
#include "view/effects.h"
#include "view/graphics_files.h"
#include "view/particles.h"
#include "view/primitives.h"
#include "view/terrain_scrolling.h"
#include "world/ability_setup.h"
#include "world/combat_rounds.h"
#include "world/game_clock.h"
#include "world/game_modes.h"
#include "world/timers.h"
#include "world/world_clocks.h"
#include "world/world_state.h"

uint8_t quit_flag = 0;
uint8_t play_running = 0;
uint8_t quit_failed = 0;
int16_t window_fade_level = 0;
int16_t quick_bar_flash[15] = {};
int16_t ambient_sound_delay = 0;
uint8_t mouse_outside_window = 0;
uint16_t frames_this_second = 0;
uint32_t frame_count_start = 0;
uint8_t quit_request_pending = 0;
uint32_t frame_interval_ms = 17;

void quit_with_error(const char* format, ...)
{
    char line[1024];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(line, sizeof line, format, arguments);
    va_end(arguments);
    std::fprintf(stderr, "Kelmor: %s\n", line);
    quit_flag = 1;
    quit_failed = 1;
}

bool scenario_read_or_quit(scenario_read result)
{
    switch (result) {
    case scenario_read::ok:
        return true;
    case scenario_read::out_of_range:
        return false;
    case scenario_read::missing:
    case scenario_read::too_short:
        break;
    }
    quit_with_error("can't read the scenario data file \"%s\" (%s); put the world's \"%s\" in the data folder "
                    "(building the game makes the demo world's)",
                    scenario_file_path().c_str(), result == scenario_read::missing ? "missing" : "too short",
                    scenario_file_name);
    return false;
}

void quit_for_picture_failures(int picture, const char* tried_path)
{
    if (quit_flag != 0)
        return;
    quit_with_error("too many pictures failed to load (%d more than loaded); picture %d (\"%s\") can't be "
                    "loaded; check that \"Kelmor Files\" beside the game holds its Graphics folders",
                    graphic_load_failures, picture, tried_path);
}

void animation_tick_step()
{
    anim_phase = static_cast<uint16_t>((anim_phase + 4) % 256);
    anim_pulse = static_cast<uint16_t>(anim_phase < 128 ? 2 * anim_phase : 511 - 2 * anim_phase);
    if (window_fade_level < 100)
        window_fade_level = static_cast<int16_t>(window_fade_level + 10);
    for (int16_t& flash : quick_bar_flash)
        if (flash > 0)
            --flash;
    if (ui_mode == ui_mode_inventory)
        inventory_tick();
    update_particles();
    update_ambient_sounds();
}

void second_tick_step()
{
    update_marks_and_quest_popup();
    if (ambient_sound_delay > 0)
        --ambient_sound_delay;
    if (game_window != nullptr) {
        int x = KInputDevice::GetMouseX();
        int y = KInputDevice::GetMouseY();
        mouse_outside_window = (x >= 0 && x < game_window->GetWidth() && y >= 0 && y < game_window->GetHeight()) ? 0 : 1;
    }
}

namespace {

// Where the pointer stood in the window when the view last came back into
// play, while it has not moved since (in the window's pixels: the title's
// frame and the play frame are scaled differently).
bool edge_scroll_held = false;
int edge_hold_x = 0, edge_hold_y = 0;
// When the scroll tick last asked, and whether it has yet.
uint32_t last_edge_check_ms = 0;
bool edge_checked = false;

} // namespace

bool edge_scroll_wanted(int x, int y, uint32_t now)
{
    // A modal screen's buttons may lie at the window's edge (the story's OK
    // sits in its corner): the pointer left on one is not asking the view to
    // move, nor once the screen has closed, until the hand moves it. The
    // same holds after a while away from play (the title, its story, a
    // loading screen), when this tick did not run.
    const bool away = !edge_checked || now - last_edge_check_ms > 250;
    edge_checked = true;
    last_edge_check_ms = now;
    if (modal_window_up() || away) {
        edge_scroll_held = true;
        edge_hold_x = x;
        edge_hold_y = y;
        return false;
    }
    if (edge_scroll_held && x == edge_hold_x && y == edge_hold_y)
        return false;
    edge_scroll_held = false;
    return true;
}

void scroll_tick_step()
{
    if (left_button_down != 0) {
        // A button let go since the last poll (its release the next change
        // the poll will take) ends its drag where it was let go: the hand may
        // have moved on before this tick, and a click must not turn into a
        // drag to wherever the pointer went next.
        platform::button_change next;
        if (platform::next_button_change(platform::vk_lbutton, next) && !next.down)
            update_drag_rect(next.x, next.y);
        else
            update_drag_rect(KInputDevice::GetMouseX(), KInputDevice::GetMouseY());
    }
    // A pointer parked outside the window, or over a window in the
    // background, is not asking the view to move.
    if (KInputDevice::IsPointerInWindow()) {
        int window_x = 0, window_y = 0;
        KInputDevice::GetWindowPointer(&window_x, &window_y);
        if (edge_scroll_wanted(window_x, window_y, now_ms))
            edge_scroll();
    }
    if (ui_mode > ui_mode_target_object || cutscene_active != 0)
        return;
    // In combat the arrows look round only on a party member's turn or on a
    // turn the player plays for a party member's summon.
    if (game_mode == game_mode_combat && !players_turn(combat_turn_char))
        return;
    if (arrow_up_held != 0)
        scroll_view(0, -24);
    if (arrow_left_held != 0)
        scroll_view(-36, 0);
    if (arrow_down_held != 0)
        scroll_view(0, 24);
    if (arrow_right_held != 0)
        scroll_view(36, 0);
}

namespace {

// The end of the game: the party is gone or the campaign is finished.
// Returns true when the frame loop is to stop at once.
bool end_of_game_test(bool& skip_input)
{
    if (!exploring_or_combat() || modal_window_up())
        return false;
    const bool finished = get_sdf(100, 15) > 0;
    if (!finished && !party_all_gone())
        return false;
    stop_looping_sounds();
    pause(2000);
    if (finished) {
        play_sound(2, 255);
        open_story_window(20, 171);
        return true;
    }
    open_story_window(get_sdf(2, 32) > 0 ? 5 : 4, 174);
    skip_input = true;
    return false;
}

void draw_frame()
{
    uint32_t t = read_clock_ms();
    if (t < frame_count_start || t - frame_count_start >= 1000) {
        frames_per_second = frames_this_second;
        frames_this_second = 0;
        frame_count_start = t;
    } else {
        ++frames_this_second;
    }
    draw_screen();
    frame_shown();
    read_frame_clock();
    // The next frame one display refresh after this one began, and at least
    // 5 ms after this one ended.
    const uint32_t took = now_ms - t;
    next_frame_time = took + 5 >= frame_interval_ms ? now_ms + 5 : t + frame_interval_ms;
}

} // namespace

bool in_play()
{
    return game_mode == game_mode_exploring || game_mode == game_mode_combat || game_mode == game_mode_travel_map;
}

void end_for_stop_signal(int signal)
{
    const char* name = platform::stop_signal_name(signal);
    if (in_play()) {
        fill_save_header();
        clear_save_thumbnail();
        const std::string where = save_file_path(autosave_slot, "header");
        if (save_game(autosave_slot, "Autosave"))
            std::fprintf(stderr, "Kelmor: %s: the game was saved in the autosave slot (\"%s\"); ending\n", name,
                         where.c_str());
        else {
            // The game in play is lost: the program ends with a failure.
            std::fprintf(stderr,
                         "Kelmor: %s: the game could not be saved in the autosave slot (\"%s\"); ending without "
                         "it\n",
                         name, where.c_str());
            quit_failed = 1;
        }
    } else {
        std::fprintf(stderr, "Kelmor: %s: ending\n", name);
    }
    play_running = 0;
    quit_flag = 1;
}

void run_game_frames()
{
    reset_all_timers();
    for (;;) {
        if (game_window != nullptr)
            game_window->ProcessEvents();
        if (const int signal = platform::stop_signal(); signal != 0) {
            end_for_stop_signal(signal);
            return;
        }
        read_clock_at_pass_start();

        if (ui_mode < ui_mode_world_stopped) {
            if (game_mode == game_mode_exploring) {
                update_world_time();
            } else if (game_mode == game_mode_combat) {
                update_world_time();
                combat_tick();
            }
        }

        // The title animates once per frame drawn, its animation tick with
        // it: it never catches up.
        const bool draws = timer_is_due(next_frame_time, now_ms);
        if (draws && game_mode == game_mode_title && ui_mode == ui_mode_none) {
            next_anim_tick = now_ms;
            animate_title_screen();
        }
        run_catching_up(next_anim_tick, 32, animation_tick_step);
        run_catching_up(next_second_tick, 1000, second_tick_step);

        if (draws)
            draw_frame();

        bool skip_input = false;
        if (end_of_game_test(skip_input))
            return;
        if (!skip_input && input_is_allowed())
            poll_mouse_and_modifiers();
        handle_close_requests();
        if (play_running == 0 || quit_flag != 0)
            return;
        end_input_pass();
        // Until the next pass has work, the game sleeps; the player's input
        // wakes it at once.
        if (const uint32_t wait = idle_wait_ms(); wait > 0) {
            if (game_window != nullptr)
                game_window->WaitForEvents(wait);
            else
                platform::sleep_ms(wait);
        }
    }
}

uint32_t idle_wait_ms()
{
    const bool world_runs = ui_mode < ui_mode_world_stopped && exploring_or_combat();
    // Combat's control acts on every pass while the turn is not the player's
    // to take or something runs.
    if (world_runs && game_mode == game_mode_combat && !combat_waits_for_player())
        return 1;
    return ms_until_next_deadline(read_clock_ms(), world_runs);
}

void handle_quit_request()
{
    if (game_window != nullptr)
        game_window->SetQuitFlag(false);
    quit_request_pending = 1;
    if (game_mode == game_mode_title) {
        quit_request_pending = 0;
        play_running = 0;
        quit_flag = 1;
        return;
    }
    if (!exploring_or_combat())
        return;
    // The quit question already asked: the request is answered by it.
    if (ui_mode == ui_mode_confirm && (confirm_kind == 3 || confirm_kind == 4)) {
        quit_request_pending = 0;
        return;
    }
    // Kept until the player can be asked: after the cutscene, the ability's
    // run or the screen that is open.
    if (cutscene_active != 0 || abil_running != 0 || ui_mode != ui_mode_none || modal_window_up())
        return;
    quit_request_pending = 0;
    if (game_mode == game_mode_combat)
        open_leave_game_box();
    else
        open_confirm_window(3);
}

void handle_close_requests()
{
    if (game_window != nullptr && game_window->IsQuitRequested()) {
        handle_quit_request();
        return;
    }
    if (quit_request_pending == 0)
        return;
    // A request held for the quit question of a game that has ended since
    // (the player went back to the title) has no game left to ask about: it
    // is dropped rather than ending the program unasked. A close request
    // made on the title ends the program as always.
    if (game_mode == game_mode_title) {
        quit_request_pending = 0;
        return;
    }
    handle_quit_request();
}

void set_display_refresh_rate(int hz)
{
    if (hz <= 0)
        hz = 60;
    frame_interval_ms = std::max<uint32_t>(5, static_cast<uint32_t>((1000 + hz - 1) / hz));
}

void reset_frame_loop()
{
    quit_flag = 0;
    quit_failed = 0;
    play_running = 0;
    anim_phase = anim_pulse = 0;
    window_fade_level = 0;
    std::memset(quick_bar_flash, 0, sizeof quick_bar_flash);
    ambient_sound_delay = 0;
    mouse_outside_window = 0;
    edge_scroll_held = false;
    edge_hold_x = edge_hold_y = 0;
    last_edge_check_ms = 0;
    edge_checked = false;
    frames_per_second = frames_this_second = 0;
    frame_count_start = 0;
    quit_request_pending = 0;
    set_display_refresh_rate(0);
}
