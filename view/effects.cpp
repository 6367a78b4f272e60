/*
 * Creates special effect records on a thing or at a world point through create_sfx, taking slots
 * from first_free_sfx, and detaches or frees records tied to an owner. Effect types must lie in
 * 0..255.
 */
#include "view/effects.h"

#include "world/characters.h"
#include "world/geometry.h"
#include "world/message_log.h"
#include "world/sfx_records.h"
#include "world/things.h"
#include "world/world_state.h"

namespace {

constexpr int sfx_spread = 64;  // random offset of each of several effects on a thing

} // namespace

void make_sfx_on(int thing, int type, int count, int mode)
{
    // The type is checked first, so a bad type is reported even for an invalid thing.
    if (type < 0 || type > 255) {
        add_string_to_log("Error: Tried to make sfx out of range.", log_kind_warning);
        return;
    }
    if (!thing_is_valid(thing))
        return;
    const world_rect r = thing_rect(thing);
    // The effect's point is 32 pixels up and left of the thing's centre.
    const int32_t x = (r.left + r.right) / 2 - 32;
    const int32_t y = (r.top + r.bottom) / 2 - 32;
    for (int k = 0; k < count; ++k) {
        // A full record pool stops the loop; effects already made stay.
        const int record = first_free_sfx();
        if (record < 0)
            return;
        int32_t dx = 0, dy = 0;
        // A single effect sits exactly on the point; several are each scattered up to 64 pixels on
        // both axes.
        if (count > 1) {
            dx = get_ran(1, -sfx_spread, sfx_spread);
            dy = get_ran(1, -sfx_spread, sfx_spread);
        }
        create_sfx(thing, type, record, 0, nullptr, 0, mode, x + dx, y + dy);
    }
}

void create_sfx_at(int type, int32_t x, int32_t y)
{
    if (type < 0 || type > 255)
        return;
    create_sfx(-1, type, first_free_sfx(), 0, nullptr, 0, 0, x, y);
}

void release_sfx_owner(int thing)
{
    if (thing < 0)
        return;
    // Only effect kinds are detached; text bubbles keep their owner.
    for (sfx_record& r : sfx_records)
        if (r.kind >= 0 && r.kind < sfx_bubble_plain && r.owner == thing)
            r.owner = -1;
}

void clear_bubble_texts(int owner)
{
    if (owner < 0)
        return;
    // Only the owner's plain bubbles are freed, reset to a default record whose kind and owner -1
    // mark it free; coloured bubbles stay.
    for (sfx_record& r : sfx_records)
        if (r.kind == sfx_bubble_plain && r.owner == owner) {
            r = sfx_record{};
            r.kind = r.owner = -1;
        }
}
