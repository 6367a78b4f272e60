// A headless run of the demo: a new game enters the town, the party walks
// to the crier's round and talks with him through his conversation, walks
// to Mira's forge by the east gate and talks with her (her node sets a flag,
// starts a quest and teaches a codex entry), walks out through the east gate
// into the wilds, fights the rat that waits by the north entry on the frame
// loop (the fight teaches a level), and walks on. Saved and
// loaded after the fight, the run must end in the same world as the same
// run without the save and the load. A townsperson away from home keeps her
// home through a save and load.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "script/dialogue.h"
#include "script/script_instances.h"
#include "shell/saved_games.h"
#include "tests/support/demo_play.h"
#include "tests/support/log_reader.h"
#include "ui/save_load_window.h"
#include "world/blockers.h"
#include "world/ability_setup.h"
#include "world/char_queries.h"
#include "world/combat_actions.h"
#include "world/creature_actions.h"
#include "world/creature_ai.h"
#include "world/party.h"
#include "world/combat_rounds.h"
#include "world/message_log.h"
#include "world/explored_bits.h"
#include "world/game_random.h"
#include "world/game_modes.h"
#include "world/geometry.h"
#include "world/party_view.h"
#include "world/screen_projection.h"
#include "world/selection.h"
#include "world/world_clocks.h"
#include "world/world_state.h"
#include "world/zone_data.h"
#include "world/zone_entry.h"

namespace {

using bytes = std::vector<uint8_t>;

int talk_tag = -1;  // the tag the last begin_talk_mode asked for

class DemoSaveRun : public demo_play::fixture {
protected:
    void SetUp() override
    {
        demo_play::fixture::SetUp();
        hook_talk();
    }

    static void hook_talk()
    {
        presentation.begin_talk_mode = [](int, int tag, bool, int, const char*) { talk_tag = tag; };
    }

    // The present character in play whose script is `name`.
    static int char_with_script(const char* name)
    {
        for (int s = party_slot_count; s < char_count; ++s)
            if (creature_is_present(chars[s]) && std::strcmp(chars[s].script_name, name) == 0)
                return s;
        return -1;
    }

    // The player talks to the character: its script's talking state opens
    // the conversation at the tag it names.
    static void talk_to(int slot)
    {
        talk_tag = -1;
        ASSERT_GE(slot, 0);
        ASSERT_TRUE(run_char_script_state(slot, state_talking));
        ASSERT_GE(talk_tag, 0) << "no conversation began";
        ASSERT_TRUE(begin_conversation(talk_tag, -1));
    }

    // The view centred on the party leader.
    static void view_on_leader()
    {
        const char_record& leader = chars[0];
        view_origin = world_point{leader.pos.x, leader.pos.y};
        view_pixel_x = (leader.pos.x - leader.pos.y) * 15 / 64;
        view_pixel_y = (leader.pos.x + leader.pos.y) * 10 / 64;
    }

    // Loading through the game's own load sequence.
    static void load_sequence(int slot)
    {
        load_saved_game(slot);
        ASSERT_EQ(game_mode, game_mode_exploring);
        ASSERT_EQ(ui_mode, ui_mode_none);
    }

    // The saved world without its header (whose date and title differ), the
    // explored cells of the zone in play stored first as a save stores them.
    static bytes saved_world()
    {
        store_explored_bits(automap_layer(world.current_layer));
        const slot_images images = make_slot_images();
        bytes out = images.data;
        out.insert(out.end(), images.items.begin(), images.items.end());
        out.insert(out.end(), images.journal.begin(), images.journal.end());
        out.insert(out.end(), images.junk.begin(), images.junk.end());
        return out;
    }

    // The party walks from the north entry toward Mirror Lake until a foe
    // has seen it (the rat by the entry leaps at once); then frame after
    // frame the player has each
    // party member attack on its turn (ending the turn when it can do
    // nothing more) and the creatures' scripts play their side, until no foe
    // stands within ten cells or the party falls. Answers how many frames
    // the fight took.
    static int fight_in_the_wilds()
    {
        story.clear();
        uint16_t seen = log_next_line;
        auto collect = [&seen] {
            for (; seen != log_next_line; seen = static_cast<uint16_t>((seen + 1) % log_line_count))
                story.emplace_back(log_lines[seen]);
        };
        const cell_point spots[] = {{20, 9}, {20, 14}, {12, 14}, {6, 14}, {6, 5}};
        for (const cell_point& at : spots) {
            // The rat may have leapt as the party arrived.
            if (game_mode == game_mode_combat)
                break;
            demo_world::walk_far_towards(at.x, at.y);
            demo_world::frames_for(3000, [] { return game_mode == game_mode_combat; });
            collect();
            if (game_mode == game_mode_combat)
                break;
        }
        EXPECT_EQ(game_mode, game_mode_combat) << "nobody saw the party";
        auto foes_left = [] {
            int n = 0;
            for (int c = party_slot_count; c < char_count; ++c)
                n += char_in_play(c) && creature_is_effectively_hostile(c) && nearest_party_distance(c) < 2560;
            return n;
        };
        int frames = 0, idle = 0;
        for (; frames < 100000 && game_mode == game_mode_combat && !party_all_gone() && foes_left() > 0;
             ++frames) {
            const int a = combat_turn_char;
            const bool ours = a >= 0 && a < party_slot_count && char_in_play(a);
            const int16_t before = ours ? chars[a].action_points : 0;
            if (ours && !abil_locked && !game_is_busy())
                do_attack(a);
            demo_world::frames_for(5);
            demo_world::test_now += 5;  // the next frame's time
            collect();
            if (ours && a == combat_turn_char && chars[a].action_points == before && !game_is_busy()) {
                if (++idle >= 40) {
                    end_char_turn(a);
                    idle = 0;
                }
            } else {
                idle = 0;
            }
        }
        return frames;
    }

    // The log lines written during the fight.
    static inline std::vector<std::string> story;
    static int told(const std::string& part)
    {
        int n = 0;
        for (const std::string& l : story)
            n += l.find(part) != std::string::npos;
        return n;
    }

    bytes run(bool save_and_load)
    {
        new_world_again();
        hook_talk();
        start_play(false);
        select_whole_party(false);
        reset_all_timers();
        demo_world::frames_for(2000);

        // To the crossroads on the crier's round, and a word with him.
        demo_world::walk_far_to(19, 18);
        const int crier = char_with_script("crier");
        talk_to(crier);
        EXPECT_EQ(talk_tag, 10);
        EXPECT_EQ(std::string(talk_response_texts[0]), "Where can we buy supplies?");
        EXPECT_NE(pick_dialogue_response(0), talk_response_end);
        EXPECT_EQ(std::string(talk_response_texts[0]), "I have another question.");
        EXPECT_EQ(pick_dialogue_response(1), talk_response_end);
        demo_world::frames_for(3000);

        // To the forge by the east gate, and Mira's work for the party.
        demo_world::walk_far_to(32, 20);
        const int mira = char_with_script("mira");
        talk_to(mira);
        EXPECT_EQ(talk_tag, 20);
        int asked = -1;
        for (int k = 0; k < 8; ++k)
            if (std::string(talk_response_texts[k]) == "Can we help you with anything?")
                asked = k;
        EXPECT_GE(asked, 0);
        pick_dialogue_response(asked);
        EXPECT_EQ(get_sdf(32, 0), 1) << "the node's code ran";
        demo_world::frames_for(2000);

        // Out through the east gate into the wilds, and a fight with the rat
        // by the north entry.
        leave_for(3);
        EXPECT_EQ(world.current_zone_index, 3);
        const int frames = fight_in_the_wilds();
        EXPECT_LT(frames, 100000) << "the fight got stuck";
        EXPECT_FALSE(party_all_gone());
        // The rat leapt as the party arrived: the fight was on before this
        // story began.
        EXPECT_GE(told("Blademaster uses ability: Melee Attack."), 1);
        EXPECT_GE(told("Cellar Rat takes "), 1) << "the hero's blows landed";
        EXPECT_EQ(told("Blademaster is now level 2!"), 1) << "the lesson of the first fight";
        EXPECT_EQ(chars[0].level, 2);
        EXPECT_EQ(told("Error"), 0);
        // The last blow's animation ends; then the Peace button.
        demo_world::frames_for(3000, [] { return !game_is_busy(); });
        if (game_mode == game_mode_combat)
            request_end_combat();
        demo_world::frames_for(1000);
        EXPECT_EQ(game_mode, game_mode_exploring);

        // The game menu opens and closes; the world stands still meanwhile
        // and goes on from the same moment.
        const uint32_t paused_at = demo_world::test_now;
        if (save_and_load) {
            fill_save_header();
            EXPECT_TRUE(save_game(2, "Demo"));
            // A new start of the program: only the screen stays as it was.
            const screen_point centre = view_center;
            new_world_again();
            view_center = centre;
            hook_talk();
            load_sequence(2);
            EXPECT_EQ(world.current_zone_index, 3);
        }
        demo_world::test_now = paused_at;
        reset_all_timers();
        // The view is on the party leader, as the load puts it (the screen
        // rectangles the records keep follow the view).
        view_on_leader();
        // The dice are the run's, not the saved world's: both runs roll the
        // same from here on.
        game_srand(0x5eed);

        // Back north along the lake, and a while there (where the other wolf
        // may find the party again: the same in both runs).
        demo_world::walk_far_towards(20, 9);
        demo_world::frames_for(5000);
        return saved_world();
    }
};

} // namespace

TEST_F(DemoSaveRun, ASaveAndLoadInTheMiddleChangesNothing)
{
    const bytes straight = run(false);
    const bytes with_save = run(true);
    ASSERT_EQ(straight.size(), with_save.size());
    size_t first = 0;
    while (first < straight.size() && straight[first] == with_save[first])
        ++first;
    // Where the first difference lies: the world record, a character, or
    // what follows them.
    std::string where = "byte " + std::to_string(first);
    const size_t chars_from = sizeof(world_state), char_size = sizeof(char_record);
    if (first < chars_from)
        where += " (world record)";
    else if (first < chars_from + char_count * char_size)
        where += " (character " + std::to_string((first - chars_from) / char_size) + ", offset " +
                 std::to_string((first - chars_from) % char_size) + ")";
    EXPECT_EQ(first, straight.size()) << "the worlds differ from " << where << ": " << int(straight[first]) << " without, " << int(with_save[first]) << " with the save";
}

// A townsperson walked off from where the town placed her is saved and
// loaded: her start comes back with her, and her own script sends her home.
TEST_F(DemoSaveRun, ACreaturesStartSurvivesASaveAndLoad)
{
    start_play(false);
    const int folk = char_with_script("wanderer");
    ASSERT_GE(folk, 0);
    const int32_t home_x = chars[folk].pos.x, home_y = chars[folk].pos.y;
    fade_or_place_char(folk, 0, home_x + 8 * 256, home_y);
    ASSERT_EQ(chars[folk].pos.x / 256, home_x / 256 + 8);

    fill_save_header();
    ASSERT_TRUE(save_game(2, "Away"));
    new_world_again();
    load_sequence(2);
    ASSERT_STREQ(chars[folk].script_name, "wanderer");
    EXPECT_EQ(chars[folk].pos.x / 256, home_x / 256 + 8);
    // Her turn: eight cells from home is too far for her script.
    ASSERT_TRUE(run_char_script_state(folk, state_start));
    EXPECT_NE(chars[folk].action_kind, 0) << "she set off";
    demo_world::frames_for(30000, [folk] { return chars[folk].action_kind == 0; });
    EXPECT_LE(max_axis_distance(chars[folk].pos.x / 256, chars[folk].pos.y / 256, home_x / 256, home_y / 256), 4)
        << "she walked home";
}
