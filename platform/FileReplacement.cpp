#include "platform/FileReplacement.h"

#include "platform/FileInPlace.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// As many links as the kernel itself follows before it gives up.
constexpr int MaxLinkHops = 40;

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

// The folder may not get a new file: writing the old file in place may still
// be allowed.
bool RefusesNewFile(int error)
{
    return error == EACCES || error == EPERM;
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
        TargetFd = OpenPlainFileInPlace(Target);
    if (TargetFd < 0) {
        std::string pattern = FolderOf(Target) + "/.~XXXXXX";
        const int fd = mkostemp(pattern.data(), O_CLOEXEC);
        if (fd >= 0) {
            TempFd = fd;
            TempName = pattern;
            TakeOverAttributes(fd, exists ? &old : nullptr);
            if (exists && !KeepsOwnerAndGroup(fd, old))
                TargetFd = OpenPlainFileInPlace(Target);
            if (TargetFd >= 0) {
                close(TempFd);
                TempFd = -1;
                unlink(TempName.c_str());
                TempName.clear();
            }
        } else if (exists && RefusesNewFile(errno)) {
            TargetFd = OpenPlainFileInPlace(Target);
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
        return WriteFileInPlace(TargetFd, contents, Filler);
    return WriteTemporaryAndRename(contents);
}

bool TFileReplacement::WriteTemporaryAndRename(const std::string& contents)
{
    bool written = WriteFromStart(TempFd, contents.data(), contents.size()) && fsync(TempFd) == 0;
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
        const int fd = OpenPlainFileInPlace(Target);
        if (fd < 0)
            return false;
        const bool done = WriteFileInPlace(fd, contents, Filler);
        close(fd);
        return done;
    }
    TempName.clear();
    // The rename itself reaches the disk with the folder.
    SyncFolderOf(Target);
    return true;
}
