// A zone's dialogue script file ("<zone script>dlg.txt"), read as zone entry
// reads it.
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::reset_world();
    fuzz::write_script("fuzzdlg.txt", data, size);
    load_zone_dialogue("fuzz");
    free_all_scripts();
    return 0;
}
