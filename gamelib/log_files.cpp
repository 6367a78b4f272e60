/*
 * Builds the log object: mode 1 opens one file per name in the program folder, and the destructor
 * closes whichever files opened.
 */
#include "gamelib/log_files.h"

#include "gamelib/system_tools.h"

namespace {

const char* const log_file_names[KLogFiles::file_count] = {
    "info.log", "errors.log", "fatal.log", "debug.log"};

} // namespace

KLogFiles library_log(2);

// Every log starts enabled; a failed open stays null, which the destructor skips.
KLogFiles::KLogFiles(int32_t mode_) : mode(mode_)
{
    for (int i = 0; i < file_count; ++i) {
        files[i] = nullptr;
        enabled[i] = 1;
        if (mode == 1)
            files[i] = std::fopen(KSystemTools::MakeFilePath(log_file_names[i]), "we");  // not inherited by started programs
    }
}

KLogFiles::~KLogFiles()
{
    for (FILE*& f : files) {
        if (f)
            std::fclose(f);
        f = nullptr;
    }
}
