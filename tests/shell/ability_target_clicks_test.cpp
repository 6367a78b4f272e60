// A click on the map while an ability waits for its target: the foe or the
// spot clicked becomes the target and the acting character starts the
// ability there.
#include <gtest/gtest.h>

#include "shell/input_dispatch.h"
#include "tests/support/combat_fixture.h"
#include "view/primitives.h"
#include "view/terrain_scrolling.h"
#include "world/ability_setup.h"
#include "world/combat_actions.h"
#include "world/combat_rounds.h"
#include "world/game_modes.h"
#include "world/screen_projection.h"
#include "world/party_view.h"

namespace {

class AbilityTargetClicks : public test_combat::CombatTest {
protected:
    void SetUp() override
    {
        CombatTest::SetUp();
        game_area = rect{0, 0, 1200, 1600};
        screen_rect = game_area;
        set_view_center(12 * 256, 12 * 256);
        game_mode = game_mode_combat;
        ui_mode = ui_mode_none;
    }

    // The combat cell under the screen point.
    static void cell_under(screen_point s, int& cx, int& cy)
    {
        const world_point w = screen_to_world(s);
        cx = w.x / 128;
        cy = w.y / 128;
    }

    // The hero (slot 0, whose turn it is) one cell west of the combat cell
    // under the pointer, and the ability waiting for its target.
    char_record& hero_ready(int ability, int cx, int cy)
    {
        char_record& hero = fighter(0, "Hero", cx - 1, cy, 0);
        hero.abilities[2].cr_abil_num = static_cast<int16_t>(ability);
        combat_turn_char = 0;
        begin_target_selection(0, 2, ability, -1);
        return hero;
    }
};

TEST_F(AbilityTargetClicks, AFoeClickedWhileChoosingATargetIsAttackedWithTheAbility)
{
    const screen_point at{800, 600};
    int cx = 0, cy = 0;
    cell_under(at, cx, cy);
    char_record& foe = fighter(8, "Wolf", cx, cy, 10);
    foe.pos.screen_area = rect{560, 785, 605, 815};
    visible_map[cx / 2][cy / 2] = 2;
    char_record& hero = hero_ready(test_combat::ability_firebolt, cx, cy);
    ASSERT_EQ(ui_mode, ui_mode_target_foe);
    ASSERT_EQ(find_thing_at_point(at.x, at.y), 8);

    map_left_click(at.x, at.y, screen_to_world(at).x, screen_to_world(at).y);
    EXPECT_EQ(ui_mode, ui_mode_none);
    EXPECT_EQ(hero.target, 8) << "the foe clicked is the hero's target";
    EXPECT_EQ(hero.anim.kind, 3) << "the hero casts";
    EXPECT_EQ(abil_current_ability(), test_combat::ability_firebolt);
}

// A creature drawn larger than its kind (the Thornwood Bear at 165 percent)
// is found by a click on its drawn body, above the feet where one of
// ordinary size would stand.
TEST_F(AbilityTargetClicks, ACreatureDrawnLargerIsFoundByItsDrawnBody)
{
    const screen_point at{800, 600};
    int cx = 0, cy = 0;
    cell_under(at, cx, cy);
    struct Case {
        int scaling;
        bool found;
    };
    fighter(0, "Hero", cx - 1, cy, 0);  // the party, who sees the bear
    for (const Case k : {Case{100, false}, Case{165, true}}) {
        SCOPED_TRACE(k.scaling);
        creature_types[1].cr_scaling = static_cast<int16_t>(k.scaling);
        char_record& bear = fighter(8, "Bear", cx, cy, 10);
        bear.pos.screen_area = rect{505, 785, 605, 815};
        visible_map[cx / 2][cy / 2] = 2;
        EXPECT_EQ(find_thing_at_point(800, 600), 8) << "its feet";
        // 80 pixels above its feet: over the head of a bear drawn 165
        // percent tall, over nothing of one of ordinary size.
        EXPECT_EQ(find_thing_at_point(800, 525) == 8, k.found) << "its body";
    }
    creature_types[1].cr_scaling = 100;
}

// A friend or the caster clicked while a foe's ability waits for its target
// is refused with the engine's reason: nobody is struck, the caster keeps its
// points and the ability still waits for a foe.
TEST_F(AbilityTargetClicks, AFriendOrTheCasterClickedWhileChoosingAFoeIsRefused)
{
    const screen_point at{800, 600};
    int cx = 0, cy = 0;
    cell_under(at, cx, cy);
    struct Case {
        const char* what;
        int ability;
        bool the_caster;
    };
    const Case cases[] = {
        {"a firebolt at a friend", test_combat::ability_firebolt, false},
        {"a missile shot at a friend", test_combat::ability_missile, false},
        {"a firebolt at the caster", test_combat::ability_firebolt, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        reset_message_log();
        notice_text[0] = 0;
        // The caster stands on the clicked cell itself, or a friend does,
        // the caster beside it.
        char_record& hero = fighter(0, "Hero", k.the_caster ? cx : cx - 1, cy, 0);
        hero.abilities[2].cr_abil_num = static_cast<int16_t>(k.ability);
        hero.items[item_slot_missile].type = 45;  // a bow for the shot
        const int clicked = k.the_caster ? 0 : 1;
        if (!k.the_caster)
            fighter(1, "Friend", cx, cy, 0);
        chars[clicked].pos.screen_area = rect{560, 785, 605, 815};
        visible_map[cx / 2][cy / 2] = 2;
        ASSERT_EQ(find_thing_at_point(at.x, at.y), clicked);
        combat_turn_char = 0;
        begin_target_selection(0, 2, k.ability, -1);
        ASSERT_EQ(ui_mode, ui_mode_target_foe);
        const int16_t points = hero.action_points;

        map_left_click(at.x, at.y, screen_to_world(at).x, screen_to_world(at).y);
        EXPECT_STREQ(notice_text, "You can only cast this spell on enemies.");
        EXPECT_EQ(ui_mode, ui_mode_target_foe) << "still waiting for a foe";
        EXPECT_NE(hero.target, clicked);
        EXPECT_EQ(hero.anim.kind, 0) << "no cast";
        EXPECT_EQ(hero.action_points, points);
        EXPECT_EQ(chars[clicked].health, 50);

        abil_locked = 0;
        abil_reset();
        ui_mode = ui_mode_none;
        chars[1] = char_record{};
    }
}

// A foe the map draws is a foe the pointer finds. Here the hero's centre
// sees past the corner of a wall to the foe (so the foe is drawn) while a
// line from the hero's top-left corner would cross the wall: the click on
// the foe names it, and a firebolt waiting for its target goes at it.
TEST_F(AbilityTargetClicks, AFoeDrawnPastAWallCornerIsFoundByAClick)
{
    ascii_zone::draw({"#"}, 0, 10, 9);
    char_record& hero = fighter(0, "Hero", 20, 20, 0);
    char_record& foe = fighter(8, "Chief", 31, 18, 10);
    const world_point centre = char_centre(8);
    const screen_point at = world_to_screen(centre.x, centre.y);
    foe.pos.screen_area = rect{static_cast<int16_t>(at.y - 45), static_cast<int16_t>(at.x - 15),
                               static_cast<int16_t>(at.y + 5), static_cast<int16_t>(at.x + 15)};
    visible_map[centre.x / 256][centre.y / 256] = 1;
    ASSERT_TRUE(figure_seen_by_party(foe.pos)) << "the map draws the foe";

    EXPECT_EQ(find_thing_at_point(at.x, at.y), 8);
    hero.abilities[2].cr_abil_num = test_combat::ability_firebolt;
    combat_turn_char = 0;
    begin_target_selection(0, 2, test_combat::ability_firebolt, -1);
    ASSERT_EQ(ui_mode, ui_mode_target_foe);
    map_left_click(at.x, at.y, centre.x, centre.y);
    EXPECT_EQ(hero.target, 8) << notice_text;
    EXPECT_EQ(ui_mode, ui_mode_none);
}

} // namespace
