// Shared set-up of the benchmarks: the world tables in their start-up state
// and the data folder pointed at the built demo world or at the benchmarks'
// own scripts. Everything here runs outside the timed loops.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "world/characters.h"
#include "world/data_folder.h"
#include "world/file_names.h"
#include "world/map_position.h"
#include "world/rules_reset.h"

namespace bench {

// The rules as at program start (tables, trigonometry, the random generator
// seeded with 1), so every run sees the same numbers.
inline void init_world()
{
    reset_rules();
}

// "Kelmor Files" beside the built game: the demo scripts and KeScenData.dat.
inline void use_demo_data()
{
    forget_folder_listings();
    set_data_folder(std::string(KELMOR_GAME_DIR) + "/Kelmor Files");
}

// bench/data: scripts written for the benchmarks.
inline void use_bench_data()
{
    forget_folder_listings();
    set_data_folder(KELMOR_BENCH_DATA_DIR);
}

} // namespace bench

namespace bench {

// A data folder of generated scripts in the temporary folder, removed when
// the object goes; the data folder points at it while the files are written.
class generated_scripts {
public:
    explicit generated_scripts(const std::string& tag);
    ~generated_scripts();
    generated_scripts(const generated_scripts&) = delete;
    generated_scripts& operator=(const generated_scripts&) = delete;

    void write(const std::string& file_name, const std::string& text);
    // Points the data folder here.
    void use() const;

private:
    std::string root_;
};

inline generated_scripts::generated_scripts(const std::string& tag)
    : root_((std::filesystem::temp_directory_path() /
             ("kelmor_bench_" + tag + "_" + std::to_string(static_cast<long>(::getpid()))))
                .string())
{
    std::filesystem::create_directories(std::filesystem::path(root_) / "Scripts");
}

inline generated_scripts::~generated_scripts()
{
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
    forget_folder_listings();
}

inline void generated_scripts::write(const std::string& file_name, const std::string& text)
{
    std::ofstream(std::filesystem::path(root_) / "Scripts" / file_name, std::ios::binary) << text;
    use();
}

inline void generated_scripts::use() const
{
    forget_folder_listings();
    set_data_folder(root_);
}

// A live creature of type 1 on layer 0 with a size x size footprint at
// (x, y); party slots are put in the party.
inline char_record& put_char(int slot, int32_t x, int32_t y, int16_t attitude, int32_t size)
{
    char_record& c = chars[slot];
    c.type = 1;
    c.health = 10;
    c.party_state = slot < party_slot_count ? party_state_in_party : 0;
    c.attitude = attitude;
    c.pos.layer = 0;
    map_position_init(c.pos, x, y, size, size);
    return c;
}

} // namespace bench
