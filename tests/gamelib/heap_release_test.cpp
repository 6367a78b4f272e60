// Freed pictures go back to the system: once a large block has been freed,
// blocks of a picture's size still come from mapped pages of their own and
// leave the process when freed.
#include "platform/heap_release.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool heap_replaced = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer)
constexpr bool heap_replaced = true;
#else
constexpr bool heap_replaced = false;
#endif
#else
constexpr bool heap_replaced = false;
#endif

TEST(HeapRelease, PictureSizedBlocksLeaveTheProcessWhenFreed)
{
#if defined(__GLIBC__)
    if (heap_replaced)
        GTEST_SKIP() << "a sanitizer's allocator stands in for the C library's";
    ASSERT_TRUE(platform::give_freed_pictures_back());
    // A big picture freed (by default it would raise the allocator's own
    // threshold to its size)...
    const std::size_t big = 16u << 20;
    auto* first = static_cast<char*>(std::malloc(big));
    ASSERT_NE(first, nullptr);
    std::memset(first, 1, big);
    std::free(first);
    // ...then a smaller one, as a sheet of the next zone would be.
    struct size_case {
        std::size_t bytes;
        bool mapped;
    };
    const size_case cases[] = {
        {4u << 20, true},
        {platform::k_mapped_block_size, true},
        {platform::k_mapped_block_size / 4, false},
    };
    for (const size_case& c : cases) {
        const std::size_t before = mallinfo2().hblkhd;
        auto* block = static_cast<char*>(std::malloc(c.bytes));
        ASSERT_NE(block, nullptr);
        std::memset(block, 2, c.bytes);
        const std::size_t held = mallinfo2().hblkhd;
        std::free(block);
        if (c.mapped) {
            EXPECT_GE(held, before + c.bytes) << c.bytes << " bytes: from pages of its own";
            EXPECT_EQ(mallinfo2().hblkhd, before) << c.bytes << " bytes: handed back when freed";
        } else {
            EXPECT_EQ(held, before) << c.bytes << " bytes: from the heap";
        }
    }
#else
    GTEST_SKIP() << "not the GNU C library";
#endif
}

} // namespace
