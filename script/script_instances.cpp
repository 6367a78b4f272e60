/*
 * Keeps the script records of creatures, zone objects, the zone and the zone dialogue in global
 * slots, creates them from script files, runs them in their owner's current or a chosen state, and
 * frees them. Creating a creature, object or zone script frees the slot's old record, reads the
 * file through make_script, sets the owner's state to state_init, runs that state once and then
 * moves an owner still in it on to state_start. Every run passes script_ready, then find_state
 * locates the state's first token in the prepared program, then run_script starts there. A record
 * is deleted here only when free_script_after_run returns false; the slot is nulled either way.
 */
#include "script/script_instances.h"

#include "script/dialogue.h"

#include <cstring>
#include <new>

#include "script/dialogue.h"
#include "script/expression.h"
#include "script/interpreter.h"
#include "script/keywords.h"
#include "script/script_program.h"
#include "script/text_library.h"
#include "script/tokenizer.h"
#include "world/byte_layout.h"
#include "world/game_modes.h"
#include "world/message_log.h"
#include "world/party_view.h"
#include "world/status_effects.h"
#include "world/world_state.h"

// Indexed by character slot; null when the slot has no script or its creation failed.
script_object* creature_scripts[char_count];
// Indexed by zone object index, with the same null rule as the creature slots.
script_object* object_scripts[zone_object_count];
script_object* zone_script = nullptr;
script_object* zone_dialogue_script = nullptr;

namespace {

// What differs between the three kinds of script that run in states.
struct script_flavour {
    // script_ready treats a record of any other kind as an invalid script.
    uint16_t kind;
    // Token 0 must be this definer and token 1 a semicolon, or the header is bad.
    int16_t header;                // block definer of the first token
    const char* invalid;           // the script has no tokens or the wrong kind
    const char* bad_header;        // while running
    const char* bad_header_start;  // right after creation
};

const script_flavour zone_flavour{script_kind_zone, bd_beginzonescript, " Error: Tried to run invalid zone script.",
                                  " Error: Zone file bad header.", " Error: Zone file bad header."};
const script_flavour creature_flavour{script_kind_creature, bd_begincreaturescript,
                                      " Error: Tried to run invalid creature script.",
                                      " Error: Creature file bad header.", " Error: Creature script bad header."};
const script_flavour object_flavour{script_kind_object, bd_beginobjectscript,
                                    " Error: Tried to run invalid object script", " Error: Object file bad header.",
                                    " Error: Object file bad header."};

// Line -1 goes to the log with the message; once failed is set, script_ready skips the script
// silently on every later run.
void mark_failed(script_object& script, const char* message)
{
    log_script_error(script, message, -1);
    script.failed = 1;
}

// "<name>.txt" (or another ending) of a script name kept to 15 characters.
void script_file_name(char (&out)[script_name_size], const char* name, const char* ending)
{
    // A null name gives just the ending.
    char base[script_base_name_length + 1];
    kelmor::copy_string(base, name != nullptr ? name : "");
    KELMOR_FORMAT(out, "%s%s", base, ending);
}

// A script that could not be read has no tokens. It is not marked failed
// yet: its first run reports it as an invalid script and marks it then.
bool read_script(script_object& script, const char* file, uint16_t kind)
{
    if (tokenize_script(script, file, kind))
        return true;
    // Leaving failed clear lets the first run reach the tokens check and report the script as
    // invalid.
    script.failed = 0;
    return false;
}

// A new script read from its file as `kind`, owned by `owner`. A failed read
// still gives the record, without tokens.
script_object* make_script(const char* name, const char* ending, uint16_t kind, int16_t owner)
{
    // With nothrow a failed allocation gives null, which each create function reports instead of
    // throwing.
    script_object* script = new (std::nothrow) script_object;
    if (script == nullptr)
        return nullptr;
    init_script(*script);
    char file[script_name_size];
    script_file_name(file, name, ending);
    read_script(*script, file, kind);
    // Kind and owner are written after the read, so whatever the read leaves in them is replaced.
    script->kind = kind;
    script->owner = owner;
    return script;
}

// A null owner lookup counts as gone; an object is there only while its type is 0 or more; the
// zone and any other kind always pass.
bool owner_valid(const script_object& script)
{
    if (script.kind == script_kind_creature) {
        const char_record* c = char_at(script.owner);
        return c != nullptr && creature_is_active(*c);
    }
    if (script.kind == script_kind_object) {
        const zone_object* o = zone_object_at(script.owner);
        return o != nullptr && o->type >= 0;
    }
    return true;
}

// The state word of a script's owner (character, object or the zone).
int16_t owner_state(uint16_t kind, int16_t owner)
{
    // A missing creature or object reads as state 0.
    if (kind == script_kind_creature) {
        const char_record* c = char_at(owner);
        return c != nullptr ? c->script_state : 0;
    }
    if (kind == script_kind_object) {
        const zone_object* o = zone_object_at(owner);
        return o != nullptr ? static_cast<int16_t>(o->script_state) : 0;
    }
    return static_cast<int16_t>(world.zone_script_state);
}

void set_owner_state(uint16_t kind, int16_t owner, int16_t state)
{
    // A missing owner gets nothing written.
    if (kind == script_kind_creature) {
        if (char_record* c = char_at(owner))
            c->script_state = state;
    } else if (kind == script_kind_object) {
        if (zone_object* o = zone_object_at(owner))
            o->script_state = static_cast<uint16_t>(state);
    } else {
        world.zone_script_state = static_cast<uint16_t>(state);
    }
}

// The checks every kind shares before a state is looked up: a failed script
// is skipped; one that cannot run (no tokens, another kind, a bad header) is
// reported once and marked failed; an owner no longer there runs nothing.
bool script_ready(script_object& script, const script_flavour& flavour, bool just_created)
{
    // Checked first so a failed script is not reported again.
    if (script.failed)
        return false;
    if (script.kind != flavour.kind || script.tokens == nullptr || script.token_count <= 0) {
        mark_failed(script, flavour.invalid);
        return false;
    }
    // A gone owner is not marked failed, so the script can run again once the owner check passes.
    if (!owner_valid(script))
        return false;
    if (!token_is_value(script, 0, token_block_definer, static_cast<uint16_t>(flavour.header)) ||
        !token_is(script, 1, token_semicolon)) {
        mark_failed(script, just_created ? flavour.bad_header_start : flavour.bad_header);
        return false;
    }
    return true;
}

const script_flavour& flavour_of(const script_object& script)
{
    if (script.kind == script_kind_creature)
        return creature_flavour;
    if (script.kind == script_kind_object)
        return object_flavour;
    return zone_flavour;
}

// Runs the script in its owner's current state.
void run_in_current_state(script_object& script, const script_flavour& flavour, bool just_created)
{
    if (!script_ready(script, flavour, just_created))
        return;
    const int16_t state = owner_state(script.kind, script.owner);
    const int32_t first = find_state(script, state);
    // find_state may already have marked the script failed (no body declared), so this message is
    // added only when it has not.
    if (first < 0) {
        if (!script.failed) {
            char message[48];
            KELMOR_FORMAT(message, " Error: State not found - %d.", state);
            mark_failed(script, message);
        }
        return;
    }
    run_script(script, first);
}

void run_by_kind(script_object& script)
{
    run_in_current_state(script, flavour_of(script), false);
}

// Runs state `state` once and puts the owner's old state back unless the
// script chose a new one. The caller has checked the owner. The state words
// are read from the owner afterwards, never from the record, which a run may
// have freed.
bool run_chosen_state(script_object* script, int16_t state)
{
    // The state is found before anything changes, so an unknown state leaves the owner's state
    // alone and gives false.
    if (script == nullptr || !script_ready(*script, flavour_of(*script), false) || find_state(*script, state) < 0)
        return false;
    // Copied out before the run because the run may free the record.
    const uint16_t kind = script->kind;
    const int16_t owner = script->owner;
    const int16_t kept = owner_state(kind, owner);
    set_owner_state(kind, owner, state);
    run_by_kind(*script);
    // Example: owner in state 5, chosen state 9: the owner is set to 9 and run; if it is still 9
    // afterwards it goes back to 5, but if the script set 12 it stays 12.
    if (owner_state(kind, owner) == state)
        set_owner_state(kind, owner, kept);
    return true;
}

// After creation: a script still in state 0 goes on in state 2.
void leave_state_zero(uint16_t kind, int16_t owner)
{
    if (owner_state(kind, owner) == state_init)
        set_owner_state(kind, owner, state_start);
}

} // namespace

// Only forgets the pointers, including the text libraries; nothing is freed.
void clear_script_instances()
{
    for (auto& p : creature_scripts)
        p = nullptr;
    for (auto& p : object_scripts)
        p = nullptr;
    zone_script = nullptr;
    zone_dialogue_script = nullptr;
    for (auto& p : text_libraries)
        p = nullptr;
}

void free_script_instance(script_object*& script)
{
    if (script == nullptr)
        return;
    // The slot is nulled in both cases, so the caller's pointer never outlives this call.
    if (!free_script_after_run(script)) {
        free_script_contents(*script);
        delete script;
    }
    script = nullptr;
}

void free_all_scripts()
{
    for (auto& p : creature_scripts)
        free_script_instance(p);
    for (auto& p : object_scripts)
        free_script_instance(p);
    free_script_instance(zone_script);
    free_script_instance(zone_dialogue_script);
    // Dialogue texts and text libraries go with the scripts.
    free_dialogue_texts();
    free_all_text_libraries();
}

void create_zone_ai(const char* zone_script_name)
{
    // The old script is freed even when the new name is null or the null zone script name, leaving
    // the zone without a script.
    free_script_instance(zone_script);
    if (zone_script_name == nullptr || std::strcmp(zone_script_name, null_zone_script_name) == 0)
        return;
    const auto zone = static_cast<int16_t>(world.current_zone_index);
    script_object* script = make_script(zone_script_name, ".txt", script_kind_zone, zone);
    if (script == nullptr) {
        report_script_error("Error: Couldn't create an AI for zone. Script: ", zone_script_name, "", "", -1, "",
                            log_kind_normal);
        return;
    }
    zone_script = script;
    // The state is set to state_init before the first run, so creation always runs that state
    // first.
    world.zone_script_state = state_init;
    run_zone_state();
    leave_state_zero(script_kind_zone, zone);
}

void create_creature_ai(int slot)
{
    char_record* c = char_at(slot);
    if (c == nullptr)
        return;
    // Freed before the active check, so an inactive creature or one with no script name loses its
    // old script.
    free_script_instance(creature_scripts[slot]);
    if (!creature_is_active(*c) || c->script_name[0] == 0)
        return;
    script_object* script = make_script(c->script_name, ".txt", script_kind_creature, static_cast<int16_t>(slot));
    if (script == nullptr) {
        report_script_error("Error: Couldn't create an AI for creature ", "", "", "", slot, "", log_kind_normal);
        return;
    }
    creature_scripts[slot] = script;
    c->script_state = state_init;
    // The only difference from run_creature_state is the bad-header message reported right after
    // creation.
    start_creature_script(*script);
    leave_state_zero(script_kind_creature, static_cast<int16_t>(slot));
}

void create_object_ai(int index)
{
    zone_object* o = zone_object_at(index);
    if (o == nullptr)
        return;
    free_script_instance(object_scripts[index]);
    // A removed object (negative type) or one with an empty name gets no script.
    if (o->type < 0 || o->name[0] == 0)
        return;
    script_object* script = make_script(o->name, ".txt", script_kind_object, static_cast<int16_t>(index));
    if (script == nullptr) {
        report_script_error("Error: Couldn't create an AI for object ", "", "", "", index, "", log_kind_normal);
        return;
    }
    object_scripts[index] = script;
    o->script_state = state_init;
    run_object_state(*script);
    leave_state_zero(script_kind_object, static_cast<int16_t>(index));
}

void load_zone_dialogue(const char* zone_script_name)
{
    free_script_instance(zone_dialogue_script);
    free_dialogue_texts();
    if (zone_script_name == nullptr || std::strcmp(zone_script_name, null_zone_script_name) == 0)
        return;
    // The ending is appended straight to the name, so a zone script "keep" gives "keepdlg.txt";
    // the owner -1 is never looked up by the state functions, which this kind does not use.
    script_object* script = make_script(zone_script_name, "dlg.txt", script_kind_dialogue, -1);
    if (script == nullptr) {
        add_string_to_log("Error: Couldn't create a zone dialogue script.", log_kind_normal);
        return;
    }
    zone_dialogue_script = script;
    // Parsed right after the record is stored in its slot.
    parse_dialogue_script();
}

bool reload_script(script_object& script)
{
    // The pointers of a saved image are stale addresses: drop them unfreed.
    script.tokens = nullptr;
    script.token_count = 0;
    script.program = nullptr;
    for (auto& p : script.string_literals)
        p = nullptr;
    for (auto& p : script.str_var_values)
        p = nullptr;
    char name[script_name_size];
    // Copied because read_script refills this same record, and the last byte is forced to NUL
    // since the saved name need not be terminated.
    std::memcpy(name, script.name, sizeof name);
    name[script_name_size - 1] = 0;
    const uint16_t kind = script.kind;
    const int16_t owner = script.owner;
    const bool ok = read_script(script, name, kind);
    // Kind and owner are put back after the read, as in make_script.
    script.kind = kind;
    script.owner = owner;
    return ok;
}

void run_zone_state()
{
    if (zone_script != nullptr)
        run_in_current_state(*zone_script, zone_flavour, false);
}

void start_creature_script(script_object& script)
{
    run_in_current_state(script, creature_flavour, true);
}

void run_creature_state(script_object& script)
{
    run_in_current_state(script, creature_flavour, false);
}

void run_object_state(script_object& script)
{
    run_in_current_state(script, object_flavour, false);
}

bool run_char_script_state(int ch, int16_t state)
{
    const char_record* c = char_at(ch);
    // Only a present creature with a script can run a chosen state.
    if (c == nullptr || !creature_is_present(*c) || creature_scripts[ch] == nullptr)
        return false;
    // While talking only state_dead may run.
    if (ui_mode == ui_mode_talking && state != state_dead)
        return false;
    return run_chosen_state(creature_scripts[ch], state);
}

bool run_object_script_state(int object, int16_t state)
{
    const zone_object* o = zone_object_at(object);
    // An object whose own state is above 0 runs no chosen state.
    if (o == nullptr || o->type < 0 || o->state > 0 || object_scripts[object] == nullptr)
        return false;
    return run_chosen_state(object_scripts[object], state);
}

bool run_zone_script_state(int16_t state)
{
    return run_chosen_state(zone_script, state);
}

void run_creature_script_turn(int ch)
{
    char_record* c = char_at(ch);
    if (c == nullptr || !creature_is_present(*c))
        return;
    // On layer 1 the cell must lie in 0..127 on both axes before region_map is indexed, and its
    // region must match the party's.
    if (world.current_layer == 1 &&
        (!kelmor::in_range(c->pos.cell_x, 0, 127) || !kelmor::in_range(c->pos.cell_y, 0, 127) ||
         region_map[c->pos.cell_x][c->pos.cell_y] != party_region()))
        return;
    // Dazed or stunned creatures lose their turn only in exploring mode.
    if (game_mode == game_mode_exploring && (c->status[status_dazed] > 0 || c->status[status_stunned] > 0))
        return;
    // An unengaged creature farther than creature_turn_range from the nearest party member, by
    // that axis distance, is skipped.
    if (c->engaged == 0 && nearest_party_axis_distance(c->pos.x, c->pos.y) > creature_turn_range)
        return;
    if (creature_scripts[ch] != nullptr)
        run_creature_state(*creature_scripts[ch]);
    // Reset after every turn that got past the checks above, even when the creature has no script.
    c->who_shot_me = -1;
    c->current_message = -1;
}

void set_script_owner_state(const script_object& script, int16_t state)
{
    // Any other kind, such as the dialogue script, is ignored.
    if (script.kind == script_kind_creature || script.kind == script_kind_object || script.kind == script_kind_zone)
        set_owner_state(script.kind, script.owner, state);
}

int32_t find_state(script_object& script, int16_t state)
{
    // body is the index of the body definer token, or negative when the program declares none.
    const script_program& program = prepared_program(script);
    const int32_t body = program.body;
    if (body < 0) {
        mark_failed(script, " Error: No body declared.");
        return -1;
    }
    // The body definer must be followed by a semicolon.
    if (!expect_semicolon(script, body + 1))
        return -1;
    const int32_t i = program.state_at(state);
    if (i < 0) {
        // A state written without a number is reported with its line, but the script is not marked
        // failed.
        if (program.numberless_state >= 0)
            log_script_error(script, " Error: State with no number in line ",
                             script.tokens[program.numberless_state].line);
        return -1;
    }
    if (!expect_semicolon(script, i + 2))
        return -1;
    // The state's header spans tokens i to i+2 with the semicolon at i+2, so a state found at
    // token 10 starts running at token 13.
    return i + 3;
}
