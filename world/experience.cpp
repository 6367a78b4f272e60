/*
 * Tracks party experience. Only the main character, the last used party slot with id 0..3, stores
 * awarded experience; each companion counts the main character's experience plus its own.
 * award_party_xp scales an award by how the overcome level compares with the main character's
 * level and adds it up to experience_cap. It then levels every party member whose counted total
 * exceeds experience_for_level of its next level.
 */
#include "world/experience.h"

#include <algorithm>

#include "world/characters.h"
#include "world/game_random.h"
#include "world/geometry.h"
#include "world/message_log.h"
#include "world/party.h"
#include "world/presentation.h"

namespace {

// The main character: the last party slot in use whose id is 0..3.
int last_main_pc()
{
    for (int i = party_slot_count - 1; i >= 0; --i)
        if (chars[i].type >= 0 && kelmor::in_range(chars[i].char_id, 0, 3))
            return i;
    return -1;
}

// The experience a member counts toward its levels: the main character its
// own; a companion the main character's and its own.
int32_t counted_experience(int slot, int main)
{
    int32_t own = chars[slot].experience;
    return slot == main ? own : own + static_cast<int32_t>(chars[main].experience);
}

} // namespace

int32_t counted_experience_of(int slot)
{
    if (slot < 0 || slot >= char_count)
        return 0;
    const int main = last_main_pc();
    return main < 0 ? chars[slot].experience : counted_experience(slot, main);
}

int32_t experience_for_level(int k)
{
    // Example k = 10: 9 x 1300 = 11700, plus 100 x 6 for step 4 and 100 x 1 for step 9, giving
    // 12400. Each step 4, 9, 14, 19 and 24 adds once k passes it.
    int32_t need = static_cast<int32_t>(k - 1) * 1300;
    for (int step = 4; step <= 24; step += 5)
        if (k >= step + 1)
            need += 100 * (k - step);
    return need;
}

void award_party_xp(int n, int level, bool show)
{
    int main = last_main_pc();
    if (main < 0) {
        show_notice("Experience Error: No main pc found!", log_kind_warning);
        return;
    }
    char_record& m = chars[main];
    int32_t main_level = std::max<int16_t>(m.level, 1);
    // p is the level as a percentage of the main character's level (taken as at least 1), clamped
    // to 3..300. Level 6 against 4 gives 150: n once, plus roll_units_kept of n units at 50.
    int32_t p = std::clamp<int32_t>(static_cast<int32_t>(level) * 100 / main_level, 3, 300);
    int32_t award = n;
    if (level > 0 && level != m.level) {
        int16_t units = static_cast<int16_t>(std::clamp(n, 0, static_cast<int>(INT16_MAX)));
        award = (p / 100) * n + (units > 0 ? roll_units_kept(units, static_cast<int16_t>(p % 100)) : 0);
    }

    // The cap is checked before adding, and the sum is then clamped to 0..experience_cap.
    if (m.experience < experience_cap) {
        m.experience = static_cast<uint16_t>(std::clamp<int32_t>(m.experience + award, 0, experience_cap));
        if (show && char_exists(main))
            presentation.float_text_num(award, 0, main, "XP +", "");
    }

    for (int i = 0; i < party_slot_count; ++i) {
        char_record& c = chars[i];
        if (c.type < 0 || !kelmor::in_range(c.char_id, 0, 7))
            continue;
        while (c.level < party_level_cap && counted_experience(i, main) > experience_for_level(c.level + 1)) {
            int16_t before = c.level;
            level_up_character(c);
            // Stops when level_up_character leaves the level unchanged, so the loop cannot spin.
            if (c.level == before)
                break;
        }
    }
}
