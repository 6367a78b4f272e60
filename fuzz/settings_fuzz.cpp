// Reads any bytes as the settings file, then writes and reads them back.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "shell/file_paths.h"
#include "shell/settings_file.h"
#include "world/rules_reset.h"
#include "world/settings_record.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Made once per process, with the process id in the name so that separate fuzz processes never
    // share a settings file.
    static const std::string folder = [] {
        std::string f = std::filesystem::temp_directory_path().string() + "/kelmor_fuzz_settings_" +
                        std::to_string(::getpid());
        std::filesystem::create_directories(f);
        return f;
    }();
    reset_rules();
    reset_settings_file_state();
    save_root_ok = 0;
    set_data_folder(folder);
    if (std::FILE* f = std::fopen(settings_file_path().c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    // Load, save, then load again: whatever the first load accepted is also written out and read
    // back, with the same 1024, 768 arguments to each load.
    load_settings(1024, 768);
    save_settings();
    load_settings(1024, 768);
    return 0;
}
