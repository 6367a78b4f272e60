// Globals as the bytes they hold, for the reset tests of every layer: a list
// is written GLOBAL(name), one entry per global (the reset-list check of the
// build reads these lists); a snapshot copies the bytes, scribble overwrites
// them, changed_globals names those whose bytes differ from a snapshot.
#pragma once

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

namespace test_globals {

struct global_bytes {
    const char* name;
    void* at;
    std::size_t size;
};

using bytes_of_globals = std::vector<std::vector<unsigned char>>;

inline bytes_of_globals snapshot(const std::vector<global_bytes>& globals)
{
    bytes_of_globals bytes;
    for (const global_bytes& g : globals) {
        const auto* p = static_cast<const unsigned char*>(g.at);
        bytes.emplace_back(p, p + g.size);
    }
    return bytes;
}

inline void scribble(const std::vector<global_bytes>& globals)
{
    for (const global_bytes& g : globals)
        std::memset(g.at, 0x5A, g.size);
}

// The names of the globals whose bytes are not those of the snapshot.
inline std::vector<std::string> changed_globals(const std::vector<global_bytes>& globals, const bytes_of_globals& was)
{
    std::vector<std::string> names;
    const bytes_of_globals now = snapshot(globals);
    for (std::size_t i = 0; i < globals.size() && i < was.size(); ++i)
        if (now[i] != was[i])
            names.emplace_back(globals[i].name);
    return names;
}

} // namespace test_globals

#define GLOBAL(g) ::test_globals::global_bytes{#g, static_cast<void*>(&(g)), sizeof(g)}
