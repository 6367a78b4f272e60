#include "gamelib/archive_file.h"
#include "gamelib/system_tools.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class ArchiveFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = fs::temp_directory_path() / ("kelmor_archive_test_" + std::to_string(getpid()));
        fs::create_directories(dir);
        file = dir / "ten.bin";
        std::ofstream(file, std::ios::binary) << "0123456789";
    }
    void TearDown() override
    {
        archive_handlers.Clear();
        fs::remove_all(dir);
    }
    fs::path dir;
    fs::path file;
};

TEST_F(ArchiveFileTest, PictureLoaderSequenceReadsTheWholeFile)
{
    KArchiveFile f;
    ASSERT_EQ(f.Open(file.c_str(), K_FILE_MODE_READ), K_FILE_OK);
    EXPECT_EQ(f.Seek(2, 0), K_FILE_OK);
    uint32_t size = 0;
    EXPECT_EQ(f.Tell(&size), K_FILE_OK);
    EXPECT_EQ(size, 10u);
    EXPECT_EQ(f.Seek(0, 0), K_FILE_OK);
    char buffer[11] = {};
    EXPECT_EQ(f.Read(buffer, size), K_FILE_OK);
    EXPECT_STREQ(buffer, "0123456789");
    f.Close();
    EXPECT_EQ(f.openMode, 0);
    EXPECT_EQ(f.stream, nullptr);
}

TEST_F(ArchiveFileTest, ResultCodes)
{
    KArchiveFile f;
    char buffer[16];
    uint32_t pos = 0;
    // Closed: every operation answers "not open".
    EXPECT_EQ(f.Seek(0, 0), K_FILE_NOT_OPEN);
    EXPECT_EQ(f.Tell(&pos), K_FILE_NOT_OPEN);
    EXPECT_EQ(f.Read(buffer, 1), K_FILE_NOT_OPEN);
    // A mode other than reading is refused before the disk is touched.
    EXPECT_EQ(f.Open((dir / "missing.bin").c_str(), 1), K_FILE_BAD_ARGUMENT);
    EXPECT_EQ(f.Open((dir / "missing.bin").c_str(), K_FILE_MODE_READ), K_FILE_CANT_OPEN);
    EXPECT_EQ(f.Open(dir.c_str(), K_FILE_MODE_READ), K_FILE_CANT_OPEN);  // a folder is no file

    ASSERT_EQ(f.Open(file.c_str(), K_FILE_MODE_READ), K_FILE_OK);
    // Already open: refused, and the first file stays open.
    EXPECT_EQ(f.Open((dir / "missing.bin").c_str(), K_FILE_MODE_READ), K_FILE_NOT_OPEN);
    EXPECT_EQ(f.Read(buffer, 0), K_FILE_SHORT_READ);
    EXPECT_EQ(f.Read(buffer, 4), K_FILE_OK);
    EXPECT_EQ(std::string(buffer, 4), "0123");
    EXPECT_EQ(f.Seek(3, 0), K_FILE_BAD_ARGUMENT);
    EXPECT_EQ(f.Seek(1, 2), K_FILE_OK);
    EXPECT_EQ(f.Tell(&pos), K_FILE_OK);
    EXPECT_EQ(pos, 6u);
    EXPECT_EQ(f.Read(buffer, 5), K_FILE_SHORT_READ);  // only 4 left
    f.openMode = 7;
    EXPECT_EQ(f.Read(buffer, 1), K_FILE_WRONG_MODE);
    f.openMode = K_FILE_MODE_READ;
}

TEST_F(ArchiveFileTest, FailedSeekIsReportedAndTellNeverGivesAHugeSize)
{
    KArchiveFile f;
    ASSERT_EQ(f.Open(file.c_str(), K_FILE_MODE_READ), K_FILE_OK);
    EXPECT_EQ(f.Seek(0, 4), K_FILE_OK);
    EXPECT_EQ(f.Seek(0, -5), K_FILE_SEEK_FAILED);
    uint32_t pos = 12345;
    EXPECT_EQ(f.Tell(&pos), K_FILE_OK);
    EXPECT_EQ(pos, 4u);  // the failed seek moved nothing

    // A stream that can't tell (a pipe) reports it instead of a size.
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    FILE* pipe_stream = fdopen(fds[0], "rb");
    ASSERT_NE(pipe_stream, nullptr);
    KArchiveFile piped;
    piped.ServeFromStream(pipe_stream, false, 0, 0);
    pos = 12345;
    EXPECT_EQ(piped.Seek(2, 0), K_FILE_SEEK_FAILED);
    EXPECT_EQ(piped.Tell(&pos), K_FILE_SEEK_FAILED);
    EXPECT_EQ(pos, 12345u);
    piped.Close();
    close(fds[1]);
}

// Streams that count how often they are closed.
int closes[4];
FILE* counted_stream(int index)
{
    cookie_io_functions_t io{};
    io.close = [](void* cookie) -> int {
        ++closes[reinterpret_cast<intptr_t>(cookie)];
        return 0;
    };
    return fopencookie(reinterpret_cast<void*>(static_cast<intptr_t>(index)), "rb", io);
}

TEST_F(ArchiveFileTest, ServingAnotherStreamLetsGoOfTheOneBefore)
{
    std::memset(closes, 0, sizeof closes);
    FILE* streams[4];
    for (int i = 0; i < 4; ++i) {
        streams[i] = counted_stream(i);
        ASSERT_NE(streams[i], nullptr);
    }
    {
        KArchiveFile f;
        f.ServeFromStream(streams[0], false, 0, 0);
        f.ServeFromStream(streams[1], false, 0, 0);
        EXPECT_EQ(closes[0], 1);  // the file's own stream is closed
        f.ServeFromStream(streams[1], false, 0, 3);
        EXPECT_EQ(closes[1], 0);  // served again: kept
        EXPECT_EQ(f.length, 3);
        f.ServeFromStream(streams[2], true, 0, 0);
        EXPECT_EQ(closes[1], 1);
        f.ServeFromStream(streams[3], false, 0, 0);
        EXPECT_EQ(closes[2], 0);  // a handler's stream stays open
        EXPECT_EQ(f.openMode, K_FILE_MODE_READ);
    }
    EXPECT_EQ(closes[3], 1);  // the last one goes with the file
    EXPECT_EQ(closes[0] + closes[1], 2);
    std::fclose(streams[2]);

    // An open file served by a handler closes the file it had opened.
    std::memset(closes, 0, sizeof closes);
    KArchiveFile opened;
    ASSERT_EQ(opened.Open(file.c_str(), K_FILE_MODE_READ), K_FILE_OK);
    int descriptor = fileno(opened.stream);
    FILE* other = counted_stream(0);
    opened.ServeFromStream(other, false, 0, 0);
    EXPECT_EQ(fcntl(descriptor, F_GETFD), -1);  // the plain file's descriptor is closed
    opened.Close();
    EXPECT_EQ(closes[0], 1);
}

// Serves "packed.bin" out of the middle of a shared stream.
class SliceHandler : public KArchiveHandler {
public:
    explicit SliceHandler(FILE* s) : stream(s) {}
    int32_t TryOpen(const char* relativePath, KArchiveFile* file) override
    {
        offered = relativePath;
        if (offered != "packed.bin")
            return K_FILE_NOT_OPEN;
        file->ServeFromStream(stream, true, 2, 5);  // bytes "23456"
        return K_FILE_OK;
    }
    FILE* stream;
    std::string offered;
};

TEST_F(ArchiveFileTest, HandlersSeePathsRelativeToTheProgramFolder)
{
    FILE* shared = std::fopen(file.c_str(), "rb");
    ASSERT_NE(shared, nullptr);
    SliceHandler handler(shared);
    archive_handlers.Append(&handler);
    EXPECT_EQ(archive_handlers.count, 1);

    KArchiveFile f;
    ASSERT_EQ(f.Open(KSystemTools::MakeFilePath("packed.bin"), K_FILE_MODE_READ), K_FILE_OK);
    EXPECT_EQ(handler.offered, "packed.bin");
    EXPECT_EQ(f.Seek(2, 0), K_FILE_OK);
    uint32_t size = 0;
    EXPECT_EQ(f.Tell(&size), K_FILE_OK);
    EXPECT_EQ(size, 5u);
    EXPECT_EQ(f.Seek(0, 1), K_FILE_OK);
    char buffer[4] = {};
    EXPECT_EQ(f.Read(buffer, 3), K_FILE_OK);
    EXPECT_EQ(std::string(buffer, 3), "345");
    f.Close();
    // The handler's stream is still open after Close.
    EXPECT_EQ(std::fseek(shared, 0, SEEK_SET), 0);
    EXPECT_EQ(std::fgetc(shared), '0');

    // A path elsewhere is offered unchanged and then opened as a plain file.
    ASSERT_EQ(f.Open(file.c_str(), K_FILE_MODE_READ), K_FILE_OK);
    EXPECT_EQ(handler.offered, file.string());
    f.Close();

    // A folder whose name merely starts like the program folder is elsewhere.
    std::string look_alike = std::string(KSystemTools::GetStartDir()) + "x/packed.bin";
    EXPECT_EQ(f.Open(look_alike.c_str(), K_FILE_MODE_READ), K_FILE_CANT_OPEN);
    EXPECT_EQ(handler.offered, look_alike);

    archive_handlers.Remove(&handler);
    EXPECT_EQ(archive_handlers.count, 0);
    EXPECT_EQ(archive_handlers.next, &archive_handlers);
    std::fclose(shared);
}

TEST(ArchiveHandlerList, KeepsOrderAndUnlinks)
{
    struct Named : KArchiveHandler {
        int32_t TryOpen(const char*, KArchiveFile*) override { return K_FILE_NOT_OPEN; }
    } a, b, c;
    KArchiveHandlerList list;
    list.Append(&a);
    list.Append(&b);
    list.Append(&c);
    list.Append(&b);  // already listed: ignored
    EXPECT_EQ(list.count, 3);
    EXPECT_EQ(list.next, &a);
    EXPECT_EQ(a.next, &b);
    EXPECT_EQ(c.next, &list);
    EXPECT_EQ(list.previous, &c);
    list.Remove(&b);
    EXPECT_EQ(a.next, &c);
    EXPECT_EQ(c.previous, &a);
    EXPECT_EQ(b.next, nullptr);
    list.Clear();
    EXPECT_EQ(list.count, 0);
    EXPECT_EQ(a.next, nullptr);
    EXPECT_EQ(list.next, &list);
}

} // namespace
