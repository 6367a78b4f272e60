// The description of the current ability for the mouseover box.
#include <algorithm>
#include <string>

#include "world/ability_setup.h"
#include "world/byte_layout.h"
#include "world/characters.h"
#include "world/definitions.h"
#include "world/geometry.h"
#include "world/message_log.h"
#include "world/presentation.h"
#include "world/status_effects.h"

namespace {

// At most 31 lines go into one mouseover box; past that, line_writer warns and refuses each
// further line.
constexpr int mouseover_line_limit = 31;
constexpr int text_size = 512;

// Indexed by damage kind 0..9; kinds 7..9, and any kind outside 0..9, read as physical.
const char* const damage_names[] = {"physical", "magical", "fire", "disruption", "poison",
                                    "acid",     "cold",    "physical", "physical", "physical"};

const char* damage_name(int kind)
{
    return kelmor::in_range(kind, 0, 9) ? damage_names[kind] : "physical";
}

// Counts the lines it hands to the mouseover box, so the writing stops once the limit is reached.
class line_writer {
public:
    bool add(const char* text)
    {
        if (count_ >= mouseover_line_limit) {
            show_notice("Too many lines in mouseover text.", log_kind_warning);
            return false;
        }
        ++count_;
        presentation.add_mouseover_line(text);
        return true;
    }

private:
    int count_ = 0;
};

// The node's line, or an empty text when its type has none.
void node_line(const ability_node& node, bool with_weapon, const char* amount, const char* chance, char* out)
{
    char status[text_size] = "";
    int type = node.ab_node_type;
    // Only status nodes name their status, taken from the effect type; for other types, or an
    // effect type out of range, the status text stays empty.
    bool status_node = type == 1 || type == 3 || type == 61 || type == 81 || type == 101;
    if (status_node && kelmor::in_range(node.ab_node_effect_type, 0, char_status_count - 1))
        status_name(node.ab_node_effect_type, status);
    // An amount of exactly 1 picks the singular wording of the cure lines.
    bool one = std::string(amount) == "1";
    out[0] = '\0';
    switch (type) {
    // Example: amount "4-9", kind 2 and no chance give "4-9 fire damage.".
    case 0: case 60: case 80: case 100:
        // With a weapon the amount is only the base the weapon adds to.
        if (with_weapon)
            kelmor::format_into(out, text_size, "%s base %s damage.%s", amount, damage_name(node.ab_node_effect_type),
                                chance);
        else
            kelmor::format_into(out, text_size, "%s %s damage.%s", amount, damage_name(node.ab_node_effect_type), chance);
        break;
    case 1: case 61: case 81: case 101:
        kelmor::format_into(out, text_size, "%s for %s Turns.%s", status, amount, chance);
        break;
    case 2:
        kelmor::format_into(out, text_size, "%s %s damage to foe near target.%s", amount,
                            damage_name(node.ab_node_effect_type), chance);
        break;
    case 3: kelmor::format_into(out, text_size, "%s for %s Turns to foe near target.%s", status, amount, chance); break;
    case 5: case 62: kelmor::format_into(out, text_size, "Knockback %s spaces.%s", amount, chance); break;
    case 8: case 64: case 84: case 103:
        kelmor::format_into(out, text_size, "All abilities inactive for %s turns.%s", amount, chance);
        break;
    case 20: case 40: case 120: case 140: kelmor::format_into(out, text_size, "Heal for %s.%s", amount, chance); break;
    case 22: case 42: case 122:
        if (one)
            kelmor::format_into(out, text_size, "Cures 1 hostile effect.%s", chance);
        else
            kelmor::format_into(out, text_size, "Cure %s hostile effects.%s", amount, chance);
        break;
    case 23: case 43:
        if (one)
            kelmor::format_into(out, text_size, "Cures 1 mental effect.%s", chance);
        else
            kelmor::format_into(out, text_size, "Cure %s mental effects.%s", amount, chance);
        break;
    case 24: case 44: case 124: case 144:
        kelmor::format_into(out, text_size, "All inactive abilities return %s turns earlier.%s", amount, chance);
        break;
    case 25: case 123: case 143: kelmor::format_into(out, text_size, "Restore %s vitality.%s", amount, chance); break;
    case 162: kelmor::format_into(out, text_size, "Summons an ally for %s turns.%s", amount, chance); break;
    case 163: {
        // An unknown creature type falls back to the word "creature".
        const creature_type* ct = creature_type_at(node.ab_node_effect_type);
        kelmor::format_into(out, text_size, "Summons a %s for %s turns.%s", ct != nullptr ? ct->cr_name : "creature",
                            amount, chance);
        break;
    }
    case 167: kelmor::format_into(out, text_size, "Heals a pet for %s.%s", amount, chance); break;
    case 168: kelmor::format_into(out, text_size, "Attack does critical damage.%s", chance); break;
    default: break;
    }
}

} // namespace

void abil_place_in_mouseover()
{
    // abil_work must already name an ability; with none, only a warning is shown and the box gets
    // no lines.
    const ability_type* a = ability_type_at(abil_work.ability);
    if (a == nullptr) {
        show_notice("abil_place_in_mouseover called prematurely.", log_kind_warning);
        return;
    }
    line_writer lines;
    char text[text_size];
    // Every kind says what it costs: an area burst or a summons takes its
    // vitality and rests as a bolt does.
    kelmor::format_into(text, sizeof text, "Fatigue: %d. Turns to recover: %d. ", a->ab_fatigue_cost,
                        a->ab_base_cooldown);
    if (!lines.add(text))
        return;
    // The level is 0 when abil_work's user is not a character.
    int32_t training = abil_training(false);
    int32_t training_base = abil_training(true);
    int32_t level = char_at(abil_work.user) != nullptr ? abil_level(1) : 0;
    for (const ability_node& node : a->ab_nodes) {
        if (node.ab_node_type < 0)
            continue;
        // A node gated by training is listed only when the current training lies in its [min, max)
        // range, the same test node_skipped applies when the ability runs.
        if (node.ab_node_min_training >= 0 && training < node.ab_node_min_training)
            continue;
        if (node.ab_node_max_training >= 0 && training >= node.ab_node_max_training)
            continue;
        char chance[32] = "";
        // The chance rises with base training and is left out at 100 or more: probability 40, 5
        // per train level and base training 4 give " (60%)".
        int32_t p = node.ab_node_probability + node.ab_node_prob_per_train_level * training_base;
        if (p < 100)
            KELMOR_FORMAT(chance, " (%d%%)", static_cast<int>(p));
        int32_t pct = 100 + node.ab_node_percent_per_level * training;
        // low takes every one of the level's rolls as 1 and high takes each as the full growth per
        // level: base 3, 2 per level and level 5 give 8 and 13.
        int32_t low = node.ab_node_base_amount + (node.ab_node_amount_per_level > 0 ? level : 0);
        int32_t high = node.ab_node_base_amount + level * std::max<int32_t>(node.ab_node_amount_per_level, 0);
        // Both ends then scale by the training percent: 10 per level at training 3 makes 130%, so
        // 8 and 13 become 10 and 16.
        low = low * pct / 100;
        high = high * pct / 100;
        char amount[32];
        // A single number when both ends agree, else a range such as "10-16".
        if (low == high)
            KELMOR_FORMAT(amount, "%d", static_cast<int>(low));
        else
            KELMOR_FORMAT(amount, "%d-%d", static_cast<int>(low), static_cast<int>(high));
        node_line(node, a->ab_uses_weapon != 0, amount, chance, text);
        // A node with no line of its own is skipped without using up one of the 31 lines.
        if (text[0] != '\0' && !lines.add(text))
            return;
    }
}
