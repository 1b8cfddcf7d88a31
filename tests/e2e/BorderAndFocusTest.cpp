// What the window manager is told of each window's caption boxes, the user's
// closes that a window without a close box refuses while its run goes on,
// and where the keys go while a dialog holds the program: to the dialog,
// after a click on the main window too. With and without a window manager.
#include "tests/e2e/E2eSession.h"
#include "tests/e2e/ExitChecks.h"
#include "tests/e2e/ProgramSteps.h"
#include "tools/simulator/SimTransceiver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using e2e::E2eSession;
using e2e::Geometry;
namespace fs = std::filesystem;

// A visible window of the program with the title, other than those given.
std::string WaitForNewWindow(const E2eSession& session, const std::string& titlePattern,
                             const std::vector<std::string>& besides, int timeoutMs = E2eSession::StateTimeoutMs)
{
    std::string found;
    E2eSession::WaitUntil(
        [&] {
            for (const std::string& window : session.FindWindows(titlePattern))
                if (std::find(besides.begin(), besides.end(), window) == besides.end()) {
                    found = window;
                    return true;
                }
            return false;
        },
        timeoutMs, 30);
    return found;
}

bool Gone(const E2eSession& session, const std::string& window)
{
    for (const std::string& shown : session.FindWindows(""))
        if (shown == window)
            return false;
    return true;
}

bool WaitUntilGone(const E2eSession& session, const std::string& window, int timeoutMs = E2eSession::StateTimeoutMs)
{
    return E2eSession::WaitUntil([&] { return Gone(session, window); }, timeoutMs);
}

// What a window tells the window manager of its caption boxes and frame.
// _MOTIF_WM_HINTS: flags, functions, decorations; a part whose flag is not
// set leaves that part to the window manager, which then offers everything.
struct Border {
    bool Read = false;
    bool Close = false, Minimise = false, Maximise = false;
    bool Decorated = false;  // a caption or frame at all
    bool Resizable = false;  // WM_NORMAL_HINTS without equal least and largest sizes
    std::string Hints, SizeHints;
};

constexpr unsigned FuncAll = 1, FuncMinimise = 8, FuncMaximise = 16, FuncClose = 32;
constexpr unsigned DecorAll = 1, DecorMinimise = 32, DecorMaximise = 64;

bool Stated(unsigned set, unsigned all, unsigned bit)
{
    // The "all" bit turns the others into the ones left out.
    return (set & all) ? !(set & bit) : (set & bit) != 0;
}

// "program specified minimum size: 290 by 48"
std::string SizeAfter(const std::string& hints, const std::string& label)
{
    const size_t at = hints.find(label);
    if (at == std::string::npos)
        return std::string();
    return hints.substr(at + label.size(), hints.find('\n', at) - at - label.size());
}

Border BorderOf(const E2eSession& session, const std::string& window)
{
    Border border;
    border.Hints = session.Property(window, "_MOTIF_WM_HINTS");
    border.SizeHints = session.Property(window, "WM_NORMAL_HINTS");
    unsigned flags = 0, functions = 0, decorations = 0;
    const size_t equals = border.Hints.find('=');
    if (equals != std::string::npos &&
        std::sscanf(border.Hints.c_str() + equals + 1, " %x, %x, %x", &flags, &functions, &decorations) == 3) {
        border.Read = true;
    } else if (border.Hints.find("not found") != std::string::npos) {
        border.Read = true;  // no hints: everything the window manager has
    } else {
        return border;       // the window went meanwhile
    }
    const bool byFunctions = flags & 1, byDecorations = flags & 2;
    auto offered = [&](unsigned function, unsigned decoration) {
        return (!byFunctions || Stated(functions, FuncAll, function)) &&
               (!byDecorations || Stated(decorations, DecorAll, decoration));
    };
    border.Close = !byFunctions || Stated(functions, FuncAll, FuncClose);
    border.Minimise = offered(FuncMinimise, DecorMinimise);
    border.Maximise = offered(FuncMaximise, DecorMaximise);
    border.Decorated = !byDecorations || decorations != 0;
    const std::string least = SizeAfter(border.SizeHints, "minimum size: ");
    border.Resizable = least.empty() || least != SizeAfter(border.SizeHints, "maximum size: ");
    return border;
}

struct Expected {
    bool Close, Minimise, Maximise, Resizable;
};

void ExpectBorder(const E2eSession& session, const std::string& window, const std::string& what, Expected expected)
{
    const Border border = BorderOf(session, window);
    ASSERT_TRUE(border.Read) << what << ": " << border.Hints;
    const std::string told = what + ": " + border.Hints + "\n" + border.SizeHints;
    EXPECT_TRUE(border.Decorated) << told;
    EXPECT_EQ(border.Close, expected.Close) << "close, " << told;
    EXPECT_EQ(border.Minimise, expected.Minimise) << "minimise, " << told;
    EXPECT_EQ(border.Maximise, expected.Maximise) << "maximise, " << told;
    EXPECT_EQ(border.Resizable, expected.Resizable) << "resizable, " << told;
}

// The actions the window manager grants the window, from _NET_WM_ALLOWED_ACTIONS.
std::string AllowedActions(const E2eSession& session, const std::string& window)
{
    return session.Property(window, "_NET_WM_ALLOWED_ACTIONS");
}

// A session with a simulated transceiver on COM 1.
e2e::SessionOptions WithRadio(const SimTransceiver& radio, bool windowManager)
{
    e2e::SessionOptions options;
    options.WindowManager = windowManager;
    options.Settings = "[Ports]\nCOM1=string:" + radio.SlavePath() + "\n";
    return options;
}

// ---------------------------------------------------------------------------
// The program's windows with a caption, as the window manager is told of
// them (the printing dialog has its own rows below).

TEST(Borders, EveryWindowTellsTheWindowManagerTheCaptionBoxesItHas)
{
    SimTransceiver radio;
    std::string error;
    ASSERT_TRUE(radio.Start(&error)) << error;
    E2eSession session(WithRadio(radio, false));
    ASSERT_TRUE(session.Start()) << session.Error();
    const std::string main = session.MainWindow();
    ExpectBorder(session, main, "main window", {true, true, true, true});

    const std::string about = e2e::OpenAboutBox(session);
    ASSERT_FALSE(about.empty()) << session.DescribeWindows();
    ExpectBorder(session, about, "about box", {true, false, false, false});
    session.Key(about, {"Return"});
    ASSERT_TRUE(WaitUntilGone(session, about));

    const std::string port = e2e::OpenComPortDialog(session);
    ASSERT_FALSE(port.empty()) << session.DescribeWindows();
    ExpectBorder(session, port, "COM port dialog", {true, false, false, false});
    session.Key(port, {"Escape"});
    ASSERT_TRUE(WaitUntilGone(session, port));

    const std::string help = e2e::OpenHelpByF1(session);
    ASSERT_FALSE(help.empty()) << session.DescribeWindows();
    ExpectBorder(session, help, "help window", {true, true, true, true});

    const std::string information = e2e::OpenInformation(session);
    ASSERT_FALSE(information.empty()) << session.DescribeWindows();
    ExpectBorder(session, information, "information dialog", {true, false, false, false});
    session.Key(information, {"Return"});
    ASSERT_TRUE(WaitUntilGone(session, information));

    session.Key(main, {"alt+c", "r"});
    const std::string cloning = session.WaitForWindow("^Cloning$");
    ASSERT_FALSE(cloning.empty()) << session.DescribeWindows();
    ExpectBorder(session, cloning, "Cloning window", {false, false, false, false});
    EXPECT_TRUE(WaitUntilGone(session, cloning, 60000));
}

// ---------------------------------------------------------------------------
// A close of the Cloning window during a read: refused, the read goes on and
// ends as a read ends, with the window shown until then.

struct CloseGesture {
    const char* Name;
    bool WindowManager;
    std::function<void(const E2eSession&, const std::string& window)> Send;
};

void PrintTo(const CloseGesture& gesture, std::ostream* out)
{
    *out << gesture.Name;
}

void WindowManagerClose(const E2eSession& session, const std::string& window)
{
    session.Tool({"wmctrl", "-i", "-c", window});
}

void CloseButtonClick(const E2eSession& session, const std::string& window)
{
    session.ClickCloseButton(window);
}

class CloningWindow : public ::testing::TestWithParam<CloseGesture> {};

TEST_P(CloningWindow, StaysThroughTheUsersCloseUntilTheReadEnds)
{
    SimTransceiver radio;
    std::string error;
    ASSERT_TRUE(radio.Start(&error)) << error;
    E2eSession session(WithRadio(radio, GetParam().WindowManager));
    ASSERT_TRUE(session.Start()) << session.Error();
    const std::string main = session.MainWindow();
    // A file's name in the title, which a finished read replaces by "Untitled".
    std::string why;
    ASSERT_TRUE(e2e::SaveAs(session, "before.zcf", why)) << why;
    const std::string named = "before.zcf - Mavrel";

    session.Key(main, {"alt+c", "r"});
    const std::string cloning = session.WaitForWindow("^Cloning$");
    ASSERT_FALSE(cloning.empty()) << session.DescribeWindows();
    if (GetParam().WindowManager) {
        const std::string allowed = AllowedActions(session, cloning);
        EXPECT_EQ(allowed.find("MAXIMIZE"), std::string::npos) << allowed;
        EXPECT_EQ(allowed.find("RESIZE"), std::string::npos) << allowed;
    }
    GetParam().Send(session, cloning);

    // Until the window goes the data stay as they were; once it has gone
    // the transceiver has nothing more to send. A title read before the
    // window is seen still there was read while it was shown.
    bool replacedWhileShown = false;
    E2eSession::WaitUntil(
        [&] {
            const std::string title = session.WindowTitle(main);
            if (Gone(session, cloning))
                return true;
            replacedWhileShown = replacedWhileShown || title != named;
            return false;
        },
        60000);
    const long sentWhenGone = radio.Stats().SentBytes;
    ASSERT_TRUE(Gone(session, cloning)) << "the read never ended";
    EXPECT_FALSE(replacedWhileShown);
    EXPECT_TRUE(e2e::WaitForTitle(session, main, "Untitled - Mavrel")) << session.WindowTitle(main);
    EXPECT_EQ(radio.Stats().Reads, 1);
    EXPECT_EQ(radio.Stats().SentBytes, sentWhenGone) << "the window went before the read ended";
    EXPECT_TRUE(session.FindWindows("^Mavrel$").empty()) << "a clone error came\n" << session.DescribeWindows();
    EXPECT_FALSE(session.SanitizerReported()) << session.ProgramOutput();
}

INSTANTIATE_TEST_SUITE_P(
    Read, CloningWindow,
    ::testing::Values(CloseGesture{"WindowManagerClose", true, WindowManagerClose},
                      CloseGesture{"CloseButton", true, CloseButtonClick},
                      CloseGesture{"AltF4UnderWindowManager", true, e2e::AltF4},
                      CloseGesture{"AltF4", false, e2e::AltF4}),
    [](const auto& info) { return std::string(info.param.Name); });

// openbox offers a minimise box whatever the window says; a click on the
// disabled main window brings the Cloning window back.
TEST(CloningWindow, MinimisedComesBackOnAClickOnTheMainWindow)
{
    SimTransceiver radio;
    std::string error;
    ASSERT_TRUE(radio.Start(&error)) << error;
    E2eSession session(WithRadio(radio, true));
    ASSERT_TRUE(session.Start()) << session.Error();
    const std::string main = session.MainWindow();
    session.Key(main, {"alt+c", "r"});
    const std::string cloning = session.WaitForWindow("^Cloning$");
    ASSERT_FALSE(cloning.empty()) << session.DescribeWindows();
    session.Tool({"xdotool", "windowminimize", "--sync", cloning});
    ASSERT_TRUE(WaitUntilGone(session, cloning)) << "the window did not go to its icon";
    const Geometry client = session.WindowGeometry(main);
    session.Click(main, client.Width * 3 / 4, client.Height * 3 / 4);
    EXPECT_FALSE(session.WaitForWindow("^Cloning$").empty()) << "the Cloning window stayed an icon";
    EXPECT_TRUE(e2e::WaitForFocus(session, cloning));
    // The read went on meanwhile, and ends as a read ends.
    EXPECT_TRUE(WaitUntilGone(session, cloning, 60000));
    EXPECT_EQ(radio.Stats().Reads, 1);
    EXPECT_FALSE(session.SanitizerReported()) << session.ProgramOutput();
}

// ---------------------------------------------------------------------------
// The printing dialog: no caption boxes, fixed, and it has the keys, so Esc
// presses its Cancel button.

struct Run {
    const char* Name;
    bool WindowManager;
};

void PrintTo(const Run& run, std::ostream* out)
{
    *out << run.Name;
}

// The pages of a PDF file; 0 when there is none.
int Pages(const E2eSession& session, const fs::path& file)
{
    std::error_code ignored;
    if (!fs::exists(file, ignored))
        return 0;
    const std::string info = session.Tool({"pdfinfo", file.string()}).Output;
    const size_t at = info.find("Pages:");
    return at == std::string::npos ? 0 : std::atoi(info.c_str() + at + 6);
}

// File > Print > All to the PDF file proposed; the printing dialog, once it shows.
std::string StartPrintAll(const E2eSession& session, std::string& why)
{
    session.Key(session.MainWindow(), {"alt+f", "p", "a"});
    const std::string box = session.WaitForWindow("^Mavrel$");  // no printer is installed
    if (box.empty())
        return why = "no no-printer box came", std::string();
    session.Key(box, {"Return"});
    const std::string setup = session.WaitForWindow("^Print$");
    if (setup.empty())
        return why = "no print dialog came", std::string();
    session.Key(setup, {"Return"});
    const std::string printing = WaitForNewWindow(session, "^Print$", {setup});
    if (printing.empty())
        why = "no printing dialog came";
    return printing;
}

class PrintingDialog : public ::testing::TestWithParam<Run> {};

TEST_P(PrintingDialog, HasNoCaptionBoxesAndEscCancelsThePrint)
{
    e2e::SessionOptions options;
    options.WindowManager = GetParam().WindowManager;
    E2eSession session(options);
    ASSERT_TRUE(session.Start()) << session.Error();
    std::string why;
    ASSERT_TRUE(e2e::OpenSettingsSheet(session, why)) << why;
    const fs::path pdf = fs::path(session.Folder()) / "Mavrel.pdf";

    // A whole run first, for the number of pages; its file is put aside.
    std::string printing = StartPrintAll(session, why);
    ASSERT_FALSE(printing.empty()) << why << "\n" << session.DescribeWindows();
    ASSERT_TRUE(WaitUntilGone(session, printing, 60000));
    int whole = 0;
    E2eSession::WaitUntil([&] { return (whole = Pages(session, pdf)) != 0; }, 10000, 100);
    ASSERT_GT(whole, 2);
    fs::rename(pdf, fs::path(session.Folder()) / "whole.pdf");

    printing = StartPrintAll(session, why);
    ASSERT_FALSE(printing.empty()) << why << "\n" << session.DescribeWindows();
    ExpectBorder(session, printing, "printing dialog", {false, false, false, false});
    const bool focused = e2e::WaitForFocus(session, printing);
    if (GetParam().WindowManager) {
        const std::string allowed = AllowedActions(session, printing);
        EXPECT_EQ(allowed.find("MAXIMIZE"), std::string::npos) << allowed;
    }
    EXPECT_TRUE(focused) << "the focus stayed on " << session.WindowTitle(session.FocusedWindow());
    session.KeyToFocus({"Escape"});
    ASSERT_TRUE(WaitUntilGone(session, printing, 60000));
    // A cancelled print leaves no file, or one with the pages drawn before.
    EXPECT_LT(Pages(session, pdf), whole) << "the print was not cancelled";
    EXPECT_FALSE(session.SanitizerReported()) << session.ProgramOutput();
}

INSTANTIATE_TEST_SUITE_P(Print, PrintingDialog,
                         ::testing::Values(Run{"WithoutWindowManager", false}, Run{"UnderWindowManager", true}),
                         [](const auto& info) { return std::string(info.param.Name); });

// ---------------------------------------------------------------------------
// A click on the main window while a dialog holds the program: the dialog
// comes forward with the keys, and Esc then closes it.

struct DialogCase {
    const char* Name;
    bool WindowManager;
    bool Radio;
    // Opens the dialog; its window, or empty.
    std::function<std::string(const E2eSession&)> Open;
};

void PrintTo(const DialogCase& c, std::ostream* out)
{
    *out << c.Name;
}

class ClickOnTheMainWindow : public ::testing::TestWithParam<DialogCase> {};

TEST_P(ClickOnTheMainWindow, GivesTheKeysBackToTheDialog)
{
    SimTransceiver radio;
    e2e::SessionOptions options;
    if (GetParam().Radio) {
        std::string error;
        ASSERT_TRUE(radio.Start(&error)) << error;
        options = WithRadio(radio, GetParam().WindowManager);
    }
    options.WindowManager = GetParam().WindowManager;
    E2eSession session(options);
    ASSERT_TRUE(session.Start()) << session.Error();
    const std::string main = session.MainWindow();
    const std::string dialog = GetParam().Open(session);
    ASSERT_FALSE(dialog.empty()) << session.DescribeWindows();
    ASSERT_TRUE(e2e::WaitForFocus(session, dialog)) << "the dialog never had the keys";

    const Geometry client = session.WindowGeometry(main);
    session.Click(main, client.Width * 3 / 4, client.Height * 3 / 4);
    // A window manager gives the main window the focus at once; the program
    // hands it back, or it never goes.
    E2eSession::WaitUntil([&] { return session.FocusedWindow() != dialog; }, 1500, 30);
    const bool back = e2e::WaitForFocus(session, dialog);
    EXPECT_TRUE(back) << "the keys went to " << session.WindowTitle(session.FocusedWindow());
    session.KeyToFocus({"Escape"});
    const bool closed = WaitUntilGone(session, dialog);
    if (!closed)
        session.Screenshot(std::string("ClickOnTheMainWindow_") + GetParam().Name);
    EXPECT_TRUE(closed) << "Esc did not close the dialog\n" << session.DescribeWindows();
    EXPECT_FALSE(session.SanitizerReported()) << session.ProgramOutput();
}

INSTANTIATE_TEST_SUITE_P(
    Dialogs, ClickOnTheMainWindow,
    ::testing::Values(DialogCase{"Information", false, true, e2e::OpenInformation},
                      DialogCase{"InformationUnderWindowManager", true, true, e2e::OpenInformation},
                      DialogCase{"About", false, false, e2e::OpenAboutBox},
                      DialogCase{"AboutUnderWindowManager", true, false, e2e::OpenAboutBox},
                      DialogCase{"ComPort", false, false, e2e::OpenComPortDialog},
                      DialogCase{"ComPortUnderWindowManager", true, false, e2e::OpenComPortDialog}),
    [](const auto& info) { return std::string(info.param.Name); });

// ---------------------------------------------------------------------------
// Alt+F4 without a window manager closes the window that has the keys, as a
// window manager's close does, and only that one.

struct AltF4Case {
    const char* Name;
    // Opens the window; its id, or empty with the reason in why.
    std::function<std::string(E2eSession&, std::string& why)> Open;
};

void PrintTo(const AltF4Case& c, std::ostream* out)
{
    *out << c.Name;
}

std::string OpenChooser(E2eSession& session, std::string& why)
{
    e2e::ChangeFontSizeTo150(session);
    return e2e::OpenValueChooser(session, why);
}

std::string OpenHelp(E2eSession& session, std::string& why)
{
    const std::string help = e2e::OpenHelpByF1(session);
    if (help.empty())
        why = "no help window came";
    return help;
}

class AltF4WithoutWindowManager : public ::testing::TestWithParam<AltF4Case> {};

TEST_P(AltF4WithoutWindowManager, ClosesTheWindowWithTheKeys)
{
    E2eSession session;
    ASSERT_TRUE(session.Start()) << session.Error();
    std::string why;
    const std::string window = GetParam().Open(session, why);
    ASSERT_FALSE(window.empty()) << why << "\n" << session.DescribeWindows();
    ASSERT_TRUE(e2e::WaitForFocus(session, window)) << "the window never had the keys";
    session.KeyToFocus({"alt+F4"});
    EXPECT_TRUE(WaitUntilGone(session, window)) << session.DescribeWindows();
    // The main window stays.
    EXPECT_FALSE(Gone(session, session.MainWindow()));
    EXPECT_FALSE(session.SanitizerReported()) << session.ProgramOutput();
}

INSTANTIATE_TEST_SUITE_P(Windows, AltF4WithoutWindowManager,
                         ::testing::Values(AltF4Case{"ValueChooser", OpenChooser}, AltF4Case{"HelpWindow", OpenHelp}),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
