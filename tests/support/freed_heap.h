// For tests of handing freed memory back to the system: the process's
// resident bytes, and a heap with much free in its middle (blocks small
// enough to come from the heap, touched and freed, with one more after them
// that keeps them below the heap's top).
#pragma once

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <unistd.h>

namespace freed_heap {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool allocator_replaced = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer)
constexpr bool allocator_replaced = true;
#else
constexpr bool allocator_replaced = false;
#endif
#else
constexpr bool allocator_replaced = false;
#endif

// The process's resident memory in bytes; -1 when it can't be read.
inline long long resident_bytes()
{
    long long pages = 0, resident = 0;
    FILE* f = std::fopen("/proc/self/statm", "r");
    if (f == nullptr)
        return -1;
    const int read = std::fscanf(f, "%lld %lld", &pages, &resident);
    std::fclose(f);
    return read == 2 ? resident * sysconf(_SC_PAGESIZE) : -1;
}

// `bytes` freed in the middle of the heap while it lives.
class hole {
public:
    static constexpr std::size_t block = 32 * 1024;

    explicit hole(std::size_t bytes)
    {
        std::vector<char*> blocks;
        for (std::size_t made = 0; made < bytes; made += block) {
            blocks.push_back(static_cast<char*>(std::malloc(block)));
            if (blocks.back() != nullptr)
                std::memset(blocks.back(), 1, block);
        }
        top_ = static_cast<char*>(std::malloc(block));
        if (top_ != nullptr)
            std::memset(top_, 1, block);
        for (char* b : blocks)
            std::free(b);
    }
    ~hole() { std::free(top_); }
    hole(const hole&) = delete;
    hole& operator=(const hole&) = delete;

private:
    char* top_ = nullptr;
};

} // namespace freed_heap
