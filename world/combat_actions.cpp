#include "world/combat_actions.h"

#include "world/characters.h"

// Not built yet: the full test with fear, charm, the dying state and the
// summons of party members. Until then the party members in use.
bool char_under_player_control(int c)
{
    return c >= 0 && c < party_slot_count && creature_is_active(chars[c]);
}
