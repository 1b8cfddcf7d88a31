#include "platform/SingleInstance.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool IsOwnFolder(const std::string& path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == getuid();
}

std::string UserName()
{
    if (const char* user = std::getenv("USER"); user && *user)
        return user;
    if (const passwd* entry = getpwuid(getuid()))
        return entry->pw_name;
    return std::to_string(getuid());
}

// A name usable as one file name: no folder separators.
std::string FilePart(std::string_view name)
{
    std::string part(name);
    for (char& c : part) {
        if (c == '/' || c == '\0')
            c = '_';
    }
    return part.empty() ? std::string("instance") : part;
}

}  // namespace

std::string TSingleInstance::RuntimeFolder()
{
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime && IsOwnFolder(runtime))
        return runtime;
    std::string fallback = "/tmp/runtime-" + UserName();
    if (!IsOwnFolder(fallback))
        mkdir(fallback.c_str(), 0700);
    if (IsOwnFolder(fallback))
        return fallback;
    if (const char* temp = std::getenv("TMPDIR"); temp && *temp)
        return temp;
    return "/tmp";
}

TSingleInstance::TSingleInstance(std::string_view name)
{
    std::string folder = RuntimeFolder();
    std::string file = FilePart(name);
    // A shared temp folder holds every user's files: keep the users apart.
    if (!IsOwnFolder(folder))
        file += "-" + std::to_string(getuid());
    Path = folder + "/" + file + ".lock";
    Fd = open(Path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (Fd < 0)
        return;
    int rc;
    do {
        rc = flock(Fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    First = rc == 0;
}

TSingleInstance::~TSingleInstance()
{
    // Closing drops the lock; the file stays, as removing it would race with a
    // process that has just opened it.
    if (Fd >= 0)
        close(Fd);
}
