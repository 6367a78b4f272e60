#include "platform/heap_release.h"

#include <cstdlib>  // the C library's own macros

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace platform {

std::size_t free_heap_bytes()
{
#if defined(__GLIBC__)
    // Free blocks of every arena, the small ones waiting in fast bins too.
    return mallinfo2().fordblks;
#else
    return 0;
#endif
}

bool give_free_heap_back(std::size_t at_least)
{
#if defined(__GLIBC__)
    if (free_heap_bytes() < at_least)
        return false;
    malloc_trim(0);
    return true;
#else
    (void)at_least;
    return false;
#endif
}

} // namespace platform
