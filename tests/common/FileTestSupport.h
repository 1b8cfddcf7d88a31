#pragma once

// Real files that are not plain files, and the permissions of another user,
// for the tests of reading and writing data files.
#include <fcntl.h>
#include <grp.h>
#include <linux/capability.h>
#include <pty.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace FileTestSupport {

// Root opens any file whatever its permission bits, and may remove or rename
// any file in a sticky folder. Without the capabilities that let it, this
// thread meets the bits and the sticky bit as every user does (for the
// capability set is the thread's own). Given back at the end.
class WithoutFileOverride {
public:
    WithoutFileOverride()
    {
        Header.version = _LINUX_CAPABILITY_VERSION_3;
        Good = syscall(SYS_capget, &Header, Saved) == 0;
        if (!Good)
            return;
        __user_cap_data_struct reduced[2] = {Saved[0], Saved[1]};
        reduced[0].effective &=
            ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER) | (1u << CAP_CHOWN));
        Good = syscall(SYS_capset, &Header, reduced) == 0;
    }
    ~WithoutFileOverride()
    {
        if (Good)
            syscall(SYS_capset, &Header, Saved);
    }
    WithoutFileOverride(const WithoutFileOverride&) = delete;
    WithoutFileOverride& operator=(const WithoutFileOverride&) = delete;
    bool Good = false;

private:
    __user_cap_header_struct Header{};
    __user_cap_data_struct Saved[2]{};
};

// Runs the call in a child process as another user (no privileges at all)
// and gives its result, 0 to 255; -1 when the child could not become that
// user or did not end normally. The child must not touch the toolkit.
inline int AsUser(uid_t user, gid_t group, const std::function<int()>& call)
{
    const pid_t child = fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        if (setgroups(0, nullptr) != 0 || setgid(group) != 0 || setuid(user) != 0)
            _exit(255);
        _exit(call() & 0xFF);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    const int code = WEXITSTATUS(status);
    return code == 255 ? -1 : code;
}

constexpr uid_t Nobody = 65534;
constexpr gid_t NoGroup = 65534;

// Should the calling thread wait on a FIFO or a terminal where it must not,
// a watchdog lets it go on after a bound, so that the test fails instead of
// hanging: Fired() then tells that it had to.
class Watchdog {
public:
    Watchdog(std::function<void()> release, std::chrono::seconds bound = std::chrono::seconds(10))
        : Release(std::move(release)), Thread([this, bound] { Watch(bound); })
    {
    }
    ~Watchdog() { Stop(); }
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

    // The watched call has returned.
    void Stop()
    {
        {
            std::lock_guard<std::mutex> lock(Mutex);
            Done = true;
        }
        Changed.notify_all();
        if (Thread.joinable())
            Thread.join();
    }
    bool Fired() const { return HasFired; }

private:
    void Watch(std::chrono::seconds bound)
    {
        std::unique_lock<std::mutex> lock(Mutex);
        const auto deadline = std::chrono::steady_clock::now() + bound;
        while (!Done) {
            if (Changed.wait_until(lock, deadline) == std::cv_status::timeout && !Done) {
                HasFired = true;
                // Again and again until the call returns: it may wait more than once.
                Release();
                Changed.wait_for(lock, std::chrono::milliseconds(100));
            }
        }
    }

    std::function<void()> Release;
    std::mutex Mutex;
    std::condition_variable Changed;
    bool Done = false;
    bool HasFired = false;
    std::thread Thread;
};

// A reader waiting in open() for a writer goes on when one comes; closing
// again gives it the end of the file.
inline void ReleaseFifoReader(const std::string& fifo)
{
    const int fd = open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0)
        close(fd);
}

// A pseudo-terminal whose slave side has a name in the file system.
class Terminal {
public:
    Terminal()
    {
        char name[256] = {};
        if (openpty(&Master, &Slave, name, nullptr, nullptr) == 0)
            SlaveName = name;
    }
    ~Terminal()
    {
        if (Master >= 0)
            close(Master);
        if (Slave >= 0)
            close(Slave);
    }
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;

    // A reader of the slave waiting for a line gets an empty one.
    void ReleaseReader() const
    {
        if (write(Master, "\n", 1) != 1) {
            // Nothing more to do: the watchdog tries again.
        }
    }

    int Master = -1;
    int Slave = -1;
    std::string SlaveName;
};

}  // namespace FileTestSupport
