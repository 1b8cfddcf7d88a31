#include "transceiver/MapRules.h"
#include "transceiver/ModelTypes.h"
#include "transceiver/cmcZcfFile.h"

#include "TempFolder.h"
#include "TransceiverTestSupport.h"

#include "tests/common/FileTestSupport.h"
#include "tests/common/ToolRun.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/ptrace.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>

#ifdef ZCFTOOL_PATH

extern char** environ;

namespace {

ToolRun RunTool(const std::string& arguments, const std::string& prefix = "")
{
    return RunCommandLine(prefix + "'" + ZCFTOOL_PATH + "' " + arguments + " 2>/dev/null");
}

class Zcftool : public ::testing::Test {
protected:
    void SetUp() override
    {
        RadioOptionsGuard::Set(MT_Large, 1, 1, 9);
        BuildDefaultImage(Default, false);
        PutText(Default, 0xFA0, "Tower\x7f" "Ground   \x01");
        Input = Folder.Write("in.bin", std::string(reinterpret_cast<const char*>(Default.GetData()), 0x1000));
    }

    std::string Quoted(const std::string& path) { return "'" + path + "'"; }

    // The tool's data file of the input, written where nothing stands in its way.
    std::string NewContents()
    {
        const std::string out = Folder.File("expected.zcf");
        EXPECT_EQ(RunTool("write " + Quoted(out) + " < " + Quoted(Input)).Status, 0);
        const std::string text = TempFolder::Read(out);
        std::filesystem::remove(out);
        return text;
    }

    // A folder of the test's own in the test's folder, which other users may enter.
    std::string MakeFolder(const std::string& name)
    {
        chmod(Folder.Path.c_str(), 0755);
        const std::string folder = Folder.File(name);
        std::filesystem::create_directory(folder);
        return folder;
    }

    RadioOptionsGuard Guard;
    TempFolder Folder;
    cmcEeprom Default;
    std::string Input;
};

}  // namespace

TEST_F(Zcftool, WriteSavesTheBytesWithTheImageComment)
{
    const std::string out = Folder.File("out.zcf");
    const ToolRun run = RunTool("write " + Quoted(out) + " < " + Quoted(Input));
    EXPECT_EQ(run.Status, 0);
    const std::string text = TempFolder::Read(out);
    EXPECT_EQ(text.substr(0, 27), "46380001\r\n#Tower Ground\r\n00");
    EXPECT_EQ(text.size(), 10u + 15u + 256u * 40u);
    EXPECT_NE(text.find("\r\n0FA010546F7765727F47726F756E6420202001\r\n"), std::string::npos);
}

TEST_F(Zcftool, CheckAndDumpAGoodFile)
{
    const std::string out = Folder.File("good.zcf");
    ASSERT_EQ(RunTool("write " + Quoted(out) + " < " + Quoted(Input)).Status, 0);
    ToolRun check = RunTool("check " + Quoted(out));
    EXPECT_EQ(check.Status, 0);
    EXPECT_EQ(check.Out, "FE_None\n");

    ToolRun dump = RunTool("dump " + Quoted(out));
    EXPECT_EQ(dump.Status, 0);
    ASSERT_EQ(dump.Out.size(), 256u * 33u);
    for (int line = 0; line < 256; ++line) {
        std::string expected;
        char pair[3];
        for (int i = 0; i < 16; ++i) {
            std::snprintf(pair, sizeof pair, "%02X", Default.GetByte(line * 16 + i));
            expected += pair;
        }
        ASSERT_EQ(dump.Out.substr(line * 33, 33), expected + "\n") << line;
    }
}

TEST_F(Zcftool, CheckNamesTheFailureAsOpenWould)
{
    const std::string good = Folder.File("good.zcf");
    ASSERT_EQ(RunTool("write " + Quoted(good) + " < " + Quoted(Input)).Status, 0);
    const std::string text = TempFolder::Read(good);

    // Lines for 0xFB0-0xFBF missing: the identification test comes before coverage.
    std::string noId = text;
    const size_t at = noId.find("\r\n0FB010");
    noId.erase(at + 2, 40);
    std::string noLine = text;
    const size_t at2 = noLine.find("\r\n020010");
    noLine.erase(at2 + 2, 40);

    const struct {
        std::string Content;
        const char* Name;
    } cases[] = {
        {"", "FE_Format"},
        {"12340001\r\n", "FE_Model"},
        {noId, "FE_Data"},
        {noLine, "FE_Coverage"},
        {text + "10000100\r\n", "FE_Data"},
    };
    for (const auto& c : cases) {
        const std::string file = Folder.Write("case.zcf", c.Content);
        const ToolRun run = RunTool("check " + Quoted(file));
        EXPECT_EQ(run.Status, 1) << c.Name;
        EXPECT_EQ(run.Out, std::string(c.Name) + "\n");
    }
    const ToolRun missing = RunTool("check " + Quoted(Folder.File("absent.zcf")));
    EXPECT_EQ(missing.Out, "FE_FileOpen\n");
    EXPECT_EQ(RunTool("dump " + Quoted(Folder.File("absent.zcf"))).Status, 1);
}

// A FIFO or a device named as the file is refused at once; a tool that
// waited on it would be cut off by timeout(1) with status 124.
TEST_F(Zcftool, CheckRefusesWhatIsNoPlainFileWithoutWaiting)
{
    const std::string fifo = Folder.File("pipe.zcf");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& name : {fifo, std::string("/dev/null")}) {
        const ToolRun run = RunTool("check " + Quoted(name), "timeout 10 ");
        EXPECT_EQ(run.Status, 1) << name;
        EXPECT_EQ(run.Out, "FE_FileOpen\n") << name;
    }
}

TEST_F(Zcftool, WriteWantsExactly4096Bytes)
{
    const std::string shortInput = Folder.Write("short.bin", std::string(4095, '\0'));
    const std::string out = Folder.File("out.zcf");
    EXPECT_EQ(RunTool("write " + Quoted(out) + " < " + Quoted(shortInput)).Status, 1);
    EXPECT_EQ(RunTool("bogus x").Status, 2);
    EXPECT_EQ(Folder.Count(), 2); // in.bin and short.bin; nothing written
}

namespace {

int CountIn(const std::string& folder)
{
    int n = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder))
        ++n;
    return n;
}

struct stat StatOf(const std::string& name)
{
    struct stat info {};
    EXPECT_EQ(stat(name.c_str(), &info), 0) << name;
    return info;
}

ChildSetup AsNobody(const std::string& input, rlim_t fileSizeLimit = RLIM_INFINITY)
{
    ChildSetup setup;
    setup.Input = input;
    setup.FileSizeLimit = fileSizeLimit;
    setup.User = FileTestSupport::Nobody;
    setup.Group = FileTestSupport::NoGroup;
    return setup;
}

}  // namespace

// Past a file size limit a write fails as on a full disk; the tool, started as
// from a shell after `ulimit -f 8`, says so and ends, the old file is as it
// was and nothing is left beside it, by either way of saving.
TEST_F(Zcftool, AWritePastTheFileSizeLimitKeepsTheOldFile)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only a privileged process may run the tool as another user";
    const struct {
        const char* What;
        const char* FolderName;
        mode_t FolderMode;
    } cases[] = {
        {"a folder the user may write (a new file and a rename)", "open", 0755},
        {"a folder without write permission (in place)", "locked", 0555},
    };
    const std::string old = "46380001\r\n#precious\r\n";
    for (const auto& c : cases) {
        const std::string folder = MakeFolder(c.FolderName);
        const std::string name = Folder.Write(std::string(c.FolderName) + "/keep.zcf", old);
        ASSERT_EQ(chown(name.c_str(), FileTestSupport::Nobody, FileTestSupport::NoGroup), 0);
        ASSERT_EQ(chown(folder.c_str(), FileTestSupport::Nobody, FileTestSupport::NoGroup), 0);
        ASSERT_EQ(chmod(folder.c_str(), c.FolderMode), 0);

        const ToolRun run = RunChild({ZCFTOOL_PATH, "write", name}, AsNobody(Input, 8192));
        EXPECT_EQ(run.Signal, 0) << c.What << ": ended by signal " << run.Signal;
        EXPECT_EQ(run.Status, 1) << c.What;
        EXPECT_NE(run.Out.find("FE_FileAccess"), std::string::npos) << c.What << ": " << run.Out;
        EXPECT_TRUE(TempFolder::Read(name) == old) << c.What << ": " << TempFolder::Read(name).size() << " bytes";
        EXPECT_EQ(CountIn(folder), 1) << c.What << ": something was left beside the file";
    }
}

// A save by a user who may write the file and its folder keeps the rename
// only where it loses nothing; where the new file would change hands or the
// old one has other names, the old file is written in place. A file that may
// be written but not read cannot be, and still goes by the rename.
TEST_F(Zcftool, WriteKeepsTheOwnerAndEveryHardLinkOfTheFile)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only a privileged process may run the tool as another user";
    const std::string expected = NewContents();
    const uid_t daemonUser = 1;
    const gid_t daemonGroup = 1;
    const struct {
        const char* What;
        uid_t Owner;
        gid_t Group;
        mode_t Mode;
        bool SecondLink;
        bool InPlace;
    } cases[] = {
        {"another user's file with a second link", daemonUser, daemonGroup, 0666, true, true},
        {"another user's file", daemonUser, daemonGroup, 0666, false, true},
        {"the user's file in a group the user is not in", FileTestSupport::Nobody, daemonGroup, 0666, false, true},
        {"the user's file with a second link", FileTestSupport::Nobody, FileTestSupport::NoGroup, 0644, true, true},
        {"the user's own file", FileTestSupport::Nobody, FileTestSupport::NoGroup, 0644, false, false},
        {"another user's file that may be written but not read", daemonUser, daemonGroup, 0222, false, false},
    };
    int n = 0;
    for (const auto& c : cases) {
        // A folder anyone may write, without the sticky bit.
        const std::string folder = MakeFolder("shared" + std::to_string(n++));
        ASSERT_EQ(chmod(folder.c_str(), 0777), 0);
        const std::string name = folder + "/data.zcf";
        const std::string other = folder + "/other.zcf";
        Folder.Write(name.substr(Folder.Path.size() + 1), "46380001\r\n#old\r\n");
        ASSERT_EQ(chown(name.c_str(), c.Owner, c.Group), 0);
        ASSERT_EQ(chmod(name.c_str(), c.Mode), 0);
        if (c.SecondLink)
            std::filesystem::create_hard_link(name, other);
        const struct stat before = StatOf(name);

        const ToolRun run = RunChild({ZCFTOOL_PATH, "write", name}, AsNobody(Input));
        ASSERT_EQ(run.Status, 0) << c.What << ": " << run.Out;
        EXPECT_TRUE(TempFolder::Read(name) == expected) << c.What;
        const struct stat after = StatOf(name);
        EXPECT_EQ(after.st_mode, before.st_mode) << c.What;
        EXPECT_EQ(CountIn(folder), c.SecondLink ? 2 : 1) << c.What << ": something was left beside the file";
        if (!c.InPlace) {
            EXPECT_NE(after.st_ino, before.st_ino) << c.What << ": not replaced by a rename";
            continue;
        }
        EXPECT_EQ(after.st_ino, before.st_ino) << c.What;
        EXPECT_EQ(after.st_uid, c.Owner) << c.What;
        EXPECT_EQ(after.st_gid, c.Group) << c.What;
        if (c.SecondLink) {
            EXPECT_TRUE(TempFolder::Read(other) == expected) << c.What << ": the other name kept the old contents";
        }
    }
}

namespace {

// The calls that take a file as their first argument and may change it.
bool ChangesAFile(long call)
{
    return call == SYS_write || call == SYS_pwrite64 || call == SYS_writev || call == SYS_pwritev ||
           call == SYS_pwritev2 || call == SYS_ftruncate || call == SYS_fsync || call == SYS_fdatasync ||
           call == SYS_close;
}

// The built tool run under a tracer, which stops it at the entry of each
// system call. Its calls are counted from the first that changes `target`;
// killed at the entry of call number KillAt (from 0), so that neither this
// call nor any after it runs. With -1 it runs to its end.
struct TracedRun {
    std::vector<long> Calls;      // the numbers of the calls it entered, in order
    std::vector<bool> OnTarget;   // for each: whether it was made on the target
    bool Killed = false;
    int Status = -1;              // the exit status when it ended by itself
};

TracedRun RunTraced(const std::vector<std::string>& argv, const ChildSetup& setup, const std::string& target,
                    long killAt = -1)
{
    TracedRun run;
    std::vector<std::string> args = argv;
    // LeakSanitizer cannot work in a traced process; the rest of a sanitized build can.
    std::vector<std::string> env;
    for (char** entry = environ; *entry; ++entry)
        if (std::strncmp(*entry, "ASAN_OPTIONS=", 13) != 0)
            env.emplace_back(*entry);
    env.emplace_back("ASAN_OPTIONS=detect_leaks=0");
    std::vector<char*> argp, envp;
    for (std::string& arg : args)
        argp.push_back(arg.data());
    argp.push_back(nullptr);
    for (std::string& entry : env)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    const int input = open(setup.Input.c_str(), O_RDONLY | O_CLOEXEC);
    const int nothing = open("/dev/null", O_WRONLY | O_CLOEXEC);
    const pid_t child = fork();
    if (child == 0) {
        if (input < 0 || dup2(input, 0) < 0 || dup2(nothing, 1) < 0 || dup2(nothing, 2) < 0)
            _exit(127);
        if (setup.User != 0 && (setgroups(0, nullptr) != 0 || setgid(setup.Group) != 0 || setuid(setup.User) != 0))
            _exit(127);
        std::signal(SIGXFSZ, SIG_DFL);
        if (ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0)
            _exit(127);
        execve(argp[0], argp.data(), envp.data());
        _exit(127);
    }
    close(input);
    close(nothing);
    int status = 0;
    const auto abandon = [&] {
        if (child > 0) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
        }
        return run;
    };
    const auto onTarget = [&](const __ptrace_syscall_info& info) {
        if (!ChangesAFile(static_cast<long>(info.entry.nr)))
            return false;
        const std::string fd = "/proc/" + std::to_string(child) + "/fd/" + std::to_string(info.entry.args[0]);
        std::error_code error;
        return std::filesystem::read_symlink(fd, error) == target;
    };
    // The first stop comes after the exec.
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFSTOPPED(status) ||
        ptrace(PTRACE_SETOPTIONS, child, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL) != 0)
        return abandon();
    int pass = 0;
    for (;;) {
        if (ptrace(PTRACE_SYSCALL, child, nullptr, pass) != 0 || waitpid(child, &status, 0) != child)
            return abandon();
        pass = 0;
        if (WIFEXITED(status)) {
            run.Status = WEXITSTATUS(status);
            return run;
        }
        if (WIFSIGNALED(status))
            return run;
        if (WSTOPSIG(status) != (SIGTRAP | 0x80)) {
            pass = WSTOPSIG(status);  // a signal of its own, handed on
            continue;
        }
        __ptrace_syscall_info info {};
        if (ptrace(PTRACE_GET_SYSCALL_INFO, child, sizeof info, &info) <= 0 || info.op != PTRACE_SYSCALL_INFO_ENTRY)
            continue;
        const bool changesTarget = onTarget(info);
        if (run.Calls.empty() && !changesTarget)
            continue;
        if (static_cast<long>(run.Calls.size()) == killAt) {
            run.Killed = true;
            return abandon();
        }
        run.Calls.push_back(static_cast<long>(info.entry.nr));
        run.OnTarget.push_back(changesTarget);
    }
}

// A data file of `text`'s memory that is `length` bytes long: comment lines
// after its last line.
std::string Lengthened(std::string text, size_t length)
{
    while (text.size() < length) {
        const size_t rest = length - text.size();
        const size_t line = rest > 103 ? 100 : rest;
        if (line < 3)
            return text;  // too short for a line: the caller sees the length
        text += "#" + std::string(line - 3, 'o') + "\r\n";
    }
    return text;
}

}  // namespace

// A save in place killed at any moment, at the entry of any system call from
// its first change of the file to the one after its last, leaves a file that
// reads back as the old memory or the new one, for old files a little or much
// longer than the new contents.
TEST_F(Zcftool, AWriteInPlaceKilledAtAnyMomentLeavesTheOldOrTheNewMemory)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only a privileged process may run the tool as another user";
    const std::string expected = NewContents();
    const std::string newDump = RunTool("dump " + Quoted(Folder.Write("new.zcf", expected))).Out;
    cmcEeprom oldMemory;
    oldMemory.Assign(Default);
    PutText(oldMemory, 0xFA0, "Old memory      ");
    oldMemory.SetByte(0x123, 0x5A);
    const std::string oldInput =
        Folder.Write("old.bin", std::string(reinterpret_cast<const char*>(oldMemory.GetData()), 0x1000));
    const std::string oldShort = Folder.File("old.zcf");
    ASSERT_EQ(RunTool("write " + Quoted(oldShort) + " < " + Quoted(oldInput)).Status, 0);
    const std::string oldDump = RunTool("dump " + Quoted(oldShort)).Out;
    ASSERT_NE(oldDump, newDump);

    const std::string folder = MakeFolder("locked");
    const std::string name = folder + "/data.zcf";
    ASSERT_EQ(chown(folder.c_str(), FileTestSupport::Nobody, FileTestSupport::NoGroup), 0);
    ASSERT_EQ(chmod(folder.c_str(), 0555), 0);
    // The root of the test writes the old file through the locked folder.
    auto putOld = [&](const std::string& old) {
        std::ofstream(name, std::ios::binary | std::ios::trunc) << old;
        return chown(name.c_str(), FileTestSupport::Nobody, FileTestSupport::NoGroup) == 0;
    };
    const std::vector<std::string> arguments = {ZCFTOOL_PATH, "write", name};
    for (size_t longer : {1, 2, 3, 5000}) {
        const std::string old = Lengthened(TempFolder::Read(oldShort), expected.size() + longer);
        ASSERT_EQ(old.size(), expected.size() + longer);
        ASSERT_TRUE(putOld(old));
        const ino_t inode = StatOf(name).st_ino;
        const TracedRun whole = RunTraced(arguments, AsNobody(Input), name);
        ASSERT_EQ(whole.Status, 0) << longer;
        ASSERT_TRUE(TempFolder::Read(name) == expected) << longer;
        ASSERT_EQ(StatOf(name).st_ino, inode) << longer << ": not written in place";

        // Every moment from before its first change of the file to after its last.
        long last = static_cast<long>(whole.Calls.size()) - 1;
        while (last > 0 && !whole.OnTarget[size_t(last)])
            --last;
        ASSERT_GE(last, 0) << "no change of the file seen";
        for (long at = 0; at <= last + 1 && at < static_cast<long>(whole.Calls.size()); ++at) {
            ASSERT_TRUE(putOld(old));
            const TracedRun killed = RunTraced(arguments, AsNobody(Input), name, at);
            ASSERT_TRUE(killed.Killed) << at;
            const std::string check = RunTool("check " + Quoted(name)).Out;
            const std::string dump = RunTool("dump " + Quoted(name)).Out;
            EXPECT_EQ(check, "FE_None\n") << longer << " bytes longer, killed before call " << at
                                           << " of the save (system call " << whole.Calls[size_t(at)] << ")";
            EXPECT_TRUE(dump == oldDump || dump == newDump) << longer << ", before call " << at;
        }
    }
}

#endif
