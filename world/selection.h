// The party members the player has selected.
#pragma once

#include <cstdint>

constexpr int selection_size = 20;

// Selected characters in order, -1 empty.
extern int16_t selection_list[selection_size];

// Every entry -1.
void clear_selection_list();
void clear_selection();

// Whether c is listed.
bool char_is_selected(int c);

// c (0..229) joins the selection when it is not listed yet, is under the
// player's control, present and not an inactive party member: it takes the
// first empty entry and the world remembers a character was selected.
void add_to_selection(int c);

// An inactive party member (slots 0..7) becomes active again: "<name> is
// active again." goes to the log and the selection is compacted.
void reactivate_pc(int c);

// Drops entries whose character is not present, is dying or is inactive and
// closes the gaps; then, when some entry can still act, drops those not
// under the player's control.
void compact_selection();

// Some entry names a character that can act.
bool selection_is_valid();

// The first party slot 0..7 present and selected, else the first active
// party member.
int first_selected_pc();

// Selects every present character under the player's control; with centre,
// the view is centred on the first active party member when it is selected.
void select_whole_party(bool centre);
// A party member back on its feet joins the selection when the rest of
// those under the player's control are all selected (as the end of a fight
// leaves them) or nobody is; a narrower choice of the player's stays.
void rejoin_selection(int c);

// 1 for a creature (0..229), 2 for a zone object (1000..1599), else 0.
int thing_id_kind(int t);

// Hint states live in stuff-done group 102, one per hint: 0 not enabled, 1
// enabled or being shown, 2 or more seen (never shown again). The selection
// and map clicks mark first-time hints seen.
constexpr int sdf_first_time_group = 102;
constexpr uint8_t hint_state_seen = 2;
// The first selection of a character: a state no hint box uses.
constexpr int sdf_first_selection = 16;
// Clicking a creature not under the player's control: the hints that say a
// click on an enemy (6) or on the wolves (12) attacks it.
constexpr int sdf_hint_click_enemy = 6;
constexpr int sdf_hint_click_wolves = 12;

// Marks hint state n (0..79) seen; a state already past seen stays.
void mark_hint_seen(int n);
