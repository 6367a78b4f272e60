#include "world/world_tables.h"

#include <cstring>

#include "script/script_object.h"
#include "world/characters.h"
#include "world/definitions.h"
#include "world/explored_bits.h"
#include "world/floor_items.h"
#include "world/journal_notes.h"
#include "world/projectiles.h"
#include "world/sfx_records.h"
#include "world/world_state.h"
#include "world/zone_data.h"
#include "world/zone_objects.h"

void construct_world_tables()
{
    // step 1: graphic templates, creatures, floors, terrains, items at their defaults.
    construct_definition_tables_1();
    // step 2: objects, abilities, special effects, projectiles at their defaults.
    construct_definition_tables_2();
    // step 3: scenario header: one zone in use, every zone named "Zone Name".
    reset_scenario_header(scen_header);
    // step 4: quest marks cleared, then reset_world_state.
    clear_quest_marks();
    reset_world_state();
    // step 5: every character slot empty.
    construct_chars();
    // step 6: zone_objects: each of the 600 constructed, then object_reset.
    construct_zone_objects();
    // step 7: projectiles: 200 free records, projectile type -1.
    construct_projectiles();
    // step 8: sfx_records: 500 free records, kind and owner -1.
    construct_sfx_records();
    // step 9: effects: 200 free records, kind -1.
    construct_effect_records();
    // step 10: floor_items: 800 empty items.
    construct_floor_items();
    // step 11: current_zone_data: both layer maps and all placements reset.
    construct_zone_data(current_zone_data);
    // step 12: automap bits: 409,600 bytes zero.
    std::memset(automap_bits, 0, sizeof automap_bits);
    // step 13: stored_zone_items: 100 x 800 empty items.
    construct_stored_zone_items();
    // step 14: journal notes: none.
    journal_clear();
    // step 15: particles: 500 free records, kind -1 (added with the particles).
    // step 16: the character-creation record, reset like a character slot.
    char_record_init(creation_char);
    // step 17: the blank script object, saved in place of an empty script slot.
    init_script(blank_script);
    // step 18: the saved-game header buffer: picture area and date fields zero (added with saved games).
    // step 19: sheet keys of the sheet library: 220 zero (added with the sheet library).
    // step 20: blocker rectangles for sight, movement and the third list: zero (added with the blockers).
    // step 21: draw-list rectangles: 1200 zero (added with the draw list).
    // step 22: nothing: each evaluation keeps its postfix and operator buffers on its own stack frame.
    // step 23: script procedure points, delayed-sound points, hint anchors: zero (added with their owners).
}
