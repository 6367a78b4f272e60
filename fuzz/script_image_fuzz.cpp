// The saved image of a script record, read as a saved game reads it, then
// its script file read again from the name and kind it holds, out of the
// demo world's data folder (so an image of a demo script finds its file).
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::reset_world();
    set_data_folder(KELMOR_FUZZ_DEMO_DATA_DIR);
    script_object script;
    init_script(script);
    if (read_script_image(data, size, script)) {
        reload_script(script);
        uint8_t image[script_image_size];
        write_script_image(script, image);
    }
    free_script_contents(script);
    return 0;
}
