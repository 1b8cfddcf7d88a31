// Each kind of window the program opens, then the program closed: it ends by
// itself with status 0 and keeps what was changed in the run.
#include "tests/e2e/E2eSession.h"
#include "tests/e2e/ExitChecks.h"
#include "tests/e2e/ProgramSteps.h"
#include "tools/simulator/SimTransceiver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace {

using e2e::E2eSession;

// One row per window. Open gets the running session and does all the steps that lead to its
// window; the test around it is the same for every row.
struct WindowCase {
    const char* Name;
    // Opens the window (and closes it when it is modal); false with a message when it did not come.
    std::function<bool(E2eSession&, std::string& why)> Open;
    bool Transceiver = false;  // a simulated one on COM1
};

void PrintTo(const WindowCase& row, std::ostream* out)
{
    *out << row.Name;
}

// Turns a window id into success or failure: an empty id means that no window came. The reason is
// written on failure alone, so an earlier text in why stays otherwise.
bool Came(const std::string& window, const char* what, std::string& why)
{
    if (window.empty())
        why = std::string("no ") + what + " came";
    return !window.empty();
}

// The help window is left open on success, so the program is closed with it still on the screen.
bool HelpByF1(E2eSession& session, std::string& why)
{
    return Came(e2e::OpenHelpByF1(session), "help window", why);
}

bool HelpByPopupMenu(E2eSession& session, std::string& why)
{
    if (!e2e::OpenSettingsSheet(session, why))
        return false;
    // Button 3 is the right mouse button in X numbering. The click opens the popup menu, and the
    // keys then go to whatever holds the focus, as the menu has no window id here.
    session.Click(session.MainWindow(), e2e::ListCellX, e2e::ListCellY, 3);
    session.KeyToFocus({"Up", "Return"});
    return Came(session.WaitForWindow("Help"), "help window", why);
}

bool AboutBox(E2eSession& session, std::string& why)
{
    const std::string box = e2e::OpenAboutBox(session);
    if (!Came(box, "about box", why))
        return false;
    session.Key(box, {"Return"});
    // The right side runs only if the wait fails: it stores the reason, and the comma operator
    // then makes the whole expression false. The parentheses are needed, as an assignment binds
    // more loosely than ||.
    return session.WaitForNoWindow("^About Mavrel$") || (why = "the about box stayed", false);
}

bool ComPortDialog(E2eSession& session, std::string& why)
{
    const std::string dialog = e2e::OpenComPortDialog(session);
    if (!Came(dialog, "COM port dialog", why))
        return false;
    session.Key(dialog, {"Escape"});
    return session.WaitForNoWindow("^COM Port$") || (why = "the COM port dialog stayed", false);
}

bool ValueChooser(E2eSession& session, std::string& why)
{
    // The chooser is not closed here, so the exit has to cope with it still open.
    return !e2e::OpenValueChooser(session, why).empty();
}

// With no printer installed the program says so, then offers a PDF file.
bool PrintToPdf(E2eSession& session, std::string& why)
{
    if (!e2e::OpenSettingsSheet(session, why))
        return false;
    session.Key(session.MainWindow(), {"alt+f", "p", "c"});
    // Anchored at both ends, so that a longer title with Mavrel in it, such as "About Mavrel",
    // does not match.
    const std::string box = session.WaitForWindow("^Mavrel$");
    if (!Came(box, "no-printer box", why))
        return false;
    session.Key(box, {"Return"});
    const std::string setup = session.WaitForWindow("Print");
    if (!Came(setup, "print dialog", why))
        return false;
    session.Key(setup, {"Return"});
    // Printing is the slowest thing the program does.
    const bool printed = E2eSession::WaitUntil(
        [&] {
            std::error_code error;
            // The search covers the whole session folder, as the name of the PDF file is not fixed
            // here. A file alone is not enough: the print window must be gone too, or the exit
            // would come in the middle of printing.
            for (const auto& entry : std::filesystem::recursive_directory_iterator(session.Folder(), error))
                if (entry.path().extension() == ".pdf" && entry.file_size(error) > 0 &&
                    session.FindWindows("Print").empty())
                    return true;
            return false;
        },
        2 * E2eSession::StateTimeoutMs, 100);
    if (!printed)
        why = "no PDF file was written";
    return printed;
}

// Clone > Information reads the transceiver; its answer shows in the information dialog.
bool InformationDialog(E2eSession& session, std::string& why)
{
    const std::string dialog = e2e::OpenInformation(session);
    if (!Came(dialog, "information dialog", why))
        return false;
    session.Key(dialog, {"Return"});
    return session.WaitForNoWindow("^Mavrel$") || (why = "the information dialog stayed", false);
}

class WindowsAtExit : public ::testing::TestWithParam<WindowCase> {};

// The order is fixed: simulator, session, changed setting, window, exit. The font size is changed
// before the window opens, so that there is a value whose survival can be checked afterwards.
TEST_P(WindowsAtExit, EndCleanlyAndKeepTheSettings)
{
    e2e::SessionOptions options;
    // Declared before the session, so it is destroyed after it and the serial port outlasts the
    // program.
    SimTransceiver transceiver;
    if (GetParam().Transceiver) {
        std::string error;
        ASSERT_TRUE(transceiver.Start(&error)) << error;
        // The path of the simulated port is known only once the simulator runs, and the settings
        // must be complete before the session is built from them.
        options.Settings = "[Ports]\nCOM1=string:" + transceiver.SlavePath() + "\n";
    }
    E2eSession session(options);
    ASSERT_TRUE(session.Start()) << session.Error();
    e2e::ChangeFontSizeTo150(session);
    std::string why;
    const bool opened = GetParam().Open(session, why);
    // The screenshot has to come before the assertion, which leaves the test on failure.
    if (!opened)
        session.Screenshot(std::string("WindowsAtExit_") + GetParam().Name);
    ASSERT_TRUE(opened) << why << "\n" << session.DescribeWindows();
    // A box about a failed link has the same title as the information dialog.
    if (GetParam().Transceiver) {
        // Opening a window titled "Mavrel" proves nothing by itself; a count above 0 shows that
        // the program did reach the simulator.
        EXPECT_GT(transceiver.Stats().Identifications, 0) << "the transceiver was never asked";
    }
    e2e::FileExit(session);
    e2e::ExpectCleanEndKeeping(session, std::string("WindowsAtExit_") + GetParam().Name, e2e::FontSize150);
}

INSTANTIATE_TEST_SUITE_P(Program, WindowsAtExit,
                         ::testing::Values(WindowCase{"HelpByF1", HelpByF1},
                                           WindowCase{"HelpByPopupMenu", HelpByPopupMenu},
                                           WindowCase{"AboutBox", AboutBox},
                                           WindowCase{"ComPortDialog", ComPortDialog},
                                           WindowCase{"ValueChooser", ValueChooser},
                                           WindowCase{"InformationDialog", InformationDialog, true},
                                           WindowCase{"PrintToPdf", PrintToPdf}),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
