// The soak run's set-up (bench/soak), written by the game's own code into the
// saved-games folder of $HOME, where the game started with the same HOME
// finds it:
// - the settings file: full screen at the given size, no start-up dialog,
//   sound off, every other setting (the key bindings among them) as the
//   game's defaults;
// - the quicksave (slot 18) of a new game whose party has just travelled to
//   the Sunken Ruins, for F4 on the title to load: the title's new game with
//   the first class and its default name at Normal difficulty, the new
//   campaign in the town, the autosave on leaving, the ruins entered at
//   their travel entry, then the Quick Save key's save. The slot is read back
//   with the game's own load before the program ends.
//
//     HOME=<home> kelmor_soak_setup <game folder> <width> <height> [town]
//
// With "town" the quicksave is made in the town, before leaving it (for
// bench/idle_title_cpu's town standing still). The game folder holds
// "Kelmor Files". Exit status 0 on success.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <unistd.h>

#include "shell/file_paths.h"
#include "shell/saved_games.h"
#include "shell/settings_file.h"
#include "shell/shell_reset.h"
#include "script/scenario_loader.h"
#include "script/script_instances.h"
#include "ui/interface_reset.h"
#include "ui/story_slides.h"
#include "world/characters.h"
#include "world/game_modes.h"
#include "world/game_random.h"
#include "world/rules_reset.h"
#include "world/scenario_file.h"
#include "world/selection.h"
#include "world/settings_record.h"
#include "world/world_clocks.h"
#include "world/world_state.h"
#include "world/zone_entry.h"

namespace {

constexpr int soak_ruins_zone = 4;

int soak_setup_failed(const char* what)
{
    std::fprintf(stderr, "kelmor_soak_setup: %s\n", what);
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    const bool arguments_ok = argc == 4 || (argc == 5 && std::strcmp(argv[4], "town") == 0);
    const bool in_town = argc == 5;
    const int width = arguments_ok ? std::atoi(argv[2]) : 0;
    const int height = arguments_ok ? std::atoi(argv[3]) : 0;
    if (width < 640 || height < 480 || width > 8192 || height > 8192 || ::chdir(argv[1]) != 0)
        return soak_setup_failed(
            "usage: kelmor_soak_setup <game folder holding \"Kelmor Files\"> <width> <height> [town]");
    reset_rules();
    reset_shell();
    game_srand(1);
    clear_script_instances();
    reset_interface();
    init_file_paths();
    if (save_root_ok == 0)
        return soak_setup_failed("no folder for saved games under $HOME");

    set_all_default_settings(settings, width, height);
    settings.windowed = 0;
    settings.skip_startup_dialog = 1;
    settings.sound_volume = 0;
    if (!save_settings())
        return soak_setup_failed("the settings file could not be written");

    // The title's New Game, the character made with the first class and its
    // default name, Normal difficulty, then the end of the opening slides.
    reset_game_world();
    for (int s = 0; s < party_slot_count; ++s)
        reset_creature(chars[s]);
    chars[0].type = 1;
    chars[0].training_points = 0;
    std::snprintf(chars[0].name, sizeof chars[0].name, "%s", "Tristram");
    reset_world_state();
    reset_creature_anims();
    world.difficulty = 1;
    start_new_campaign();
    if (scen_data_loaded != 1 || world.current_zone_index != 0)
        return soak_setup_failed("the new campaign did not start in the town");

    // Out of the town by the travel map, as its choice of the ruins does.
    const int zone = in_town ? 0 : soak_ruins_zone;
    if (!in_town) {
        autosave();
        reset_all_timers();
        if (!enter_zone(soak_ruins_zone, 0, scen_header.zones[soak_ruins_zone].travel_entry))
            return soak_setup_failed("the Sunken Ruins could not be entered");
    }
    game_mode = game_mode_exploring;
    ui_mode = ui_mode_none;
    select_whole_party(false);

    if (!quicksave())
        return soak_setup_failed("the quicksave could not be written");
    if (!load_game(quicksave_slot) || world.current_zone_index != zone)
        return soak_setup_failed("the quicksave written does not load back where it was made");
    std::printf("%s\n", save_file_path(quicksave_slot, "").c_str());
    return 0;
}
