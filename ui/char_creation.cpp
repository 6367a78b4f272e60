/*
 * Runs the character screen in three modes held in creation.kind: 0 creates a new lead character
 * by class and name, 1 spends a character's training points, and 3 shows a character and lets the
 * party order change. open_char_creation_window sets up the shared creation state and saves a
 * snapshot of the shown record in creation_char. handle_char_creation_click then routes OK, Cancel
 * and clicks to the helpers, which edit chars directly. close_char_creation_window applies the
 * result or, on cancel, restores the snapshot. Training runs in stages: base statistics, then owed
 * specializations, then skills.
 */
#include "ui/char_creation.h"
#include "ui/char_creation_tables.h"

#include <cstdio>
#include <cstring>

#include "gamelib/input_device.h"
#include "script/text_library.h"
#include "shell/sounds.h"
#include "ui/hints.h"
#include "ui/layout_rects.h"
#include "ui/query_window.h"
#include "ui/text_entry.h"
#include "ui/window_manager.h"
#include "view/graphics_files.h"
#include "view/particles.h"
#include "view/primitives.h"
#include "view/text_drawing.h"
#include "world/combat_rounds.h"
#include "world/equipment.h"
#include "world/game_modes.h"
#include "world/message_log.h"
#include "world/party.h"
#include "world/selection.h"
#include "world/status_effects.h"
#include "world/world_clocks.h"
#include "world/world_state.h"
#include "world/zone_entry.h"

// Shared screen state, reset by reset_char_creation and filled by open_char_creation_window; every
// helper below reads it.
creation_screen_state creation{};

using namespace creation_tables;

namespace {

constexpr int window_type = char_creation_window_type;
// Marks an empty entry in a character's traits array.
constexpr uint16_t no_trait = 0xFFFF;

struct class_info {
    const char* name;
    int16_t type;
    const char* default_name;
};
// Indexed by class number 0..3, the same index that shown_class derives from char_id.
constexpr class_info classes[creation_class_count] = {
    {"Blademaster", 1, "Tristram"},
    {"Shadowwalker", 6, "Raidon"},
    {"Shaman", 11, "Magda"},
    {"Sorceress", 16, "Cordelia"},
};

// Converts a rect relative to the creation window into screen coordinates by adding the window's
// top-left corner.
rect on_screen(const rect& r)
{
    const rect w = get_window_rect(window_type);
    return rect{static_cast<int16_t>(r.top + w.top), static_cast<int16_t>(r.left + w.left),
                static_cast<int16_t>(r.bottom + w.top), static_cast<int16_t>(r.right + w.left)};
}

void burst(const rect& r, int count = 20)
{
    spawn_particles(count, 1001, 20, 0, 32, 4, 11, on_screen(r));
}

void set_help(const char* text)
{
    std::snprintf(creation.help, sizeof creation.help, "%s", text);
}

char_record& shown()
{
    return chars[creation.character];
}

int shown_class()
{
    // Wraps char_id into 0..3 even when it is negative: -1 gives (-1 + 4) % 4 = 3.
    return (shown().char_id % 4 + 4) % 4;
}

void free_class_pictures()
{
    release_creation_pictures();
}

bool is_default_name(const char* name)
{
    // True for any class's default name, so choose_class can swap it without overwriting a name
    // the player typed.
    for (const class_info& c : classes)
        if (std::strcmp(name, c.default_name) == 0)
            return true;
    return false;
}

// Counts the specialization picks due at this level: one from level 5 with none taken, another
// from level 15 with fewer than two, and another from level 25 with fewer than three. Level 16
// with no traits owes 2; with one trait it owes 1.
int specializations_owed(const char_record& c)
{
    int filled = 0;
    for (uint16_t t : c.traits)
        filled += t != no_trait ? 1 : 0;
    int owed = 0;
    if (c.level > 4 && filled == 0)
        ++owed;
    if (c.level > 14 && filled < 2)
        ++owed;
    if (c.level > 24 && filled < 3)
        ++owed;
    return owed;
}

// Highlights the skill cells the shown character could raise right now, without writing a help
// message for the others.
void burst_raisable_cells()
{
    for (int cell = 0; cell < creation_skill_cells; ++cell)
        if (can_raise_skill(cell, skill_cell_stat(shown_class(), cell), false))
            burst(creation_skill_rects[cell], 10);
}

void enter_skill_stage(const char* help)
{
    creation.stage = 2;
    set_help(help);
    burst_raisable_cells();
}

// OK: true when the screen closed.
void press_ok()
{
    // Name rules are at least two characters and no leading or trailing space. Each failure only
    // sets help and leaves the screen open.
    if (creation.kind == 0) {
        const char* name = creation.name.text;
        const size_t n = std::strlen(name);
        if (n < 2) {
            set_help("Welcome to Kelmor! The name you have selected is too short. Make it longer and press the 'OK' "
                     "button.");
            return;
        }
        if (name[0] == ' ') {
            set_help("Welcome to Kelmor! Your name can't start with a space. Fix this and press the 'OK' button.");
            return;
        }
        if (name[n - 1] == ' ') {
            set_help("Welcome to Kelmor! Your name can't end with a space. Fix this and press the 'OK' button.");
            return;
        }
    } else if (creation.kind == 1) {
        // Training may be accepted with at most one skill point unspent. That point is saved in
        // creation_word and added back to skill_points the next time training opens.
        if (creation.stat_points > 0 || creation.specs_owed > 0 || creation.skill_points > 1) {
            set_help("You haven't finished training this character yet. Press the Cancel button if you want to do "
                     "training later.");
            return;
        }
        shown().creation_word = creation.skill_points;
    }
    play_sound(11, 255);
    close_char_creation_window(false);
}

void choose_class(int cls)
{
    play_sound(11, 255);
    // The name changes only if it is still some class's default.
    if (is_default_name(creation.name.text))
        set_text_field(&creation.name, classes[cls].default_name);
    // The class choice is applied to the lead character's type immediately. previous_class and a
    // zeroed cross_fade record the switch.
    chars[0].type = classes[cls].type;
    creation.previous_class = creation.chosen_class;
    creation.chosen_class = static_cast<int16_t>(cls);
    creation.cross_fade = 0;
    burst(class_buttons[cls]);
    free_class_pictures();
}

void raise_base_stat(int i)
{
    char_record& c = shown();
    play_sound(11, 255);
    // allowance caps how many points each statistic can take this session. It starts equal to the
    // points available, so one stat may take them all.
    --creation.allowance[i];
    --creation.stat_points;
    if (c.type >= 0)
        ++c.stats[i];
    recalc_max_health(c);
    burst(creation_stat_rects[i].plus);
    burst(creation_stat_rects[i].value);
    // When the last base point is spent in stage 0, the screen moves on to specializations if any
    // are owed, and otherwise straight to skills.
    if (creation.stat_points == 0 && creation.stage == 0) {
        if (creation.specs_owed == 0) {
            enter_skill_stage("You can now increase your skills (to the right). Click a skill to increase it. The "
                              "first time you train a skill costs two points.");
        } else {
            creation.stage = 1;
            set_help("Now choose a specialization (to the lower left). This will increase the skills in the left "
                     "column, the center column, or the right column.");
            for (const rect& r : spec_buttons)
                burst(r);
        }
    }
}

// Reverses raise_base_stat. training_clicks allows this only while the stat is above its value in
// the creation_char snapshot, so stats never drop below where the session began.
void lower_base_stat(int i)
{
    char_record& c = shown();
    play_sound(1, 255);
    ++creation.allowance[i];
    ++creation.stat_points;
    --c.stats[i];
    recalc_max_health(c);
    burst(creation_stat_rects[i].minus, 10);
}

void pick_specialization(int j)
{
    char_record& c = shown();
    play_sound(0, 255);
    burst(spec_buttons[j]);
    burst(spec_buttons[j], 10);
    --creation.specs_owed;
    // Fills the first empty trait slot; if all slots are taken, the last one is overwritten.
    int slot = char_trait_count - 1;
    for (int s = 0; s < char_trait_count; ++s)
        if (c.traits[s] == no_trait) {
            slot = s;
            break;
        }
    c.traits[slot] = static_cast<uint16_t>(j);
    creation.help[0] = 0;
    if (creation.specs_owed <= 0)
        enter_skill_stage("Now spend two points to increase your skills (to the right). Click a skill to increase "
                          "it. The first time you train a skill it costs two points.");
}

void raise_skill(int cell, int stat)
{
    char_record& c = shown();
    play_sound(0, 255);
    // Whether this is the first rank is read before the increment: a skill at 0 costs 2 points,
    // and later ranks cost 1.
    const bool first = get_stat(c, stat, true) == 0;
    creation.skill_points = static_cast<int16_t>(creation.skill_points - (first ? 2 : 1));
    ++c.stats[stat];
    recalc_max_health(c);
    burst(creation_skill_rects[cell]);
    burst(creation_skill_rects[cell], 10);
    if (creation.skill_points <= 0)
        set_help(first ? "You spend two skill points to train this skill for the first time. You have trained this "
                         "character. Press the 'OK' button to save the changes."
                       : "You spend a skill point to improve this skill. You have trained this character. Press the "
                         "'OK' button to save the changes.");
    else
        set_help(first ? "You spend two skill points to train this skill for the first time."
                       : "You spend a skill point to improve this skill.");
}

void lower_skill(int cell, int stat)
{
    char_record& c = shown();
    play_sound(1, 255);
    --c.stats[stat];
    // Refunds mirror raise_skill: dropping back to 0 returns 2 points and any other step returns
    // 1. For example, going from 1 to 0 refunds the 2 spent to reach 1.
    creation.skill_points = static_cast<int16_t>(creation.skill_points + (c.stats[stat] == 0 ? 2 : 1));
    burst(creation_skill_button_rects[cell], 10);
    creation.help[0] = 0;
}

// The nearest present party member before (step -1) or after (+1) the slot.
int party_neighbour(int slot, int step)
{
    // Walks from the slot in the given direction, skipping slots not in play; returns -1 if it
    // runs off either end.
    for (int s = slot + step; s >= 0 && s < party_slot_count; s += step)
        if (char_in_play(s))
            return s;
    return -1;
}

int present_party_members()
{
    int n = 0;
    for (int s = 0; s < party_slot_count; ++s)
        n += char_in_play(s) ? 1 : 0;
    return n;
}

void move_in_party(int step)
{
    play_sound(11, 255);
    if (game_mode == game_mode_combat) {
        set_help("You can't change the party order during combat.");
        return;
    }
    const int other = party_neighbour(creation.character, step);
    if (other < 0)
        return;
    // The screen follows the moved member to its new slot, so it keeps showing the same character.
    swap_char_slots(creation.character, other);
    creation.character = static_cast<int16_t>(other);
}

bool training_clicks(int x, int y)
{
    const int cls = shown_class();
    char_record& c = shown();
    for (int i = 0; i < creation_stat_rows; ++i) {
        // Stat + and - buttons work in every stage; specialization buttons work only in stage 1
        // and skill cells only in stage 2.
        if (rect_holds(creation_stat_rects[i].plus, x, y) && creation.stat_points > 0 && creation.allowance[i] > 0) {
            raise_base_stat(i);
            return true;
        }
        if (rect_holds(creation_stat_rects[i].minus, x, y) && c.stats[i] > creation_char.stats[i]) {
            lower_base_stat(i);
            return true;
        }
    }
    if (creation.stage == 1) {
        for (int j = 0; j < 3; ++j)
            if (rect_holds(spec_buttons[j], x, y)) {
                pick_specialization(j);
                return true;
            }
    }
    if (creation.stage == 2) {
        for (int cell = 0; cell < creation_skill_cells; ++cell) {
            const int stat = skill_cell_stat(cls, cell);
            // A click on a skill cell with points left is consumed even when the raise is refused;
            // can_raise_skill then shows why.
            if (creation.skill_points > 0 && rect_holds(creation_skill_rects[cell], x, y)) {
                if (can_raise_skill(cell, stat, true))
                    raise_skill(cell, stat);
                return true;
            }
            if (rect_holds(creation_skill_button_rects[cell], x, y) && c.stats[stat] > creation_char.stats[stat] &&
                can_lower_skill(cell, stat)) {
                lower_skill(cell, stat);
                return true;
            }
        }
    }
    return false;
}

} // namespace

const char* class_name(int cls)
{
    return cls >= 0 && cls < creation_class_count ? classes[cls].name : "";
}

int16_t class_creature_type(int cls)
{
    return cls >= 0 && cls < creation_class_count ? classes[cls].type : -1;
}

const char* class_default_name(int cls)
{
    return cls >= 0 && cls < creation_class_count ? classes[cls].default_name : "";
}

int skill_cell_stat(int cls, int cell)
{
    if (cls < 0 || cls >= creation_class_count || cell < 0 || cell >= creation_skill_cells)
        return 0;
    // Each class owns a block of 15 stat numbers starting at 10, so class 2 with offset 0 gives
    // 40. Out-of-range input returns 0.
    return 10 + 15 * cls + skill_offset[cell];
}

int32_t experience_for_next_level(int level)
{
    if (level >= party_level_cap)
        return -1;
    const int32_t l = level;
    // The base cost is 1300 per level below 4, and 1400 per level minus 300 from level 4 on. Each
    // threshold 9, 14, 19 and 24 then adds 100 per level from that threshold on. Level 10 gives
    // 13700 + 200 = 13900; level 20 gives 27700 + 1200 + 700 + 200 = 29800.
    int32_t xp = l < 4 ? l * 1300 : l * 1400 - 300;
    for (int from : {9, 14, 19, 24})
        if (l >= from)
            xp += (l - (from - 1)) * 100;
    return xp;
}

void open_char_creation_window(int kind, int c)
{
    // Only kinds 0, 1 and 3 with a valid party slot are accepted.
    if ((kind != 0 && kind != 1 && kind != 3) || c < 0 || c >= party_slot_count)
        return;
    const int16_t previous_mode = ui_mode;
    // The mode is switched before opening and put back if the window failed to open, so no
    // creation state is touched on failure.
    ui_mode = ui_mode_char_creation;
    open_window(window_type, big_window_rect.right, big_window_rect.bottom);
    if (!window_is_open(window_type)) {
        ui_mode = previous_mode;
        return;
    }
    creation.kind = static_cast<int16_t>(kind);
    // New-character creation always works on slot 0, after wiping every party slot below.
    creation.character = static_cast<int16_t>(kind == 0 ? 0 : c);
    creation.help[0] = 0;
    creation.stat_points = creation.skill_points = creation.specs_owed = 0;
    creation.stage = 0;
    for (int16_t& a : creation.allowance)
        a = 0;
    if (kind == 0) {
        set_help("Welcome to Kelmor! First, select one of the four character types to the left. Use the text box to "
                 "change your name. When you're ready, press the 'OK' button.");
        for (int s = 0; s < party_slot_count; ++s)
            reset_creature(chars[s]);
        creation.chosen_class = 0;
        creation.previous_class = -1;
        creation.cross_fade = 0;
        chars[0].type = classes[0].type;
        chars[0].training_points = 0;
        kelmor::copy_string(chars[0].name, classes[0].default_name);
        init_text_field(&creation.name, name_field.left, name_field.top, name_field.right, creation_name_max,
                        classes[0].default_name);
    }
    // Snapshot taken before any training points are moved. It is restored on cancel and serves as
    // the floor for lowering stats and skills.
    creation_char = chars[creation.character];
    if (kind == 1) {
        char_record& r = shown();
        set_help("You are now training this character. First, use the '+' buttons to increase a base statistic "
                 "(Strength, Dexterity, Etc.).");
        creation.stat_points = r.training_points;
        // Each training point is worth one stat point and two skill points, plus any single skill
        // point left from last time. The record's copies are zeroed here, and cancel gets them
        // back through the snapshot.
        creation.skill_points = static_cast<int16_t>(2 * r.training_points + r.creation_word);
        for (int16_t& a : creation.allowance)
            a = creation.stat_points;
        r.training_points = 0;
        r.creation_word = 0;
        creation.specs_owed = static_cast<int16_t>(specializations_owed(r));
        for (int i = 0; i < creation_stat_rows; ++i)
            burst(creation_stat_rects[i].plus);
    }
    clear_hints();
    assert_hint(get_window_rect(window_type), 0, false);
}

void close_char_creation_window(bool cancelled)
{
    // Does nothing unless the screen is open, so a second close is ignored.
    if (ui_mode != ui_mode_char_creation)
        return;
    ui_mode = ui_mode_none;
    reset_all_timers();
    close_window(window_type);
    free_class_pictures();
    if (creation.kind == 0 && !cancelled) {
        kelmor::copy_string(chars[0].name, creation.name.text);
        reset_world_state();
        reset_creature_anims();
        // An accepted new character takes the typed name, then the world state and creature
        // animations are reset before query window 8 opens.
        open_query_window(8, 0, "");
    }
    if (creation.kind == 1 && !cancelled) {
        // The flag index is 20 plus the slot. If that slot's flag in sdf_first_time_group is set,
        // flags 20..27 are all set to 2.
        const int index = 20 + creation.character;
        if (index >= sdf_index_count) {
            add_string_to_log("Error: Accessed out of range Stuff Done Flag.", log_kind_warning);
        } else if (get_sdf(sdf_first_time_group, index) != 0) {
            for (int i = 20; i <= 27; ++i)
                set_flag(sdf_first_time_group, i, 2);
        }
    }
    // Cancel restores the record saved at open, undoing every stat, skill, trait and
    // training-point change made during the session.
    if ((creation.kind == 1 || creation.kind == 3) && cancelled)
        chars[creation.character] = creation_char;
    reset_all_timers();
    clear_hints();
}

void handle_char_creation_click(int key, int x, int y)
{
    if (ui_mode != ui_mode_char_creation)
        return;
    // key -1 means a mouse click at (x, y), and 100 and 101 are the OK and Cancel keys. In mode 3
    // Cancel acts as OK, so that screen always closes as accepted.
    const bool click = key == -1;
    if (key == 100 || (key == 101 && creation.kind == 3) || (click && rect_holds(big_ok_rect, x, y))) {
        press_ok();
        return;
    }
    if ((key == 101 || (click && rect_holds(big_cancel_rect, x, y))) && creation.kind != 3) {
        play_sound(11, 255);
        close_char_creation_window(true);
        return;
    }
    if (!click)
        return;
    if (creation.kind == 0) {
        for (int cls = 0; cls < creation_class_count; ++cls)
            if (cls != creation.chosen_class && rect_holds(class_buttons[cls], x, y)) {
                choose_class(cls);
                return;
            }
    }
    if (creation.kind == 1 && training_clicks(x, y))
        return;
    // Reordering is offered only when at least two members are present.
    if (creation.kind == 3 && present_party_members() >= 2) {
        if (rect_holds(up_button, x, y)) {
            move_in_party(-1);
            return;
        }
        if (rect_holds(down_button, x, y)) {
            move_in_party(1);
            return;
        }
    }
    if (rect_holds(big_title_rect, x, y)) {
        play_sound(12, 255);
        open_text_entry(0, ui_mode, 1);
    }
}

bool can_raise_skill(int cell, int stat, bool report)
{
    if (cell < 0 || cell >= creation_skill_cells)
        return false;
    const char_record& c = shown();
    const int cls = shown_class();
    const int value = get_stat(c, stat, true);
    const char* reason = nullptr;
    // A prerequisite cell blocks the raise unless its skill is strictly above this skill's current
    // value; negative entries mean no prerequisite. Each later check runs only if no reason was
    // found yet.
    for (int p : skill_prereq[cell])
        if (p >= 0 && get_stat(c, skill_cell_stat(cls, p), true) <= value)
            reason = "You can't train in this skill until you increase the skills that lead up to it.";
    if (reason == nullptr && value >= skill_maximum[cell])
        reason = skill_maximum[cell] == 4 ? "The maximum value for this skill is 4."
                                          : "The maximum value for this skill is 8.";
    if (reason == nullptr && creation.skill_points <= 0)
        reason = "You don't have any skill points left.";
    if (reason == nullptr && value == 0 && creation.skill_points < 2)
        reason = "You need two points to buy the first level of a skill.";
    // report is false when only probing, as in burst_raisable_cells, so the help text is left
    // alone.
    if (reason != nullptr && report)
        set_help(reason);
    return reason == nullptr;
}

bool can_lower_skill(int cell, int stat)
{
    if (cell < 0 || cell >= creation_skill_cells)
        return false;
    const char_record& c = shown();
    const int cls = shown_class();
    const int value = get_stat(c, stat, true);
    // Refuses when any skill that lists this cell as a prerequisite is already at this skill's
    // value or higher. Together with can_raise_skill, this keeps each prerequisite at least as
    // high as the skills that depend on it.
    for (int above = 0; above < creation_skill_cells; ++above)
        for (int p : skill_prereq[above])
            if (p == cell && get_stat(c, skill_cell_stat(cls, above), true) >= value) {
                set_help("You can't lower this skill until you lower one of the skills just above it.");
                return false;
            }
    return true;
}

text_field* creation_name_field()
{
    // The name field is exposed for typing only in new-character mode, and only while it is
    // active.
    if (ui_mode != ui_mode_char_creation || creation.kind != 0 || creation.name.active == 0)
        return nullptr;
    return &creation.name;
}

void reset_char_creation()
{
    free_class_pictures();
    creation = creation_screen_state{};
    // -1 marks that there is no earlier class choice.
    creation.previous_class = -1;
}
