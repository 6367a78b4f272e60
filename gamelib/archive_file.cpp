/*
 * Keeps a global circular list of archive handlers and implements the read-only file object on top
 * of it. Open strips the program folder from the path and offers the rest to each handler in list
 * order. If no handler serves the request, it opens the plain file with stdio. A handler that
 * serves the request leaves the file reading a stream through ServeFromStream. Seek, Tell and Read
 * then work on that stream through baseOffset and length, so a file packed inside a larger archive
 * behaves like a file of its own. Close, the destructor and ServeFromStream all leave a stream
 * that belongs to a handler open.
 */
#include "gamelib/archive_file.h"

#include "gamelib/system_tools.h"
#include "platform/posix_tools.h"

#include <climits>
#include <cstring>
#include <sys/stat.h>

KArchiveHandlerList archive_handlers;

// An empty list points at itself both ways, so every loop that starts at next and stops at this
// runs zero times.
KArchiveHandlerList::KArchiveHandlerList()
{
    next = this;
    previous = this;
}

KArchiveHandlerList::~KArchiveHandlerList()
{
    Clear();
}

void KArchiveHandlerList::Append(KArchiveHandler* handler)
{
    // A node whose next is not null is already linked, so it is not linked a second time; Remove
    // and Clear null both links, so the handler can be appended again.
    if (!handler || handler->next)
        return;
    // Links the handler between the current last node and the sentinel. On an empty list previous
    // is this, so both of the sentinel's links end up pointing at the new handler.
    handler->previous = previous;
    handler->next = this;
    previous->next = handler;
    previous = handler;
    ++count;
}

void KArchiveHandlerList::Remove(KArchiveHandler* handler)
{
    // The walk checks that the handler really is in this list, so a handler that is not linked
    // here leaves the list and count unchanged.
    for (KListNode* node = next; node != this; node = node->next) {
        if (node == handler) {
            node->previous->next = node->next;
            node->next->previous = node->previous;
            node->next = nullptr;
            node->previous = nullptr;
            --count;
            return;
        }
    }
}

void KArchiveHandlerList::Clear()
{
    KListNode* node = next;
    while (node != this) {
        // The next link is read before it is nulled, because the loop can't go on from a node
        // whose links are already cleared.
        KListNode* following = node->next;
        node->next = nullptr;
        node->previous = nullptr;
        node = following;
    }
    next = this;
    previous = this;
    count = 0;
}

KArchiveFile::~KArchiveFile()
{
    Close();
}

int32_t KArchiveFile::TryOpen(const char*, KArchiveFile*)
{
    return K_FILE_NOT_OPEN;
}

int32_t KArchiveFile::Open(const char* path, int32_t mode)
{
    if (!path)
        return K_FILE_CANT_OPEN;
    // Handlers see paths inside the program folder relative to it.
    const char* handler_path = path;
    const char* folder = KSystemTools::GetStartDir();
    size_t folder_length = std::strlen(folder);
    // With start dir "/games/k" and path "/games/k/data/a.png", handlers see "data/a.png". A start
    // dir of "/games/k/" uses its own trailing slash instead. A path such as "/games/kx/a" matches
    // the prefix but neither case, so it stays whole.
    if (folder_length > 0 && std::strncmp(path, folder, folder_length) == 0) {
        if (path[folder_length] == '/')
            handler_path = path + folder_length + 1;
        else if (folder[folder_length - 1] == '/')
            handler_path = path + folder_length;
    }

    // An object that is already open is left as it is. This check comes after the path work, so a
    // null path reports CANT_OPEN even on an open file.
    if (openMode != 0)
        return K_FILE_NOT_OPEN;
    if (mode != K_FILE_MODE_READ)
        return K_FILE_BAD_ARGUMENT;
    std::string kept_path = path;
    std::string kept_handler_path = handler_path;

    for (KListNode* node = archive_handlers.next; node != &archive_handlers; node = node->next) {
        if (static_cast<KArchiveHandler*>(node)->TryOpen(kept_handler_path.c_str(), this) == K_FILE_OK) {
            // fullPath keeps the caller's full path, not the relative path the handler saw; it is
            // set only when the open succeeds.
            fullPath = kept_path;
            return K_FILE_OK;
        }
    }

    // Only regular files: a folder opens under stdio here but reads nothing.
    if (!platform::is_regular_file(kept_path.c_str()))
        return K_FILE_CANT_OPEN;
    FILE* f = std::fopen(kept_path.c_str(), "rbe");  // "e": not inherited by started programs
    if (!f)
        return K_FILE_CANT_OPEN;
    // A plain file is read from offset 0 with length 0, meaning to its end. It is not
    // handler-owned, so Close closes it.
    ServeFromStream(f, false, 0, 0);
    fullPath = kept_path;
    return K_FILE_OK;
}

void KArchiveFile::ServeFromStream(FILE* stream_, bool handlerOwned_, int32_t baseOffset_, int32_t length_)
{
    // A stream served before is let go as Close does, unless it is served again.
    if (stream != stream_)
        Close();
    // Every field is overwritten, so nothing from an earlier open survives a serve.
    stream = stream_;
    handlerOwned = handlerOwned_ ? 1 : 0;
    openMode = K_FILE_MODE_READ;
    baseOffset = baseOffset_;
    length = length_;
    // The stream is moved to the start of the served range, so the first Read reads the range's
    // first byte.
    if (stream && baseOffset != 0)
        fseeko(stream, baseOffset, SEEK_SET);
}

void KArchiveFile::Close()
{
    // Close on a file that was never opened, or that is already closed, does nothing.
    if (openMode == 0 && !stream)
        return;
    if (stream && !handlerOwned)
        std::fclose(stream);
    stream = nullptr;
    handlerOwned = 0;
    openMode = 0;
    baseOffset = 0;
    length = 0;
}

int32_t KArchiveFile::Seek(int32_t origin, int32_t offset)
{
    if (openMode != K_FILE_MODE_READ || !stream)
        return K_FILE_NOT_OPEN;
    int result;
    switch (origin) {
    case 0:
        // Origin 0 counts from the range's start, not the stream's: with baseOffset 4096 and
        // offset 10 the stream goes to byte 4106. The off_t cast keeps the sum from overflowing
        // int32_t.
        result = fseeko(stream, static_cast<off_t>(baseOffset) + offset, SEEK_SET);
        break;
    case 1:
        result = fseeko(stream, offset, SEEK_CUR);
        break;
    case 2:
        // With a known length, the position is baseOffset plus length minus offset: baseOffset
        // 4096, length 1000 and offset 10 seek to byte 5086.
        if (length != 0)
            result = fseeko(stream, static_cast<off_t>(baseOffset) + length - offset, SEEK_SET);
        else
            result = fseeko(stream, offset, SEEK_END);
        break;
    default:
        return K_FILE_BAD_ARGUMENT;
    }
    return result == 0 ? K_FILE_OK : K_FILE_SEEK_FAILED;
}

int32_t KArchiveFile::Tell(uint32_t* position)
{
    if (openMode != K_FILE_MODE_READ || !stream)
        return K_FILE_NOT_OPEN;
    off_t at = ftello(stream);
    if (at < 0)
        return K_FILE_SEEK_FAILED;
    // Positions are reported relative to the range. A stream that stands before baseOffset, or
    // more than UINT32_MAX bytes past it, can't be reported and fails.
    off_t relative = at - baseOffset;
    if (relative < 0 || relative > static_cast<off_t>(UINT32_MAX))
        return K_FILE_SEEK_FAILED;
    if (position)
        *position = static_cast<uint32_t>(relative);
    return K_FILE_OK;
}

int32_t KArchiveFile::Read(void* buffer, uint32_t size)
{
    // A file that is not open at all reports NOT_OPEN; only an open file in another mode reports
    // WRONG_MODE.
    if (openMode == 0 || !stream)
        return K_FILE_NOT_OPEN;
    if (openMode != K_FILE_MODE_READ)
        return K_FILE_WRONG_MODE;
    // Asking for zero bytes, or passing no buffer, counts as a short read rather than success.
    if (size == 0 || !buffer)
        return K_FILE_SHORT_READ;
    size_t got = std::fread(buffer, 1, size, stream);
    // On a short read the bytes that fread did read are already in the buffer, and the stream has
    // moved past them.
    return got < size ? K_FILE_SHORT_READ : K_FILE_OK;
}
