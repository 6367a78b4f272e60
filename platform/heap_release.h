// Handing freed memory back to the system. The C library's allocator keeps
// the blocks a program frees for its next requests: pictures freed in the
// middle of the heap (a zone's sheets on a load, a closed screen's
// pictures) stay with the process, which then stays as large as the most
// it ever held. Handed back, the pages leave the process and are mapped
// anew (and faulted in) when used again, so it is done only where a lot
// is free.
#pragma once

#include <cstddef>

namespace platform {

// Bytes the allocator holds free in its heap; 0 when it can't tell.
std::size_t free_heap_bytes();

// When at least `at_least` bytes are free, hands their whole pages back to
// the system; true when it did.
bool give_free_heap_back(std::size_t at_least);

} // namespace platform
