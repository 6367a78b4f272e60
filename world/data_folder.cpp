/*
 * Holds the data folder path in a fixed buffer, always ending in '/', and builds the scripts
 * folder from it.
 */
#include "world/data_folder.h"

#include "world/byte_layout.h"

namespace {
constexpr const char* default_data_folder = "Kelmor Files/";
}

char data_folder[4096] = "Kelmor Files/";

void set_data_folder(const std::string& folder)
{
    std::string f = folder;
    // "data" becomes "data/", and an empty folder becomes "/".
    if (f.empty() || f.back() != '/')
        f += '/';
    kelmor::copy_string(data_folder, f);
}

std::string scripts_folder()
{
    return std::string(data_folder) + "Scripts/";
}

void reset_data_folder()
{
    kelmor::copy_string(data_folder, default_data_folder);
}
