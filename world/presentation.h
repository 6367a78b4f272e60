// What the rules ask the presentation to do: sounds, floating texts,
// particles, hints and the positions of things on screen. The rules never
// call the shell, the view or the interface directly; they call through this
// table, whose entries do nothing until the shell installs the real ones at
// start-up. Tests install recorders to check what the rules asked for.
#pragma once

#include <cstdint>

#include "world/rect.h"

struct presentation_calls {
    // Plays sound n at volume 0..255 (the sound setting applies).
    void (*play_sound)(int n, int volume);
    // Whether sound n is playing.
    bool (*sound_is_playing)(int n);
    // Plays sound n at map tile (x, y), quieter with distance from the party.
    void (*pc_heard_sound)(int n, int x, int y);
    // Queues sound n for the next world tick.
    void (*play_sound_delay)(int n);
    // Queues sound n at map tile (x, y) to play after `delay` ms.
    void (*pc_heard_sound_delay)(int n, int x, int y, int delay);
    // Plays the queued sounds that are due (32 ms world tick).
    void (*run_delayed_sounds)();
    // A text bubble over a present character.
    void (*float_text)(int ch, const char* text);
    // Screen-space particles over an area.
    void (*spawn_particles)(int count, int kind, int vertical_speed, int spin, int lifetime, int largest_delay,
                            int picture, rect area);
    // The screen rectangle of a party slot's portrait (all zero when hidden).
    rect (*roster_entry_rect)(int slot);
    // Raises tutorial hint n next to an anchor rectangle.
    void (*assert_hint)(rect anchor, int n, bool force);
    // Writes the settings record to the settings file (after a medal).
    void (*save_settings)();
    // A number bubble over a present character.
    void (*float_number)(int ch, int n);
    // A "%s%d%s" bubble (number -1: "%s%s") in colour 0..4 over a present
    // character.
    void (*float_text_num)(int number, int colour, int ch, const char* prefix, const char* suffix);
    // `count` special effects of type 0..255 at a thing's feet.
    void (*make_sfx_on)(int thing, int type, int count, int mode);
    // A special effect of a type at a world point in the first free effect
    // record (none free: nothing).
    void (*create_sfx_at)(int type, int32_t x, int32_t y);
    // Effect records that follow a thing lose their owner.
    void (*release_sfx_owner)(int thing);
    // Frames of an animation kind (5 death, 7 hit) of a character's sprite;
    // 0 when the sprite has none.
    int (*sprite_anim_frames)(int ch, int anim_kind);
    // Adds a text line to the mouseover box.
    void (*add_mouseover_line)(const char* text);

    // Screens and view changes that scripts ask for.
    // The conversation at the dialogue node with the tag; speaker -1 none.
    void (*begin_talk_mode)(int speaker, int tag, bool exit_barred, int personality, const char* name);
    // The inventory screen (selling 1 for the sale of items; sub-mode 0
    // plain, 1 container) at a world point.
    void (*open_inventory)(int selling, int ch, int sub_mode, int shop, int32_t x, int32_t y);
    // Shop 0..99 with a cost adjustment and its two texts.
    void (*begin_shop_mode)(int shop, int cost_adjustment, const char* first, const char* second);
    // The query window of a kind with its argument and text.
    void (*open_query_window)(int kind, int arg, const char* text);
    // The party choice: up to max_picks companions, one of them required
    // (-1 none).
    void (*open_party_pick_window)(int max_picks, int required);
    // The view centred on a world point.
    void (*set_view_center)(int32_t x, int32_t y);
    // The list of things to draw, rebuilt after the world moved.
    void (*build_draw_list)();
    // A thing's text bubbles dropped.
    void (*clear_bubble_texts)(int owner);
    // The hint boxes' state cleared.
    void (*clear_hints)();
    // Opens the yes/no box asking question `kind` (8: leave the zone).
    void (*open_confirm_window)(int kind);
    // The marker of a move order at a world point.
    void (*show_move_marker)(int32_t x, int32_t y);
    // Zone entry and the world clocks.
    // Stops every looping sound; drops the loaded sounds not kept for good;
    // steps the ambient sounds.
    void (*stop_looping_sounds)();
    void (*purge_sounds)();
    void (*restart_ambient_sounds)();  // the ambient delay cleared, then a step
    // The loading screen at percent 0..100 with a step's text and the hint;
    // its two pictures freed at the end.
    void (*draw_loading_screen)(int percent, const char* text, const char* hint);
    void (*free_loading_screen)();
    // The zone's sheets: reloaded for the zone in play; unused ones dropped.
    void (*reload_zone_sheets)(int load, int all);
    void (*purge_unused_sheets)();
    // World tick step: the ambience (bars, motes, weather).
    void (*ambient_tick)();
    // The 32 ms scroll tick: the drag rectangle, edge scrolling and the held
    // arrow keys.
    void (*scroll_tick)();
    // The thing under the mouse found anew; or dropped.
    void (*update_hover_thing)();
    void (*clear_hover_thing)();
    // The first three delayed sounds dropped.
    void (*drop_first_delayed_sounds)();
    // The view's tile position taken from view_origin.
    void (*view_tile_from_origin)();
    // Every present party member selected (0: also the leader).
    void (*select_whole_party)(int how);
    // The autosave before a zone change.
    void (*autosave)();
    // The scenario data file could not be read (a scenario_read value): a
    // missing or short file ends the program.
    void (*scenario_read_failed)(int result);
    // Play starts: the frame count restarts and the frame loop runs.
    void (*begin_play_frames)();
    // A burst of particles of a kind at each end of the Peace button.
    void (*peace_button_burst)(int count, int kind);
    // Tutorial hints that the active character's turn may raise.
    void (*check_turn_hints)(int ch);
};

// The table in use.
extern presentation_calls presentation;

// A table whose every entry does nothing (and answers false or an empty
// rectangle).
presentation_calls silent_presentation();

// Puts the do-nothing table back.
void reset_presentation();
