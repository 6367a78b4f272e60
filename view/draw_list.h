// The list of things to draw in order: characters, projectiles, zone
// objects, special effects, floor items, timed effects and the standing wall
// pieces of the terrain, in one depth-sorted list so that nearer things cover
// farther ones. Built after each world update, drawn back to front each
// frame. Also the glow halos and the arrows pointing to characters outside
// the game area.
#pragma once

#include <cstdint>

#include "world/rect.h"

struct projectile_record;
struct sfx_record;
struct effect_record;
struct creature_mark;

constexpr int draw_list_size = 1200;
constexpr int32_t draw_list_empty_key = 9000000;
constexpr int draw_list_swap_limit = 60000;

// Entry kinds (id / 1000); wall pieces have ids 100000 + x * 1000 + y.
constexpr int draw_kind_character = 7;
constexpr int draw_kind_projectile = 8;
constexpr int draw_kind_object = 9;
constexpr int draw_kind_sfx = 10;
constexpr int draw_kind_floor_item = 11;
constexpr int draw_kind_effect = 12;
constexpr int draw_kind_wall = 100;

// Rows of the depth key (key / 1,000,000).
constexpr int draw_row_flat_wall = 2;
constexpr int draw_row_effect = 4;
constexpr int draw_row_object = 6;
constexpr int draw_row_clear_item = 8;
constexpr int draw_row_standing = 9;
constexpr int draw_row_bubble = 10;

// The list: parallel tables and the count.
extern int32_t draw_list_id[draw_list_size];
extern int32_t draw_list_kind[draw_list_size];
extern int32_t draw_list_key[draw_list_size];
extern world_rect draw_list_rect[draw_list_size];
extern uint8_t draw_list_precise[draw_list_size];
extern int16_t draw_list_count;
// The thing under the pointer (set by the input each frame): a creature
// 0..229, an object 1000 + index, -1 none.
extern int16_t hover_thing;
// Set when a build ended with 1199 entries or more: later builds leave out
// every timed effect but missiles until the zone's sheets are reloaded.
extern uint8_t draw_list_full;
// Swaps the last sort made (for tests and the benchmark).
extern int32_t draw_list_last_swaps;

// Drawers of the things other parts of the view own (projectiles, special
// effects, timed effects, marks): the real drawers unless a test sets its
// own.
struct item_drawer_table {
    void (*projectile)(projectile_record& p);
    void (*sfx)(sfx_record& s);
    void (*effect)(effect_record& e);
    // front 0: the back pass of a mark (behind its owner), 1 the front pass.
    void (*mark)(creature_mark& m, int front, rect owner);
};
extern item_drawer_table item_drawers;
// Puts the real drawers back.
void reset_item_drawers();

// Fills and sorts the draw list after the world moved.
void build_draw_list();
// Refreshes the screen rectangles of everything in play from the world
// positions (the first step of a build).
void refresh_screen_rects();
// Sorts entries 0 .. count - 1 in place; gives the swaps made.
int32_t sort_draw_list();
// True when entry a must be drawn after entry b.
bool draw_order_before(int a, int b);
// Draws the entries in list order.
void draw_draw_list();

// Clears the flag that says the draw list overflowed.
void clear_draw_list_full();
// An empty list (start-up, the one reset).
void reset_draw_list();

// Halos of glowing objects and the light the characters carry.
void draw_object_glows();
// The halo sprite stretched over a rectangle, additively (full graphics
// detail only).
void draw_glow(float alpha, float red, float green, float blue, rect r);
// Arrows at the game area's edge toward party members and foes outside it.
void draw_offscreen_arrows();
// Whether the character has an arrow (in play, a party member or a foe the
// party sees, outside the game area): which of the eight and the point of
// the edge it is drawn at.
bool offscreen_arrow(int ch, int& arrow, int& x, int& y);
