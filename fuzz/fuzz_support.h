// Shared pieces of the fuzz targets: the world reset before every input, a
// data folder of the process's own into which inputs are written as files,
// a clock that never makes a wait last, and running every state of a script.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fuzz/fuzz_clock.h"
#include "script/keywords.h"
#include "script/script_instances.h"
#include "script/script_object.h"
#include "tests/support/live_char.h"
#include "world/characters.h"
#include "world/data_folder.h"
#include "world/file_names.h"
#include "world/game_clock.h"
#include "world/game_modes.h"
#include "world/rules_reset.h"
#include "world/timers.h"
#include "world/zone_objects.h"

namespace fuzz {

// The folder (with its "Scripts" folder) this process writes inputs into;
// made once, removed when the process ends normally.
inline const std::filesystem::path& data_folder_path()
{
    struct folder {
        std::filesystem::path path;
        folder()
        {
            path = std::filesystem::temp_directory_path() / ("kelmor_fuzz_" + std::to_string(::getpid()));
            std::filesystem::create_directories(path / "Scripts");
        }
        ~folder()
        {
            std::error_code ec;
            std::filesystem::remove_all(path, ec);
        }
    };
    static folder f;
    return f.path;
}

// Every global of the rules back at its start, the data folder pointed at
// this process's own folder and the waiting clock installed.
inline void reset_world()
{
    reset_rules();
    set_data_folder(data_folder_path().string());
    use_waiting_clock();
}

// Writes the bytes as a file of the data folder ("Scripts/<name>" for
// scripts) and forgets cached listings so the file is found.
inline void write_file(const std::filesystem::path& relative, const uint8_t* data, std::size_t size)
{
    std::ofstream out(data_folder_path() / relative, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    out.close();
    forget_folder_listings();
}

inline void write_script(const char* file_name, const uint8_t* data, std::size_t size)
{
    write_file(std::filesystem::path("Scripts") / file_name, data, size);
}

// The numbers of the states a tokenized script declares, in order (at most
// `limit`, so one input never runs for long).
inline std::vector<int16_t> declared_states(const script_object& script, std::size_t limit = 32)
{
    std::vector<int16_t> states;
    for (int32_t i = 0; i + 1 < script.token_count && states.size() < limit; ++i)
        if (token_is_value(script, i, token_block_definer, static_cast<uint16_t>(bd_beginstate)) &&
            token_is(script, i + 1, token_number))
            states.push_back(static_cast<int16_t>(script.tokens[i + 1].value));
    return states;
}

// The character slots used by script inputs: a party member beside the
// creature that owns the script.
constexpr int party_slot = 0;
constexpr int creature_slot = 20;
constexpr int object_index = 3;

inline void place_char(int slot, const char* script_name)
{
    char_record& c = test_chars::place_live_char(slot, 1, 5000, 5000);
    kelmor::copy_string(c.script_name, script_name);
}

// Tokenizes the input as a script of `kind` (creature, object or zone)
// owned the way the game owns it, runs its creation, then every state it
// declares once, as the engine's direct state runs do.
inline void run_script_input(uint16_t kind, const uint8_t* data, std::size_t size)
{
    reset_world();
    game_mode = game_mode_exploring;
    write_script("fuzz.txt", data, size);
    place_char(party_slot, "");
    if (kind == script_kind_creature) {
        place_char(creature_slot, "fuzz");
        create_creature_ai(creature_slot);
        if (script_object* s = creature_scripts[creature_slot]) {
            for (int16_t state : declared_states(*s))
                run_char_script_state(creature_slot, state);
            run_creature_script_turn(creature_slot);
        }
    } else if (kind == script_kind_object) {
        zone_objects[object_index].type = 0;
        kelmor::copy_string(zone_objects[object_index].name, "fuzz");
        create_object_ai(object_index);
        if (script_object* s = object_scripts[object_index])
            for (int16_t state : declared_states(*s))
                run_object_script_state(object_index, state);
    } else {
        create_zone_ai("fuzz");
        if (zone_script != nullptr)
            for (int16_t state : declared_states(*zone_script))
                run_zone_script_state(state);
    }
    free_all_scripts();
}

} // namespace fuzz
