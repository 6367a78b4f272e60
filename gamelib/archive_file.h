// The library's read-only file object. Open first offers the path to every
// registered archive handler (a handler can serve a file out of a packed
// archive) and otherwise opens the plain file. Every operation returns a
// numeric code and changes nothing when it fails.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

// Result codes of the file operations.
constexpr int32_t K_FILE_OK = 0;
constexpr int32_t K_FILE_NOT_OPEN = 100;       // Open: already open; TryOpen: not served; others: not open
constexpr int32_t K_FILE_WRONG_MODE = 101;     // Read: open in a mode other than reading
constexpr int32_t K_FILE_BAD_ARGUMENT = 102;   // Open: mode other than 1000; Seek: bad origin
constexpr int32_t K_FILE_CANT_OPEN = 104;      // Open: the file can't be opened
constexpr int32_t K_FILE_SEEK_FAILED = 105;    // Seek or Tell: the stream could not seek or tell
constexpr int32_t K_FILE_SHORT_READ = 106;     // Read: zero bytes asked for, or fewer bytes read

constexpr int32_t K_FILE_MODE_READ = 1000;

class KObject {
public:
    virtual ~KObject() = default;
};

class KListNode : public KObject {
public:
    KListNode* next = nullptr;
    KListNode* previous = nullptr;
};

class KArchiveFile : public KListNode {
public:
    KArchiveFile() = default;
    ~KArchiveFile() override;
    KArchiveFile(const KArchiveFile&) = delete;
    KArchiveFile& operator=(const KArchiveFile&) = delete;

    // Not served: a plain file object serves nothing (100).
    virtual int32_t TryOpen(const char* relativePath, KArchiveFile* file);

    int32_t Open(const char* path, int32_t mode);
    void Close();
    // Origin 0 from the start, 1 from the current position, 2 back from the end.
    int32_t Seek(int32_t origin, int32_t offset);
    int32_t Tell(uint32_t* position);
    int32_t Read(void* buffer, uint32_t size);

    // How a handler that serves a request leaves this file: reading `stream`
    // from `baseOffset` for `length` bytes (0 = to the end of the stream).
    // With handlerOwned the stream belongs to the handler and Close leaves it
    // open. A stream the file was reading before (another one) is closed
    // first, as Close does.
    void ServeFromStream(FILE* stream, bool handlerOwned, int32_t baseOffset, int32_t length);

    FILE* stream = nullptr;
    uint8_t handlerOwned = 0;
    int32_t openMode = 0;
    int32_t baseOffset = 0;
    int32_t length = 0;
    std::string fullPath;
};

// A handler: a list node that may serve an open request (0) or not (100).
class KArchiveHandler : public KListNode {
public:
    virtual int32_t TryOpen(const char* relativePath, KArchiveFile* file) = 0;
};

// Circular list of handlers with this object as its sentinel.
class KArchiveHandlerList : public KListNode {
public:
    KArchiveHandlerList();
    ~KArchiveHandlerList() override;
    KArchiveHandlerList(const KArchiveHandlerList&) = delete;
    KArchiveHandlerList& operator=(const KArchiveHandlerList&) = delete;

    // Appends at the end of the list (offered last).
    void Append(KArchiveHandler* handler);
    // Unlinks one handler; does nothing when it is not in the list.
    void Remove(KArchiveHandler* handler);
    // Unlinks every handler (the handlers themselves are not deleted).
    void Clear();

    int32_t count = 0;
};

// The library's handler list; empty in this program.
extern KArchiveHandlerList archive_handlers;
