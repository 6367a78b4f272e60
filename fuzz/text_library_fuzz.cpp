// A text library file: loaded as library 1 (the skills), then every string
// read back.
#include "fuzz/fuzz_support.h"
#include "script/text_library.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::reset_world();
    fuzz::write_script(text_library_file_name(text_lib_skills), data, size);
    if (load_text_library(text_lib_skills)) {
        char out[text_string_buffer_size];
        for (int n = -1; n <= text_library_string_count; ++n)
            get_text_string(n, text_lib_skills, out);
    }
    free_all_text_libraries();
    return 0;
}
