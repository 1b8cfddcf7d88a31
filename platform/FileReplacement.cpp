#include "platform/FileReplacement.h"

#include <cerrno>
#include <climits>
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

}  // namespace

TFileReplacement::TFileReplacement(const std::string& target) : Target(FollowLinks(target))
{
    struct stat old {};
    const bool exists = stat(Target.c_str(), &old) == 0;
    if (!exists && errno != ENOENT)
        return;
    // The target must be writable now, as it had to be when the file was
    // written in place; a rename over a device or a folder would replace it.
    if (exists && (!S_ISREG(old.st_mode) || access(Target.c_str(), W_OK) != 0))
        return;

    std::string pattern = FolderOf(Target) + "/.~XXXXXX";
    const int fd = mkstemp(pattern.data());
    if (fd < 0)
        return;
    TempName = pattern;
    TakeOverAttributes(fd, exists ? &old : nullptr);
    Stream = fdopen(fd, "wb");
    if (!Stream) {
        close(fd);
        unlink(TempName.c_str());
        TempName.clear();
    }
}

TFileReplacement::~TFileReplacement()
{
    if (Stream)
        std::fclose(Stream);
    if (!TempName.empty())
        unlink(TempName.c_str());
}

bool TFileReplacement::Commit()
{
    if (!Stream)
        return false;
    // Buffered bytes are written only here: a failed flush is a failed write.
    bool written = std::fflush(Stream) == 0 && fsync(fileno(Stream)) == 0;
    written = std::fclose(Stream) == 0 && written;
    Stream = nullptr;
    if (!written || std::rename(TempName.c_str(), Target.c_str()) != 0)
        return false;  // the destructor removes the new file
    TempName.clear();
    // The rename itself reaches the disk with the folder.
    const int folder = open(FolderOf(Target).c_str(), O_RDONLY | O_DIRECTORY);
    if (folder >= 0) {
        fsync(folder);
        close(folder);
    }
    return true;
}
