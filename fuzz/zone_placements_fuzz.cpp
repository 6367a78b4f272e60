// Reads any bytes as the item and object placements of a zone block (what a
// scenario data file or a saved game gives zone entry), lays them down as a
// first entry does, then plays the objects and floor items.
//
// Input: optionally "B" and 16 bytes of layer 0 bounds; then records, each a
// tag byte ('I' an item placement of 20 bytes, 'O' an object placement of 64
// bytes) filling the next placement slot of its kind. A short record ends
// the input.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "world/floor_items.h"
#include "world/item_description.h"
#include "world/item_selling.h"
#include "world/rules_reset.h"
#include "world/world_state.h"
#include "world/zone_data.h"
#include "world/zone_objects.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    reset_rules();
    size_t at = 0;
    if (size >= 17 && data[0] == 'B') {
        std::memcpy(&current_zone_data.layers[0].bounds, data + 1, sizeof(world_rect));
        at = 17;
    }
    int items = 0, objects = 0;
    while (at < size) {
        const uint8_t tag = data[at++];
        if (tag == 'I' && size - at >= sizeof(item_placement) && items < item_placement_count) {
            std::memcpy(&current_zone_data.items[items++], data + at, sizeof(item_placement));
            at += sizeof(item_placement);
        } else if (tag == 'O' && size - at >= sizeof(object_placement) && objects < object_placement_count) {
            std::memcpy(&current_zone_data.objects[objects++], data + at, sizeof(object_placement));
            at += sizeof(object_placement);
        } else {
            break;
        }
    }
    force_zone_strings(current_zone_data);

    place_zone_items();
    create_zone_objects();

    for (int i = 0; i < zone_object_count; ++i) {
        const zone_object& o = zone_objects[i];
        if (o.type < 0)
            continue;
        object_at_rect(o.pos.world_area);
        nearest_character_to_object(i, o.pos.cell_x, i % 6, false);
        run_object_animation(i % 12 - 1, i, i & 1, o.pos.cell_y);
        change_object_type(i, o.pos.cell_x);
        broadcast_object_message(o.pos.cell_y, i, o.pos.x, o.pos.y);
        kill_object(i, i % 3);
    }
    object_walk_damage();
    for (item_instance& item : floor_items) {
        if (!item_exists(item))
            continue;
        item_description d;
        item_description_lines(item, item.amount, d);
        add_to_junk_bag(item);
        set_item_sparkle(item, 1);
        pick_up_coins_nearby(item);
    }
    sell_junk_bag();
    return 0;
}
