// File names that come from data, scripts and saves (script names, zone
// script names) are looked up case-insensitively inside one folder and may
// never leave it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// True when the name can be used as a plain file name inside a folder: not
// empty, no '/' or '\\', no "..", no NUL.
bool is_safe_file_name(std::string_view name);

// Looks `name` up in `folder` ignoring ASCII case. Returns the full path of
// the file as it is on disk, or nothing when the name is unsafe or no file
// matches. The listing of each folder is read once and kept; call
// `forget_folder_listings` after files are added or removed.
std::optional<std::string> find_file_in_folder(const std::string& folder, std::string_view name);

void forget_folder_listings();
