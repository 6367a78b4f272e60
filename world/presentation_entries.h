// The entries of the presentation table, one each: its name and its function
// type. This list is the one place an entry is written; it is included (with
// PRESENTATION_ENTRY(name, type) defined) where something is made of every
// entry: the table's members, its silent version, the check that the shell
// installed them all, and the recorder of the tests.
// No include guard: it is meant to be included more than once.

// --- sounds -----------------------------------------------------------------
// Plays sound n at volume 0..255 (the sound setting applies).
PRESENTATION_ENTRY(play_sound, void(int n, int volume))
// Whether sound n is playing.
PRESENTATION_ENTRY(sound_is_playing, bool(int n))
// Plays sound n at map tile (x, y), quieter with distance from the party.
PRESENTATION_ENTRY(pc_heard_sound, void(int n, int x, int y))
// Queues sound n for the next world tick.
PRESENTATION_ENTRY(play_sound_delay, void(int n))
// Queues sound n at map tile (x, y) to play after `delay` ms.
PRESENTATION_ENTRY(pc_heard_sound_delay, void(int n, int x, int y, int delay))
// Plays the queued sounds that are due (32 ms world tick).
PRESENTATION_ENTRY(run_delayed_sounds, void())
// The first three delayed sounds dropped.
PRESENTATION_ENTRY(drop_first_delayed_sounds, void())
// Stops every looping sound.
PRESENTATION_ENTRY(stop_looping_sounds, void())
// Drops the loaded sounds not kept for good.
PRESENTATION_ENTRY(purge_sounds, void())
// The ambient delay cleared, then a step of the ambient sounds.
PRESENTATION_ENTRY(restart_ambient_sounds, void())

// --- bubbles, particles and effects -------------------------------------------
// A text bubble over a present character.
PRESENTATION_ENTRY(float_text, void(int ch, const char* text))
// A number bubble over a present character.
PRESENTATION_ENTRY(float_number, void(int ch, int n))
// A "%s%d%s" bubble (number -1: "%s%s") in colour 0..4 over a present
// character.
PRESENTATION_ENTRY(float_text_num, void(int number, int colour, int ch, const char* prefix, const char* suffix))
// A thing's text bubbles dropped.
PRESENTATION_ENTRY(clear_bubble_texts, void(int owner))
// Screen-space particles over an area.
PRESENTATION_ENTRY(spawn_particles, void(int count, int kind, int vertical_speed, int spin, int lifetime,
                                         int largest_delay, int picture, rect area))
// A burst of particles of a kind at each end of the Peace button.
PRESENTATION_ENTRY(peace_button_burst, void(int count, int kind))
// `count` special effects of type 0..255 at a thing's feet.
PRESENTATION_ENTRY(make_sfx_on, void(int thing, int type, int count, int mode))
// A special effect of a type at a world point in the first free effect
// record (none free: nothing).
PRESENTATION_ENTRY(create_sfx_at, void(int type, int32_t x, int32_t y))
// Effect records that follow a thing lose their owner.
PRESENTATION_ENTRY(release_sfx_owner, void(int thing))
// Frames of an animation kind (5 death, 7 hit) of a character's sprite;
// 0 when the sprite has none.
PRESENTATION_ENTRY(sprite_anim_frames, int(int ch, int anim_kind))
// The marker of a move order at a world point.
PRESENTATION_ENTRY(show_move_marker, void(int32_t x, int32_t y))

// --- hints and the mouseover box ----------------------------------------------
// The screen rectangle of a party slot's portrait (all zero when hidden).
PRESENTATION_ENTRY(roster_entry_rect, rect(int slot))
// Raises tutorial hint n next to an anchor rectangle.
PRESENTATION_ENTRY(assert_hint, void(rect anchor, int n, bool force))
// Tutorial hints that the active character's turn may raise.
PRESENTATION_ENTRY(check_turn_hints, void(int ch))
// The hint boxes' state cleared.
PRESENTATION_ENTRY(clear_hints, void())
// Adds a text line to the mouseover box.
PRESENTATION_ENTRY(add_mouseover_line, void(const char* text))
// The thing under the mouse found anew.
PRESENTATION_ENTRY(update_hover_thing, void())
// The thing under the mouse dropped.
PRESENTATION_ENTRY(clear_hover_thing, void())

// --- screens that scripts and the rules open ----------------------------------
// The conversation at the dialogue node with the tag; speaker -1 none.
PRESENTATION_ENTRY(begin_talk_mode, void(int speaker, int tag, bool exit_barred, int personality, const char* name))
// The inventory screen (selling 1 for the sale of items; sub-mode 0 plain,
// 1 container) at a world point.
PRESENTATION_ENTRY(open_inventory, void(int selling, int ch, int sub_mode, int shop, int32_t x, int32_t y))
// Shop 0..99 with a cost adjustment and its two texts.
PRESENTATION_ENTRY(begin_shop_mode, void(int shop, int cost_adjustment, const char* first, const char* second))
// The query window of a kind with its argument and text.
PRESENTATION_ENTRY(open_query_window, void(int kind, int arg, const char* text))
// The party choice: up to max_picks companions, one of them required (-1
// none).
PRESENTATION_ENTRY(open_party_pick_window, void(int max_picks, int required))
// Opens the yes/no box asking question `kind` (8: leave the zone).
PRESENTATION_ENTRY(open_confirm_window, void(int kind))
// The loading screen at percent 0..100 with a step's text and the hint.
PRESENTATION_ENTRY(draw_loading_screen, void(int percent, const char* text, const char* hint))
// The loading screen's two pictures freed.
PRESENTATION_ENTRY(free_loading_screen, void())

// --- the view -------------------------------------------------------------------
// The view centred on a world point.
PRESENTATION_ENTRY(set_view_center, void(int32_t x, int32_t y))
// The view's tile position taken from view_origin.
PRESENTATION_ENTRY(view_tile_from_origin, void())
// The list of things to draw, rebuilt after the world moved.
PRESENTATION_ENTRY(build_draw_list, void())
// The zone's sheets reloaded for the zone in play.
PRESENTATION_ENTRY(reload_zone_sheets, void(int load, int all))
// The sheets no longer used dropped.
PRESENTATION_ENTRY(purge_unused_sheets, void())
// World tick step: the ambience (bars, motes, weather).
PRESENTATION_ENTRY(ambient_tick, void())
// The 32 ms scroll tick: the drag rectangle, edge scrolling and the held
// arrow keys.
PRESENTATION_ENTRY(scroll_tick, void())
