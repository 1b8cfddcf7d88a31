#pragma once

#include <string>
#include <string_view>

// The first-instance marker: an exclusive lock on a file named after `name` in
// the user's runtime folder. The kernel drops the lock when the process ends,
// however it ends, so a crash leaves nothing that blocks the next start. A lock
// that cannot be made counts as another instance. Never waited on.
class TSingleInstance {
public:
    explicit TSingleInstance(std::string_view name);
    ~TSingleInstance();
    TSingleInstance(const TSingleInstance&) = delete;
    TSingleInstance& operator=(const TSingleInstance&) = delete;

    bool IsFirst() const { return First; }
    const std::string& LockFileName() const { return Path; }

    // XDG_RUNTIME_DIR, else /tmp/runtime-$USER, else the temp folder.
    static std::string RuntimeFolder();

private:
    std::string Path;
    int Fd = -1;
    bool First = false;
};
