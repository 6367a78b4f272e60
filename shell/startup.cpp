/*
 * Starts and ends the program. game_main resets every module and checks through game_can_start
 * that the data folder, the scenario header and a display are there, then loads the settings.
 * open_game_window then runs the start-up dialog when asked and opens the window, trying the
 * stored size, the desktop's full-screen size and a default window in turn. The opened size
 * becomes screen_rect, from which compute_game_area places the world's part of the window.
 * handle_window_event, installed on the window, keeps the arrow-held flags and passes each key
 * press to handle_key_down; once the game could start, the closing steps run on every path.
 */
#include "shell/startup.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string>

#include "gamelib/desktop.h"
#include "gamelib/factory.h"
#include "gamelib/input_device.h"
#include "gamelib/timer.h"
#include "platform/posix_tools.h"
#include "platform/stop_signals.h"
#include "platform/virtual_keys.h"
#include "shell/file_paths.h"
#include "shell/frame_loop.h"
#include "shell/input_dispatch.h"
#include "shell/key_names.h"
#include "shell/presentation_install.h"
#include "shell/settings_file.h"
#include "shell/shell_reset.h"
#include "shell/sounds.h"
#include "shell/startup_dialog.h"
#include "ui/interface_reset.h"
#include "ui/inventory.h"
#include "ui/layout_rects.h"
#include "ui/roster.h"
#include "ui/title_screen.h"
#include "ui/window_manager.h"
#include "view/graphics_files.h"
#include "view/primitives.h"
#include "world/game_clock.h"
#include "world/game_random.h"
#include "world/geometry.h"
#include "world/message_log.h"
#include "world/rules_reset.h"
#include "world/scenario_file.h"
#include "world/settings_record.h"
#include "world/timers.h"
#include "script/script_instances.h"

KWindow* game_window = nullptr;
rect screen_inner_rect{5, 5, default_screen_rect.bottom - 5, default_screen_rect.right - 5};
rect game_area = default_screen_rect;
rect game_area_inner{5, 5, default_screen_rect.bottom - 5, default_screen_rect.right - 5};
uint8_t game_area_cut = 0;
uint8_t only_16_bit_modes = 0;
uint16_t arrow_up_held = 0;
uint16_t arrow_left_held = 0;
uint16_t arrow_down_held = 0;
uint16_t arrow_right_held = 0;
uint8_t quit_key_pressed = 0;
uint8_t ignore_key_events = 0;

void reset_startup_state()
{
    game_window = nullptr;
    screen_inner_rect = rect{5, 5, default_screen_rect.bottom - 5, default_screen_rect.right - 5};
    game_area = default_screen_rect;
    // Copied after screen_inner_rect is reset, so both get the default screen inset by 5.
    game_area_inner = screen_inner_rect;
    game_area_cut = 0;
    only_16_bit_modes = 0;
    arrow_up_held = arrow_left_held = arrow_down_held = arrow_right_held = 0;
    quit_key_pressed = 0;
    ignore_key_events = 0;
    std::fill(std::begin(display_modes), std::end(display_modes), listed_display_mode{});
    display_mode_count = 0;
}

namespace {

// Library key codes of the arrows and of Q.
constexpr uint32_t key_up = 1;
constexpr uint32_t key_left = 0;
constexpr uint32_t key_down = 2;
constexpr uint32_t key_right = 3;
constexpr uint32_t key_q = 41;

// Each edge is narrowed back to int16_t; for example {0, 0, 600, 1000} inset by 5 gives {5, 5,
// 595, 995}.
rect inset(const rect& r, int by)
{
    return rect{static_cast<int16_t>(r.top + by), static_cast<int16_t>(r.left + by),
                static_cast<int16_t>(r.bottom - by), static_cast<int16_t>(r.right - by)};
}

bool same_rect(const rect& a, const rect& b)
{
    return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
}

} // namespace

// Caps come before floors, so the floors win on a small desktop: a 1024 x 768 desktop asking 1024
// x 768 gets width min(1024, 924) = 924, raised to 1000, and height 648 since 768 >= 648. A
// desktop reported as 0 x 0 gives 1000 x 590.
void windowed_size(int desktop_width, int desktop_height, int& width, int& height)
{
    width = std::min(width, desktop_width - 100);
    if (height >= desktop_height - 120)
        height = desktop_height - 120;
    width = std::max(width, 1000);
    height = std::max(height, 590);
}

window_attempt stored_window_attempt(int desktop_width, int desktop_height)
{
    // The stored sizes are unsigned 16-bit, so a settings file can ask up to 65535 per side; full
    // screen is cut to the desktop only when both desktop sides are positive, else kept as stored.
    window_attempt a{settings.window_width, settings.window_height, settings.windowed != 0};
    if (a.windowed) {
        windowed_size(desktop_width, desktop_height, a.width, a.height);
    } else if (desktop_width > 0 && desktop_height > 0) {
        a.width = std::min(a.width, desktop_width);
        a.height = std::min(a.height, desktop_height);
    }
    return a;
}

window_attempt default_window_attempt(int desktop_width, int desktop_height)
{
    // Starts from the desktop's own size, so the result is the desktop less 100 by 120, floored at
    // 1000 x 590.
    window_attempt a{desktop_width, desktop_height, true};
    windowed_size(desktop_width, desktop_height, a.width, a.height);
    return a;
}

void compute_game_area()
{
    const rect& s = screen_rect;
    switch (settings.game_area_size) {
    case 0:
    case 1: {
        // Centres w x h in s; an overhang at the bottom, d, moves the bottom up to the screen's
        // and pushes left and right out by d each before the clamps. On 1920 x 1080 with setting
        // 0: left 160, top -60, right 1760, bottom 1140; d = 60 gives left 100, right 1820, bottom
        // 1080, and top clamps to 0, so the area is {0, 100, 1080, 1820}.
        const int w = settings.game_area_size == 0 ? 1600 : 1280;
        const int h = settings.game_area_size == 0 ? 1200 : 960;
        int left = s.left + (s.right - s.left - w) / 2;
        int top = s.top + (s.bottom - s.top - h) / 2;
        int right = left + w;
        int bottom = top + h;
        if (bottom > s.bottom) {
            int d = bottom - s.bottom;
            right += d;
            left -= d;
            bottom = s.bottom;
        }
        top = std::max<int>(top, s.top);
        left = std::max<int>(left, s.left);
        right = std::min<int>(right, s.right);
        game_area = rect{static_cast<int16_t>(top), static_cast<int16_t>(left), static_cast<int16_t>(bottom),
                         static_cast<int16_t>(right)};
        // A 1000 x 700 window with setting 1 clamps to the whole screen, {0, 0, 700, 1000}, so
        // game_area_cut is 0 there.
        game_area_cut = same_rect(game_area, s) ? 0 : 1;
        break;
    }
    case 2:
        game_area = s;
        game_area_cut = 0;
        break;
    // Any other setting leaves game_area as it was, but game_area_inner is still recomputed from
    // it.
    default:
        break;
    }
    game_area_inner = inset(game_area, 5);
}

void open_game_window()
{
    // The dialog offers only listed modes, so they are listed first: 32-bit modes when any
    // qualify, 16-bit ones only when none do.
    if (settings.skip_startup_dialog == 0) {
        only_16_bit_modes = 0;
        if (!enum_display_modes(32)) {
            if (enum_display_modes(16))
                only_16_bit_modes = 1;
            else
                quit_with_error("the display offers no mode of at least 1024 x 600 at 32 or 16 bits; set the "
                                "desktop to such a mode and start again");
        }
        run_startup_dialog();
        // The choice is saved at once, before any window opens.
        save_settings();
    }
    // Quit in the dialog sets quit_flag, and then no window is created.
    if (quit_flag != 0)
        return;

    int desktop_width = 0;
    int desktop_height = 0;
    KDesktop::GetSize(desktop_width, desktop_height);
    game_window = KFactory::CreateKWindow(false, false);
    // The stored size (cut to the display in full screen), then the
    // desktop's size in full screen, then a window of the default size: a
    // damaged or outdated settings file never keeps the game from starting.
    const window_attempt asked = stored_window_attempt(desktop_width, desktop_height);
    const window_attempt attempts[] = {asked, {desktop_width, desktop_height, false},
                                       default_window_attempt(desktop_width, desktop_height)};
    const window_attempt* opened = nullptr;
    for (const window_attempt& a : attempts) {
        // A zero or negative size, as from a desktop whose size was not reported, skips that
        // attempt.
        if (a.width < 1 || a.height < 1)
            continue;
        if (game_window->CreateGameWindow(a.width, a.height, 32, a.windowed, "Kelmor")) {
            // opened points into the local array, so it is used only within this function.
            opened = &a;
            break;
        }
    }
    if (opened == nullptr) {
        // The start-up dialog shows next time, with sizes that can work.
        settings.skip_startup_dialog = 0;
        // Clamped at 0 before the cast so a negative desktop size can't wrap; game_main's closing
        // save_settings writes these values.
        settings.window_width = static_cast<uint16_t>(std::max(desktop_width, 0));
        settings.window_height = static_cast<uint16_t>(std::max(desktop_height, 0));
        quit_with_error("can't open the game window at %d x %d (%s), at the desktop's size or in a window; the "
                        "start-up dialog will ask for another size at the next start",
                        asked.width, asked.height, asked.windowed ? "windowed" : "full screen");
        return;
    }
    // Any fallback is reported on standard error and re-enables the dialog, and windowed follows
    // the kind of window that opened.
    if (opened != &attempts[0]) {
        std::fprintf(stderr,
                     "Kelmor: the game window can't open at %d x %d (%s); it opened at %d x %d (%s), and the "
                     "start-up dialog will ask again at the next start\n",
                     asked.width, asked.height, asked.windowed ? "windowed" : "full screen", opened->width,
                     opened->height, opened->windowed ? "windowed" : "full screen");
        settings.skip_startup_dialog = 0;
        settings.windowed = opened->windowed ? 1 : 0;
    }
    // The settings keep the size that opened, never one that failed.
    if (!opened->windowed) {
        settings.window_width = static_cast<uint16_t>(opened->width);
        settings.window_height = static_cast<uint16_t>(opened->height);
    }
    const int width = opened->width;
    const int height = opened->height;
    KDisplayMode shown{};
    // The refresh rate is 0 when the current display mode can't be read.
    set_display_refresh_rate(KDesktop::GetCurrentMode(shown) ? static_cast<int>(shown.refreshRate) : 0);
    game_window->SetDefaultWorldView();
    game_window->SetWorldView(0, 0, 0, 1.0f, true);
    game_window->FlipBackBuffer(true, true);
    game_window->SetEventCallback(handle_window_event);
    // Pauses and loading keep the window alive and drop the player's
    // presses, but a key let go meanwhile still reaches the game.
    set_busy_wait_pass(platform::pump_while_waiting);
    KInputDevice::HidePointer();

    // screen_rect must hold the opened size before compute_game_area, which reads it.
    screen_rect = rect{0, 0, static_cast<int16_t>(height), static_cast<int16_t>(width)};
    screen_inner_rect = inset(screen_rect, 5);
    compute_game_area();
}

void init_game()
{
    // quit_flag is cleared and play marked running before the tables, layouts and title pictures
    // are set up.
    quit_flag = 0;
    play_running = 1;
    init_trig_tables();
    reset_message_log();
    init_quick_bar_rects();
    init_inventory_layout();
    clear_sheet_library();
    load_interface_pictures();
    setup_title_screen();
    load_font_picture();
    primitive_graphic = KFactory::CreateKGraphic();
}

bool handle_window_event(KWindowEvent* event)
{
    // Null and non-key events return true; every key event, handled or ignored, returns false.
    if (event == nullptr || (event->type != K_EVENT_KEYDOWN && event->type != K_EVENT_KEYUP))
        return true;
    // While ignore_key_events is set the arrow flags are not updated either, so a release in that
    // time leaves its flag as it was.
    if (ignore_key_events != 0)
        return false;
    const bool down = event->type == K_EVENT_KEYDOWN;
    // Presses and releases both set the arrow flags, so an arrow reads 1 from its key-down until
    // its key-up; repeated key-downs keep it 1.
    const uint16_t held = down ? 1 : 0;
    switch (event->keyCode) {
    case key_up:
        arrow_up_held = held;
        break;
    case key_left:
        arrow_left_held = held;
        break;
    case key_down:
        arrow_down_held = held;
        break;
    case key_right:
        arrow_right_held = held;
        break;
    default:
        break;
    }
    if (down) {
        // key_press_modifiers holds the event's modifiers only while handle_key_down runs and is
        // -1 otherwise; quit_key_pressed is set before the handler, so it already sees the Ctrl+Q
        // of this press.
        key_press_modifiers = event->modifiers;
        if (control_down() && event->keyCode == key_q)
            quit_key_pressed = 1;
        handle_key_down(static_cast<int32_t>(event->keyCode));
        key_press_modifiers = -1;
    }
    return false;
}

namespace {

// Where to start the game from: the program's own folder when the world's
// data lies beside it (as in every build), else where the builds put it.
std::string where_to_start()
{
    // A command line is offered only when the path has a slash past its first character and a
    // "Kelmor Files" folder beside the program: for /a/b/game with /a/b/Kelmor Files it gives cd
    // "/a/b" && ./game. A program at the root, or without the folder, gets the fixed text.
    const std::string program = platform::executable_path();
    const std::size_t slash = program.rfind('/');
    if (slash != std::string::npos && slash > 0 &&
        platform::is_folder((program.substr(0, slash + 1) + "Kelmor Files").c_str()))
        return "cd \"" + program.substr(0, slash) + "\" && ./" + program.substr(slash + 1);
    return "build-play/game after scripts/play, <build>/game after a build of your own";
}

} // namespace

bool game_can_start()
{
    // Folder, scenario header, then display: each failure reports through quit_with_error and the
    // later checks don't run.
    if (!platform::is_folder(data_folder)) {
        quit_with_error("no data folder: \"%s\" is not there; start the game from the folder that holds "
                        "\"Kelmor Files\" (%s)",
                        data_folder, where_to_start().c_str());
        return false;
    }
    if (!scenario_read_or_quit(read_scenario_header()))
        return false;
    std::string why;
    if (!KDesktop::StartVideo(why)) {
        quit_with_error("no display: %s; start the game on a desktop, or set DISPLAY to a running X server",
                        why.c_str());
        return false;
    }
    return true;
}

int game_main()
{
    // Stop signals are caught first, then every module is put back to its start state.
    platform::catch_stop_signals();
    reset_rules();
    reset_shell();
    install_presentation();
    set_picture_failure_handler(quit_for_picture_failures);
    set_clock_source(KTimer::GetMilliseconds);
    // The seed is the raw millisecond count cut to int16_t, so only its low 16 bits vary between
    // runs.
    game_srand(static_cast<int16_t>(KTimer::GetRawMilliseconds()));
    clear_script_instances();
    reset_interface();
    // The file paths are set before game_can_start, which checks data_folder.
    init_file_paths();
    // Nothing is shown, and no settings written, before the game has what it
    // needs to run.
    if (!game_can_start())
        return 1;
    // 1024 x 768 stands if KDesktop::GetSize leaves the values unchanged; load_settings is given
    // the desktop size.
    int desktop_width = 1024;
    int desktop_height = 768;
    KDesktop::GetSize(desktop_width, desktop_height);
    load_settings(desktop_width, desktop_height);
    if (quit_flag == 0) {
        open_game_window();
        if (quit_flag == 0) {
            init_game();
            init_sounds();
            // The quit check follows each run_game_frames call, so at least one call runs.
            do {
                run_game_frames();
            } while (quit_flag == 0 && !game_window->IsQuitRequested());
        }
    }
    // Reached on every path once the game could start, including a window that failed to open, so
    // the settings that failure changed are saved.
    KInputDevice::ShowPointer();
    shutdown_sounds();
    save_settings();
    // quit_failed decides the exit code: 1 after a failure, else 0.
    return quit_failed != 0 ? 1 : 0;
}
