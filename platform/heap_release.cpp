#include "platform/heap_release.h"

#include <cstdlib>  // the C library's own macros

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace platform {

bool give_freed_pictures_back()
{
#if defined(__GLIBC__)
    // Setting the threshold switches off glibc's raising of it (and of the
    // trim threshold that follows it).
    return mallopt(M_MMAP_THRESHOLD, static_cast<int>(k_mapped_block_size)) == 1;
#else
    return false;
#endif
}

} // namespace platform
