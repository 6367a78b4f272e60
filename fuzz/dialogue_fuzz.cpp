// Reads any bytes as a zone's dialogue script, then talks through it: every
// tagged node is started and its responses are picked in turn. Node code
// runs on the fuzz targets' clock, so a pause in it never sleeps.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_support.h"
#include "script/dialogue.h"
#include "script/script_instances.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::reset_world();
    fuzz::write_script("fuzzdlg.txt", data, size);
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
