// Feeds the saved-game loader one slot's files: a good slot of the demo
// town with the input applied to one of its files. The input's first byte
// chooses the file (header, data, items, journal, junk), the second what
// happens to it (overwrite at an offset, cut at it, or grow with the rest of
// the input), the next four the offset; the rest are the bytes. A refused
// load must leave the world exactly as it was; an accepted one must load
// again from its own save, and is then played for a few frames: stepped and
// drawn on a small window of SDL's dummy driver, so that every saved index
// (mark angles, projectile facings, frames) reaches the tables it indexes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "gamelib/factory.h"
#include "gamelib/graphic.h"
#include "gamelib/window.h"
#include "script/script_instances.h"
#include "shell/saved_games.h"
#include "view/draw_list.h"
#include "view/graphics_files.h"
#include "view/screen_composition.h"
#include "world/game_clock.h"
#include "world/game_modes.h"
#include "world/world_clocks.h"
#include "world/data_folder.h"
#include "world/file_names.h"
#include "world/rules_reset.h"
#include "world/world_state.h"

namespace {

std::vector<uint8_t>& file_of(slot_images& images, int file)
{
    std::vector<uint8_t>* files[] = {&images.header, &images.data, &images.items, &images.journal, &images.junk};
    return *files[file % 5];
}

std::vector<uint8_t> fingerprint()
{
    const slot_images images = make_slot_images();
    std::vector<uint8_t> out;
    for (const auto* part : {&images.header, &images.data, &images.items, &images.journal, &images.junk})
        out.insert(out.end(), part->begin(), part->end());
    return out;
}

// A small live world: a few tables changed from their start.
void set_up_world()
{
    reset_rules();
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
        now_ms += 40;
        update_world_time();
        build_draw_list();
        if (window != nullptr)
            draw_game_area();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 6)
        return 0;
    set_up_world();
    static const slot_images good = make_slot_images();
    slot_images images = good;
    std::vector<uint8_t>& file = file_of(images, data[0]);
    uint32_t offset;
    std::memcpy(&offset, data + 2, sizeof offset);
    const uint8_t* patch = data + 6;
    const std::size_t patch_size = size - 6;
    switch (data[1] % 3) {
    case 0:  // overwrite
        if (!file.empty()) {
            offset %= file.size();
            for (std::size_t i = 0; i < patch_size && offset + i < file.size(); ++i)
                file[offset + i] = patch[i];
        }
        break;
    case 1:  // cut
        file.resize(file.empty() ? 0 : offset % (file.size() + 1));
        break;
    default:  // grow
        file.insert(file.end(), patch, patch + patch_size);
        break;
    }

    // A world unlike the saved one, to see that a refusal leaves it alone.
    world.coins = 55;
    const std::vector<uint8_t> before = fingerprint();
    std::string why;
    if (!load_slot_images(images, why)) {
        if (fingerprint() != before)
            std::abort();
    } else {
        const slot_images again = make_slot_images();
        if (!load_slot_images(again, why))
            std::abort();
        play_a_few_frames();
    }
    free_all_scripts();
    return 0;
}
