// How the C library's allocator gives memory back to the system. By default
// glibc raises its threshold for serving a block from mapped pages to the
// size of the largest mapped block freed so far; after the first large
// picture is freed, pictures then come from the heap, whose freed middle
// stays with the process. A load that frees one game's pictures and loads
// another's then leaves the process as large as both.
#pragma once

#include <cstddef>

namespace platform {

// Blocks of this size or more are mapped pages of their own, handed back
// to the system when freed (a picture's texture or pixels are this large;
// smaller blocks come from the heap as usual).
constexpr std::size_t k_mapped_block_size = 256 * 1024;

// Keeps that threshold fixed for the rest of the run. Called once at
// start-up; false when the allocator does not take the setting.
bool give_freed_pictures_back();

} // namespace platform
