#pragma once

// A small file system of its own (tmpfs, so root only) that a test fills up
// to see a full disk; unmounted again when the test ends, however it ends.
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace FileTestSupport {

class SmallDisk {
public:
    // With `files` given, it holds no more files and folders than that, its root among them.
    explicit SmallDisk(size_t bytes, size_t files = 0)
    {
        if (geteuid() != 0) {
            Why = "not root";
            return;
        }
        char pattern[] = "/tmp/mavrel-disk-XXXXXX";
        if (!mkdtemp(pattern)) {
            Why = std::string("no folder: ") + std::strerror(errno);
            return;
        }
        std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
        if (files > 0)
            options += ",nr_inodes=" + std::to_string(files);
        if (mount("tmpfs", pattern, "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0) {
            Why = std::string("no tmpfs: ") + std::strerror(errno);
            rmdir(pattern);
            return;
        }
        Root = pattern;
    }
    ~SmallDisk()
    {
        if (Root.empty())
            return;
        // Detached even while something still has a file open on it.
        umount2(Root.c_str(), MNT_DETACH);
        rmdir(Root.c_str());
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool Mounted() const { return !Root.empty(); }

    // A file named "fill" at the root takes all the room but `room` bytes
    // (whole pages); false when the disk did not fill.
    bool Fill(size_t room = 0) const
    {
        const std::string path = Root + "/fill";
        const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0)
            return false;
        static const char page[4096] = {};
        off_t size = 0;
        for (;;) {
            const ssize_t n = write(fd, page, sizeof page);
            if (n <= 0)
                break;
            size += n;
        }
        const bool full = errno == ENOSPC && size >= off_t(room);
        const bool freed = !full || ftruncate(fd, size - off_t(room)) == 0;
        close(fd);
        return full && freed;
    }

    std::string Root;  // where it is mounted; empty when it is not
    std::string Why;   // why not
};

}  // namespace FileTestSupport
