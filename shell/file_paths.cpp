#include "shell/file_paths.h"

#include "world/byte_layout.h"

char data_folder[4096] = "Kelmor Files/";
char save_root[4096] = "";
unsigned char save_root_ok = 0;

void set_data_folder(const std::string& folder)
{
    std::string f = folder;
    if (f.empty() || f.back() != '/')
        f += '/';
    kelmor::copy_string(data_folder, f);
}

std::string scripts_folder()
{
    return std::string(data_folder) + "Scripts/";
}
