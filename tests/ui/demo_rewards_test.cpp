// Every item the demo hands out does what its box says, used as a player
// uses it. The rewards are read from the demo as the loader builds it: the
// items its zones place (lying about or hidden in chests), those its
// creatures carry, its shops' stock, and those its scripts and talk give.
// An item used from the pack does what its ability promises; one worn goes
// into its slot; a carried charm counts from the pack; what a box promises
// (a bonus, "Can be sold in a store.") holds; a key opens its door.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include <cstring>
#include <map>
#include <regex>
#include <set>
#include <string>

#include "script/script_instances.h"
#include "shell/input_dispatch.h"
#include "tests/support/demo_flag_writes.h"
#include "tests/support/demo_play.h"
#include "ui/inventory.h"
#include "ui/layout_rects.h"
#include "ui/mouseover.h"
#include "ui/mouseover_items.h"
#include "ui/window_manager.h"
#include "view/draw_list.h"
#include "view/terrain_scrolling.h"
#include "world/char_queries.h"
#include "world/definitions.h"
#include "world/equipment.h"
#include "world/item_selling.h"
#include "world/party.h"
#include "world/scenario_file.h"
#include "world/status_effects.h"
#include "world/zone_entry.h"
#include "world/zone_objects.h"

namespace {

namespace fs = std::filesystem;

// The item types the demo hands out, each with where one comes from.
std::map<int, std::string> demo_rewards()
{
    std::map<int, std::string> out;
    auto add = [&out](int type, const std::string& from) {
        if (type >= 0 && type < item_type_count)
            out.emplace(type, from);
    };
    for (int z = 0; z < scen_header.zones_in_use && z < max_zones; ++z) {
        if (std::strcmp(scen_header.zones[z].name, "Zone Name") == 0 || read_zone_block(z) != scenario_read::ok)
            continue;
        const std::string zone = scen_header.zones[z].name;
        for (const item_placement& p : current_zone_data.items)
            add(p.item_type, zone + ((p.flags & 2) != 0 ? ", in a chest" : ", on the ground"));
        for (const creature_placement& p : current_zone_data.creatures) {
            if (p.creature_type < 0 || p.creature_type >= creature_type_count)
                continue;
            const creature_type& t = creature_types[p.creature_type];
            for (int k = 0; k < creature_start_item_count; ++k)
                if (t.cr_start_item_chance[k] > 0)
                    add(t.cr_start_item[k], zone + ", carried by " + t.cr_name);
        }
    }
    for (int s = 0; s < 100; ++s)
        for (int16_t e : shop_definitions[s])
            if (e >= 0)
                add(e < 1000 ? e : e % 1000, "shop " + std::to_string(s));
    // What scripts and talk give: reward_give(item), swap_item_to_item(old, new).
    const std::regex given(R"(\b(reward_give|swap_item_to_item)\s*\()");
    for (const auto& entry : fs::directory_iterator(demo_flags::demo_scripts_folder())) {
        const std::string text = demo_flags::without_comments(entry.path());
        for (auto m = std::sregex_iterator(text.begin(), text.end(), given); m != std::sregex_iterator(); ++m) {
            const std::size_t open = static_cast<std::size_t>(m->position(0) + m->length(0) - 1);
            const std::vector<std::string> args = demo_flags::call_arguments(text, open);
            const std::string& item = (*m)[1] == "reward_give" ? args[0] : args.back();
            if (demo_flags::literal(item))
                add(std::stoi(item), entry.path().filename().string());
        }
    }
    return out;
}

// The item types an object's script asks the party for, by script name.
std::map<std::string, std::set<int>> items_asked_by_object_scripts()
{
    std::map<std::string, std::set<int>> out;
    const std::regex asked(R"(\bparty_has_item\s*\(\s*(\d+)\s*\))");
    for (const auto& entry : fs::directory_iterator(demo_flags::demo_scripts_folder())) {
        const std::string text = demo_flags::without_comments(entry.path());
        if (text.find("beginobjectscript") == std::string::npos)
            continue;
        for (auto m = std::sregex_iterator(text.begin(), text.end(), asked); m != std::sregex_iterator(); ++m)
            out[entry.path().stem().string()].insert(std::stoi((*m)[1]));
    }
    return out;
}

constexpr const char* base_stat_names[4] = {"Strength", "Dexterity", "Intelligence", "Endurance"};

// The characters a party can have: the four classes and the four companions.
constexpr int16_t party_types[] = {1, 6, 11, 16, 2, 7, 12, 17};

// A fresh item of the type, with the charges a new one has.
item_instance probe_item(int type)
{
    item_instance probe;
    init_item_instance(probe);
    probe.type = static_cast<int16_t>(type);
    probe.amount = item_types[type].it_charges;
    return probe;
}

class DemoRewards : public demo_play::fixture {
protected:
    void SetUp() override
    {
        demo_play::fixture::SetUp();
        if (HasFatalFailure())
            return;
        rewards_ = demo_rewards();
        ASSERT_FALSE(rewards_.empty());
    }

    // A new game whose main character is made from the creature type, in
    // play in the town, with an empty pack.
    void play_as(int16_t type)
    {
        new_world_again();
        demo_world::make_main_character(type);
        // Its id: a class's own number, or the companion's.
        for (int id = 0; id < 8; ++id)
            if (party_types[id] == type)
                chars[0].char_id = static_cast<int16_t>(id);
        presentation_calls c = demo_play::calls();
        c.open_inventory = [](int selling, int ch, int sub_mode, int shop, int32_t x, int32_t y) {
            open_inventory(selling, ch, sub_mode, shop, x, y);
        };
        presentation_.emplace(c);
        windows_reset();
        init_inventory_layout();
        start_play(false);
        select_whole_party(false);
        ui_mode = ui_mode_none;
        reset_all_timers();
        demo_world::frames_for(2000);
        empty_pack();
    }

    static void empty_pack()
    {
        for (int s = 16; s < char_item_count; ++s)
            init_item_instance(chars[0].items[s]);
    }

    static int pack_slot_of(int type)
    {
        for (int s = 16; s < char_item_count; ++s)
            if (chars[0].items[s].type == type)
                return s;
        return -1;
    }

    // The lines of the mouseover box over the item in the leader's slot.
    static std::vector<std::string> box_lines(int slot)
    {
        const rect& r = inventory_slot_rects[slot];
        item_mouseover(chars[0].items[slot], 0, r, 2, false);
        std::vector<std::string> out;
        for (int i = 0; i <= mouseover_last_line && i < mouseover_line_count; ++i)
            out.emplace_back(mouseover_lines[i]);
        return out;
    }

    // The item's bonuses of the base statistics and skills (codes 0..99)
    // with their amounts.
    static std::vector<std::pair<int, int>> stat_bonuses(int type)
    {
        std::vector<std::pair<int, int>> out;
        const item_type& t = item_types[type];
        for (int i = 0; i < item_stat_bonus_count; ++i)
            if (t.it_stats_to_affect[i] >= 0 && t.it_stats_to_affect[i] < 100 && t.it_stats_addition[i] != 0)
                out.emplace_back(t.it_stats_to_affect[i], t.it_stats_addition[i]);
        return out;
    }

    // Every base statistic the item raises is named in its box, with the
    // amount.
    static void box_names_its_bonuses(int type, int slot)
    {
        const std::vector<std::string> lines = box_lines(slot);
        for (const auto& [stat, amount] : stat_bonuses(type)) {
            ASSERT_LT(stat, 4) << "a skill bonus: teach this check its name";
            const std::string wanted = (amount > 0 ? "+" : "") + std::to_string(amount);
            bool named = false;
            for (const std::string& l : lines)
                named = named || (l.find(base_stat_names[stat]) != std::string::npos && l.find(wanted) != std::string::npos);
            EXPECT_TRUE(named) << "its box does not say " << wanted << " " << base_stat_names[stat];
        }
    }

    // The stats the item's bonuses raise, as the leader has them now.
    static std::map<int, int> stats_now(int type)
    {
        std::map<int, int> out;
        for (const auto& b : stat_bonuses(type))
            out[b.first] = get_stat(chars[0], b.first);
        return out;
    }

    static void raised_by_bonuses(int type, const std::map<int, int>& before)
    {
        for (const auto& [stat, amount] : stat_bonuses(type))
            EXPECT_EQ(get_stat(chars[0], stat), before.at(stat) + amount)
                << base_stat_names[stat < 4 ? stat : 0] << " (stat " << stat << ")";
    }

    std::map<int, std::string> rewards_;
};

bool heals(const ability_type& a)
{
    for (const ability_node& n : a.ab_nodes)
        if (n.ab_node_type == 20 || n.ab_node_type == 40 || n.ab_node_type == 120 || n.ab_node_type == 140)
            return true;
    return false;
}

bool restores_vitality(const ability_type& a)
{
    for (const ability_node& n : a.ab_nodes)
        if (n.ab_node_type == 25 || n.ab_node_type == 123 || n.ab_node_type == 143)
            return true;
    return false;
}

// The first whole number in the text (-1 when there is none).
int first_number(const std::string& text)
{
    const size_t at = text.find_first_of("0123456789");
    return at == std::string::npos ? -1 : std::atoi(text.c_str() + at);
}

// An item with an ability used from the pack (a draught drunk, a scroll
// read) on a hurt and tired user does what its ability says, and is used;
// its box says what it does, and by how much where it names an amount.
TEST_F(DemoRewards, AnItemUsedFromThePackDoesWhatItsAbilitySays)
{
    int tried = 0;
    for (const auto& [type, from] : rewards_) {
        item_instance probe = probe_item(type);
        if (!item_can_be_used(probe))
            continue;
        SCOPED_TRACE(std::string(item_types[type].it_name) + " (" + from + ")");
        const ability_type& a = ability_types[item_types[type].it_ability];
        ASSERT_TRUE(heals(a) || restores_vitality(a)) << "teach this check what " << a.ab_name << " does";
        ++tried;
        play_as(1);
        ASSERT_TRUE(give_new_item(0, type));
        const int slot = pack_slot_of(type);
        ASSERT_GE(slot, 0);
        const int16_t amount = chars[0].items[slot].amount;
        std::string said;
        for (const std::string& l : box_lines(slot))
            said += l + "\n";
        // The amount its own text names ("Drink it to heal about 15 health.").
        const size_t text_at = std::min(said.find("Drink"), said.find("Read"));
        const int promised = text_at == std::string::npos ? -1 : first_number(said.substr(text_at));
        chars[0].health = 5;
        chars[0].vitality = 0;
        ASSERT_NO_FATAL_FAILURE(demo_play::use_item_on_self(0, slot));
        if (heals(a)) {
            EXPECT_GT(chars[0].health, 5) << "healed";
            EXPECT_NE(said.find("heal"), std::string::npos) << "its box says it heals:\n" << said;
            if (promised > 0) {
                EXPECT_GE(chars[0].health - 5, promised) << "what its box says it heals at least:\n" << said;
            }
        }
        if (restores_vitality(a)) {
            EXPECT_GT(chars[0].vitality, 0) << "vitality restored";
            EXPECT_NE(said.find("vitality"), std::string::npos) << "its box says it gives vitality:\n" << said;
            if (promised > 0) {
                EXPECT_EQ(chars[0].vitality, promised) << "what its box says it gives:\n" << said;
            }
        }
        const int left = pack_slot_of(type);
        if (amount <= 1) {
            EXPECT_EQ(left, -1) << "used up";
        } else {
            ASSERT_GE(left, 0);
            EXPECT_EQ(chars[0].items[left].amount, amount - 1) << "a charge used";
        }
    }
    EXPECT_GT(tried, 0);
}

// An item worn (a weapon, armour) goes into its equipment slot when a party
// character who may use it puts it on in the inventory, and what it gives
// counts and is named in its box.
TEST_F(DemoRewards, AnItemToWearGoesIntoItsSlot)
{
    int tried = 0;
    for (const auto& [type, from] : rewards_) {
        SCOPED_TRACE(std::string(item_types[type].it_name) + " (" + from + ")");
        item_instance probe = probe_item(type);
        if (worn_slot_of(probe, chars[0]) < 0)
            continue;
        ++tried;
        bool worn = false;
        for (int16_t who : party_types) {
            play_as(who);
            if (!char_can_use_item(probe, 0, true))
                continue;
            ASSERT_TRUE(give_new_item(0, type));
            const int from_slot = pack_slot_of(type);
            ASSERT_GE(from_slot, 0);
            box_names_its_bonuses(type, from_slot);
            const int slot = worn_slot_of(chars[0].items[from_slot], chars[0]);
            init_item_instance(chars[0].items[slot]);
            const std::map<int, int> before = stats_now(type);
            // In the inventory: the item picked up from the pack, then put
            // on the character's picture.
            open_inventory(0, 0, inventory_plain, -1, chars[0].pos.x, chars[0].pos.y);
            ASSERT_EQ(ui_mode, ui_mode_inventory);
            const rect& r = inventory_slot_rects[from_slot];
            inventory_click(-1, 0, r.left + 5, r.top + 5);
            ASSERT_EQ(cursor_item.type, type) << "taken up";
            inventory_click(-1, 0, 200, 200);
            EXPECT_EQ(cursor_item.type, -1) << inventory_help;
            EXPECT_EQ(chars[0].items[slot].type, type) << "worn in slot " << slot;
            raised_by_bonuses(type, before);
            worn = true;
            break;
        }
        EXPECT_TRUE(worn) << "no character of the party can wear it";
    }
    EXPECT_GT(tried, 0);
}

// An item with bonuses that is neither worn nor used (a charm) counts while
// carried: picked up into the pack, the holder's statistics are raised as
// the character screen reads them, and its box says so.
TEST_F(DemoRewards, ACarriedCharmCountsFromThePackAndItsBoxSaysSo)
{
    int tried = 0;
    for (const auto& [type, from] : rewards_) {
        item_instance probe = probe_item(type);
        if (worn_slot_of(probe, chars[0]) >= 0 || item_can_be_used(probe) || stat_bonuses(type).empty())
            continue;
        SCOPED_TRACE(std::string(item_types[type].it_name) + " (" + from + ")");
        ++tried;
        play_as(1);
        const std::map<int, int> before = stats_now(type);
        ASSERT_TRUE(give_new_item(0, type));
        const int slot = pack_slot_of(type);
        ASSERT_GE(slot, 0);
        raised_by_bonuses(type, before);
        box_names_its_bonuses(type, slot);
    }
    EXPECT_GT(tried, 0);
}

// What the box promises a shop pays: every reward that "Can be sold in a
// store." sells for a coin or more.
TEST_F(DemoRewards, WhatSaysItCanBeSoldSells)
{
    std::string unsold;
    for (const auto& [type, from] : rewards_) {
        item_instance one;
        init_item_instance(one);
        one.type = static_cast<int16_t>(type);
        one.amount = 1;
        if (std::strcmp(item_flavour_text(one), "Can be sold in a store.") == 0 && item_sell_price(one) < 1)
            unsold += std::string(" ") + item_types[type].it_name;
    }
    EXPECT_EQ(unsold, "");
}

// A key opens its door: every reward that a door's script asks the party
// for opens that door in its zone, with one click on it.
TEST_F(DemoRewards, AKeyOpensItsDoor)
{
    const auto asked = items_asked_by_object_scripts();
    int tried = 0;
    for (int z = 0; z < scen_header.zones_in_use && z < max_zones; ++z) {
        if (std::strcmp(scen_header.zones[z].name, "Zone Name") == 0 || read_zone_block(z) != scenario_read::ok)
            continue;
        const zone_data zone = current_zone_data;
        for (int k = 0; k < object_placement_count; ++k) {
            const object_placement& p = zone.objects[k];
            const auto wants = asked.find(p.script_name);
            if (p.object_type < 0 || wants == asked.end())
                continue;
            for (int key : wants->second) {
                if (!rewards_.count(key))
                    continue;
                SCOPED_TRACE(std::string(item_types[key].it_name) + " for " + p.script_name + " in " +
                             scen_header.zones[z].name);
                ++tried;
                play_as(1);
                if (z != 0) {
                    ASSERT_TRUE(enter_zone(z, p.layer, 0));
                }
                // The party before the door (on its south side, where the
                // demo's doors open), the key in the pack.
                const int32_t cx = p.x / 256, cy = p.y / 256;
                place_party_in_zone(p.layer, 0, cx * 256 + 128, (cy + 1) * 256 + 128);
                demo_world::frames_for(1000);
                ASSERT_TRUE(give_new_item(0, key));
                int door = -1;
                for (const zone_object& o : zone_objects)
                    if (o.type == p.object_type && o.pos.world_area.left == cx * 256 && o.pos.world_area.top == cy * 256)
                        door = o.index;
                ASSERT_GE(door, 0);
                ASSERT_EQ(zone_objects[door].blockage, 1) << "shut at first";
                set_view_center(chars[0].pos.x, chars[0].pos.y);
                refresh_screen_rects();
                const rect s = zone_objects[door].pos.screen_area;
                int sx = -1, sy = -1;
                for (int y = s.bottom - 1; y >= s.top && sx < 0; y -= 2)
                    for (int x = s.left; x < s.right && sx < 0; x += 2)
                        if (find_thing_at_point(x, y) == 1000 + door) {
                            sx = x;
                            sy = y;
                        }
                ASSERT_GE(sx, 0) << "the door cannot be clicked";
                handle_left_click(sx, sy);
                demo_world::frames_for(20000, [] { return chars[0].action_kind == 0 || ui_mode != ui_mode_none; });
                EXPECT_EQ(zone_objects[door].blockage, 0) << "the key did not open it: " << notice_text;
            }
        }
    }
    EXPECT_GT(tried, 0);
}

} // namespace
