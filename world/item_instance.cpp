/*
 * Answers questions about one item instance by looking up its type record in item_types: variety,
 * worth, weight, stacking, who may use it, its sound and its flavour text. An empty item has type
 * -1; type_of returns nullptr for it, and the queries then return neutral results such as -1, 0,
 * false, sound 200 or "". Totals over an amount are clamped to 0..32767 by clamp_sum. Using the
 * last charge deletes the item, and a sparkle count is packed into the upper bits of flags.
 */
#include "world/item_instance.h"

#include <cstring>

#include "world/characters.h"
#include "world/definitions.h"
#include "world/status_effects.h"
#include "world/world_state.h"

namespace {

constexpr int32_t item_sum_max = 32767;

// Uses 64-bit input so amount times unit value is computed before clamping: 500 × 100 = 50000
// returns 32767.
int32_t clamp_sum(int64_t v)
{
    if (v < 0)
        return 0;
    return v > item_sum_max ? item_sum_max : static_cast<int32_t>(v);
}

// The item's type record, or nullptr for an empty item.
const item_type* type_of(item_instance& item)
{
    return item_exists(item) ? &item_types[item.type] : nullptr;
}

bool type_in(int16_t t, int lo, int hi)
{
    return t >= lo && t <= hi;
}

} // namespace

void init_item_instance(item_instance& item)
{
    // Clears every field, and type -1 then marks the item as empty.
    std::memset(static_cast<void*>(&item), 0, sizeof item);
    item.type = -1;
}

int16_t delete_item(item_instance& item)
{
    // Returns the removed type so the caller knows what was there.
    int16_t old = item.type;
    init_item_instance(item);
    return old;
}

int16_t item_variety(item_instance& item)
{
    const item_type* t = type_of(item);
    return t != nullptr ? t->it_variety : -1;
}

int16_t item_ability(item_instance& item)
{
    const item_type* t = type_of(item);
    return t != nullptr ? t->it_ability : -1;
}

int16_t item_level(item_instance& item)
{
    const item_type* t = type_of(item);
    return t != nullptr ? t->it_level : 0;
}

int16_t item_level(const item_instance& item)
{
    return item_exists(item) ? item_types[item.type].it_level : 0;
}

int32_t item_value(item_instance& item)
{
    const item_type* t = type_of(item);
    if (t == nullptr)
        return 0;
    // With an amount, types whose ability index is 1 or more count half their value per unit,
    // rounded down. For example, value 41 with amount 3 gives 20 × 3 = 60.
    if (item.amount < 1)
        return clamp_sum(t->it_value);
    int64_t each = t->it_ability >= 1 ? t->it_value / 2 : t->it_value;
    return clamp_sum(each * item.amount);
}

int32_t item_sell_price(item_instance& item)
{
    const item_type* t = type_of(item);
    if (t == nullptr)
        return 0;
    // Coins sell for their amount. Other types worth under 30 cannot be sold, and the rest sell
    // for a fifth of item_value: value 100 with no amount sells for 20.
    if (t->it_variety == item_variety_coins)
        return clamp_sum(item.amount);
    if (t->it_value < 30)
        return 0;
    return item_value(item) / 5;
}

int32_t item_weight(item_instance& item)
{
    const item_type* t = type_of(item);
    if (t == nullptr)
        return 0;
    // A stack weighs amount × unit weight; any other item weighs its type weight whatever its
    // amount.
    if (item_is_stack(item))
        return clamp_sum(static_cast<int64_t>(item.amount) * t->it_weight);
    return clamp_sum(t->it_weight);
}

int32_t type_bonus_of_kind(const item_type& t, int stat)
{
    int32_t sum = 0;
    // Every slot naming the stat is added, so repeated codes accumulate.
    for (int i = 0; i < item_stat_bonus_count; ++i)
        if (t.it_stats_to_affect[i] == stat)
            sum += t.it_stats_addition[i];
    return sum;
}

int32_t item_bonus_of_kind(item_instance& item, int stat)
{
    const item_type* t = type_of(item);
    return t != nullptr ? type_bonus_of_kind(*t, stat) : 0;
}

void use_item_charge(item_instance& item)
{
    if (item.amount <= 0)
        return;
    // The decrement that reaches zero deletes the item, leaving type -1.
    if (--item.amount == 0)
        delete_item(item);
}

bool item_can_be_used(item_instance& item)
{
    const item_type* t = type_of(item);
    if (t == nullptr)
        return false;
    // Variety 15 is usable on its own. Any other item needs a valid ability of non-negative kind,
    // a variety other than 3, 10 or 12, and a positive amount.
    if (t->it_variety == 15)
        return true;
    if (!kelmor::in_range(t->it_ability, 0, ability_type_count - 1))
        return false;
    if (ability_types[t->it_ability].ab_abil_type < 0)
        return false;
    return t->it_variety != 3 && t->it_variety != 10 && t->it_variety != 12 && item.amount > 0;
}

bool item_is_stack(item_instance& item)
{
    switch (item_variety(item)) {
    case 9:
    case 10:
    case 12:
    case 13: return true;
    // Variety 11 counts as a stack only while it holds a positive amount.
    case 11: return item.amount > 0;
    default: return false;
    }
}

bool item_is_stack_twin(item_instance& item)
{
    return item_is_stack(item);
}

bool item_is_variety_3_or_12(item_instance& item)
{
    int16_t v = item_variety(item);
    return v == 3 || v == 12;
}

bool char_can_use_item(const item_instance& item, int c, bool check_stats)
{
    // The type index is range-checked here directly, since type_of needs a non-const item.
    const item_type* t = kelmor::in_range(item.type, 0, item_type_count - 1) ? &item_types[item.type] : nullptr;
    char_record* ch = char_at(c);
    if (t == nullptr || ch == nullptr)
        return false;
    // A character that does not exist (absent, fallen, no type) may still
    // use it only under the party test switch, as a party slot with a type
    // that is in the party or waiting to join.
    if (!creature_is_active(*ch)) {
        const bool accepted = world.party_test != 0 && c < party_slot_count && ch->type >= 0 &&
                              (ch->party_state == 0 || ch->party_state == party_state_in_party);
        if (!accepted)
            return false;
    }
    if (check_stats && (get_stat(*ch, 0) < t->it_min_str || get_stat(*ch, 1) < t->it_min_dex ||
                        get_stat(*ch, 2) < t->it_min_int))
        return false;
    if (ch->char_id < 0)
        return true;
    const int16_t limits[4] = {t->it_blademaster, t->it_shadowwalker, t->it_shaman, t->it_sorceress};
    // The class is char_id % 4; a limit of 1 bars that class and 2 bars all others. For example,
    // char_id 5 gives class 1, which an item with a blademaster limit of 2 refuses.
    const int cls = ch->char_id % 4;
    for (int k = 0; k < 4; ++k) {
        if (limits[k] == 1 && cls == k)
            return false;
        if (limits[k] == 2 && cls != k)
            return false;
    }
    return true;
}

int16_t item_sound(item_instance& item)
{
    const item_type* t = type_of(item);
    if (t == nullptr)
        return 200;
    // Checks run in order and the first match wins: type 360 gives 221 whatever its variety, and a
    // variety 2 item of type 60 gives 204 because the 67 test fails first.
    const int16_t n = item.type;
    if (type_in(n, 351, 363))
        return 221;
    if (type_in(n, 157, 160))
        return 222;
    if (type_in(n, 385, 392))
        return 223;
    if (type_in(n, 367, 374) || type_in(n, 110, 124))
        return 224;
    const int16_t v = t->it_variety;
    if (v == 2 && n >= 67)
        return 205;
    if (v == 2 && n >= 55)
        return 204;
    if (v == 2 && n >= 45)
        return 203;
    if (v == 3 && n >= 130)
        return 208;
    if (v == 3 && n >= 95)
        return 207;
    if (v == 17 && t->it_protection >= 7)
        return 217;
    static constexpr int16_t by_variety[22] = {200, 201, 202, 206, 209, 210, 211, 212, 213, 200, 200,
                                               200, 200, 200, 5,   200, 215, 216, 206, 218, 219, 220};
    // Varieties outside 0..21 fall back to 200.
    return kelmor::in_range(v, 0, 21) ? by_variety[v] : 200;
}

const char* item_flavour_text(item_instance& item)
{
    if (!item_exists(item))
        return "";
    switch (item.type) {
    case 4:
    case 5:
    case 6:
    case 7:
    case 8:
    case 400:
    case 401:
    case 433:
    case 434: return "Can be sold in a store.";
    case 9: return "A very high-quality skin. Someone might be able to make something very nice from it.";
    case 35: return "Like pants for your chest!";
    case 197: return "No adventurer should ever be without a nice, freshly-laundered pair of pants.";
    case 438: return "Very lucky, except maybe for the horse.";
    case 442: return "It's still damp. And twitching slightly. Ewww.";
    case 470: return "Never send to know for whom the bell tolls; it tolls for thee.";
    case 482: return "You should always know where this is.";
    case 497: return "Obscure, incomprehensible magical writings. Might be of value to someone.";
    default: return "";
    }
}

int item_sparkle(const item_instance& item)
{
    // The sparkle count lives in the bits from item_sparkle_shift upward.
    return item.flags >> item_sparkle_shift;
}

void set_item_sparkle(item_instance& item, int count)
{
    // The bits below the shift are kept, and count is cut to its low five bits before shifting, so
    // 33 is stored as 1.
    const uint8_t low = item.flags & ((1u << item_sparkle_shift) - 1);
    item.flags = static_cast<uint8_t>(low | ((count & 31) << item_sparkle_shift));
}
