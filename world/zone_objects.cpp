#include "world/zone_objects.h"

#include <cstring>

#include "world/geometry.h"
#include "world/timers.h"
#include "world/world_state.h"

zone_object zone_objects[zone_object_count];

zone_object* zone_object_at(int index)
{
    if (!kelmor::in_range(index, 0, zone_object_count - 1))
        return nullptr;
    return &zone_objects[index];
}

void object_reset(zone_object& o)
{
    o.type = -1;
    o.state = 0;
    o.blockage = 1;
    o.health = 10000;
    std::memset(o.name, 0, sizeof o.name);
    o.word_80 = -1;
    o.word_82 = -1;
    o.script_word_84 = 0;
    o.script_state = 0;
    o.anim.kind = 0;
    o.anim.step_ms = 120;
    o.anim.next_step = deadline_always_due;
    std::memset(o.script_values, 0, sizeof o.script_values);
    o.pending_message = -1;
    o.icon = 0;
    o.destroyed_icon = 0;
    o.has_sfx = 0;
    o.walk_damage = 0;
    o.tool_difficulty = 0;
    for (auto& m : o.marks)
        m.kind = -1;
    o.light_level = 0;
    o.word_1146 = 0;
    o.glow_type = 0;
    o.glow_translucence = 0;
    o.glow_offset = 0;
    std::memset(o.spare_1154, 0, sizeof o.spare_1154);
}

void construct_zone_objects()
{
    for (int i = 0; i < zone_object_count; ++i) {
        zone_object& o = zone_objects[i];
        std::memset(&o, 0, sizeof o);
        o.index = static_cast<int16_t>(i);
        object_reset(o);
    }
}

int object_at_rect(const world_rect& r)
{
    for (int i = 0; i < zone_object_count; ++i) {
        const zone_object& o = zone_objects[i];
        if (o.type >= 0 && o.pos.layer == world.current_layer && rects_overlap32(o.pos.world_area, r))
            return i;
    }
    return -1;
}
