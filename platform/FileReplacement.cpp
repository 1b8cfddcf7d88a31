#include "platform/FileReplacement.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// As many links as the kernel itself follows before it gives up.
constexpr int MaxLinkHops = 40;

std::string FolderOf(const std::string& name)
{
    const size_t slash = name.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? std::string("/") : name.substr(0, slash);
}

// The name with every symbolic link on its last part followed; a link target
// given relative to its link's folder is made relative to ours.
std::string FollowLinks(const std::string& name)
{
    std::string path = name;
    for (int hop = 0; hop < MaxLinkHops; ++hop) {
        struct stat info {};
        if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return path;
        char target[PATH_MAX];
        const ssize_t length = readlink(path.c_str(), target, sizeof target - 1);
        if (length <= 0)
            return path;
        const std::string next(target, static_cast<size_t>(length));
        path = next[0] == '/' ? next : FolderOf(path) + "/" + next;
    }
    return path;
}

mode_t CurrentUmask()
{
    // Only the main thread makes files, so reading the mask by setting it is safe.
    const mode_t mask = umask(0);
    umask(mask);
    return mask;
}

// The permission bits a new file would get, or the old file's with its owner
// and group where the process may set them (the group alone may be allowed).
void TakeOverAttributes(int fd, const struct stat* old)
{
    if (!old) {
        fchmod(fd, 0666 & ~CurrentUmask());
        return;
    }
    if (fchown(fd, old->st_uid, old->st_gid) != 0 && fchown(fd, static_cast<uid_t>(-1), old->st_gid) != 0) {
        // Neither may be set: the new file is the process's own.
    }
    // After the owner, which may clear the set-id bits.
    fchmod(fd, old->st_mode & 07777);
}

// A new file renamed over the old one would give it another owner or group.
bool KeepsOwnerAndGroup(int fd, const struct stat& old)
{
    struct stat info {};
    return fstat(fd, &info) == 0 && info.st_uid == old.st_uid && info.st_gid == old.st_gid;
}

// The folder may not get a new file, or the old file may not be replaced by
// a rename (a sticky folder and another user's file, a file mounted on its
// own): writing the old file in place may still be allowed.
bool RefusesNewFile(int error)
{
    return error == EACCES || error == EPERM;
}

bool RefusesRename(int error)
{
    return error == EACCES || error == EPERM || error == EBUSY;
}

// The target for reading and writing, or -1 unless it is a plain file; a
// FIFO put in its place would not make the open wait.
int OpenInPlace(const std::string& name)
{
    const int fd = open(name.c_str(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat info {};
    const int flags = fcntl(fd, F_GETFL);
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

bool WriteAll(int fd, const char* data, size_t size)
{
    size_t done = 0;
    while (done < size) {
        const ssize_t n = pwrite(fd, data + done, size - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

bool ReadAll(int fd, std::string& contents)
{
    contents.clear();
    char chunk[65536];
    for (;;) {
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

}  // namespace

TFileReplacement::TFileReplacement(const std::string& target) : Target(FollowLinks(target))
{
    struct stat old {};
    const bool exists = stat(Target.c_str(), &old) == 0;
    if (!exists && errno != ENOENT)
        return;
    // The target must be writable now, as it had to be when the file was
    // written in place; a rename over a device or a folder would replace it.
    // The effective rights count, as for the open.
    if (exists && (!S_ISREG(old.st_mode) || faccessat(AT_FDCWD, Target.c_str(), W_OK, AT_EACCESS) != 0))
        return;

    // The old file's other names would keep the old contents after a rename.
    if (exists && old.st_nlink > 1)
        TargetFd = OpenInPlace(Target);
    if (TargetFd < 0) {
        std::string pattern = FolderOf(Target) + "/.~XXXXXX";
        const int fd = mkostemp(pattern.data(), O_CLOEXEC);
        if (fd >= 0) {
            TempFd = fd;
            TempName = pattern;
            TakeOverAttributes(fd, exists ? &old : nullptr);
            if (exists && !KeepsOwnerAndGroup(fd, old))
                TargetFd = OpenInPlace(Target);
            if (TargetFd >= 0) {
                close(TempFd);
                TempFd = -1;
                unlink(TempName.c_str());
                TempName.clear();
            }
        } else if (exists && RefusesNewFile(errno)) {
            TargetFd = OpenInPlace(Target);
            if (TargetFd < 0)
                return;
        } else {
            return;
        }
    }
    // Collected in memory, so that a write in place can begin only when all
    // of the new contents are there.
    Stream = open_memstream(&Buffer, &BufferSize);
}

TFileReplacement::~TFileReplacement()
{
    if (Stream)
        std::fclose(Stream);
    std::free(Buffer);
    if (TempFd >= 0)
        close(TempFd);
    if (!TempName.empty())
        unlink(TempName.c_str());
    if (TargetFd >= 0)
        close(TargetFd);
}

bool TFileReplacement::Commit()
{
    if (!Stream)
        return false;
    const bool collected = std::fclose(Stream) == 0;
    Stream = nullptr;
    if (!collected)
        return false;
    const std::string contents(Buffer ? Buffer : "", BufferSize);
    if (TargetFd >= 0)
        return WriteInPlace(TargetFd, contents);
    return WriteTemporaryAndRename(contents);
}

bool TFileReplacement::WriteTemporaryAndRename(const std::string& contents)
{
    bool written = WriteAll(TempFd, contents.data(), contents.size()) && fsync(TempFd) == 0;
    written = close(TempFd) == 0 && written;
    TempFd = -1;
    if (!written)
        return false;  // the destructor removes the new file
    if (std::rename(TempName.c_str(), Target.c_str()) != 0) {
        const int error = errno;
        unlink(TempName.c_str());
        TempName.clear();
        if (!RefusesRename(error))
            return false;
        const int fd = OpenInPlace(Target);
        if (fd < 0)
            return false;
        const bool done = WriteInPlace(fd, contents);
        close(fd);
        return done;
    }
    TempName.clear();
    // The rename itself reaches the disk with the folder.
    const int folder = open(FolderOf(Target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        fsync(folder);
        close(folder);
    }
    return true;
}

bool TFileReplacement::WriteInPlace(int fd, const std::string& contents)
{
    std::string old;
    if (!ReadAll(fd, old))
        return false;  // nothing written yet
    // Over the whole old length in one write, so that no moment leaves the
    // new contents followed by the old tail.
    std::string padded = contents;
    if (Filler && old.size() > contents.size()) {
        const std::string filler = Filler(old.size() - contents.size());
        if (filler.size() == old.size() - contents.size())
            padded += filler;
    }
    if (WriteAll(fd, padded.data(), padded.size()) && ftruncate(fd, static_cast<off_t>(contents.size())) == 0 &&
        fsync(fd) == 0)
        return true;
    // Whatever part of the new contents went in, the old bytes go back over it.
    if (WriteAll(fd, old.data(), old.size()) && ftruncate(fd, static_cast<off_t>(old.size())) == 0)
        fsync(fd);
    return false;
}
