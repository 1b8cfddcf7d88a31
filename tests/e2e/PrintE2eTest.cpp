// File > Print > All into a PDF file that is there already, on a small disk
// of its own, as a user does it: the boxes and the print dialog answered
// with keys. A print the disk cannot take whole leaves the last PDF as it
// was and says that it cannot print; one it can take replaces it.
#include "tests/common/FileContents.h"
#include "tests/common/SmallDisk.h"
#include "tests/e2e/E2eSession.h"
#include "tests/e2e/ExitChecks.h"
#include "tests/e2e/ProgramSteps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using e2e::E2eSession;
using FileTestSupport::ReadWhole;
using FileTestSupport::SortedNames;
using FileTestSupport::SmallDisk;

bool Contains(const std::vector<std::string>& windows, const std::string& window)
{
    return std::find(windows.begin(), windows.end(), window) != windows.end();
}

// Until the condition holds; false once the deadline has passed.
template <typename Condition>
bool Within(int milliseconds, Condition condition)
{
    return E2eSession::WaitUntil(condition, milliseconds);
}

// The window's pixels once it has been painted: two grabs in a row that agree.
std::string Pixels(const E2eSession& session, const std::string& window)
{
    std::string last, now;
    Within(10000, [&] {
        last = now;
        now = session.Tool({"import", "-window", window, "rgb:-"}, 15000).Output;
        return !now.empty() && now == last;
    });
    return now;
}

// File > Print > All: the box that there is no printer (its pixels kept),
// then the print dialog with the output file typed in, then Yes to replacing
// the file that is there. False with `why` when a window did not come.
bool PrintAllTo(E2eSession& session, const std::string& path, std::string& noPrinterBox, std::string& why)
{
    session.Key(session.MainWindow(), {"alt+f", "p", "a"});
    const std::string box = session.WaitForWindow("^Mavrel$");
    if (box.empty())
        return why = "no no-printer box came", false;
    noPrinterBox = Pixels(session, box);
    session.Key(box, {"Return"});
    const std::string setup = session.WaitForWindow("^Print$");
    if (setup.empty())
        return why = "no print dialog came", false;
    session.Key(setup, {"alt+f", "ctrl+a"});  // "Output file"
    session.Type(setup, path);
    // Return prints; the first one may only close a list of names the field opened.
    // The question to replace the file is a second window named so; the
    // printing dialog, named so as well, comes once the print dialog is gone.
    bool answered = false;
    const bool accepted = Within(30000, [&] {
        const std::vector<std::string> windows = session.FindWindows("^Print$");
        if (!Contains(windows, setup))
            return true;
        for (const std::string& window : windows)
            if (window != setup && !answered) {
                session.Key(window, {"alt+y"});
                answered = true;
                return false;
            }
        if (!answered) {
            session.Key(setup, {"Return"});
            Within(3000, [&] { return session.FindWindows("^Print$") != std::vector<std::string>{setup}; });
        }
        return false;
    });
    return accepted || (why = "the print dialog stayed", false);
}

struct DiskRow {
    const char* Name;
    size_t DiskBytes;
    bool Full;  // filled up before the print
};

void PrintTo(const DiskRow& row, std::ostream* out)
{
    *out << row.Name;
}

class PrintToADisk : public ::testing::TestWithParam<DiskRow> {};

TEST_P(PrintToADisk, ReplacesTheLastPdfOnlyWhole)
{
    const DiskRow& row = GetParam();
    // Room for four files: the root, the last PDF, the fill and a spare one.
    SmallDisk disk(row.DiskBytes, 4);
    if (!disk.Mounted())
        GTEST_SKIP() << disk.Why;
    const std::string last = disk.Root + "/old.pdf", spare = disk.Root + "/spare";
    std::string old = "%PDF-1.4\n% the last print\n";
    for (int i = 0; old.size() < 21000; ++i)
        old += std::to_string(i * 7919 % 10007) + " 0 obj\n";
    std::ofstream(last, std::ios::binary) << old;
    std::ofstream(spare) << "";
    if (row.Full) {
        ASSERT_TRUE(disk.Fill());
    }

    e2e::SessionOptions options;
    // A temporary folder that is not there: where the disk takes no new file
    // either, a print cannot start.
    options.Environment = {"TMPDIR=" + disk.Root + "/none"};
    E2eSession session(options);
    ASSERT_TRUE(session.Start()) << session.Error();
    e2e::ChangeFontSizeTo150(session);
    const std::string shot = std::string("PrintToADisk_") + row.Name;
    std::string why, noPrinter;

    if (row.Full) {
        // First a print that cannot start, the disk taking no new file: its
        // box is the one for a print that cannot be done.
        ASSERT_TRUE(PrintAllTo(session, last, noPrinter, why)) << why << session.DescribeWindows();
        const std::string cannot = session.WaitForWindow("^Mavrel$", 30000);
        ASSERT_FALSE(cannot.empty()) << "no box came for a print that could not start\n" << session.DescribeWindows();
        const std::string cannotPrint = Pixels(session, cannot);
        session.Key(cannot, {"Return"});
        ASSERT_TRUE(session.WaitForNoWindow("^Mavrel$"));
        ASSERT_EQ(SortedNames(disk.Root), (std::vector<std::string>{"fill", "old.pdf", "spare"}));
        ASSERT_TRUE(ReadWhole(last) == old);
        // Now the new file may be made, and the disk is full.
        ASSERT_EQ(std::remove(spare.c_str()), 0);

        ASSERT_TRUE(PrintAllTo(session, last, noPrinter, why)) << why << session.DescribeWindows();
        const std::string failed = session.WaitForWindow("^Mavrel$", 120000);
        if (failed.empty())
            session.Screenshot(shot);
        ASSERT_FALSE(failed.empty()) << "no box came for the print that failed\n" << session.DescribeWindows();
        const std::string failedPixels = Pixels(session, failed);
        EXPECT_FALSE(failedPixels.empty());
        EXPECT_TRUE(failedPixels == cannotPrint) << "the box is not the one for a print that cannot be done";
        EXPECT_FALSE(failedPixels == noPrinter);
        session.Key(failed, {"Return"});
        EXPECT_TRUE(session.WaitForNoWindow("^Mavrel$"));
        EXPECT_TRUE(ReadWhole(last) == old) << "the last PDF now holds " << ReadWhole(last).size() << " bytes";
        EXPECT_EQ(SortedNames(disk.Root), (std::vector<std::string>{"fill", "old.pdf"}));
    } else {
        ASSERT_TRUE(PrintAllTo(session, last, noPrinter, why)) << why << session.DescribeWindows();
        // Done when the file has become a whole new PDF and the printing dialog is gone.
        const bool printed = Within(120000, [&] {
            const std::string now = ReadWhole(last);
            return now != old && now.size() > 7 && now.compare(now.size() - 7, 7, "\n%%EOF\n") == 0 &&
                   session.FindWindows("^Print$").empty();
        });
        if (!printed)
            session.Screenshot(shot);
        ASSERT_TRUE(printed) << session.DescribeWindows();
        const std::string info = session.Tool({"pdfinfo", last}).Output;
        const size_t pages = info.find("Pages:");
        ASSERT_NE(pages, std::string::npos) << info;
        EXPECT_GE(std::atoi(info.c_str() + pages + 6), 14) << info;
        EXPECT_EQ(SortedNames(disk.Root), (std::vector<std::string>{"old.pdf", "spare"}));
    }
    // A box still up would keep the menu from the keys.
    e2e::FileExit(session);
    e2e::ExpectCleanEndKeeping(session, shot, e2e::FontSize150);
}

INSTANTIATE_TEST_SUITE_P(Program, PrintToADisk,
                         ::testing::Values(DiskRow{"RoomForThePrint", 512 * 1024, false},
                                           DiskRow{"FullDisk", 64 * 1024, true}),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
