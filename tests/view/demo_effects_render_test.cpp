// The special effects and marks of the demo drawn for real: every effect the
// rules start in play (the splash of each kind of damage, each creature's
// fall, each ability, a fade) and every mark of a status or a cure draws a
// picture made for effects, never a sheet the world draws as ground, wall,
// figure, object or item; and in a fight in the wilds the frames show the
// blows and the fall without hiding the figures.
#include "tests/view/demo_game_window.h"

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "ui/screen_composition.h"
#include "view/draw_list.h"
#include "view/effect_drawing.h"
#include "view/effects.h"
#include "view/terrain_scrolling.h"
#include "world/ability_nodes.h"
#include "world/ability_setup.h"
#include "world/characters.h"
#include "world/combat_actions.h"
#include "world/combat_rounds.h"
#include "world/creature_actions.h"
#include "world/damage.h"
#include "world/definitions.h"
#include "world/party.h"
#include "world/projectiles.h"
#include "world/selection.h"
#include "world/sfx_records.h"
#include "world/status_effects.h"
#include "world/summons.h"
#include "world/zone_entry.h"

namespace {

constexpr int wilds = 3;
constexpr int foe_slot = 100;
constexpr int16_t grey_wolf = 30;

// The effect types the rules asked for, through the game's own hooks.
std::set<int> started_effects;

void recording_make_sfx_on(int thing, int type, int count, int mode)
{
    started_effects.insert(type);
    make_sfx_on(thing, type, count, mode);
}

void recording_create_sfx_at(int type, int32_t x, int32_t y)
{
    started_effects.insert(type);
    create_sfx_at(type, x, y);
}

bool named(const char* name) { return std::strcmp(name, "Unused") != 0; }

class DemoEffectsRender : public DemoGameWindowTest {
protected:
    // A new game carried into the wilds by the north road, a sword in the
    // leader's hand, the rules' effects recorded.
    void IntoTheWilds()
    {
        NewGame(1024, 768, 1);
        if (HasFatalFailure())
            return;
        chars[0].items[item_slot_melee].type = 80;
        chars[0].items[item_slot_melee].amount = 1;
        ASSERT_TRUE(enter_zone(wilds, 0, scen_header.zones[wilds].travel_entry));
        game_mode = game_mode_exploring;
        select_whole_party(false);
        notice_text[0] = 0;
        started_effects.clear();
        presentation.make_sfx_on = recording_make_sfx_on;
        presentation.create_sfx_at = recording_create_sfx_at;
        View();
    }

    // The view on the leader and the draw list of what it sees.
    static void View()
    {
        set_view_center(chars[0].pos.x, chars[0].pos.y);
        build_draw_list();
    }

    // A foe of the type beside the leader, a cell to its east.
    static void Foe(int16_t type, int slot = foe_slot)
    {
        chars[slot].type = -1;
        ASSERT_TRUE(place_new_creature(0, type, slot, 10, chars[0].pos.x + 256, chars[0].pos.y));
    }

    // Pixels that differ by more than a shade between two reads of a box;
    // with `among`, only those where `among` marks a difference.
    static int Changed(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b,
                       const std::vector<bool>* among = nullptr)
    {
        int changed = 0;
        for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
            int most = 0;
            for (int shift : {0, 8, 16})
                most = std::max(most, std::abs(int((a[i] >> shift) & 0xFF) - int((b[i] >> shift) & 0xFF)));
            changed += most > 24 && (among == nullptr || (*among)[i]) ? 1 : 0;
        }
        return changed;
    }
    static std::vector<bool> Differences(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b)
    {
        std::vector<bool> out(a.size());
        for (size_t i = 0; i < a.size(); ++i)
            out[i] = Changed({a[i]}, {b[i]}) > 0;
        return out;
    }

    // The frame composed with the live special effects left out of it.
    void ComposeWithoutEffects()
    {
        sfx_record kept[sfx_record_count];
        std::memcpy(kept, sfx_records, sizeof kept);
        for (sfx_record& r : sfx_records)
            if (r.kind >= 0 && r.kind < sfx_bubble_plain)
                r.kind = -1;
        build_draw_list();
        compose_screen();
        std::memcpy(sfx_records, kept, sizeof kept);
        build_draw_list();
    }

    // The box where a character's figure stands.
    static rect FigureBox(int ch)
    {
        const rect& s = chars[ch].pos.screen_area;
        const int mid = (s.left + s.right) / 2;
        return rect{static_cast<int16_t>(s.top - 20), static_cast<int16_t>(mid - 50), static_cast<int16_t>(s.bottom + 10),
                    static_cast<int16_t>(mid + 50)};
    }
};

// The templates of every sheet the world draws as something else than an
// effect: those the definitions give floors, terrain, creatures (with their
// armed figures), items and objects, and every sheet a frame of the zone
// loads while no effect plays (its ground, walls, trees and figures).
std::set<int> TemplatesOfTheWorld()
{
    std::set<int> out;
    for (const floor_type& f : floor_types)
        if (named(f.fl_name))
            out.insert({f.fl_graphic_template, f.fl_graphic_ed_template});
    for (const terrain_type& t : terrain_types)
        if (named(t.tr_name))
            out.insert({t.tr_graphic_template, t.tr_graphic_ed_template});
    for (const creature_type& c : creature_types)
        if (named(c.cr_name))
            for (int k = 0; k < 4; ++k)
                out.insert({c.cr_graphic_template + k, c.cr_alt_missile_template});
    for (const item_type& i : item_types)
        if (named(i.it_name))
            out.insert(i.it_graphic_template);
    for (const object_type& o : object_types)
        if (named(o.ob_name))
            out.insert(o.ob_graphic_template);
    for (int i = 0; i < num_sheets_in_library; ++i)
        out.insert(sheet_keys[i].graphic_template);
    out.erase(-1);
    return out;
}

// Every effect the demo's rules start in play and every mark they hang on
// a character is drawn from a picture made for it: an effect from a sheet
// of a template nothing else of the world is drawn from, with pixels in its
// frames; a mark with pixels in its cell.
TEST_F(DemoEffectsRender, EveryEffectAndMarkTheDemoStartsDrawsAPictureMadeForIt)
{
    IntoTheWilds();
    if (HasFatalFailure())
        return;
    compose_screen();  // the zone's sheets loaded, before any effect plays
    const std::set<int> world_templates = TemplatesOfTheWorld();
    ASSERT_EQ(world_templates.count(0), 1u) << "the ground's floor tiles";

    std::set<int> marks;
    auto collect_marks = [&](int ch) {
        for (creature_mark& m : chars[ch].marks)
            if (m.kind >= 0)
                marks.insert(m.kind);
        clear_creature_marks(chars[ch].marks);
    };
    auto run_world = [](uint32_t ms) { demo_world::frames_for(ms); };

    // A blow of every kind of damage on a wolf.
    for (int kind = 0; kind < 10; ++kind) {
        Foe(grey_wolf);
        chars[foe_slot].health = chars[foe_slot].max_health = 500;
        damage_char(foe_slot, 3, kind, true);
        collect_marks(foe_slot);
    }
    // Every status the rules know, a healing and a restoring.
    for (int s = 0; s < char_status_count; ++s) {
        Foe(grey_wolf);
        set_char_status(foe_slot, s, 4, true, true);
        collect_marks(foe_slot);
    }
    chars[0].health = 1;
    heal_char(0, 5, true);
    restore_vitality_char(0, 5, true);
    collect_marks(0);
    // Every ability of the demo, on a wolf, or on the leader when it helps.
    for (int a = 0; a < ability_type_count; ++a) {
        if (!named(ability_types[a].ab_name))
            continue;
        for (int use = 0; use < 3; ++use) {
            Foe(grey_wolf);
            chars[foe_slot].health = chars[foe_slot].max_health = 500;
            const int target = ability_types[a].ab_abil_type >= 10 ? 0 : foe_slot;
            reset_ability_engine();
            abil_set_user(0);
            abil_set_ability(a);
            abil_set_target_char(target);
            abil_use();
            for (int i = 0; i < 400 && abil_running; ++i) {
                now_ms += 16;
                for (int p = 0; p < projectile_count; ++p)
                    if (projectiles[p].type >= 0)
                        move_projectile(p);
                abil_carry_out();
            }
            reset_ability_engine();
            collect_marks(foe_slot);
            collect_marks(0);
            for (int c = party_slot_count; c < char_count; ++c)
                if (c != foe_slot && chars[c].summon_counter > 0)
                    chars[c].type = -1;
        }
    }
    // Every creature of the demo falls, and a wolf fades away.
    for (int16_t type = 0; type < creature_type_count; ++type) {
        const creature_type& t = creature_types[type];
        if (!named(t.cr_name) || t.cr_graphic_template < 0)
            continue;
        Foe(type);
        damage_char(foe_slot, 30000, 0, true);
        for (int i = 0; i < 100 && chars[foe_slot].type >= 0 && chars[foe_slot].health < 0; ++i)
            run_world(100);
        EXPECT_FALSE(creature_is_present(chars[foe_slot])) << t.cr_name << " fell";
    }
    Foe(grey_wolf);
    fade_or_place_char(foe_slot, 1, chars[foe_slot].pos.x + 256, chars[foe_slot].pos.y);
    run_world(2000);

    EXPECT_TRUE(started_effects.count(0) != 0 && started_effects.count(10) != 0 && started_effects.count(23) != 0)
        << "a fire splash, a wolf's fall, a blow's splash";
    EXPECT_GE(marks.size(), 10u);

    // Each effect drawn alone, frame after frame, on a black window.
    View();
    for (int type : started_effects) {
        ASSERT_TRUE(type >= 0 && type < sfx_type_count);
        SCOPED_TRACE("effect " + std::to_string(type) + " (" + sfx_types[type].sfx_name + ")");
        for (sfx_record& r : sfx_records)
            r.kind = -1;
        create_sfx(-1, type, 0, 0, nullptr, 0, 0, chars[0].pos.x, chars[0].pos.y);
        ASSERT_EQ(sfx_records[0].kind, type);
        const int frames = sfx_type_frames(type);
        int drawn_frames = 0;
        std::set<std::string> wrong;
        for (int step = 0; step < frames; ++step) {
            sfx_records[0].step = static_cast<int16_t>(step);
            for (int i = 0; i < num_sheets_in_library; ++i)
                sheet_in_use[i] = 0;
            Clear(0.0f, 0.0f, 0.0f);
            const std::vector<uint32_t> black = Read(game_area);
            draw_sfx(sfx_records[0]);
            drawn_frames += Changed(black, Read(game_area)) > 20 ? 1 : 0;
            for (int i = 0; i < num_sheets_in_library; ++i)
                if (sheet_in_use[i] != 0 && world_templates.count(sheet_keys[i].graphic_template) != 0)
                    wrong.insert(std::to_string(sheet_keys[i].graphic_template) + " (" +
                                 graphic_template_types[sheet_keys[i].graphic_template].tmp_name + ")");
        }
        EXPECT_TRUE(wrong.empty()) << "drawn from the world's template " << (wrong.empty() ? "" : *wrong.begin());
        EXPECT_GE(drawn_frames * 2, frames) << "frames with a picture";
        sfx_records[0].kind = -1;
    }
    // Each mark drawn alone in front of a character's box.
    const rect owner{300, 400, 360, 440};
    for (int kind : marks) {
        SCOPED_TRACE("mark " + std::to_string(kind));
        creature_mark m{};
        init_creature_mark(m, kind, 0, 270, 10, 0, 0, 0, 0, 10, 0, 0);
        Clear(0.0f, 0.0f, 0.0f);
        const std::vector<uint32_t> black = Read(game_area);
        draw_mark(m, 1, owner);
        EXPECT_GT(Changed(black, Read(game_area)), 20);
    }
}

// A melee exchange with a wolf of the wilds and its fall, frame by frame as
// the frame drawer composes them: the blows' and the fall's effects show on
// the screen, none paints over as much as a cell of ground would (the
// 118 x 80 diamond), and no standing figure is hidden under them.
TEST_F(DemoEffectsRender, ABlowAndAFallInTheWildsShowWithoutCoveringTheGroundOrTheFigures)
{
    constexpr int ground_cell_pixels = 118 * 80 / 2;
    IntoTheWilds();
    if (HasFatalFailure())
        return;
    Foe(grey_wolf);
    start_combat(true);
    ASSERT_EQ(game_mode, game_mode_combat);
    std::set<int> shown;  // the effect types seen changing a frame
    int looked_at = 0;
    for (int f = 0; f < 6000 && (char_in_play(foe_slot) || looked_at < 60); ++f) {
        if (combat_turn_char == 0 && chars[0].action_kind == 0 && chars[0].anim.kind == 0 && char_in_play(foe_slot))
            try_attack(0, foe_slot);
        demo_world::frames_for(20);
        std::vector<int> live;
        for (int k = 0; k < sfx_record_count; ++k)
            if (sfx_records[k].kind >= 0 && sfx_records[k].kind < sfx_bubble_plain)
                live.push_back(k);
        if (live.empty() || f % 4 != 0)
            continue;
        ++looked_at;
        View();
        ComposeWithoutEffects();
        const std::vector<uint32_t> bare = Read(game_area);
        // Each effect alone in the frame.
        sfx_record kept[sfx_record_count];
        std::memcpy(kept, sfx_records, sizeof kept);
        for (int k : live) {
            for (int j : live)
                sfx_records[j].kind = j == k ? kept[j].kind : int16_t{-1};
            build_draw_list();
            compose_screen();
            const int changed = Changed(bare, Read(game_area));
            EXPECT_LT(changed, ground_cell_pixels * 3 / 4)
                << "effect " << kept[k].kind << " (" << sfx_types[kept[k].kind].sfx_name << ") at step " << kept[k].step;
            if (changed > 20)
                shown.insert(kept[k].kind);
        }
        std::memcpy(sfx_records, kept, sizeof kept);
        // The standing figures, seen under all of them: the splashes of the
        // blows land on the body they strike, and may cover a fifth of it.
        for (int ch : {0, foe_slot}) {
            if (!char_in_play(ch) || chars[ch].anim.kind == anim_dying)
                continue;
            const rect box = FigureBox(ch);
            auto frames = [&](std::vector<uint32_t>& bare_frame, std::vector<uint32_t>& full_frame) {
                ComposeWithoutEffects();
                bare_frame = Read(box);
                compose_screen();
                full_frame = Read(box);
            };
            std::vector<uint32_t> bare_with, with, bare_without, without;
            frames(bare_with, with);
            const int16_t layer = chars[ch].pos.layer;
            chars[ch].pos.layer = static_cast<int16_t>(layer ^ 1);
            frames(bare_without, without);
            chars[ch].pos.layer = layer;
            build_draw_list();
            const std::vector<bool> figure = Differences(bare_with, bare_without);
            const int whole = Changed(bare_with, bare_without);
            ASSERT_GT(whole, 100) << chars[ch].name << "'s figure";
            EXPECT_GE(Changed(with, without, &figure) * 5, whole * 4) << chars[ch].name << "'s figure seen";
        }
    }
    EXPECT_FALSE(char_in_play(foe_slot)) << "the wolf fell";
    EXPECT_EQ(shown.count(23), 1u) << "the splash of a blow";
    EXPECT_EQ(shown.count(10), 1u) << "the wolf's fall";
}

} // namespace
