// Feeds the saved-game loader one slot's files: a good slot of the demo
// town with the input applied to one of its files. The input's first byte
// chooses the file (header, data, items, journal, junk), the second what
// happens to it (overwrite at an offset, cut at it, or grow with the rest of
// the input), the next four the offset; the rest are the bytes. A refused
// load must leave the world exactly as it was; an accepted one must load
// again from its own save, and is then played for a few frames: stepped and
// drawn on a small window of SDL's dummy driver, so that every saved index
// (mark angles, projectile facings, frames) reaches the tables it indexes.
//
// The slot's files are some 15 MB, so nothing is copied whole per input and
// no new memory is taken: one working copy of the good files is changed
// where the input says and put back afterwards, the world a refused load must
// leave alone is made once and compared file by file, and the images of the
// world after a load go into buffers kept from input to input.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/fuzz_clock.h"
#include "gamelib/factory.h"
#include "gamelib/graphic.h"
#include "gamelib/window.h"
#include "script/script_instances.h"
#include "shell/saved_games.h"
#include "ui/screen_composition.h"
#include "view/draw_list.h"
#include "view/graphics_files.h"
#include "world/data_folder.h"
#include "world/file_names.h"
#include "world/game_clock.h"
#include "world/game_modes.h"
#include "world/rules_reset.h"
#include "world/world_clocks.h"
#include "world/world_state.h"

namespace {

template <typename Images>
auto& file_of(Images& images, int file)
{
    decltype(&images.header) files[] = {&images.header, &images.data, &images.items, &images.journal, &images.junk};
    return *files[file % 5];
}

// A small live world: a few tables changed from their start.
void set_up_world()
{
    reset_rules();
    fuzz::use_waiting_clock();
    reset_saved_games();
    world.current_zone_index = 4;
    world.coins = 321;
    world.stuff_done[1][2] = 3;
    fill_save_header();
}

// A small window for the whole run, with stand-ins for the effect pictures
// that marks and particles are drawn from; null when no window opens.
KWindow* play_window()
{
    static KWindow* window = [] {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_RENDER_DRIVER", "software", 0);
        KWindow* w = KFactory::CreateKWindow(false, false);
        if (w == nullptr || !w->CreateGameWindow(160, 120, 32, true, "Kelmor")) {
            delete w;
            return static_cast<KWindow*>(nullptr);
        }
        std::vector<uint32_t> pixels(256 * 256, 0xFF808080u);
        for (KGraphic** slot : {&ui_graphic_133, &ui_graphic_134, &ui_graphic_300, &ui_graphic_301}) {
            *slot = KFactory::CreateKGraphic();
            (*slot)->MakePictureFromArray(pixels.data(), 256, 256, false);
        }
        return w;
    }();
    return window;
}

// A few frames of play of the loaded world: its clocks stepped and the game
// area drawn.
void play_a_few_frames()
{
    if (game_mode != game_mode_exploring && game_mode != game_mode_combat)
        game_mode = game_mode_exploring;
    KWindow* window = play_window();
    for (int frame = 0; frame < 4; ++frame) {
        fuzz::waiting_clock_ms() += 40;
        read_frame_clock();
        update_world_time();
        build_draw_list();
        if (window != nullptr)
            draw_game_area();
    }
}

// The world a load is tried on: unlike the saved one, to see that a refusal
// leaves it alone.
void set_up_other_world()
{
    set_up_world();
    world.coins = 55;
}

bool same_images(const slot_images& a, const slot_images& b)
{
    return a.header == b.header && a.data == b.data && a.items == b.items && a.journal == b.journal &&
           a.junk == b.junk;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 6)
        return 0;
    static const slot_images good = [] {
        set_up_world();
        return make_slot_images();
    }();
    static slot_images work = good;
    // The world loads are tried on, and its files: made again whenever a
    // load was taken (and at the first input).
    static slot_images other;
    static bool world_changed = true;
    if (world_changed) {
        set_up_other_world();
        make_slot_images_into(other);
        world_changed = false;
    }

    const int which = data[0] % 5;
    std::vector<uint8_t>& file = file_of(work, which);
    const std::vector<uint8_t>& original = file_of(good, which);
    uint32_t offset;
    std::memcpy(&offset, data + 2, sizeof offset);
    const uint8_t* patch = data + 6;
    const std::size_t patch_size = size - 6;
    // Bytes [changed_from, changed_to) of the good file are changed.
    std::size_t changed_from = 0, changed_to = 0;
    switch (data[1] % 3) {
    case 0:  // overwrite
        if (!file.empty()) {
            offset %= file.size();
            const std::size_t n = std::min(patch_size, file.size() - offset);
            std::memcpy(file.data() + offset, patch, n);
            changed_from = offset;
            changed_to = offset + n;
        }
        break;
    case 1:  // cut
        file.resize(file.empty() ? 0 : offset % (file.size() + 1));
        changed_from = file.size();
        changed_to = original.size();
        break;
    default:  // grow
        file.insert(file.end(), patch, patch + patch_size);
        break;
    }

    static slot_images now;  // its buffers are reused from input to input
    std::string why;
    if (!load_slot_images(work, why)) {
        make_slot_images_into(now);
        if (!same_images(now, other))
            std::abort();
    } else {
        world_changed = true;
        make_slot_images_into(now);
        if (!load_slot_images(now, why))
            std::abort();
        play_a_few_frames();
    }
    free_all_scripts();

    // The working file back to the good one.
    file.resize(original.size());
    if (changed_from < changed_to)
        std::memcpy(file.data() + changed_from, original.data() + changed_from, changed_to - changed_from);
    return 0;
}
