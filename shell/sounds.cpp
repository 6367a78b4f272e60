/*
 * Keeps a table of samples indexed by sound number. Each sample is loaded on first play from the
 * sounds folder and played at a 0..255 volume scaled by the sound setting. Delayed sounds wait in
 * a fixed set of slots until run_delayed_sounds plays them once they are due. The ambience type is
 * worked out from the zone, layer, weather, the first party member's tile and story flags, and
 * each update then rolls background and rare sounds for that type. Nothing plays until init_sounds
 * sets sounds_enabled, and after shutdown_sounds nothing loads again until reset_sounds clears
 * sound_shut.
 */
#include "shell/sounds.h"

#include <cstdio>
#include <cstring>

#include "gamelib/sample.h"
#include "gamelib/system_tools.h"
#include "gamelib/window.h"
#include "shell/frame_loop.h"
#include "shell/startup.h"
#include "world/characters.h"
#include "world/game_clock.h"
#include "world/game_modes.h"
#include "world/geometry.h"
#include "world/message_log.h"
#include "world/party_view.h"
#include "world/settings_record.h"
#include "world/timers.h"
#include "world/world_state.h"

// A null entry means the sound is not loaded. load_sound fills entries, and purge_sounds,
// shutdown_sounds and the resets free them.
KSample* sounds[sound_count];
uint8_t sounds_enabled = 0;
uint8_t sound_shut = 0;
uint8_t sound_muted = 0;
delayed_sound delayed_sounds[delayed_sound_count];

// Indexed by distance in tiles: a sound 0 tiles away plays at 255, one 9 tiles away at 50.
const int16_t heard_sound_volume[10] = {255, 220, 200, 170, 140, 110, 90, 70, 60, 50};

namespace {

// Sounds 0..19 stay loaded through zone changes.
constexpr int kept_sound_count = startup_sound_count;

// Lets the first title-screen update pass without starting music. reset_sounds sets it back.
bool title_music_marked = false;

bool sound_in_range(int n)
{
    return n >= 0 && n < sound_count;
}

void free_delayed(delayed_sound& d)
{
    // A free slot has sound -1. An x of -1 means a sound with no position, played at full volume.
    d = delayed_sound{-1, 0, 0, -1, -1};
}

// Base background type per zone 0..30 and layer; other zones 0, 0.
constexpr int8_t zone_ambient_type[31][2] = {
    {0, 0}, {4, 4}, {7, 7}, {2, 7}, {2, 7}, {5, 5}, {2, 4}, {2, 3}, {2, 3}, {1, 7}, {0, 4},
    {1, 3}, {1, 3}, {9, 5}, {3, 0}, {1, 3}, {1, 4}, {1, 3}, {1, 7}, {2, 3}, {1, 7}, {1, -1},
    {1, 4}, {-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}};

// Areas with a background type of their own: zone (-1 ends the rows),
// layer, then top, left, bottom, right in tiles, and the type.
struct ambient_area {
    // The bounds are inclusive tile coordinates. Rows after the first one whose zone is -1 are
    // never read.
    int16_t zone, layer, top, left, bottom, right, type;
};
constexpr int ambient_area_count = 40;
constexpr ambient_area ambient_areas[ambient_area_count] = {
    {0, 1, 63, 67, 98, 97, 5}, {0, 1, 22, 62, 53, 117, 4}, {0, 0, 91, 69, 113, 111, 5},
    {0, 0, 48, 1, 72, 21, 1}, {0, 0, 7, 7, 26, 44, 1}, {0, 0, 6, 63, 36, 102, 1},
    {3, 0, 12, 8, 100, 54, 6}, {3, 0, 53, 54, 95, 85, 6}, {3, 1, 75, 6, 124, 115, 3},
    {4, 1, 8, 35, 27, 124, 5}, {4, 1, 32, 20, 57, 124, 3}, {4, 1, 58, 32, 93, 72, 4},
    {5, 1, 99, 46, 127, 82, 4}, {6, 0, 0, 0, 80, 48, 4}, {7, 0, 0, 43, 38, 64, 5},
    {9, 0, 60, 40, 127, 127, 6}, {9, 1, 50, 45, 126, 118, 3}, {11, 0, 0, 62, 39, 87, 9},
    {12, 1, 8, 92, 71, 127, 5}, {12, 1, 87, 69, 127, 127, 7}, {13, 0, 1, 58, 44, 82, 5},
    {13, 0, 3, 48, 34, 92, 5}, {13, 0, 8, 53, 39, 87, 5}, {13, 1, 27, 50, 127, 127, 4},
    {14, 0, 0, 0, 127, 31, 1}, {14, 0, 44, 29, 68, 42, 1}, {14, 1, 35, 70, 71, 99, 9},
    {15, 1, 0, 0, 33, 127, 7}, {16, 1, 81, 0, 119, 74, 7}, {17, 1, 0, 81, 72, 127, 7},
    {18, 1, 24, 0, 68, 90, 3}, {19, 1, 0, 100, 53, 127, 7}, {21, 0, 0, 0, 82, 127, 9},
    {0, 1, 65, 10, 119, 48, 7},
    {-1, 0, 0, 0, 0, 0, 0}, {-1, 0, 0, 0, 0, 0, 0}, {-1, 0, 0, 0, 0, 0, 0},
    {-1, 0, 0, 0, 0, 0, 0}, {-1, 0, 0, 0, 0, 0, 0}, {-1, 0, 0, 0, 0, 0, 0}};
// The area row whose match turns zone 9's ambience to type 9 late in the story.
constexpr int ambient_area_late_row = 15;

// Seconds to wait after a background sound starts (first sound, waits).
struct ambient_waits {
    // The waits for the sounds first through first + count - 1. For example, sound 132 falls in
    // the row starting at 130, index 2, so the wait is 14 seconds.
    int first;
    int count;
    int8_t seconds[8];
};
constexpr ambient_waits ambient_wait_table[] = {
    {130, 6, {8, 12, 14, 13, 12, 5}}, {140, 4, {7, 9, 6, 5}}, {230, 7, {3, 5, 10, 13, 9, 9, 6}},
    {240, 3, {8, 9, 16}}, {245, 6, {20, 36, 15, 8, 12, 12}}, {253, 3, {10, 10, 6}},
    {258, 4, {19, 12, 32, 40}}, {264, 6, {50, 10, 8, 13, 12, 18}}, {272, 5, {8, 9, 12, 10, 12}},
    {285, 2, {0, 0}}};

struct sound_range {
    int first, last;
};

int pick(sound_range r)
{
    // Both ends are inclusive: pick(town) returns 272, 273 or 274.
    return get_ran(1, static_cast<int16_t>(r.first), static_cast<int16_t>(r.last));
}

// A roll of 1 on one die of 0..n.
bool one_in(int n)
{
    // For example, one_in(900) succeeds on 1 of 901 equally likely values.
    return get_ran(1, 0, static_cast<int16_t>(n)) == 1;
}

constexpr sound_range town{272, 274}, wind{140, 143}, cave{264, 269}, leaves{245, 250}, frogs{285, 286},
    insects{230, 236}, birds{240, 242}, leaves_near{245, 246}, night{272, 276}, water{130, 135},
    rain{253, 255}, cold{258, 261};

// The background sounds of each ambient type 0..9 (type 7 has none).
struct background_set {
    // Only the first count entries of ranges are used.
    int count;
    sound_range ranges[3];
};
constexpr background_set backgrounds[10] = {
    {2, {town, wind}}, {1, {cave}}, {1, {leaves}}, {2, {frogs, insects}}, {3, {birds, insects, leaves_near}},
    {1, {night}}, {2, {wind, water}}, {0, {}}, {1, {rain}}, {1, {cold}}};

// The background and rare sounds of one ambient type.
void play_ambience_of_type(int type)
{
    // Types outside 0..9, including the -1 that get_ambient_type returns, play nothing.
    if (type < 0 || type > 9)
        return;
    const background_set& set = backgrounds[type];
    bool playing = false;
    for (int i = 0; i < set.count; ++i)
        playing = playing || any_sound_playing(set.ranges[i].first, set.ranges[i].last);
    // A new background sound is started only when none of the type's ranges is playing.
    if (set.count > 0 && !playing) {
        // The delay is cleared first and is set again only if the chosen sound actually starts.
        ambient_sound_delay = 0;
        int b;
        switch (type) {
        case 0: b = pick(get_ran(1, 0, 1) == 0 ? town : wind); break;
        case 3: b = pick(get_ran(1, 0, 100) >= 80 ? frogs : insects); break;
        case 4:
            // For type 4, a 25% roll replaces the bird or insect choice with near leaves.
            b = pick(get_ran(1, 0, 100) >= 40 ? birds : insects);
            if (get_ran(1, 0, 100) < 25)
                b = pick(leaves_near);
            break;
        case 6: b = pick(get_ran(1, 0, 100) >= 50 ? wind : water); break;
        default: b = pick(set.ranges[0]); break;
        }
        if (!sound_is_playing(b)) {
            play_sound(b, 255);
            ambient_sound_delay = static_cast<int16_t>(ambient_sound_wait(b));
        }
    }

    // Each successful roll overwrites the one before it, so at most one rare sound starts per
    // update, and the last successful roll wins.
    int rare = -1;
    switch (type) {
    case 0:
        if (one_in(900)) rare = 291;
        if (one_in(900)) rare = 292;
        if (one_in(1200)) rare = 295;
        break;
    case 1:
    case 2:
        if (one_in(900)) rare = 290;
        break;
    case 4:
        if (one_in(900)) rare = 291;
        if (one_in(1200)) rare = 295;
        if (one_in(1200)) rare = 296;
        break;
    case 5:
        if (one_in(900)) rare = 291;
        if (one_in(900)) rare = 293;
        if (one_in(900)) rare = 295;
        break;
    case 6:
        if (one_in(900)) rare = 291;
        if (one_in(900)) rare = 292;
        if (one_in(900)) rare = 293;
        break;
    case 8:
        if (one_in(600)) rare = 294;
        break;
    default: break;
    }
    if (rare >= 0 && !sound_is_playing(rare))
        play_sound(rare, 255);
}

} // namespace

// Sounds outside every row, and the two frog sounds, wait 0 seconds.
int ambient_sound_wait(int n)
{
    for (const ambient_waits& w : ambient_wait_table) {
        if (n >= w.first && n < w.first + w.count)
            return w.seconds[n - w.first];
    }
    return 0;
}

// Unlike init_sounds, this also clears sound_shut and sound_muted, so sounds can load again after
// a shutdown.
void reset_sounds()
{
    for (KSample*& s : sounds) {
        delete s;
        s = nullptr;
    }
    sounds_enabled = 0;
    sound_shut = 0;
    sound_muted = 0;
    std::memset(delayed_sounds, 0, sizeof delayed_sounds);  // padding too
    for (delayed_sound& d : delayed_sounds)
        free_delayed(d);
    title_music_marked = false;
}

// load_sound does nothing while sound_shut is set, so after shutdown_sounds this loads nothing
// until reset_sounds has run.
void init_sounds()
{
    for (KSample*& s : sounds) {
        delete s;
        s = nullptr;
    }
    for (delayed_sound& d : delayed_sounds)
        free_delayed(d);
    sounds_enabled = 1;
    for (int n = 0; n < startup_sound_count; ++n)
        load_sound(n);
}

// While muted nothing plays, so only the stop and the wait are skipped; the
// sounds are freed either way.
void shutdown_sounds()
{
    if (!sound_muted) {
        for (KSample* s : sounds) {
            if (s && s->IsPlaying())
                s->Stop();
        }
        // Waits half a second after stopping before the samples are deleted.
        pause(500);
    }
    sound_shut = 1;
    for (KSample*& s : sounds) {
        delete s;
        s = nullptr;
    }
}

// Returns 1 for a number out of range or a failed load. It returns 0 when the sound is loaded,
// already loaded, or when loading is shut off.
int load_sound(int n)
{
    if (!sound_in_range(n))
        return 1;
    if (sound_shut || sounds[n])
        return 0;
    char relative[64];
    // The path is relative and uses backslashes; MakeFilePath turns it into the full file path.
    std::snprintf(relative, sizeof relative, "Kelmor Files\\Kelmor Sounds\\SND%d.ogg", n);
    KSample* s = new KSample();
    if (!s->Load(KSystemTools::MakeFilePath(relative), 100, false, 1)) {
        delete s;
        return 1;
    }
    sounds[n] = s;
    return 0;
}

void purge_sounds()
{
    // Only sounds from startup_sound_count up are freed, and only while they are idle, so a
    // playing sound survives the purge.
    for (int n = kept_sound_count; n < sound_count; ++n) {
        if (sounds[n] && !sounds[n]->IsPlaying()) {
            delete sounds[n];
            sounds[n] = nullptr;
        }
    }
}

void stop_looping_sounds()
{
    auto stop = [](int n) {
        if (sounds[n] && sounds[n]->IsPlaying())
            sounds[n]->Stop();
    };
    stop(2);
    stop(22);
    // Stops sound 2, sound 22, sounds 130 to 149, and every sound from 230 up.
    for (int n = 130; n <= 149; ++n)
        stop(n);
    for (int n = 230; n < sound_count; ++n)
        stop(n);
}

int volume_for_setting(int setting, int volume)
{
    // Setting 0 is silent and 1 is half volume; any other value gives full volume. For example,
    // 255 at setting 1 becomes 127.
    switch (setting) {
    case 0: return 0;
    case 1: return volume / 2;
    default: return volume;
    }
}

void play_sound(int n, int volume)
{
    if (!sound_in_range(n) || !sounds_enabled || sound_muted)
        return;
    int setting = settings.sound_volume;
    if (setting == 0)
        return;
    volume = volume_for_setting(setting, volume);
    // A failed load leaves the entry null, and play_loaded_sound then plays nothing.
    if (!sounds[n])
        load_sound(n);
    play_loaded_sound(n, volume);
}

void play_loaded_sound(int n, int volume)
{
    if (sound_shut)
        return;
    // Without a window (before it opens) there is no focus to lose.
    if (game_window && !game_window->HasFocus())
        return;
    if (!sound_in_range(n)) {
        show_notice("Error: Played sound out of range.", 0);
        return;
    }
    KSample* s = sounds[n];
    if (!s)
        return;
    if (volume < 0)
        volume = 0;
    else if (volume > 255)
        volume = 255;
    s->Stop();
    // Maps 0..255 onto the sample's 0..100 scale: 255 gives 100 and 128 gives 50. The stop before
    // it makes a sound that is already playing start again from the beginning.
    s->SetVolume(volume * 100 / 255);
    s->Play();
}

void pc_heard_sound(int n, int x, int y)
{
    // A point this far off the 128-tile map is at least 10 tiles from any
    // party member; the distance arithmetic then stays within 16 bits.
    constexpr int margin = 16;
    if (x < -margin || x > 127 + margin || y < -margin || y > 127 + margin)
        return;
    // Tile centres in 1/256-tile units: tile 5 becomes 1408. The result is turned back into whole
    // tiles, so a distance of 3 plays at 170.
    int d = nearest_party_axis_distance(x * 256 + 128, y * 256 + 128) / 256;
    if (d >= 0 && d < 10)
        play_sound(n, heard_sound_volume[d]);
}

void play_sound_delay(int n)
{
    if (!sound_in_range(n))
        return;
    // The sound is put in the first free slot with no delay, to play on the next run. When every
    // slot is taken, the sound is dropped.
    for (delayed_sound& d : delayed_sounds) {
        if (d.sound < 0) {
            d = delayed_sound{static_cast<int16_t>(n), now_ms, 0, -1, -1};
            return;
        }
    }
}

void pc_heard_sound_delay(int n, int x, int y, int delay)
{
    if (!sound_in_range(n))
        return;
    for (delayed_sound& d : delayed_sounds) {
        if (d.sound < 0) {
            d = delayed_sound{static_cast<int16_t>(n), now_ms, static_cast<uint32_t>(delay), x, y};
            return;
        }
    }
}

void run_delayed_sounds()
{
    for (delayed_sound& d : delayed_sounds) {
        if (d.sound < 0 || !timer_is_due(d.start + d.delay, now_ms))
            continue;
        // The slot is copied and freed before the sound plays, so the slot is already free again
        // when playback starts.
        delayed_sound due = d;
        free_delayed(d);
        if (due.x != -1)
            pc_heard_sound(due.sound, due.x, due.y);
        else
            play_sound(due.sound, 255);
    }
}

bool sound_is_playing(int n)
{
    if (!sound_in_range(n)) {
        show_notice("Error: Checked sound out of range.", 0);
        return false;
    }
    return sounds[n] && sounds[n]->IsPlaying();
}

bool any_sound_playing(int first, int last)
{
    // A range outside the table gives a notice and is then clamped, so the check still runs over
    // the part that lies inside it.
    if (first < 0 || last >= sound_count) {
        show_notice("Error: Checked sound out of range.", 0);
        first = first < 0 ? 0 : first;
        last = last >= sound_count ? sound_count - 1 : last;
    }
    for (int n = first; n <= last; ++n) {
        if (sounds[n] && sounds[n]->IsPlaying())
            return true;
    }
    return false;
}

// Returns -1 outside the known zones or layers. Otherwise the zone table gives the base type,
// weather on layer 0 can replace it, the first party member's tile can then replace that, and
// story flags are applied last.
int get_ambient_type()
{
    const int zone = world.current_zone_index;
    const int layer = world.current_layer;
    if (zone >= world_zone_count || layer > 1)
        return -1;
    int t = zone < 31 ? zone_ambient_type[zone][layer] : 0;
    const uint16_t weather = world.ability_word; // the weather state
    if (layer == 0 && weather == 2)
        t = 8;
    if (layer == 0 && weather == 4)
        t = 9;

    int ch = group_member(0, 0);
    // Without a present first party member, no area or story-flag rule applies.
    if (ch < 0 || !creature_is_present(chars[ch]))
        return t;
    const int tile_x = chars[ch].pos.x / 256;
    const int tile_y = chars[ch].pos.y / 256;
    int matched = -1;
    // Rows are scanned until the first zone of -1, and the last matching row wins.
    for (int row = 0; row < ambient_area_count && ambient_areas[row].zone != -1; ++row) {
        const ambient_area& a = ambient_areas[row];
        if (a.zone == zone && a.layer == layer && a.top <= tile_y && tile_y <= a.bottom && a.left <= tile_x
            && tile_x <= a.right) {
            matched = row;
            t = a.type;
        }
    }
    const int late = get_sdf(100, 0);
    if (zone == 0 && late >= 100)
        t = 5;
    // The late-story change applies only when the match is the area row ambient_area_late_row.
    if (matched == ambient_area_late_row && late >= 100)
        t = 9;
    if (zone == 10 && layer == 0 && late >= 80)
        t = 7;
    if (zone == 14 && layer == 0 && get_sdf(14, 22) > 0)
        t = 5;
    return t;
}

void update_ambient_sounds()
{
    // Nothing plays when background sounds are off or on the travel map. The exploring modes and
    // later play ambience except during a story, and the title screen plays music.
    if (settings.background_sounds_off || game_mode == game_mode_travel_map)
        return;
    if (game_mode >= game_mode_exploring) {
        if (ui_mode == ui_mode_story)
            return;
        play_ambience_of_type(get_ambient_type());
        return;
    }
    if (game_mode == game_mode_title) {
        if (!title_music_marked) {
            title_music_marked = true;
            return;
        }
        // From the second title update on, sound 22 starts unless sound 2 or sound 22 is already
        // playing.
        if (!sound_is_playing(2) && !sound_is_playing(22))
            play_sound(22, 255);
    }
}
