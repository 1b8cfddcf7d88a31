// A settings file that is not a regular file: the program starts at once with
// its defaults, ends normally, leaves the file as it found it and says once
// that the settings were not saved. A link to a regular file is followed.
#include "tests/common/FileContents.h"
#include "tests/e2e/E2eSession.h"
#include "tests/e2e/ExitChecks.h"
#include "tests/e2e/ProgramSteps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace {

using e2e::E2eSession;

// Empty, or why the node could not be made.
using MakeNode = std::function<std::string(const std::string& path)>;

// Turns the current errno into text, for example "mkfifo: File exists", so it belongs right behind
// the failing call, before errno can change.
std::string Failed(const char* what)
{
    return std::string(what) + ": " + std::strerror(errno);
}

std::string Fifo(const std::string& path)
{
    return mkfifo(path.c_str(), 0644) == 0 ? std::string() : Failed("mkfifo");
}

// A node of the null device of its own, so that nothing of the system's is at stake.
std::string Device(const std::string& path)
{
    return mknod(path.c_str(), S_IFCHR | 0644, makedev(1, 3)) == 0 ? std::string() : Failed("mknod");
}

std::string LinkToDevice(const std::string& path)
{
    // The device node goes one folder above the settings file, outside the folder whose listing
    // the test compares; the link alone takes the place of the settings file.
    const std::string target = std::filesystem::path(path).parent_path().parent_path() / "device";
    // The target comes first, so that the link never dangles. A failure of mknod is passed on
    // unchanged, and the message names the call that really failed.
    const std::string made = Device(target);
    if (!made.empty())
        return made;
    return symlink(target.c_str(), path.c_str()) == 0 ? std::string() : Failed("symlink");
}

// bind is what creates the node in the file system. Nothing listens on the socket: the test needs
// the node, not a connection.
std::string Socket(const std::string& path)
{
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    // Zeroed, because string::copy writes no terminator: the byte behind the copied path is then
    // already 0.
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The comparison keeps one byte for that terminator: with the 108 bytes that Linux gives
    // sun_path, a path of 107 characters fits and one of 108 does not.
    if (fd < 0 || path.size() >= sizeof address.sun_path)
        return "no socket";
    path.copy(address.sun_path, path.size());
    const bool bound = bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    close(fd);  // the node stays
    return bound ? std::string() : Failed("bind");
}

std::string Folder(const std::string& path)
{
    return mkdir(path.c_str(), 0755) == 0 ? std::string() : Failed("mkdir");
}

struct NodeCase {
    const char* Name;
    MakeNode Make;
    const char* Kind;  // as the program names it
    // Makes the test skip itself for an ordinary user, for whom mknod of a device fails.
    bool NeedsRoot = false;  // a device node
};

void PrintTo(const NodeCase& node, std::ostream* out)
{
    *out << node.Name;
}

// What is compared to see whether a node was replaced. Another file of the same type shows by its
// inode, another device by its numbers. The default value stands for a path that could not be
// looked up, and two such values are equal.
struct Node {
    bool Exists = false;
    mode_t Type = 0;
    ino_t Inode = 0;
    dev_t Device = 0;
    bool operator==(const Node&) const = default;
};

// With followLink false a link is described itself, with true the node it leads to; for anything
// but a link the two agree. A failed lookup of any kind gives the default Node.
Node NodeAt(const std::string& path, bool followLink)
{
    struct stat info {};
    if ((followLink ? stat(path.c_str(), &info) : lstat(path.c_str(), &info)) != 0)
        return Node{};
    // The mask drops the permission bits, so a change of mode alone does not count. st_rdev is the
    // device that the node stands for, not the disk it lies on.
    return Node{true, info.st_mode & S_IFMT, info.st_ino, info.st_rdev};
}

std::string Describe(const Node& node)
{
    std::ostringstream text;
    // The type is printed in octal: a FIFO shows as 10000, a folder as 40000. The stream goes back
    // to decimal for the inode.
    text << (node.Exists ? "" : "missing ") << "type " << std::oct << node.Type << std::dec << " inode " << node.Inode
         << " device " << major(node.Device) << "," << minor(node.Device);
    return text.str();
}

void PrintTo(const Node& node, std::ostream* out)
{
    *out << Describe(node);
}

// The names in a folder, sorted.
std::string Listing(const std::string& folder)
{
    // A space follows each name, so files a and b give "a b " and an empty folder gives the empty
    // string.
    std::string text;
    for (const std::string& name : FileTestSupport::SortedNames(folder))
        text += name + " ";
    return text;
}

// Counts matches that do not overlap: the search goes on behind each match, so "aa" is found twice
// in "aaaa". The part must not be empty, or the search would not advance.
size_t Count(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

class NotARegularFile : public ::testing::TestWithParam<NodeCase> {};

TEST_P(NotARegularFile, StartsWithDefaultsEndsCleanlyAndLeavesItAsItIs)
{
    if (GetParam().NeedsRoot && getuid() != 0)
        GTEST_SKIP() << "a device node needs root";
    std::string made;
    e2e::SessionOptions options;
    // The lambda writes its result to a local by reference, so that local is declared before the
    // session and outlives it.
    options.PrepareSettings = [&](const std::string& path) { made = GetParam().Make(path); };
    E2eSession session(options);
    const bool started = session.Start();
    // Checked before the start itself, so that a node that could not be made is reported as that
    // and not as a program that failed to start.
    ASSERT_EQ(made, "");
    // Two snapshots, because a link could stay in place while its target changed, or be replaced
    // while the target stayed.
    const Node before = NodeAt(session.SettingsPath(), false);
    const Node beforeTarget = NodeAt(session.SettingsPath(), true);
    const std::string folder = std::filesystem::path(session.SettingsPath()).parent_path();
    const std::string listing = Listing(folder);
    ASSERT_TRUE(started) << session.Error();

    // The first start's size on this screen: nothing was read.
    const e2e::Geometry window = session.WindowGeometry(session.MainWindow());
    EXPECT_EQ(window.Width, 800);
    EXPECT_EQ(window.Height, 600);

    // Gives the run a changed setting, so that there is something to lose when the save is
    // refused.
    e2e::ChangeFontSizeTo150(session);
    e2e::FileExit(session);
    const e2e::ExitState state = session.WaitForExit();
    if (!state.Clean())
        session.Screenshot(std::string("NotARegularFile_") + GetParam().Name);
    EXPECT_TRUE(state.Clean()) << state.Describe() << "\n" << session.DescribeWindows() << session.ProgramOutput();
    EXPECT_FALSE(session.SanitizerReported()) << session.ProgramOutput();

    EXPECT_EQ(NodeAt(session.SettingsPath(), false), before);
    EXPECT_EQ(NodeAt(session.SettingsPath(), true), beforeTarget);
    EXPECT_EQ(Listing(folder), listing) << "nothing written beside it";
    // Only a folder can take in a file without any change to its own type or inode, so it needs a
    // look inside as well.
    if (beforeTarget.Type == S_IFDIR) {
        EXPECT_EQ(Listing(session.SettingsPath()), "") << "nothing written into it";
    }

    const std::string line = "The settings were not saved: " + session.SettingsPath() + " is " + GetParam().Kind +
                             ", not a regular file.\n";
    // The first count wants the exact line once, the second any form of the message once. Together
    // they rule out a further message with another path or reason.
    EXPECT_EQ(Count(session.ProgramOutput(), line), 1u) << session.ProgramOutput();
    EXPECT_EQ(Count(session.ProgramOutput(), "settings were not saved"), 1u) << session.ProgramOutput();
}

INSTANTIATE_TEST_SUITE_P(Program, NotARegularFile,
                         ::testing::Values(NodeCase{"Fifo", Fifo, "a FIFO"},
                                           NodeCase{"CharacterDevice", Device, "a character device", true},
                                           NodeCase{"LinkToCharacterDevice", LinkToDevice,
                                                    "a link to a character device", true},
                                           NodeCase{"Socket", Socket, "a socket"},
                                           NodeCase{"Folder", Folder, "a folder"}),
                         [](const auto& info) { return std::string(info.param.Name); });

// Stored values of a run before, with a window size of its own.
const char* const StoredSettings =
    "[Global]\nComPort=dword:00000001\nComSpeedHigh=dword:00000000\nCurrent%20Directory=string:\n"
    "QXJ=dword:000b811f\n\n"
    "[Setup]\nEtc%20Data=dword:0000004e\nModelType=dword:00000003\n\n"
    "[View%20Option]\nFontSize%20Percentage=dword:00000064\nToolbar%20Visible=dword:00000001\n\n"
    "[Window%20Position]\nHeight=dword:000001f4\nLeft=dword:0000012c\nSplitterV=dword:000000c8\n"
    "Top=dword:000000fa\nWidth=dword:000002bc\n";

// A link to a regular file elsewhere is followed both ways, and stays a link.
TEST(SettingsFileLink, ToARegularFileIsReadAndWrittenThrough)
{
    std::string target;
    e2e::SessionOptions options;
    options.PrepareSettings = [&](const std::string& path) {
        target = std::filesystem::path(path).parent_path().parent_path() / "kept.ini";
        // The temporary stream is closed at the end of this statement, so the values are on disk
        // before the link to them exists.
        std::ofstream(target) << StoredSettings;
        // A relative target is resolved from the link's own folder, so this leads to the same
        // kept.ini. If it fails, the cleared name stops the test at its check after the start.
        if (symlink("../kept.ini", path.c_str()) != 0)
            target.clear();
    };
    E2eSession session(options);
    ASSERT_TRUE(session.Start()) << session.Error();
    ASSERT_FALSE(target.empty());
    const e2e::Geometry window = session.WindowGeometry(session.MainWindow());
    // The stored Width 2bc is 700 and Height 1f4 is 500. Both differ from the 800 by 600 of a
    // start with defaults, so they show that the file was read.
    EXPECT_EQ(window.Width, 700) << "the stored size, read through the link";
    EXPECT_EQ(window.Height, 500);

    e2e::ChangeFontSizeTo150(session);
    e2e::FileExit(session);
    e2e::ExpectCleanEndKeeping(session, "SettingsFileLink", e2e::FontSize150);

    std::error_code error;
    // A save that renamed a new file over the settings path would turn the link into a regular
    // file; these checks would then fail.
    EXPECT_TRUE(std::filesystem::is_symlink(session.SettingsPath()));
    EXPECT_EQ(std::filesystem::read_symlink(session.SettingsPath(), error), "../kept.ini");
    EXPECT_TRUE(std::filesystem::is_regular_file(target));
    // Read by the target's own path, not through the link, so the new value must have reached the
    // file behind it.
    EXPECT_NE(FileTestSupport::ReadWhole(target).find(e2e::FontSize150), std::string::npos) << FileTestSupport::ReadWhole(target);
    EXPECT_EQ(Count(session.ProgramOutput(), "settings were not saved"), 0u) << session.ProgramOutput();
}

}  // namespace
