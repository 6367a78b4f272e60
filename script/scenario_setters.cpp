/*
 * Writes scenario data field values into the definition tables through one definition_table per
 * block kind. Each table gives the record lookup and the value, string and array fields that kind
 * accepts, keyed by field code. The three public setters choose the table with with_table, find
 * the record by number and the field by code, and call the field's writer. Any mismatch of block,
 * number, code, element or value yields false, which the parser reports as an assignment error.
 * Most value fields are generated from the same X-lists as the codes, so a field added to a list
 * gets its setter here.
 */
#include "script/scenario_setters.h"

#include <span>
#include <type_traits>

#include "script/keywords.h"
#include "script/scen_keywords.h"
#include "world/byte_layout.h"
#include "world/definitions.h"
#include "world/world_state.h"
#include "world/zone_entry.h"

namespace {

// A value field of a definition record: its code and the routine that
// writes a number into it.
template <typename R>
struct value_field {
    int16_t code;
    // Writes the number into the record. It takes no failure path, so range rules must live inside
    // the writer, as the clamped sizes do.
    void (*store)(R& record, int16_t value);
};

// A value field that is the record's member of the keyword's name, written
// in whichever width the member has.
#define KELMOR_MEMBER_FIELD(name, row)                                                                   \
    {sf_##name, [](auto& record, int16_t value) {                                                        \
         record.name = static_cast<std::remove_reference_t<decltype(record.name)>>(value);               \
     }},

// A string field: the text is copied into its field, cut to the length the
// field keeps.
template <typename R>
struct text_field {
    int16_t code;
    // Returns false for null text.
    bool (*set)(R&, const char*);
};

// An array field: the element is checked against the array's size first.
template <typename R>
struct element_field {
    int16_t code;
    // Returns false when the element is outside the array, or for shops when the value is refused.
    bool (*set)(R&, int element, int16_t value);
};

// Everything the scenario data scripts write into one definition table.
template <typename R>
struct definition_table {
    // Looks up the record for a definition number. A null result makes every setter fail for that
    // number.
    R* (*at)(int number);
    // An empty span means the kind accepts no field of that sort. Every code then fails the
    // lookup.
    std::span<const value_field<R>> values;
    std::span<const text_field<R>> texts;
    std::span<const element_field<R>> elements;
};

template <std::size_t N>
bool set_name(char (&field)[N], const char* text, int kept)
{
    // Null text fails the string assignment. Otherwise the text is kept to `kept` characters.
    if (text == nullptr)
        return false;
    kelmor::copy_string_kept(field, text, static_cast<std::size_t>(kept));
    return true;
}

template <typename T, std::size_t N>
bool store_element(T (&array)[N], int element, int16_t value)
{
    // Example: with N = 8, elements -1 and 8 are refused and 0..7 are written. The value is
    // converted to the array's element type.
    if (!kelmor::in_range(element, 0, static_cast<int>(N) - 1))
        return false;
    array[element] = value;
    return true;
}

// A member of the element-th record of an array of records (the creature's
// ability slots, the ability's nodes).
template <typename S, typename M, std::size_t N>
bool store_in_row(S (&rows)[N], int element, M S::*m, int16_t value)
{
    // Checks the element against the number of rows, then writes the one member of that row.
    if (!kelmor::in_range(element, 0, static_cast<int>(N) - 1))
        return false;
    rows[element].*m = static_cast<M>(value);
    return true;
}

// cr_size writes both size words with the clamped value. The other creature fields come from the
// creature list.
constexpr value_field<creature_type> creature_values[] = {
    {sf_cr_size, [](creature_type& t, int16_t v) { t.cr_size[0] = t.cr_size[1] = clamp_definition_size(v); }},
    KELMOR_CREATURE_VALUE_FIELDS(KELMOR_MEMBER_FIELD)
};

// field_with finds the first entry with a matching code, so the codes in each list must differ.
constexpr text_field<creature_type> creature_texts[] = {
    {strf_cr_name, [](creature_type& t, const char* s) { return set_name(t.cr_name, s, cr_name_kept); }},
    {strf_cr_default_script,
     [](creature_type& t, const char* s) { return set_name(t.cr_default_script, s, cr_default_script_kept); }},
};
// The starting level and the level share the slot's one level word.
constexpr element_field<creature_type> creature_elements[] = {
    {af_cr_statistic, [](creature_type& t, int e, int16_t v) { return store_element(t.cr_statistic, e, v); }},
    {af_cr_resistances, [](creature_type& t, int e, int16_t v) { return store_element(t.cr_resistances, e, v); }},
    {af_cr_start_item, [](creature_type& t, int e, int16_t v) { return store_element(t.cr_start_item, e, v); }},
    {af_cr_start_item_chance,
     [](creature_type& t, int e, int16_t v) { return store_element(t.cr_start_item_chance, e, v); }},
    {af_cr_abil_num,
     [](creature_type& t, int e, int16_t v) { return store_in_row(t.cr_abilities, e, &creature_ability_slot::cr_abil_num, v); }},
    {af_cr_abil_level,
     [](creature_type& t, int e, int16_t v) { return store_in_row(t.cr_abilities, e, &creature_ability_slot::cr_abil_level, v); }},
    {af_cr_abil_start_level,
     [](creature_type& t, int e, int16_t v) { return store_in_row(t.cr_abilities, e, &creature_ability_slot::cr_abil_level, v); }},
    {af_cr_abil_casting_sound,
     [](creature_type& t, int e, int16_t v) {
         return store_in_row(t.cr_abilities, e, &creature_ability_slot::cr_abil_casting_sound, v);
     }},
    {af_cr_abil_pose_for_casting,
     [](creature_type& t, int e, int16_t v) {
         return store_in_row(t.cr_abilities, e, &creature_ability_slot::cr_abil_pose_for_casting, v);
     }},
    {af_cr_abil_time_per_step,
     [](creature_type& t, int e, int16_t v) {
         return store_in_row(t.cr_abilities, e, &creature_ability_slot::cr_abil_time_per_step, v);
     }},
    {af_cr_abil_step_of_launch,
     [](creature_type& t, int e, int16_t v) {
         return store_in_row(t.cr_abilities, e, &creature_ability_slot::cr_abil_step_of_launch, v);
     }},
    {af_cr_abil_anim_in_reverse,
     [](creature_type& t, int e, int16_t v) {
         return store_in_row(t.cr_abilities, e, &creature_ability_slot::cr_abil_anim_in_reverse, v);
     }},
};

// fl_is_set appears in the other-fields list and has no entry here, so set_definition_value
// returns false for it in a floor block.
constexpr value_field<floor_type> floor_values[] = {
    KELMOR_FLOOR_VALUE_FIELDS(KELMOR_MEMBER_FIELD)
};

constexpr text_field<floor_type> floor_texts[] = {
    {strf_fl_name, [](floor_type& t, const char* s) { return set_name(t.fl_name, s, fl_name_kept); }},
};

constexpr value_field<terrain_type> terrain_values[] = {
    KELMOR_TERRAIN_VALUE_FIELDS(KELMOR_MEMBER_FIELD)
};

constexpr text_field<terrain_type> terrain_texts[] = {
    {strf_tr_name, [](terrain_type& t, const char* s) { return set_name(t.tr_name, s, tr_name_kept); }},
};

constexpr value_field<item_type> item_values[] = {
    KELMOR_ITEM_VALUE_FIELDS(KELMOR_MEMBER_FIELD)
};

constexpr text_field<item_type> item_texts[] = {
    {strf_it_name, [](item_type& t, const char* s) { return set_name(t.it_name, s, it_name_kept); }},
};
constexpr element_field<item_type> item_elements[] = {
    {af_it_stats_to_affect, [](item_type& t, int e, int16_t v) { return store_element(t.it_stats_to_affect, e, v); }},
    {af_it_stats_addition, [](item_type& t, int e, int16_t v) { return store_element(t.it_stats_addition, e, v); }},
};

// Width and height are clamped by clamp_definition_size instead of stored as written. The same
// applies to cr_size.
constexpr value_field<object_type> object_values[] = {
    {sf_ob_width, [](object_type& t, int16_t v) { t.ob_width = clamp_definition_size(v); }},
    {sf_ob_height, [](object_type& t, int16_t v) { t.ob_height = clamp_definition_size(v); }},
    KELMOR_OBJECT_VALUE_FIELDS(KELMOR_MEMBER_FIELD)
};

constexpr text_field<object_type> object_texts[] = {
    {strf_ob_name, [](object_type& t, const char* s) { return set_name(t.ob_name, s, ob_name_kept); }},
    {strf_ob_default_script,
     [](object_type& t, const char* s) { return set_name(t.ob_default_script, s, ob_default_script_kept); }},
};

constexpr value_field<ability_type> ability_values[] = {
    KELMOR_ABILITY_VALUE_FIELDS(KELMOR_MEMBER_FIELD)
};

constexpr text_field<ability_type> ability_texts[] = {
    {strf_ab_name, [](ability_type& t, const char* s) { return set_name(t.ab_name, s, ab_name_kept); }},
};
// Each ability node code writes one member of node e in ab_nodes, with e checked against the node
// count.
constexpr element_field<ability_type> ability_elements[] = {
    {af_ab_node_type, [](ability_type& t, int e, int16_t v) { return store_in_row(t.ab_nodes, e, &ability_node::ab_node_type, v); }},
    {af_ab_node_effect_type, [](ability_type& t, int e, int16_t v) { return store_in_row(t.ab_nodes, e, &ability_node::ab_node_effect_type, v); }},
    {af_ab_node_base_amount, [](ability_type& t, int e, int16_t v) { return store_in_row(t.ab_nodes, e, &ability_node::ab_node_base_amount, v); }},
    {af_ab_node_amount_per_level, [](ability_type& t, int e, int16_t v) { return store_in_row(t.ab_nodes, e, &ability_node::ab_node_amount_per_level, v); }},
    {af_ab_node_percent_per_level, [](ability_type& t, int e, int16_t v) { return store_in_row(t.ab_nodes, e, &ability_node::ab_node_percent_per_level, v); }},
    {af_ab_node_min_training, [](ability_type& t, int e, int16_t v) { return store_in_row(t.ab_nodes, e, &ability_node::ab_node_min_training, v); }},
    {af_ab_node_max_training, [](ability_type& t, int e, int16_t v) { return store_in_row(t.ab_nodes, e, &ability_node::ab_node_max_training, v); }},
    {af_ab_node_require_hit, [](ability_type& t, int e, int16_t v) { return store_in_row(t.ab_nodes, e, &ability_node::ab_node_require_hit, v); }},
    {af_ab_node_hold_abil, [](ability_type& t, int e, int16_t v) { return store_in_row(t.ab_nodes, e, &ability_node::ab_node_hold_abil, v); }},
    {af_ab_node_effect_range, [](ability_type& t, int e, int16_t v) { return store_in_row(t.ab_nodes, e, &ability_node::ab_node_effect_range, v); }},
    {af_ab_node_probability, [](ability_type& t, int e, int16_t v) { return store_in_row(t.ab_nodes, e, &ability_node::ab_node_probability, v); }},
    {af_ab_node_prob_per_train_level, [](ability_type& t, int e, int16_t v) { return store_in_row(t.ab_nodes, e, &ability_node::ab_node_prob_per_train_level, v); }},
    {af_ab_node_force_if_last_node, [](ability_type& t, int e, int16_t v) { return store_in_row(t.ab_nodes, e, &ability_node::ab_node_force_if_last_node, v); }},
    {af_ab_node_sound, [](ability_type& t, int e, int16_t v) { return store_in_row(t.ab_nodes, e, &ability_node::ab_node_sound, v); }},
};

constexpr value_field<sfx_type> sfx_values[] = {
    KELMOR_SFX_VALUE_FIELDS(KELMOR_MEMBER_FIELD)
};

constexpr text_field<sfx_type> sfx_texts[] = {
    {strf_sfx_name, [](sfx_type& t, const char* s) { return set_name(t.sfx_name, s, sfx_name_kept); }},
};

constexpr value_field<projectile_type> projectile_values[] = {
    KELMOR_PROJECTILE_VALUE_FIELDS(KELMOR_MEMBER_FIELD)
};

constexpr text_field<projectile_type> projectile_texts[] = {
    {strf_proj_name, [](projectile_type& t, const char* s) { return set_name(t.proj_name, s, proj_name_kept); }},
};

constexpr value_field<graphic_template_type> template_values[] = {
    KELMOR_TEMPLATE_VALUE_FIELDS(KELMOR_MEMBER_FIELD)
};

constexpr text_field<graphic_template_type> template_texts[] = {
    {strf_tmp_name, [](graphic_template_type& t, const char* s) { return set_name(t.tmp_name, s, tmp_name_kept); }},
};
constexpr element_field<graphic_template_type> template_elements[] = {
    {af_tmp_num_icons,
     [](graphic_template_type& t, int e, int16_t v) { return store_element(t.tmp_num_icons, e, v); }},
};

// A shop's definition is its row of item entries; only entries init_shop_stocks
// can stock are written.
using shop_definition = int16_t[shop_definition_entries];

shop_definition* shop_definition_at(int number)
{
    // Out of range, the lookup gives null, and the shop setters fail for that number.
    return kelmor::in_range(number, 0, shop_count - 1) ? &shop_definitions[number] : nullptr;
}

constexpr element_field<shop_definition> shop_elements[] = {
    {af_shop_item,
     [](shop_definition& d, int e, int16_t v) { return shop_definition_entry_ok(v) && store_element(d, e, v); }},
};

constexpr definition_table<creature_type> creature_table{creature_type_at, creature_values, creature_texts,
                                                         creature_elements};
constexpr definition_table<floor_type> floor_table{floor_type_at, floor_values, floor_texts, {}};
constexpr definition_table<terrain_type> terrain_table{terrain_type_at, terrain_values, terrain_texts, {}};
constexpr definition_table<item_type> item_table{item_type_at, item_values, item_texts, item_elements};
constexpr definition_table<object_type> object_table{object_type_at, object_values, object_texts, {}};
constexpr definition_table<ability_type> ability_table{ability_type_at, ability_values, ability_texts,
                                                       ability_elements};
constexpr definition_table<sfx_type> sfx_table{sfx_type_at, sfx_values, sfx_texts, {}};
constexpr definition_table<projectile_type> projectile_table{projectile_type_at, projectile_values,
                                                             projectile_texts, {}};
constexpr definition_table<graphic_template_type> template_table{graphic_template_type_at, template_values,
                                                                 template_texts, template_elements};
// Shops take only array entries, so value and string statements in a shop block always fail.
constexpr definition_table<shop_definition> shop_table{shop_definition_at, {}, {}, shop_elements};

// Calls `write` with the table the block fills; false for any other block.
template <typename F>
bool with_table(int16_t block, F&& write)
{
    // Each case calls the generic lambda with a different record type. Blocks without a table,
    // such as the scenario data block, fail.
    switch (block) {
    case bd_begindefinecreature: return write(creature_table);
    case bd_begindefinefloor: return write(floor_table);
    case bd_begindefineterrain: return write(terrain_table);
    case bd_begindefineitem: return write(item_table);
    case bd_begindefineobject: return write(object_table);
    case bd_begindefineability: return write(ability_table);
    case bd_begindefinesfx: return write(sfx_table);
    case bd_begindefinetemplate: return write(template_table);
    case bd_begindefineprojectile: return write(projectile_table);
    case bd_begindefineshop: return write(shop_table);
    default: return false;
    }
}

// The field of `fields` with the code, or nullptr.
template <typename Field>
const Field* field_with(std::span<const Field> fields, int16_t code)
{
    // A linear search over a few dozen entries at most. It returns the first entry with the code.
    for (const Field& f : fields)
        if (f.code == code)
            return &f;
    return nullptr;
}

#undef KELMOR_MEMBER_FIELD

} // namespace

bool set_definition_value(int16_t block, int16_t value, int16_t code, int number)
{
    // Returns false when the block has no table, the number has no record, or the code is not one
    // of the block's value fields.
    return with_table(block, [&](const auto& table) {
        auto* record = table.at(number);
        const auto* field = field_with(table.values, code);
        if (record == nullptr || field == nullptr)
            return false;
        field->store(*record, value);
        return true;
    });
}

bool set_definition_text(int16_t block, const char* text, int16_t code, int number)
{
    // Returns false in the same cases as set_definition_value, and also when the text is null.
    return with_table(block, [&](const auto& table) {
        auto* record = table.at(number);
        const auto* field = field_with(table.texts, code);
        return record != nullptr && field != nullptr && field->set(*record, text);
    });
}

bool set_definition_element(int16_t block, int16_t value, int16_t code, int number, int element)
{
    // In addition to the block, number and code checks, returns false for an element outside the
    // array or a refused shop entry.
    return with_table(block, [&](const auto& table) {
        auto* record = table.at(number);
        const auto* field = field_with(table.elements, code);
        return record != nullptr && field != nullptr && field->set(*record, element, value);
    });
}
