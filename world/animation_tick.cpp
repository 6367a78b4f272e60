/*
 * Steps one tick of world animation in a fixed order: present characters first (action, marks,
 * fade), then zone objects on the current layer, then every sfx record. Absent characters are
 * skipped whole, and so are objects with a negative type or on another layer.
 */
#include "world/animation_tick.h"

#include "world/anim_record.h"
#include "world/char_fades.h"
#include "world/characters.h"
#include "world/creature_mark.h"
#include "world/creature_moves.h"
#include "world/sfx_records.h"
#include "world/world_clocks.h"
#include "world/world_state.h"
#include "world/zone_objects.h"

namespace {

void animate_characters()
{
    for (int slot = 0; slot < char_count; ++slot) {
        if (!creature_is_present(chars[slot]))
            continue;
        run_creature_action(slot);
        for (creature_mark& m : chars[slot].marks)
            advance_mark(m);
        step_char_fade(slot);
    }
}

void animate_objects()
{
    for (int i = 0; i < zone_object_count; ++i) {
        zone_object& o = zone_objects[i];
        if (o.type < 0 || o.pos.layer != world.current_layer)
            continue;
        // A true result from advance_anim means the run has ended; objects still mid-run get
        // neither the idle reset nor their script.
        if (!advance_anim(o.anim))
            continue;
        // The ended run goes idle; set_anim keeps an interrupted walking
        // loop to wind back.
        set_anim_idle(o.anim);
        run_object_script_near_party(i);
    }
}

} // namespace

void animate_all()
{
    animate_characters();
    animate_objects();
    for (sfx_record& r : sfx_records)
        animate_sfx(r);
}
