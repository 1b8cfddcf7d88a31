#include "platform/PlainFileReading.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

std::FILE* OpenPlainFileForReading(const std::string& name)
{
    struct stat info {};
    // Looked at before it is opened: opening some devices already does something.
    if (stat(name.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return nullptr;
    // Should the name have become a FIFO since, a non-blocking open still
    // returns at once, and what it opened is looked at again.
    const int fd = open(name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    const int flags = fcntl(fd, F_GETFL);
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        close(fd);
        return nullptr;
    }
    std::FILE* file = fdopen(fd, "rb");
    if (!file)
        close(fd);
    return file;
}
