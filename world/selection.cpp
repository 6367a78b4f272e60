/*
 * Keeps the player's selection as a fixed list of character numbers, with -1 marking a free slot.
 * add_to_selection fills the first free slot and refuses duplicates, characters the player doesn't
 * control, inactive characters 0..7 and characters that aren't present. compact_selection packs
 * the kept entries to the front in their order, so callers that change a character's state call it
 * to drop the entries that no longer qualify. first_selected_pc scans characters 0..7 by number
 * rather than by list order. Selecting the first character ever raises a first-time hint flag in
 * the world record.
 */
#include "world/selection.h"

#include <algorithm>

#include "world/characters.h"
#include "world/combat_actions.h"
#include "world/combat_rounds.h"
#include "world/message_log.h"
#include "world/party.h"
#include "world/world_state.h"

int16_t selection_list[selection_size] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                                          -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};

namespace {

// The animation kind that counts as dying, used to drop characters from the selection.
constexpr uint16_t anim_kind_dying = 5;

// Only characters 0..7 are tested for the inactive flag; any higher character never counts as
// inactive.
bool is_inactive_pc(const char_record& r, int c)
{
    return c < 8 && r.inactive != 0;
}

} // namespace

void clear_selection_list()
{
    for (auto& s : selection_list)
        s = -1;
}

void clear_selection()
{
    clear_selection_list();
}

bool char_is_selected(int c)
{
    // Without this, a query for -1 would match every free slot.
    if (c < 0)
        return false;
    for (int16_t s : selection_list)
        if (s == c)
            return true;
    return false;
}

void mark_hint_seen(int n)
{
    if (n < 0 || n >= sdf_index_count)
        return;
    uint8_t& state = world.stuff_done[sdf_first_time_group][n];
    // max never lowers a state already past seen.
    state = std::max(state, hint_state_seen);
}

void add_to_selection(int c)
{
    char_record* r = char_at(c);
    if (r == nullptr || char_is_selected(c) || !char_under_player_control(c) || is_inactive_pc(*r, c) ||
        !creature_is_present(*r))
        return;
    // When every slot is taken, nothing is added and the hint is not marked.
    for (auto& s : selection_list) {
        if (s < 0) {
            s = static_cast<int16_t>(c);
            mark_hint_seen(sdf_first_selection);
            return;
        }
    }
}

void reactivate_pc(int c)
{
    if (c < 0 || c >= 8)
        return;
    char_record* r = char_at(c);
    if (r == nullptr || r->inactive == 0)
        return;
    add_formatted_to_log(r->name, " is active again.", "", "", -1, "");
    // The flag is cleared before compacting. Compacting only filters the list, so c is not added
    // to it here.
    r->inactive = 0;
    compact_selection();
}

namespace {

// Keeps the entries for which keep holds, in order, and empties the rest.
template <typename Keep>
void keep_selected(Keep keep)
{
    // Stable and in place: out never passes i, so each entry is written only after it has been
    // read.
    int out = 0;
    for (int i = 0; i < selection_size; ++i) {
        const int c = selection_list[i];
        if (c >= 0 && keep(c))
            selection_list[out++] = static_cast<int16_t>(c);
    }
    for (int i = out; i < selection_size; ++i)
        selection_list[i] = -1;
}

} // namespace

void compact_selection()
{
    keep_selected([](int c) {
        const char_record* r = char_at(c);
        return r != nullptr && creature_is_present(*r) && r->anim.kind != anim_kind_dying &&
               !is_inactive_pc(*r, c);
    });
    // The control pass runs only if some entry is controlled, so a list with no controlled
    // characters is kept rather than emptied.
    if (selection_is_valid())
        keep_selected([](int c) { return char_under_player_control(c); });
}

bool selection_is_valid()
{
    for (int16_t s : selection_list)
        if (s >= 0 && char_under_player_control(s))
            return true;
    return false;
}

int first_selected_pc()
{
    for (int c = 0; c < 8; ++c) {
        const char_record* r = char_at(c);
        if (r != nullptr && creature_is_present(*r) && char_is_selected(c))
            return c;
    }
    return first_active_party_member();
}

void select_whole_party(bool centre)
{
    clear_selection();
    const int current = first_active_party_member();
    for (int c = 0; c < char_count; ++c) {
        const char_record* r = char_at(c);
        if (r == nullptr || !creature_is_present(*r) || !char_under_player_control(c))
            continue;
        add_to_selection(c);
        // The view is centred only on the first active party member, and only once it has actually
        // been added.
        if (centre && c == current && char_is_selected(c))
            center_view_on_char(c);
    }
}

void rejoin_selection(int c)
{
    for (int o = 0; o < char_count; ++o) {
        const char_record* r = char_at(o);
        if (o == c || r == nullptr || !creature_is_present(*r) || !char_under_player_control(o) ||
            is_inactive_pc(*r, o))
            continue;
        // c is added only when every other eligible character is already selected, or when nothing
        // controlled is selected.
        if (!char_is_selected(o) && selection_is_valid())
            return;
    }
    add_to_selection(c);
}

int thing_id_kind(int t)
{
    // Example: 17 gives 1 and 1005 gives 2, while 230 and -1 give 0, following the character and
    // 1000 + object numbering of projectile sources.
    if (t >= 0 && t < 230)
        return 1;
    if (t >= 1000 && t < 1600)
        return 2;
    return 0;
}
