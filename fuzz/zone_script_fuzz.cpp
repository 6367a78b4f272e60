// A zone script file: tokenized, created as the game creates it, then every
// state it declares run once.
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::run_script_input(script_kind_zone, data, size);
    return 0;
}
