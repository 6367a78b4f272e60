/*
 * Finds files by name regardless of ASCII case. Each folder is listed once with readdir and cached
 * as a map from lower-case name to real name, and lookups turn a requested name into its real
 * spelling. The cache persists until forget_folder_listings, so files created or renamed after a
 * folder's first lookup stay unseen until then.
 */
#include "world/file_names.h"

#include <cstring>
#include <dirent.h>
#include <map>
#include <string>

namespace {

std::string ascii_lower(std::string_view s)
{
    // Only A..Z change; other bytes, non-ASCII ones included, pass through, so the result does not
    // depend on the locale.
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// folder -> (lower-case name -> real name)
std::map<std::string, std::map<std::string, std::string>>& listings()
{
    static std::map<std::string, std::map<std::string, std::string>> cache;
    return cache;
}

const std::map<std::string, std::string>& listing_of(const std::string& folder)
{
    auto& cache = listings();
    auto it = cache.find(folder);
    if (it != cache.end())
        return it->second;
    std::map<std::string, std::string> names;
    // An empty folder name lists the current directory. A folder that cannot be opened caches an
    // empty listing, so later lookups in it fail until the cache is cleared.
    if (DIR* dir = opendir(folder.empty() ? "." : folder.c_str())) {
        while (dirent* e = readdir(dir)) {
            std::string real = e->d_name;
            if (real == "." || real == "..")
                continue;
            // The first spelling found wins when two differ only in case.
            names.emplace(ascii_lower(real), real);
        }
        closedir(dir);
    }
    return cache.emplace(folder, std::move(names)).first->second;
}

} // namespace

bool is_safe_file_name(std::string_view name)
{
    if (name.empty())
        return false;
    if (name.find('/') != std::string_view::npos || name.find('\\') != std::string_view::npos)
        return false;
    if (name.find('\0') != std::string_view::npos)
        return false;
    // Any '..' substring is refused, so a name such as a..b is refused too.
    if (name.find("..") != std::string_view::npos)
        return false;
    return true;
}

std::optional<std::string> find_file_in_folder(const std::string& folder, std::string_view name)
{
    if (!is_safe_file_name(name))
        return std::nullopt;
    const auto& names = listing_of(folder);
    auto it = names.find(ascii_lower(name));
    if (it == names.end())
        return std::nullopt;
    // Example: folder data, name MAP.DAT and real name Map.dat give data/Map.dat; an empty folder
    // gives the real name alone.
    std::string path = folder;
    if (!path.empty() && path.back() != '/')
        path += '/';
    return path + it->second;
}

void forget_folder_listings()
{
    listings().clear();
}
