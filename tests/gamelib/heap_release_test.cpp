// Freed memory goes back to the system where much of it is free: blocks
// freed in the middle of the heap (a zone's sheets, a closed screen's
// pictures) leave the process's resident memory.
#include "platform/heap_release.h"

#include <gtest/gtest.h>

#include "tests/support/freed_heap.h"

namespace {

TEST(HeapRelease, FreedBlocksInTheMiddleOfTheHeapLeaveTheProcess)
{
    if (freed_heap::allocator_replaced)
        GTEST_SKIP() << "a sanitizer's allocator stands in for the C library's";
    platform::give_free_heap_back(0);
    const std::size_t freed = 48u << 20;
    freed_heap::hole hole(freed);
    EXPECT_GE(platform::free_heap_bytes(), freed);
    EXPECT_FALSE(platform::give_free_heap_back(freed * 4)) << "less free than asked: kept";
    const long long before = freed_heap::resident_bytes();
    EXPECT_TRUE(platform::give_free_heap_back(freed / 2));
    const long long after = freed_heap::resident_bytes();
    EXPECT_LE(after, before - static_cast<long long>(freed * 3 / 4))
        << "resident " << before << " bytes before, " << after << " after";
}

} // namespace
