// Bodies of the built-in procedures that are built, and their tables by row.
// The dispatcher (builtin_dispatch.cpp) has checked the arguments against
// the row's signature and resolved the character of character procedures.
#include "script/builtin_support.h"
#include "script/builtins.h"
#include "script/dialogue.h"
#include "script/script_instances.h"
#include "world/message_log.h"
#include "world/byte_layout.h"
#include "world/world_state.h"
#include "world/zone_objects.h"

namespace {

// Set_state refuses 0 and 1.
constexpr int16_t lowest_settable_state = 2;

// --- Logging and notices ---

bool print_num(script_object&, const procedure_args& args, int)
{
    // One extra byte beyond a log line holds the terminator.
    char text[log_line_width + 1];
    KELMOR_FORMAT(text, "Debug Value: %d", proc_number_arg(args, 0));
    add_string_to_log(text, log_kind_normal);
    return false;
}

bool print_nums(script_object&, const procedure_args& args, int)
{
    // The three numbers are passed in order with 0 as the fourth value.
    log_debug_nums(proc_number_arg(args, 0), proc_number_arg(args, 1), proc_number_arg(args, 2), 0);
    return false;
}

bool print_str(script_object& script, const procedure_args& args, int)
{
    // The notice kind doubles as its colour: print_str always uses the normal kind, and
    // print_str_color takes it from its second argument.
    show_notice(proc_string_arg(script, args, 0), log_kind_normal);
    return false;
}

bool print_str_color(script_object& script, const procedure_args& args, int)
{
    show_notice(proc_string_arg(script, args, 0), proc_number_arg(args, 1));
    return false;
}

bool print_loc(script_object&, const procedure_args& args, int)
{
    char text[log_line_width + 1];
    KELMOR_FORMAT(text, "Debug location: %d %d", args.locs[0].x, args.locs[0].y);
    add_string_to_log(text, log_kind_normal);
    return false;
}

// print_big_str (S N S) and print_big_str_color (S N S N): "%s%d%s".
bool print_big_str(script_object& script, const procedure_args& args, int)
{
    // Rows 81 and 82 share this body; a number as fourth argument (the colour form) gives the
    // kind, anything else falls back to normal.
    char notice[sizeof notice_text];
    KELMOR_FORMAT(notice, "%s%d%s", proc_string_arg(script, args, 0), proc_number_arg(args, 1),
                  proc_string_arg(script, args, 2));
    const int16_t kind = args.kinds[3] == proc_arg_number ? proc_number_arg(args, 3) : log_kind_normal;
    show_notice(notice, kind);
    return false;
}

bool print_named_str(script_object& script, const procedure_args& args, int line)
{
    const int ch = resolve_char(script, proc_number_arg(args, 0));
    // An unresolvable character is reported and returns true, as end does.
    if (ch < 0) {
        builtin_error(script, " Error: Procedure call error in line ", line);
        return true;
    }
    char text[log_line_width + 1];
    KELMOR_FORMAT(text, "%s %s", name_of(chars[ch]).c_str(), proc_string_arg(script, args, 1));
    add_string_to_log(text, log_kind_normal);
    return false;
}

// A string without text (a variable never given one) is refused.
bool set_top_string(script_object& script, const procedure_args& args, int line)
{
    const char* text = proc_string_or_null(script, args, 0);
    if (text == nullptr) {
        builtin_error(script, " Error: Procedure call error in line ", line);
        return true;
    }
    set_second_notice(text);
    return false;
}

// --- The run and the script's state ---

bool end(script_object&, const procedure_args&, int)
{
    // Returning true is what distinguishes end; error paths elsewhere in this table return true
    // too.
    return true;
}

// Used for rows 24 and 41, which are accepted but have no effect.
bool does_nothing(script_object&, const procedure_args&, int)
{
    return false;
}

bool set_state(script_object& script, const procedure_args& args, int line)
{
    const int16_t state = proc_number_arg(args, 0);
    // A refused state is logged, but it returns false, so the script goes on; a state set
    // successfully returns true, as end does.
    if (state < lowest_settable_state) {
        log_script_sentence(script, "Error: Can't use set_state with value below 2.", line, log_kind_normal);
        return false;
    }
    set_script_owner_state(script, state);
    return true;
}

// --- Flags, items, coins, quests, zones ---

bool set_flag_proc(script_object& script, const procedure_args& args, int line)
{
    const int16_t group = proc_number_arg(args, 0);
    const int16_t index = proc_number_arg(args, 1);
    // Group and index are checked before anything is written; flag_value_kept then settles the
    // value, given the line for its own reports.
    if (!kelmor::in_range(group, 0, sdf_group_count - 1) || !kelmor::in_range(index, 0, sdf_index_count - 1)) {
        builtin_error(script, " Error: Bad SDF parameters in line ", line);
        return true;
    }
    set_flag(group, index, flag_value_kept(script, proc_number_arg(args, 2), line));
    return false;
}

bool inc_flag_proc(script_object&, const procedure_args& args, int)
{
    // Unlike set_flag_proc, the arguments are passed to inc_flag without checks here.
    inc_flag(proc_number_arg(args, 0), proc_number_arg(args, 1), proc_number_arg(args, 2));
    return false;
}

bool set_spec_item_proc(script_object&, const procedure_args& args, int)
{
    set_spec_item(proc_number_arg(args, 0), proc_number_arg(args, 1));
    return false;
}

bool change_coins_proc(script_object&, const procedure_args& args, int)
{
    const int16_t amount = proc_number_arg(args, 0);
    char text[log_line_width + 1];
    // The message shows the magnitude: -5 gives "You pay 5 coins." and 5 gives "You gain 5 coins."
    if (amount < 0)
        KELMOR_FORMAT(text, "You pay %d coins.", -amount);
    else
        KELMOR_FORMAT(text, "You gain %d coins.", amount);
    // Zero logs nothing, yet change_coins still gets called with it.
    if (amount != 0)
        add_string_to_log(text, log_kind_normal);
    change_coins(amount);
    return false;
}

bool toggle_quest_proc(script_object&, const procedure_args& args, int)
{
    toggle_quest(proc_number_arg(args, 0), proc_number_arg(args, 1));
    return false;
}

// The five values fill a free mark in the order of its fields: x, y, first
// word, second word, quest number. A quest number outside -1..299 is
// refused: a mark naming no quest could not be loaded from a saved game.
bool mark_quest_dest(script_object& script, const procedure_args& args, int line)
{
    // Only the quest number is checked; x, y and both words are stored as given.
    if (!kelmor::in_range(proc_number_arg(args, 4), -1, quest_count - 1)) {
        builtin_error(script, " Error: Procedure call error in line ", line);
        return true;
    }
    // A slot whose quest is -1 is free, and only the first free one is filled. When none is free
    // nothing is stored and the run still goes on.
    for (int i = 0; i < quest_mark_count; ++i) {
        if (world.quest_mark_quest[i] != -1)
            continue;
        world.quest_marks[i] = quest_mark_point{proc_number_arg(args, 0), proc_number_arg(args, 1)};
        // The words are taken raw from args.values rather than through proc_number_arg.
        world.quest_mark_word1[i] = args.values[2];
        world.quest_mark_word2[i] = args.values[3];
        world.quest_mark_quest[i] = proc_number_arg(args, 4);
        break;
    }
    return false;
}

bool remove_quest_mark(script_object&, const procedure_args& args, int)
{
    // Every mark whose x, y and first word all match is cleared, not only the first, and setting
    // its quest to -1 makes the slot free for mark_quest_dest.
    for (int i = 0; i < quest_mark_count; ++i) {
        if (world.quest_marks[i].x != proc_number_arg(args, 0) || world.quest_marks[i].y != proc_number_arg(args, 1) ||
            world.quest_mark_word1[i] != args.values[2])
            continue;
        world.quest_marks[i] = quest_mark_point{0, 0};
        world.quest_mark_word1[i] = 0;
        world.quest_mark_word2[i] = 0;
        world.quest_mark_quest[i] = -1;
    }
    return false;
}

bool change_crime_level_proc(script_object&, const procedure_args& args, int)
{
    change_crime_level(proc_number_arg(args, 0));
    return false;
}

// The zone number 65535 names the current zone.
bool close_zone(script_object&, const procedure_args& args, int)
{
    // The raw argument value is passed, with 1 to close the zone, where clear_zone passes 0.
    close_or_clear_zone(args.values[0], 1);
    return false;
}

bool clear_zone(script_object&, const procedure_args& args, int)
{
    close_or_clear_zone(args.values[0], 0);
    return false;
}

bool change_world_map(script_object&, const procedure_args& args, int)
{
    world.travel_map_region = args.values[0];
    // Each change adds 15, and the count wraps within 16 bits.
    world.travel_map_changes = static_cast<uint16_t>(world.travel_map_changes + 15);
    return false;
}

bool set_kelmor_mode(script_object&, const procedure_args& args, int)
{
    world.party_test = args.values[0];
    return false;
}

// --- Creature groups ---

bool clear_group(script_object&, const procedure_args&, int)
{
    // Rebuilding all creature groups is how a group gets cleared.
    build_creature_groups();
    return false;
}

// (group, character)
bool add_char_to_group_proc(script_object& script, const procedure_args& args, int)
{
    add_char_to_group(proc_number_arg(args, 0), resolve_char(script, proc_number_arg(args, 1)));
    return false;
}

bool remove_char_from_group_proc(script_object& script, const procedure_args& args, int)
{
    remove_char_from_group(proc_number_arg(args, 0), resolve_char(script, proc_number_arg(args, 1)));
    return false;
}

// (group, first slot, last slot)
bool add_range_to_group(script_object&, const procedure_args& args, int)
{
    // Both slot bounds are inclusive: 3 and 5 add slots 3, 4 and 5, and a first slot above the
    // last adds nothing.
    const int group = proc_number_arg(args, 0);
    for (int ch = proc_number_arg(args, 1); ch <= proc_number_arg(args, 2); ++ch)
        add_char_to_group(group, ch);
    return false;
}

// --- Character setters (through the character front end) ---

// An object argument: `me` in an object script is its owner.
int object_arg(const script_object& script, const procedure_args& args, int i)
{
    // Only -1 in an object script becomes the owner; elsewhere -1 is passed on unchanged.
    const int16_t v = proc_number_arg(args, i);
    return v == -1 && script.kind == script_kind_object ? script.owner : v;
}

bool kill_object_proc(script_object& script, const procedure_args& args, int)
{
    kill_object(object_arg(script, args, 0), proc_number_arg(args, 1));
    return false;
}

bool set_object_blockage_proc(script_object& script, const procedure_args& args, int)
{
    set_object_blockage(object_arg(script, args, 0), proc_number_arg(args, 1));
    return false;
}

// Object scripts only (the dispatcher checks): the owner's walk damage in
// six-sided dice, kept within 0..255.
bool set_walk_damage(script_object& script, const procedure_args& args, int)
{
    // When no object matches the owner, nothing changes. Clamping keeps the byte meaningful: 300
    // gives 255 and -4 gives 0.
    if (zone_object* o = zone_object_at(script.owner)) {
        const int16_t dice = proc_number_arg(args, 0);
        o->walk_damage = static_cast<uint8_t>(dice < 0 ? 0 : dice > 255 ? 255 : dice);
    }
    return false;
}

bool set_obj_tool_difficulty(script_object& script, const procedure_args& args, int)
{
    // A negative difficulty wraps when stored in 16 bits.
    if (zone_object* o = zone_object_at(object_arg(script, args, 0)))
        o->tool_difficulty = static_cast<uint16_t>(proc_number_arg(args, 1));
    return false;
}

// In these character steps argument 0 is the character the dispatcher resolved into c, so each
// setter reads its value from argument 1.
void give_char_message(script_object&, char_record& c, const procedure_args& args, int)
{
    c.current_message = proc_number_arg(args, 1);
}

void set_courage(script_object&, char_record& c, const procedure_args& args, int)
{
    c.courage = proc_number_arg(args, 1);
}

void set_strategy(script_object&, char_record& c, const procedure_args& args, int)
{
    c.strategy = proc_number_arg(args, 1);
}

void set_aggression(script_object&, char_record& c, const procedure_args& args, int)
{
    c.aggression = proc_number_arg(args, 1);
}

void set_summon_level(script_object&, char_record& c, const procedure_args& args, int)
{
    c.summon_counter = proc_number_arg(args, 1);
}

void set_char_unkillable(script_object&, char_record& c, const procedure_args& args, int)
{
    c.cannot_die = proc_number_arg(args, 1);
}

void set_walk_speed(script_object&, char_record& c, const procedure_args& args, int)
{
    c.walk_speed = proc_number_arg(args, 1);
}

// The always-active switch: the creature's script runs however far the
// party is.
void set_act_at_dist(script_object&, char_record& c, const procedure_args& args, int)
{
    // The raw argument value is stored, not the one from proc_number_arg.
    c.engaged = args.values[1];
}

// Dialogue node code: the paragraphs shown and the hub node's tag.
bool add_string_proc(script_object&, const procedure_args& args, int)
{
    add_string(proc_number_arg(args, 0));
    return false;
}

bool remove_string_proc(script_object&, const procedure_args& args, int)
{
    remove_string(proc_number_arg(args, 0));
    return false;
}

bool clear_strings_proc(script_object&, const procedure_args&, int)
{
    clear_strings();
    return false;
}

bool change_tag_proc(script_object&, const procedure_args& args, int)
{
    // The tag is narrowed to 16 bits when stored.
    wanted_dialogue_tag = static_cast<uint16_t>(proc_number_arg(args, 0));
    return false;
}

// Rows pair a procedure number with its body, and several numbers share one body, such as 42 and
// 60, 90 and 135, and 92 and 93.
constexpr body_row<procedure_body> procedure_list[] = {
    {0, print_num},
    {1, print_nums},
    {2, print_str},
    {3, print_str_color},
    {4, print_loc},
    {5, end},
    {8, set_spec_item_proc},
    {10, set_state},
    {24, does_nothing},  // set_terrain_string_range
    {40, change_world_map},
    {41, does_nothing},  // run_prison
    {42, set_flag_proc},  // sf
    {53, close_zone},
    {60, set_flag_proc},
    {61, clear_group},
    {62, add_char_to_group_proc},
    {63, remove_char_from_group_proc},
    {65, kill_object_proc},
    {80, set_object_blockage_proc},
    {81, print_big_str},
    {82, print_big_str},  // print_big_str_color
    {87, change_crime_level_proc},
    {90, add_string_proc},
    {91, remove_string_proc},
    {92, clear_strings_proc},
    {93, clear_strings_proc},  // cs
    {101, inc_flag_proc},
    {103, toggle_quest_proc},
    {135, add_string_proc},  // as
    {136, remove_string_proc},  // rs
    {104, change_coins_proc},
    {111, add_range_to_group},
    {112, clear_zone},
    {117, print_named_str},
    {120, set_walk_damage},
    {126, set_obj_tool_difficulty},
    {149, mark_quest_dest},
    {150, remove_quest_mark},
    {151, change_tag_proc},
    {152, set_kelmor_mode},
    {158, set_top_string},
};

constexpr body_row<character_step_body> character_list[] = {
    {70, give_char_message}, {73, set_courage},         {74, set_strategy},    {75, set_aggression},
    {96, set_summon_level},  {97, set_char_unkillable}, {99, set_walk_speed},  {115, set_act_at_dist},
};

} // namespace

// Built once when the program starts: this file's rows come first, then add_body_rows adds
// world_procedure_rows to the same table.
std::array<procedure_body, procedure_rows> procedures = [] {
    auto table = make_body_table<procedure_body, procedure_rows>(procedure_list);
    add_body_rows(table, world_procedure_rows);
    return table;
}();
// Built the same way from the character rows here plus character_step_rows.
std::array<character_step_body, procedure_rows> character_procedures = [] {
    auto table = make_body_table<character_step_body, procedure_rows>(character_list);
    add_body_rows(table, character_step_rows);
    return table;
}();
