/*
 * Rewrites a file through its open descriptor and restores the old bytes if that fails.
 * WriteFileInPlace holds the old and new contents in memory together, and reads the old ones
 * completely before the first write. Reads and writes give explicit offsets, so the descriptor's
 * own position neither matters nor moves.
 */
#include "platform/FileInPlace.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

std::string FolderOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

void SyncFolderOf(const std::string& path)
{
    const int folder = open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Best effort: a folder that cannot be opened or synced is passed over, and the caller is not
    // told.
    if (folder >= 0) {
        fsync(folder);
        close(folder);
    }
}

bool RefusesRename(int error)
{
    return error == EACCES || error == EPERM || error == EBUSY;
}

int OpenPlainFileInPlace(const std::string& name)
{
    const int fd = open(name.c_str(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat info {};
    const int flags = fcntl(fd, F_GETFL);
    // O_NONBLOCK served only the open, so it is cleared once the descriptor is known to be a
    // regular file.
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

bool ReadWholeFile(int fd, std::string& contents)
{
    contents.clear();
    char chunk[65536];
    for (;;) {
        // The bytes collected so far are the offset, so a short read simply continues where it
        // stopped.
        const ssize_t n = pread(fd, chunk, sizeof chunk, static_cast<off_t>(contents.size()));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        contents.append(chunk, static_cast<size_t>(n));
    }
}

bool WriteFromStart(int fd, const char* data, size_t size)
{
    size_t done = 0;
    while (done < size) {
        const ssize_t n = pwrite(fd, data + done, size - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR)
            continue;
        // A write of zero bytes counts as failure, since retrying it might never end.
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

bool WriteFileInPlace(int fd, const std::string& contents, const std::function<std::string(size_t)>& filler)
{
    std::string old;
    if (!ReadWholeFile(fd, old))
        return false;  // nothing written yet
    std::string padded = contents;
    // With 100 old bytes and 70 new, the filler is asked for 30; all 100 are written, then the
    // file is cut to 70. A fill of the wrong length is ignored.
    if (filler && old.size() > contents.size()) {
        const std::string fill = filler(old.size() - contents.size());
        if (fill.size() == old.size() - contents.size())
            padded += fill;
    }
    if (WriteFromStart(fd, padded.data(), padded.size()) && ftruncate(fd, static_cast<off_t>(contents.size())) == 0 &&
        fsync(fd) == 0)
        return true;
    // Whatever part of the new contents went in, the old bytes go back over it.
    if (WriteFromStart(fd, old.data(), old.size()) && ftruncate(fd, static_cast<off_t>(old.size())) == 0)
        fsync(fd);
    // Still false when the old bytes are back, because the new contents were not saved.
    return false;
}
