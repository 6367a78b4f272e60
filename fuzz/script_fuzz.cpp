// Reads any bytes as a zone script: tokenizing, preparing and running its
// states (state 0 at creation, then states 2 to 5 once each), and the same
// bytes as a text library and as a scenario data script.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "script/scenario_loader.h"
#include "script/script_instances.h"
#include "script/script_object.h"
#include "script/text_library.h"
#include "script/tokenizer.h"
#include "world/data_folder.h"
#include "world/file_names.h"
#include "world/rules_reset.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Made once per process, with the process id in the name so that separate fuzz processes never
    // write the same file; the script is written to the Scripts subfolder and then opened by the
    // name "fz" or "fz.txt".
    static const std::string folder = [] {
        std::string f = std::filesystem::temp_directory_path().string() + "/kelmor_fuzz_script_" +
                        std::to_string(::getpid());
        std::filesystem::create_directories(f + "/Scripts");
        return f;
    }();
    reset_rules();
    forget_folder_listings();
    set_data_folder(folder);
    if (std::FILE* f = std::fopen((folder + "/Scripts/fz.txt").c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    clear_script_instances();
    // The zone script is created from the file written above. States 2 to 5 each run only if
    // zone_script is non-null, and that check is made again before every state.
    create_zone_ai("fz");
    for (int16_t state = 2; state <= 5; ++state)
        if (zone_script != nullptr)
            run_zone_script_state(state);
    free_all_scripts();

    // The same bytes are tokenized as two more kinds. Each kind gets a fresh script object, which
    // is freed and deleted whether or not tokenizing succeeds.
    for (uint16_t kind : {script_kind_scen_data, script_kind_text_library}) {
        script_object* script = new script_object;
        init_script(*script);
        script->owner = 1;
        if (tokenize_script(*script, "fz.txt", kind)) {
            if (kind == script_kind_scen_data) {
                parse_scen_data(*script);
            } else {
                // Library slot 1 gets a zero-filled table of string pointers before parsing, and
                // free_all_text_libraries releases it again within the same pass.
                text_libraries[1] = new char*[text_library_string_count]();
                parse_text_library(*script);
                free_all_text_libraries();
            }
        }
        free_script_contents(*script);
        delete script;
    }
    return 0;
}
