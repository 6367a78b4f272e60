/*
 * Tests the sound layer against the game directory named by KELMOR_GAME_DIR. It covers start-up
 * and on-demand loading, range checks on sound numbers, volume scaling, muting and window focus,
 * fade with distance, the delayed-sound queue, stopping looping sounds, shutdown, and the choice
 * of background sound. Each test resets the world, the frame loop and the sounds, then points the
 * start directory at the game files. played_percent reads the volume a sample was last played at,
 * so volume rules can be checked without listening. The shutdown tests swap in a clock that
 * advances on every read, so the wait ends quickly.
 */
#include "shell/sounds.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "gamelib/sample.h"
#include "gamelib/system_tools.h"
#include "gamelib/window_dx.h"
#include "shell/frame_loop.h"
#include "shell/startup.h"
#include "tests/support/live_char.h"
#include "tests/support/world_reset.h"
#include "world/game_clock.h"
#include "world/game_modes.h"
#include "world/message_log.h"
#include "world/settings_record.h"
#include "world/world_state.h"

namespace {

// A clock that moves on 50 ms each time it is read, so busy waits end fast.
uint32_t fast_clock_ms = 0;
// Each read adds 50 ms, so a wait of 500 ms ends after about ten reads.
uint32_t fast_clock()
{
    return fast_clock_ms += 50;
}

class SoundsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_world_for_test();
        reset_frame_loop();
        reset_sounds();
        // Sound files are looked up under the start directory, so it must be set before
        // init_sounds.
        KSystemTools::SetStartDir(KELMOR_GAME_DIR);
    }
    void TearDown() override
    {
        reset_sounds();
        // A test may point game_window at a window that lives on its own stack, so the pointer is
        // cleared before that window goes away.
        game_window = nullptr;
        KSystemTools::SetStartDir("");
    }
    // A present party member in group 0 at the centre of tile (x, y).
    void party_at(int x, int y, uint16_t layer = 0)
    {
        // World positions use 256 units per tile, so adding 128 centres the character: tile 40
        // gives 10368.
        test_chars::place_live_char(0, 1, x * 256 + 128, y * 256 + 128, layer);
        world.current_layer = layer;
        // Puts character 0 first in party group 0, so the sound code finds a present party member.
        world.char_groups[0][0] = 0;
    }
    // The percent sound n was last played at, -1 when not loaded.
    static int played_percent(int n) { return sounds[n] ? sounds[n]->volume : -1; }
    // After shutdown_sounds: marked shut, no sound object and no sample left.
    static void ExpectEverySoundReleased()
    {
        EXPECT_EQ(sound_shut, 1);
        for (KSample* s : sounds)
            EXPECT_EQ(s, nullptr);
        EXPECT_EQ(KSample::LiveCount(), 0);
    }
};

TEST_F(SoundsTest, StartUpLoadsTheFirstTwentyAndPlayingLoadsTheRest)
{
    init_sounds();
    EXPECT_EQ(sounds_enabled, 1);
    for (int n = 0; n < sound_count; ++n)
        EXPECT_EQ(sounds[n] != nullptr, n < startup_sound_count) << n;
    play_sound(150, 255);
    ASSERT_NE(sounds[150], nullptr);
    EXPECT_TRUE(sound_is_playing(150));
    // A requested volume of 255 plays at 100 percent.
    EXPECT_EQ(played_percent(150), 100);
    play_sound(11, 127);
    // 127 of 255 works out to 49.8 percent, which truncates to 49.
    EXPECT_EQ(played_percent(11), 49);

    // Sounds 0..19 and those still playing survive a purge.
    play_sound(40, 255);
    // Sound 40 is stopped by hand so the purge treats it as idle.
    sounds[40]->Stop();
    // The purge frees only loaded sounds that are past the first twenty and not playing.
    purge_sounds();
    EXPECT_EQ(sounds[40], nullptr);
    EXPECT_NE(sounds[150], nullptr);
    for (int n = 0; n < startup_sound_count; ++n)
        EXPECT_NE(sounds[n], nullptr) << n;
}

TEST_F(SoundsTest, EveryDemoSoundLoadsWithAVoiceOfItsOwn)
{
    init_sounds();
    for (int n = 0; n < sound_count; ++n) {
        // load_sound returns 0 on success; every number below sound_count must load.
        ASSERT_EQ(load_sound(n), 0) << n;
        EXPECT_NE(sounds[n]->VoiceSource(0), 0u) << n; // the device has a source for every sound
    }
    play_sound(299, 255);
    EXPECT_TRUE(sound_is_playing(299));
}

TEST_F(SoundsTest, SoundNumbersAreCheckedAtBothEnds)
{
    init_sounds();
    for (int n : {-1, 300, 32767, -32768}) {
        notice_text[0] = 0;
        // play_sound ignores numbers outside 0..299 without any notice.
        play_sound(n, 255); // silently nothing
        EXPECT_STREQ(notice_text, "") << n;
        play_loaded_sound(n, 255);
        // play_loaded_sound reports a bad number through notice_text.
        EXPECT_STREQ(notice_text, "Error: Played sound out of range.") << n;
        notice_text[0] = 0;
        EXPECT_FALSE(sound_is_playing(n));
        EXPECT_STREQ(notice_text, "Error: Checked sound out of range.") << n;
        EXPECT_NE(load_sound(n), 0);
        play_sound_delay(n);
        pc_heard_sound_delay(n, 0, 0, 0);
    }
    // No out-of-range request ever takes a slot in the delayed queue.
    for (const delayed_sound& d : delayed_sounds)
        EXPECT_EQ(d.sound, -1);
    play_sound(299, 255);
    notice_text[0] = 0;
    // The result is true because sound 299 is playing, yet the part of the range past the last
    // sound still posts the notice.
    EXPECT_TRUE(any_sound_playing(290, 400));
    EXPECT_STREQ(notice_text, "Error: Checked sound out of range.");
    // A range lying wholly below zero reports nothing playing.
    EXPECT_FALSE(any_sound_playing(-10, -1));
}

TEST_F(SoundsTest, TheSoundSettingScalesTheVolume)
{
    struct { int setting; int volume; int played; } cases[] = {
        {0, 255, 0}, {1, 255, 127}, {2, 255, 255}, {1, 50, 25}, {2, 0, 0}};
    for (auto c : cases)
        EXPECT_EQ(volume_for_setting(c.setting, c.volume), c.played) << c.setting << " " << c.volume;
    init_sounds();
    EXPECT_EQ(settings.sound_volume, 2);
    play_sound(12, 255);
    EXPECT_EQ(played_percent(12), 100);
    // Half of 255 plays at 49 percent.
    settings.sound_volume = 1;
    play_sound(12, 255);
    EXPECT_EQ(played_percent(12), 49);
    // Off: nothing loads or plays.
    settings.sound_volume = 0;
    play_sound(30, 255);
    // With the setting off, the sound is not even loaded.
    EXPECT_EQ(sounds[30], nullptr);
}

TEST_F(SoundsTest, NothingPlaysWhenDisabledMutedOrWithoutFocus)
{
    play_sound(30, 255);
    // Before init_sounds the sound is not enabled, so nothing loads.
    EXPECT_EQ(sounds[30], nullptr); // not enabled yet
    init_sounds();
    sound_muted = 1;
    play_sound(30, 255);
    EXPECT_EQ(sounds[30], nullptr);
    sound_muted = 0;

    KWindowDX unopened(false); // a window that never got the focus
    game_window = &unopened;
    play_sound(30, 255);
    // Through a window that never had the focus, the sound does not play.
    EXPECT_FALSE(sound_is_playing(30));
    game_window = nullptr;
    play_sound(30, 255);
    // With no window at all, the focus check does not block playing.
    EXPECT_TRUE(sound_is_playing(30));
}

TEST_F(SoundsTest, AMissingFileLeavesTheSlotEmptyAndIsTriedAgain)
{
    namespace fs = std::filesystem;
    fs::path empty = fs::temp_directory_path() / ("kelmor_sounds_test_" + std::to_string(::getpid()));
    fs::create_directories(empty);
    // The start directory is an empty folder, so every load fails.
    KSystemTools::SetStartDir(empty.c_str());
    init_sounds();
    for (int n = 0; n < startup_sound_count; ++n)
        EXPECT_EQ(sounds[n], nullptr);
    play_sound(11, 255);
    EXPECT_EQ(sounds[11], nullptr);
    // A failed load leaves the slot empty and returns nonzero; the next request tries the file
    // again.
    EXPECT_NE(load_sound(11), 0);
    KSystemTools::SetStartDir(KELMOR_GAME_DIR);
    play_sound(11, 255);
    EXPECT_NE(sounds[11], nullptr);
    fs::remove_all(empty);
}

TEST_F(SoundsTest, HeardSoundsFadeByWholeTilesAndAreSilentFromTen)
{
    init_sounds();
    party_at(40, 40);
    for (int d = 0; d <= 10; ++d) {
        for (int axis = 0; axis < 2; ++axis) {
            // Each distance and axis gets its own sound number, so an earlier play cannot mask a
            // later one.
            int n = 100 + d * 2 + axis;
            pc_heard_sound(n, 40 + (axis == 0 ? d : 0), 40 - (axis == 1 ? d : 0));
            if (d < 10)
                EXPECT_EQ(played_percent(n), heard_sound_volume[d] * 100 / 255) << d;
            else
                EXPECT_EQ(sounds[n], nullptr);
        }
    }
    EXPECT_EQ(played_percent(100 + 9 * 2), 50 * 100 / 255);
    // The larger axis counts; diagonal 9, 9 is 9 tiles.
    pc_heard_sound(130, 49, 49);
    EXPECT_EQ(played_percent(130), 50 * 100 / 255);
    // Far off the map, and with no party present, nothing is heard.
    for (int t : {-32768, 32767, 200})
        pc_heard_sound(131, t, t);
    EXPECT_EQ(sounds[131], nullptr);
    chars[0].health = 0;
    chars[0].party_state = 0;
    // With zero health and no party state, character 0 is not a present party member, so nothing
    // is heard.
    pc_heard_sound(132, 40, 40);
    EXPECT_EQ(sounds[132], nullptr);
}

TEST_F(SoundsTest, DelayedSoundsPlayWhenDueAndAFullQueueDropsTheRest)
{
    init_sounds();
    party_at(10, 10);
    now_ms = 1000;
    // This request is 2 tiles away and due 500 ms after now_ms.
    pc_heard_sound_delay(60, 12, 10, 500); // 2 tiles away
    // The plain request is stored in slot 1 with x of -1 and no delay.
    play_sound_delay(61);
    for (int n = 62; n < 66; ++n)
        pc_heard_sound_delay(n, 10, 10, 10000);
    // Six requests now fill the queue, so this seventh one is dropped.
    pc_heard_sound_delay(66, 10, 10, 0); // the queue is full
    EXPECT_EQ(delayed_sounds[0].x, 12);
    EXPECT_EQ(delayed_sounds[1].x, -1);
    EXPECT_EQ(delayed_sounds[1].delay, 0u);

    now_ms = 1032;
    // At 1032 only the zero-delay entry is due; it plays and its slot is freed.
    run_delayed_sounds();
    EXPECT_EQ(sounds[60], nullptr);
    EXPECT_EQ(played_percent(61), 100);
    EXPECT_EQ(delayed_sounds[1].sound, -1);
    now_ms = 1500;
    run_delayed_sounds();
    // At 1500 sound 60 plays at the 2-tile volume.
    EXPECT_EQ(played_percent(60), heard_sound_volume[2] * 100 / 255);
    EXPECT_EQ(delayed_sounds[0].sound, -1);
    EXPECT_EQ(sounds[66], nullptr);
    // A freed entry takes the next request.
    play_sound_delay(67);
    // The freed slot 0 is the first one reused.
    EXPECT_EQ(delayed_sounds[0].sound, 67);
}

TEST_F(SoundsTest, StopLoopingSoundsStopsOnlyTheLoopingRanges)
{
    init_sounds();
    for (int n : {2, 22, 11, 130, 149, 150, 229, 230, 299})
        play_sound(n, 255);
    // A short sound may end by itself on a slow machine: only those still
    // playing just before the stop must still be playing after it.
    std::vector<int> kept;
    for (int n : {11, 150, 229})
        if (sound_is_playing(n))
            kept.push_back(n);
    stop_looping_sounds();
    // These are the looping sounds among those started, and all of them must stop.
    for (int n : {2, 22, 130, 149, 230, 299})
        EXPECT_FALSE(sound_is_playing(n)) << n;
    for (int n : kept)
        EXPECT_TRUE(sound_is_playing(n)) << n;
}

TEST_F(SoundsTest, ShutdownStopsWaitsAndDeletesEverything)
{
    scoped_clock_source clock(fast_clock);
    init_sounds();
    play_sound(22, 255);
    const uint32_t before = fast_clock_ms;
    shutdown_sounds();
    // The fast clock shows that shutdown waited at least 500 ms for the playing sound.
    EXPECT_GE(fast_clock_ms - before, 500u) << "it waited for the sounds to stop";
    ExpectEverySoundReleased();
    EXPECT_EQ(load_sound(30), 0);
    play_sound(30, 255);
    // After shutdown, load_sound reports success but play_sound loads nothing.
    EXPECT_EQ(sounds[30], nullptr);
}

TEST_F(SoundsTest, ShutdownWhileMutedSkipsOnlyTheWait)
{
    scoped_clock_source clock(fast_clock);
    init_sounds();
    ASSERT_GT(KSample::LiveCount(), 0);
    sound_muted = 1;
    const uint32_t before = fast_clock_ms;
    shutdown_sounds();
    // While muted nothing was playing, so the clock barely moved.
    EXPECT_LT(fast_clock_ms - before, 500u) << "nothing played, so nothing is waited for";
    ExpectEverySoundReleased();
}

TEST_F(SoundsTest, AmbientTypeByZoneLayerWeatherAreaAndFlags)
{
    struct {
        const char* name;
        int zone, layer, weather, tile_x, tile_y;
        int sdf_100_0, sdf_14_22;
        bool party;
        int type;
    } cases[] = {
        {"zone 1 base", 1, 0, 0, 5, 5, 0, 0, true, 4},
        {"zone 3 layer 1 base", 3, 1, 0, 0, 0, 0, 0, false, 7},
        {"zone 21 layer 1 none", 21, 1, 0, 0, 0, 0, 0, false, -1},
        {"zone 40 default", 40, 0, 0, 0, 0, 0, 0, false, 0},
        {"rain on layer 0", 3, 0, 2, 0, 0, 0, 0, false, 8},
        {"snow on layer 0", 3, 0, 4, 0, 0, 0, 0, false, 9},
        {"weather ignored on layer 1", 3, 1, 2, 0, 0, 0, 0, false, 7},
        {"area row 6", 3, 0, 0, 30, 50, 0, 0, true, 6},
        {"an area over the base", 0, 1, 0, 70, 66, 0, 0, true, 5},
        {"outside every area", 0, 0, 0, 60, 60, 0, 0, true, 0},
        {"zone 0 late", 0, 0, 0, 60, 60, 100, 0, true, 5},
        {"zone 0 late needs the party", 0, 0, 0, 60, 60, 100, 0, false, 0},
        {"row 15 late", 9, 0, 0, 50, 70, 100, 0, true, 9},
        {"row 15 early", 9, 0, 0, 50, 70, 99, 0, true, 6},
        {"zone 10 layer 0 late", 10, 0, 0, 5, 5, 80, 0, true, 7},
        {"zone 14 layer 0 flag", 14, 0, 0, 100, 100, 0, 1, true, 5},
        {"zone 14 layer 1 flag", 14, 1, 0, 5, 5, 0, 1, true, 0},
    };
    for (auto& c : cases) {
        // Each case starts from a reset world, so flags from one case never affect the next.
        reset_world_for_test();
        world.current_zone_index = static_cast<uint16_t>(c.zone);
        world.current_layer = static_cast<uint16_t>(c.layer);
        // ability_word holds the weather: 2 gives type 8 and 4 gives type 9, but only on layer 0.
        world.ability_word = static_cast<uint16_t>(c.weather);
        // The two stuff_done flags select the late and flag-dependent types in the table.
        world.stuff_done[100][0] = static_cast<uint8_t>(c.sdf_100_0);
        world.stuff_done[14][22] = static_cast<uint8_t>(c.sdf_14_22);
        if (c.party)
            party_at(c.tile_x, c.tile_y, static_cast<uint16_t>(c.layer));
        EXPECT_EQ(get_ambient_type(), c.type) << c.name;
    }
    world.current_zone_index = 100;
    // A zone index of 100 gives -1, meaning no background sound.
    EXPECT_EQ(get_ambient_type(), -1);
}

TEST_F(SoundsTest, BackgroundSoundsStartOneAtATimeWithTheirWait)
{
    init_sounds();
    game_mode = game_mode_exploring;
    world.current_zone_index = 9; // cave ambience, 264..269
    party_at(5, 5);
    update_ambient_sounds();
    int started = -1;
    for (int n = 264; n <= 269; ++n) {
        if (sound_is_playing(n))
            started = started < 0 ? n : 1000;
    }
    ASSERT_GE(started, 264);
    ASSERT_LE(started, 269);
    // The wait before the next background sound comes from the same table that ambient_sound_wait
    // reads.
    EXPECT_EQ(ambient_sound_delay, ambient_sound_wait(started));
    EXPECT_EQ(played_percent(started), 100);
    // While that wait is running, a second update starts no other sound in the range.
    update_ambient_sounds();
    for (int n = 264; n <= 269; ++n)
        EXPECT_EQ(sound_is_playing(n), n == started) << n;

    // Nothing under the story window, on the travel map, or of type 7.
    stop_looping_sounds();
    ui_mode = ui_mode_story;
    update_ambient_sounds();
    EXPECT_FALSE(any_sound_playing(264, 269));
    ui_mode = ui_mode_none;
    game_mode = game_mode_travel_map;
    update_ambient_sounds();
    EXPECT_FALSE(any_sound_playing(264, 269));
    game_mode = game_mode_exploring;
    settings.background_sounds_off = 1;
    update_ambient_sounds();
    EXPECT_FALSE(any_sound_playing(264, 269));
    settings.background_sounds_off = 0;
    game_mode = game_mode_exploring;
    world.current_zone_index = 2;
    update_ambient_sounds();
    // In zone 2 no sound from 130 to 299 starts.
    EXPECT_FALSE(any_sound_playing(130, 299));
}

TEST_F(SoundsTest, TheTitleMusicStartsAfterTheFirstCall)
{
    init_sounds();
    game_mode = game_mode_title;
    update_ambient_sounds();
    // The first update in title mode starts nothing; the title sound 22 starts on the second.
    EXPECT_FALSE(sound_is_playing(22));
    update_ambient_sounds();
    EXPECT_TRUE(sound_is_playing(22));
    stop_looping_sounds();
    play_sound(2, 255);
    update_ambient_sounds();
    // With sound 2 playing, the update does not restart the title sound.
    EXPECT_FALSE(sound_is_playing(22));
}

TEST(AmbientWaits, TheBackgroundSoundsWaitTheirTable)
{
    struct { int n; int seconds; } cases[] = {
        {130, 8}, {135, 5}, {143, 5}, {233, 13}, {242, 16}, {246, 36}, {255, 6}, {261, 40},
        {264, 50}, {276, 12}, {285, 0}, {11, 0}, {299, 0}};
    for (auto c : cases)
        EXPECT_EQ(ambient_sound_wait(c.n), c.seconds) << c.n;
}

} // namespace
