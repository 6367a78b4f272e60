/*
 * Turns a thing number into a character record or a zone object and answers questions about its
 * placement: whether it is valid or on the current layer, its location, its world and screen
 * rectangles, and its centre cell. Each query tries the character lookup first, then the object
 * lookup, and falls back to zero values when neither finds a record.
 */
#include "world/things.h"

#include "world/characters.h"
#include "world/world_state.h"
#include "world/zone_objects.h"

namespace {

// Slots below this are party slots, which count only while present in the party.
constexpr int party_size = 8;

char_record* thing_char(int n)
{
    return char_at(n);
}

zone_object* thing_object(int n)
{
    // Numbers below the base never name an object; n - base indexes the zone objects.
    if (n < thing_object_base)
        return nullptr;
    return zone_object_at(n - thing_object_base);
}

// The placement of whatever record the number names, free or not.
const map_position* thing_position(int n)
{
    if (const char_record* c = thing_char(n))
        return &c->pos;
    if (const zone_object* o = thing_object(n))
        return &o->pos;
    return nullptr;
}

bool party_slot_present(int n, const char_record& c)
{
    // Slots from party_size up always pass; party slots need health >= 0 and party_state 2.
    return n >= party_size || (c.health >= 0 && c.party_state == 2);
}

} // namespace

bool thing_is_valid(int n)
{
    if (const char_record* c = thing_char(n))
        return party_slot_present(n, *c) && char_creature_type(*c) != nullptr;
    if (const zone_object* o = thing_object(n))
        return o->state == 0 && o->type >= 0;
    return false;
}

bool thing_in_play(int n)
{
    const map_position* p = thing_position(n);
    // p is read only after thing_is_valid, which is false for any number with no record.
    return thing_is_valid(n) && p->layer == world.current_layer;
}

world_point thing_loc(int n)
{
    const map_position* p = thing_position(n);
    if (p == nullptr)
        return {0, 0};
    return {p->x, p->y};
}

world_rect thing_rect(int n)
{
    if (const char_record* c = thing_char(n)) {
        // A free record or an absent party member yields the all-zero rectangle.
        if (char_creature_type(*c) == nullptr || !party_slot_present(n, *c))
            return {};
        return c->pos.world_area;
    }
    if (const zone_object* o = thing_object(n)) {
        if (o->type < 0)
            return {};
        return o->pos.world_area;
    }
    return {};
}

int16_t thing_height(int n)
{
    rect r = thing_screen_rect(n);
    return static_cast<int16_t>(r.bottom - r.top);
}

rect thing_screen_rect(int n)
{
    const map_position* p = thing_position(n);
    if (p == nullptr)
        return {};
    return p->screen_area;
}

world_point thing_centre_tile(int n)
{
    if (!thing_in_play(n))
        return {0, 0};
    world_rect r = thing_rect(n);
    // Integer division: left 256, right 384, top 0, bottom 128 gives centre (320, 64), which is
    // cell (2, 0).
    return {((r.left + r.right) / 2) / 128, ((r.top + r.bottom) / 2) / 128};
}
