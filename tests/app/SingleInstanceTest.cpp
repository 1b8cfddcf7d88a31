/*
 * Checks that one process at a time owns the settings, and that a process without the lock neither
 * loads nor saves them. Locks are contested between the test's own environment object and a Probe,
 * a child process that reports its state line by line on a pipe. A probe told to hold keeps
 * running until its input is closed, so a test can decide when it ends normally and when it is
 * killed. Tests compare the settings file before and after, and the probes share the fixture's
 * mutex name and key.
 */
#include "environ/cmcRecent.h"
#include "environ/indEnviron.h"
#include "tests/environ/EnvironTestSupport.h"

#include "platform/SingleInstance.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// The probe: a second process that builds an environment as the program does.
class Probe {
public:
    // The argument order is fixed: an optional --static, the mutex name, the key, an optional
    // hold, then the extras. On failure Pid stays at -1, which is why tests check it first.
    Probe(const std::string& mutexName, const std::string& key, bool hold, std::vector<std::string> extra = {},
          bool asGlobal = false)
    {
        int output[2], input[2];
        if (pipe(output) != 0 || pipe(input) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, input[0], 0);
        posix_spawn_file_actions_adddup2(&actions, output[1], 1);
        // These actions run in the child after the two dup2 calls. A write end of its own input
        // left open there would keep the child from ever seeing end of file.
        for (int fd : {input[0], input[1], output[0], output[1]})
            posix_spawn_file_actions_addclose(&actions, fd);
        std::vector<std::string> strings = {MAVREL_ENVPROBE};
        if (asGlobal)
            strings.push_back("--static");
        strings.push_back(mutexName);
        strings.push_back(key);
        if (hold)
            strings.push_back("hold");
        strings.insert(strings.end(), extra.begin(), extra.end());
        // The pointers lead into the strings, so that vector must be complete before this loop and
        // must outlive the spawn call.
        std::vector<char*> argv;
        for (std::string& s : strings)
            argv.push_back(s.data());
        argv.push_back(nullptr);
        if (posix_spawn(&Pid, MAVREL_ENVPROBE, &actions, nullptr, argv.data(), environ) != 0)
            Pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        // The child's ends are closed here too. Otherwise this process would itself keep the
        // output pipe open, and ReadLine would block after the probe has ended.
        close(input[0]);
        close(output[1]);
        Input = input[1];
        Output = output[0];
    }

    ~Probe()
    {
        // The input is closed before the wait, since a holding probe ends only at end of file and
        // the wait would otherwise hang.
        if (Input >= 0)
            close(Input);
        if (Output >= 0)
            close(Output);
        if (Pid > 0 && !Reaped)
            Wait();
    }

    std::string ReadLine()
    {
        std::string line;
        char c;
        // One byte at a time, so nothing past the newline is taken and the next call starts at the
        // next line. At end of file the result is what came so far, possibly empty.
        while (read(Output, &c, 1) == 1 && c != '\n')
            line += c;
        return line;
    }

    // Ends the probe's input, so a holding probe ends normally; its exit status.
    int Finish()
    {
        close(Input);
        // Marks the descriptor as closed, so the destructor does not close the number a second
        // time.
        Input = -1;
        return Wait();
    }

    int Kill()
    {
        // SIGKILL cannot be caught, so the probe gets no chance to save or to release anything
        // itself.
        kill(Pid, SIGKILL);
        return Wait();
    }

    pid_t Pid = -1;

private:
    // Gives the raw wait status, to be read with WIFEXITED or WIFSIGNALED. Reaped keeps the
    // destructor from waiting for a child that is already collected.
    int Wait()
    {
        int status = 0;
        waitpid(Pid, &status, 0);
        Reaped = true;
        return status;
    }

    int Input = -1;
    int Output = -1;
    bool Reaped = false;
};

// A file that cannot be opened gives an empty string.
std::string FileBytes(const std::string& name)
{
    std::ifstream in(name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool Stat(const std::string& name, struct stat& info)
{
    return stat(name.c_str(), &info) == 0;
}

}  // namespace

TEST_F(EnvironTest, ASecondProcessReadsAndWritesNothingWhileTheFirstRuns)
{
    StoreAll();
    auto first = Make();
    ASSERT_EQ(first->IsFirstInstance(), 1);
    ASSERT_EQ(first->ComPort, 4);
    struct stat before {};
    ASSERT_TRUE(Stat(FileName(), before));
    const std::string bytes = FileBytes(FileName());

    Probe second(MutexName, Key, false);
    ASSERT_GT(second.Pid, 0);
    EXPECT_EQ(second.ReadLine(), "IsFirstInstance=0");
    int status = second.Finish();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);

    struct stat after {};
    ASSERT_TRUE(Stat(FileName(), after));
    EXPECT_EQ(FileBytes(FileName()), bytes);
    // Equal bytes alone would miss a rewrite with the same content. The modification time shows
    // that, and the inode shows a file swapped in by renaming.
    EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    EXPECT_EQ(after.st_ino, before.st_ino) << "the file was not replaced";

    // A second instance over a key with no settings creates none either.
    std::string otherKey = Key + "_other";
    // Removes what an earlier run may have left, so that a file found afterwards can only come
    // from this probe.
    std::remove(TSettings::FileNameForKey(otherKey).c_str());
    Probe other(MutexName, otherKey, false);
    EXPECT_EQ(other.ReadLine(), "IsFirstInstance=0");
    other.Finish();
    EXPECT_FALSE(Stat(TSettings::FileNameForKey(otherKey), after));

    first.reset();
    Probe next(MutexName, Key, false);
    EXPECT_EQ(next.ReadLine(), "IsFirstInstance=1") << "the lock goes with the first instance";
    next.Finish();
}

TEST_F(EnvironTest, AnInstanceStartedBesideAnotherKeepsItsFieldsEmpty)
{
    StoreAll();
    Probe holder(MutexName, Key, true);
    ASSERT_GT(holder.Pid, 0);
    ASSERT_EQ(holder.ReadLine(), "IsFirstInstance=1");
    {
        auto second = Make();
        EXPECT_EQ(second->IsFirstInstance(), 0);
        EXPECT_EQ(second->QXJ, 0);
        EXPECT_EQ(second->ComPort, 0);
        EXPECT_EQ(second->SplitterV, 0);
        EXPECT_EQ(second->Recent->Count(), 0);
        EXPECT_EQ(second->CurrentDirectory, "");
        // A marked value: if the second instance saved on destruction, 99 would replace the stored
        // 4.
        second->ComPort = 99;
    }
    holder.Finish();
    EXPECT_EQ(StoredDword("Global/ComPort"), 4u) << "the second instance saved nothing";
}

TEST_F(EnvironTest, AKilledFirstInstanceLeavesNoStaleLock)
{
    Probe holder(MutexName, Key, true);
    ASSERT_GT(holder.Pid, 0);
    ASSERT_EQ(holder.ReadLine(), "IsFirstInstance=1");
    // The temporary is destroyed at the end of this statement, so it is gone before the holder is
    // killed.
    EXPECT_EQ(Make()->IsFirstInstance(), 0);
    int status = holder.Kill();
    ASSERT_TRUE(WIFSIGNALED(status));
    // This test stores no settings beforehand, so a file here would mean that some instance had
    // saved.
    struct stat info {};
    EXPECT_FALSE(Stat(FileName(), info)) << "a killed instance saved nothing";

    auto next = Make();
    EXPECT_EQ(next->IsFirstInstance(), 1);
    EXPECT_EQ(next->QXJ, 753951);
}

TEST_F(EnvironTest, ALockThatCannotBeMadeCountsAsAnotherInstance)
{
    StoreAll();
    const std::string bytes = FileBytes(FileName());
    // A folder where the lock file belongs: it cannot be opened.
    std::string lockPath = TSingleInstance::RuntimeFolder() + "/" + MutexName + ".lock";
    ASSERT_EQ(mkdir(lockPath.c_str(), 0700), 0) << lockPath;
    {
        auto e = Make();
        EXPECT_EQ(e->IsFirstInstance(), 0);
        EXPECT_EQ(e->QXJ, 0);
        e->QXJ = 753951;  // even a valid marker saves nothing without the lock
    }
    // Runs after the instance in the block is destroyed, so its destructor also meets the blocked
    // lock path.
    rmdir(lockPath.c_str());
    EXPECT_EQ(FileBytes(FileName()), bytes);
}

TEST_F(EnvironTest, TheKeywordIsFoundOnTheCommandLineBeforeMainHandsItOver)
{
    StoreAll();
    Probe plain(MutexName, Key, false, {"--other"});
    EXPECT_EQ(plain.ReadLine(), "IsFirstInstance=1");
    EXPECT_EQ(plain.ReadLine(), "AdjustEnabled=0");
    plain.Finish();
    Probe adjust(MutexName, Key, false, {"KV-5083TrimOnGoing"});
    EXPECT_EQ(adjust.ReadLine(), "IsFirstInstance=1");
    EXPECT_EQ(adjust.ReadLine(), "AdjustEnabled=1");
    adjust.Finish();
}

TEST_F(EnvironTest, AGlobalEnvironmentLoadsBeforeMainAndSavesAfterIt)
{
    StoreAll();
    {
        // With asGlobal the probe builds its environment before main. The last line it prints
        // shows the stored port already loaded when main adds 1, and the check after the block
        // shows that the sum was saved on exit.
        Probe global(MutexName, Key, false, {"KV-5083TrimOnGoing"}, true);
        EXPECT_EQ(global.ReadLine(), "IsFirstInstance=1");
        EXPECT_EQ(global.ReadLine(), "AdjustEnabled=1");
        EXPECT_EQ(global.ReadLine(), "ComPort=5") << "the stored port 4, plus 1 in main";
        int status = global.Finish();
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
    EXPECT_EQ(StoredDword("Global/ComPort"), 5u);
    EXPECT_EQ(StoredDword("Window Position/SplitterV"), 321u);
}

TEST(SingleInstanceLock, TheLockFileLivesInTheRuntimeFolder)
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    ASSERT_NE(runtime, nullptr);
    EXPECT_EQ(TSingleInstance::RuntimeFolder(), runtime);
    TSingleInstance lock("Mavrel test lock/with slash");
    EXPECT_TRUE(lock.IsFirst());
    // A slash in the name becomes an underscore, since otherwise it would point into a subfolder.
    EXPECT_EQ(lock.LockFileName(), std::string(runtime) + "/Mavrel test lock_with slash.lock");
    // The first lock is still alive in this same process, so the refusal holds between two objects
    // and not only between two processes.
    TSingleInstance again("Mavrel test lock/with slash");
    EXPECT_FALSE(again.IsFirst());
}
