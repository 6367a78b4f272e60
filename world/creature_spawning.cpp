// Bringing the creatures of the zone's placements into play: at entry, by
// hidden group, by roaming group; and the zone turning hostile.
#include <cstring>
#include <iterator>
#include <string_view>

#include "script/script_instances.h"
#include "world/blockers.h"
#include "world/characters.h"
#include "world/definitions.h"
#include "world/equipment.h"
#include "world/game_random.h"
#include "world/geometry.h"
#include "world/item_instance.h"
#include "world/message_log.h"
#include "world/party.h"
#include "world/party_view.h"
#include "world/summons.h"
#include "world/world_state.h"
#include "world/zone_data.h"
#include "world/zone_entry.h"

namespace {

// Roaming groups are numbered 1 through this count, and each check visits every one of them in
// order.
constexpr int roaming_group_count = 99;
// This is an index into current_zone_data.zone_fields. The field holds the percent chance that a
// roaming group with a roller comes into play on one check.
constexpr int roaming_chance_field = 15;  // the zone field at byte 250,914
// Roaming checks run only on ticks that are multiples of this, for example ticks 0, 10 and 20.
constexpr int roaming_every_ticks = 10;
// The leader's cell must differ from the last checked cell by at least this much on the larger
// axis. From (5,5), a move to (7,8) counts 3 and passes, while (7,7) counts 2 and does not.
constexpr int roaming_min_steps = 3;      // tiles, larger axis

// Attitude per placement attitude code; -1 takes the creature type's own.
constexpr int16_t placement_attitudes[] = {2, -1, 4, 10, 11};

// This is the leader's cell at the last roaming check that passed the distance test.
// reset_roaming_groups puts it back to this start value.
world_point last_roaming_tile{-1000, -1000};

// word_62 picks an entry of placement_attitudes. A code outside 0..4, or code 1 whose entry is -1,
// falls back to the type's cr_default_attitude; code 3 gives 10, and code 7 gives the type's own.
int16_t attitude_for(const creature_placement& p)
{
    const int code = p.word_62;
    const int16_t a = kelmor::in_range(code, 0, static_cast<int>(std::size(placement_attitudes)) - 1)
                          ? placement_attitudes[code]
                          : int16_t{-1};
    return a >= 0 ? a : creature_types[p.creature_type].cr_default_attitude;
}

void give_rolled_item(int slot, int type, int chance)
{
    // A type outside the item table is skipped without rolling. Otherwise a roll of game_rand() %
    // 100 + 1 above `chance` gives nothing, so chance 0 never gives the item.
    if (!kelmor::in_range(type, 0, item_type_count - 1) || game_rand() % 100 + 1 > chance)
        return;
    give_new_item(slot, type);
}

} // namespace

// Slot maps to placement slot - party_slot_count. The call returns false for an out-of-range slot,
// an already active creature, a bad type, a layer above 1, or a failed placement. With `near`
// naming an existing character, the creature appears at that character's position instead of its
// placement's.
bool spawn_creature(int slot, int near)
{
    const int k = slot - party_slot_count;
    if (!kelmor::in_range(k, 0, creature_placement_count - 1)) {
        add_string_to_log("Error: Creature out of range spawned.", log_kind_warning);
        return false;
    }
    if (creature_is_active(chars[slot]))
        return false;
    const creature_placement& p = current_zone_data.creatures[k];
    if (!kelmor::in_range(p.creature_type, 0, creature_type_count - 1) || p.layer > 1)
        return false;

    int32_t x = p.x, y = p.y;
    if (near >= 0 && char_exists(near)) {
        x = chars[near].pos.x;
        y = chars[near].pos.y;
    }
    if (!place_new_creature(p.layer, p.creature_type, slot, attitude_for(p), x, y))
        return false;

    char_record& c = chars[slot];
    // Its home: the spot it stands on now, which its script may send it
    // back to (`return_to_start`) and measure from (`my_dist_from_start`).
    c.placement_words[0] = c.pos.x;
    c.placement_words[1] = c.pos.y;
    const creature_type& t = creature_types[p.creature_type];
    // The placement's only name is its script's: the shown name is the
    // type's, the script the placement's when it names one.
    kelmor::copy_string(c.name, std::string_view(t.cr_name, strnlen(t.cr_name, sizeof t.cr_name)));
    // The assert stops the memcpy from running past either array if their sizes ever differ.
    static_assert(sizeof c.spawn_words == sizeof p.spawn_words);
    std::memcpy(c.spawn_words, p.spawn_words, sizeof c.spawn_words);
    if (p.script_name[0] != 0)
        kelmor::copy_string(c.script_name, std::string_view(p.script_name, strnlen(p.script_name, sizeof p.script_name)));

    for (int i = 0; i < creature_start_item_count; ++i)
        if (t.cr_start_item[i] > 0)
            give_rolled_item(slot, t.cr_start_item[i], t.cr_start_item_chance[i]);
    // The placement adds two rolled items of its own: word_52 at chance word_56, and word_54 at
    // chance word_58.
    give_rolled_item(slot, p.word_52, p.word_56);
    give_rolled_item(slot, p.word_54, p.word_58);

    c.spawn_script_word = p.word_68;
    // For example, word_70 of 0 gives facing 7, 1 gives 1, and 2 gives 3.
    c.facing = static_cast<int16_t>((p.word_70 * 2 + 7) % 8);
    if (p.word_74 > 0)
        c.engaged = 1;

    // The AI is made only after the record holds its home, name, script and items.
    create_creature_ai(slot);
    // Pass maps are rebuilt over the creature's area widened by 256 on every side, and only when
    // it came out active.
    if (creature_is_active(chars[slot])) {
        const world_rect& r = chars[slot].pos.world_area;
        rebuild_pass_maps(world_rect{r.top - 256, r.left - 256, r.bottom + 256, r.right + 256});
    }
    return true;
}

void activate_hidden_group(int group)
{
    // Groups below 1 mean none. Placements with a negative type are skipped, and spawn_creature
    // itself skips creatures already active.
    if (group < 1)
        return;
    for (int k = 0; k < creature_placement_count; ++k) {
        const creature_placement& p = current_zone_data.creatures[k];
        if (p.creature_type >= 0 && p.hidden_group == group)
            spawn_creature(party_slot_count + k, -1);
    }
}

void spawn_roaming_groups()
{
    if (world.current_tick % roaming_every_ticks != 0)
        return;
    const int leader = first_active_party_member();
    if (leader < 0)
        return;
    const char_record& l = chars[leader];
    if (max_axis_distance(l.pos.cell_x, l.pos.cell_y, last_roaming_tile.x, last_roaming_tile.y) < roaming_min_steps)
        return;
    last_roaming_tile = {l.pos.cell_x, l.pos.cell_y};

    const int chance = current_zone_data.zone_fields[roaming_chance_field];
    for (int g = 1; g <= roaming_group_count; ++g) {
        // The roller is the first live, non-exempt placement of group g on the current layer with
        // word_66 of 1 or more. A group without one is never rolled.
        int roller = -1;
        for (int k = 0; k < creature_placement_count && roller < 0; ++k) {
            const creature_placement& p = current_zone_data.creatures[k];
            if (p.creature_type >= 0 && p.roaming_group == g && p.respawn_exempt == 0 &&
                p.layer == world.current_layer && p.word_66 >= 1)
                roller = k;
        }
        // Each group gets one roll per check, and a roll above the zone's chance skips it until
        // the next check.
        if (roller < 0 || get_ran(1, 1, 100) > chance)
            continue;
        for (int k = 0; k < creature_placement_count; ++k) {
            const creature_placement& p = current_zone_data.creatures[k];
            if (p.creature_type < 0 || p.roaming_group != g || p.respawn_exempt != 0)
                continue;
            // Position divided by 256 gives the tile, so x 1300 is tile 5. Only placements whose
            // tile_visibility is 0 spawn.
            if (tile_visibility(p.x / 256, p.y / 256) == 0)
                spawn_creature(party_slot_count + k, -1);
        }
    }
}

void reset_roaming_groups()
{
    // This lets the next check pass the distance test wherever the leader now stands, unless it is
    // within 3 cells of (-1000,-1000).
    last_roaming_tile = {-1000, -1000};
}

void make_zone_hostile()
{
    // Every active non-party character with attitude below 4 becomes 10, while those at 4 or above
    // keep theirs.
    for (int i = party_slot_count; i < char_count; ++i) {
        char_record& c = chars[i];
        if (creature_is_active(c) && c.attitude < 4)
            c.attitude = 10;
    }
}
