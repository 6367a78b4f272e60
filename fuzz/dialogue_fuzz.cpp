// Reads any bytes as a zone's dialogue script, then talks through it: every
// tagged node is started and its responses are picked in turn.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "script/dialogue.h"
#include "script/script_instances.h"
#include "world/data_folder.h"
#include "world/file_names.h"
#include "world/rules_reset.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string folder = [] {
        std::string f = std::filesystem::temp_directory_path().string() + "/kelmor_fuzz_dialogue_" +
                        std::to_string(::getpid());
        std::filesystem::create_directories(f + "/Scripts");
        return f;
    }();
    reset_rules();
    forget_folder_listings();
    set_data_folder(folder);
    if (std::FILE* f = std::fopen((folder + "/Scripts/fuzzdlg.txt").c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    load_zone_dialogue("fuzz");
    for (int n = 0; n < dialogue_node_count; ++n) {
        if (dialogue_nodes[n] == nullptr || zone_dialogue_script == nullptr)
            continue;
        if (!begin_conversation(dialogue_nodes[n]->tag, 4))
            continue;
        for (int step = 0; step < 20; ++step)
            if (pick_dialogue_response(step % talk_response_count) < 0)
                break;
    }
    free_all_scripts();
    return 0;
}
