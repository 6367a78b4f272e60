// The library's file object over a file of the input's bytes: opened plainly
// and as a window served from a stream, then sought, told and read by
// operations taken from the input itself (five bytes each: what, and a
// 32-bit amount).
#include <cstdio>
#include <cstring>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "gamelib/archive_file.h"

namespace {

void drive(KArchiveFile& file, const uint8_t* data, size_t size)
{
    std::vector<uint8_t> buffer;
    for (size_t at = 0, op = 0; at + 5 <= size && op < 64; at += 5, ++op) {
        const uint8_t what = data[at];
        int32_t amount;
        std::memcpy(&amount, data + at + 1, sizeof amount);
        switch (what % 3) {
        case 0:
            file.Seek(what / 3 % 4, amount);
            break;
        case 1: {
            uint32_t position = 0;
            file.Tell(&position);
            break;
        }
        default:
            buffer.resize(static_cast<uint32_t>(amount) % 65536);
            file.Read(buffer.data(), static_cast<uint32_t>(buffer.size()));
            break;
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::reset_world();
    fuzz::write_file("archive.bin", data, size);
    const std::string path = (fuzz::data_folder_path() / "archive.bin").string();

    KArchiveFile plain;
    if (plain.Open(path.c_str(), K_FILE_MODE_READ) == K_FILE_OK) {
        drive(plain, data, size);
        plain.Close();
    }

    // A window of the file as a handler would serve it, placed by the first
    // eight bytes.
    if (size >= 8) {
        int32_t base, length;
        std::memcpy(&base, data, 4);
        std::memcpy(&length, data + 4, 4);
        if (FILE* stream = std::fopen(path.c_str(), "rb")) {
            KArchiveFile served;
            served.ServeFromStream(stream, false, base, length);
            drive(served, data + 8, size - 8);
            served.Close();
        }
    }
    return 0;
}
