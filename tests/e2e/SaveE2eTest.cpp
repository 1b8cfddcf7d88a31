// A save that the system refuses, as a user meets it in the program: the
// error box, the old file as it was, and a program that goes on and ends well.
#include "tests/common/FileContents.h"
#include "tests/e2e/E2eSession.h"
#include "tests/e2e/ExitChecks.h"
#include "tests/e2e/ProgramSteps.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using e2e::E2eSession;
using FileTestSupport::ReadWhole;

// The save's hidden new files beside the old one: what a save that stopped half way leaves.
std::vector<std::string> HiddenFilesIn(const std::string& folder)
{
    std::vector<std::string> hidden;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(".~", 0) == 0)
            hidden.push_back(name);
    }
    return hidden;
}

// Waits for a window of the title that is not `other`; empty when none came.
std::string WaitForAnother(const E2eSession& session, const std::string& titlePattern, const std::string& other)
{
    std::string found;
    E2eSession::WaitUntil([&] {
        for (const std::string& window : session.FindWindows(titlePattern))
            if (window != other)
                found = window;
        return !found.empty();
    });
    return found;
}

}  // namespace

// Under `ulimit -f 8` the new data file (about 10 kB) cannot be written.
TEST(SaveE2e, SaveAsPastTheFileSizeLimitShowsTheErrorAndKeepsTheOldFile)
{
    e2e::SessionOptions options;
    options.FileSizeLimit = 8192;
    E2eSession session(options);
    ASSERT_TRUE(session.Start()) << session.Error();
    const std::string name = session.Folder() + "/old.zcf";
    const std::string old = "46380001\r\n#precious\r\n";
    std::ofstream(name, std::ios::binary) << old;
    e2e::ChangeFontSizeTo150(session);
    const std::string title = session.WindowTitle(session.MainWindow());

    session.Key(session.MainWindow(), {"alt+f", "a"});
    const std::string dialog = session.WaitForWindow("^Save As$");
    ASSERT_FALSE(dialog.empty()) << "no Save As dialog\n" << session.DescribeWindows();
    session.Key(dialog, {"ctrl+a"});
    session.Type(dialog, name);
    session.KeyToFocus({"Return"});
    // The name is taken: the dialog asks before it replaces the file.
    const std::string question = WaitForAnother(session, "^Save As$", dialog);
    if (question.empty())
        session.Screenshot("SaveE2e_NoQuestion");
    ASSERT_FALSE(question.empty()) << "no replace question\n" << session.DescribeWindows();
    session.Key(question, {"alt+y"});

    const std::string box = session.WaitForWindow("^Mavrel$");
    if (box.empty())
        session.Screenshot("SaveE2e_NoErrorBox");
    ASSERT_FALSE(box.empty()) << "no error box; the program " << session.WaitForExit(0).Describe() << "\n"
                              << session.DescribeWindows() << session.ProgramOutput();
    EXPECT_TRUE(ReadWhole(name) == old) << ReadWhole(name).size() << " bytes in the old file";
    EXPECT_EQ(HiddenFilesIn(session.Folder()), std::vector<std::string>{});
    session.Key(box, {"Return"});
    ASSERT_TRUE(session.WaitForNoWindow("^Mavrel$")) << "the error box stayed";
    // A failed save names no file.
    EXPECT_EQ(session.WindowTitle(session.MainWindow()), title);

    e2e::FileExit(session);
    e2e::ExpectCleanEndKeeping(session, "SaveE2e_FileSizeLimitEnd", e2e::FontSize150);
    EXPECT_TRUE(ReadWhole(name) == old);
    EXPECT_EQ(HiddenFilesIn(session.Folder()), std::vector<std::string>{});
}
