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

// 1 for a creature (0..229), 2 for a zone object (1000..1599), else 0.
int thing_id_kind(int t);

// The stuff-done flags (group 102) the selection and map clicks set the
// first time.
constexpr int sdf_first_time_group = 102;
constexpr int sdf_first_selection = 1;
constexpr int sdf_first_map_click = 2;
constexpr int sdf_first_party_click = 3;
