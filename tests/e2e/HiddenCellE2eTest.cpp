// Input never lands in a cell the user cannot see, with real X11 input, with
// and without a window manager: text typed into a name whose column a resize
// or the splitter has taken out of view, and a choice in a value chooser
// whose sheet the wheel or a resize would move away under it. Each check
// waits for what it looks for on the screen, and the data is read back from
// a saved file.
#include "tests/e2e/E2eSession.h"
#include "tests/e2e/ProgramSteps.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using e2e::Count;
using e2e::E2eSession;
using e2e::Geometry;
using e2e::Highlighted;
using e2e::ScreenImage;
using e2e::Sheet;
using e2e::SheetDriver;

// The green bands one column of the sheet crosses, top to bottom.
std::vector<Geometry> GreenBands(const ScreenImage& screen, const Geometry& column)
{
    std::vector<Geometry> bands;
    for (int y = column.Y; y < column.Y + column.Height; ++y)
        if (e2e::GroupHeaderColour(screen.At(column.X, y))) {
            if (!bands.empty() && bands.back().Y + bands.back().Height == y)
                ++bands.back().Height;
            else
                bands.push_back(Geometry{column.X, y, 1, 1});
        }
    return bands;
}

// From the name, two cells left: TX Inh, a narrow cell under the headers but not their last.
bool OnToTxInhibit(SheetDriver& run)
{
    return run.MoveCursor({"Left", "Left"}, [](const Sheet& sheet) {
        const int headersRight = sheet.Headers.X + sheet.Headers.Width;
        return sheet.Cursor.X > sheet.Headers.X && sheet.Cursor.X + sheet.Cursor.Width < headersRight - 20 &&
               sheet.Cursor.Width < 3 * sheet.Cursor.Height;
    }, "channel 1's TX Inh");
}

// The EXPERT sheet (the last node) with the cursor on Display Type, its first cell.
bool OpenExpertOnDisplayType(SheetDriver& run)
{
    if (!run.FocusTree())
        return false;
    Geometry firstBand;
    if (!run.OpenSheet({"Down", "Down", "Down", "Down", "Down"}, 5, [&](const ScreenImage& screen, const Sheet& sheet) {
            // Group headers down the sheet: Display, VFO, Memory, Recall, Others.
            const std::vector<Geometry> bands = GreenBands(screen, Geometry{sheet.Area.X + 6, sheet.Area.Y, 1,
                                                                            sheet.Area.Height});
            if (bands.size() < 4)
                return false;
            firstBand = bands.front();
            return true;
        }))
        return false;
    run.ClickGrid(firstBand.X, firstBand.Y + firstBand.Height / 2);  // "Display": no cursor there
    const auto displayType = [&](const Sheet& sheet) {
        return sheet.Cursor.Y > firstBand.Y + firstBand.Height - 2 &&
               sheet.Cursor.Y < firstBand.Y + 3 * firstBand.Height;
    };
    return run.MoveCursor({}, displayType, "Display Type");
}

bool ResizeMainWindow(SheetDriver& run, int width, int height)
{
    const std::string window = run.S.MainWindow();
    Geometry now;
    int polls = 0;
    // Asked again while it has not taken the size: right after its start the
    // program fits the window to its frame once, which may undo a resize
    // that came before.
    if (E2eSession::WaitUntil(
            [&] {
                if (polls++ % 20 == 0)
                    run.S.Tool({"xdotool", "windowsize", "--sync", window, std::to_string(width),
                                std::to_string(height)});
                now = run.Client();
                return now.Width == width && now.Height == height;
            },
            E2eSession::StateTimeoutMs, 100))
        return true;
    run.Last = run.S.GrabScreen();
    return run.Fail("the window stayed " + e2e::Describe(now), "resize");
}

// The splitter dragged with the mouse, in a few steps, to x on the screen.
bool DragSplitter(SheetDriver& run, int to)
{
    const Geometry client = run.Client();
    const std::string window = run.S.MainWindow();
    const int y = client.Height / 2, from = run.Splitter + 1 - client.X;
    run.S.Tool({"xdotool", "mousemove", "--window", window, std::to_string(from), std::to_string(y), "mousedown", "1"});
    for (int step = 1; step <= 4; ++step)
        run.S.Tool({"xdotool", "mousemove", "--window", window,
                    std::to_string(from + (to - client.X - from) * step / 4), std::to_string(y)});
    run.S.Tool({"xdotool", "mouseup", "1"});
    int splitter = -1;
    if (!run.S.WaitForScreen(
            [&](const ScreenImage& screen) {
                splitter = e2e::SplitterX(screen, run.Client());
                return std::abs(splitter - to) <= 3;
            },
            &run.Last))
        return run.Fail("the splitter is at " + std::to_string(splitter) + ", not " + std::to_string(to), "splitter");
    run.Splitter = splitter;
    return true;
}

constexpr int CommonSettings = 0xE40;  // Display Type is its byte 6
constexpr int TxInhibitBit = 0x40;     // in a channel record's byte 9

// The editor open over the cursor cell: white where the highlight was.
bool EditorOpen(const ScreenImage& screen, const Geometry& cell)
{
    return Count(screen, cell, Highlighted) == 0 &&
           e2e::White(screen.At(cell.X + cell.Width * 3 / 4, cell.Y + cell.Height / 2));
}

enum class Hide { WindowResize, SplitterDrag };

struct HideCase {
    const char* Name;
    Hide How;
    bool WindowManager;
};

void PrintTo(const HideCase& c, std::ostream* out)
{
    *out << c.Name;
}

class HiddenNameCell : public ::testing::TestWithParam<HideCase> {};

// Typed "AB" into channel 1's name, the column goes out of view, "ZZ" and
// Enter are typed, the column comes back: the name is "AB".
TEST_P(HiddenNameCell, KeepsWhatWasTypedWhileInViewAndNothingAfter)
{
    e2e::SessionOptions options;
    options.WindowManager = GetParam().WindowManager;
    E2eSession session(options);
    ASSERT_TRUE(session.Start()) << session.Error();
    SheetDriver run(session, std::string("HiddenNameCell_") + GetParam().Name);
    ASSERT_TRUE(OpenBankZeroOnChannelOneName(run)) << run.Why;
    const Geometry name = run.Cell;

    session.KeyToFocus({"Return"});
    ScreenImage screen;
    ASSERT_TRUE(session.WaitForScreen([&](const ScreenImage& shot) { return EditorOpen(shot, name); }, &screen))
        << "no editor over the name; see " << run.Keep(screen, "editor");
    session.Tool({"xdotool", "type", "--delay", "30", "AB"});
    ASSERT_TRUE(session.WaitForScreen([&](const ScreenImage& shot) { return Count(shot, name, e2e::Dark) > 20; },
                                      &screen))
        << "no typed text; see " << run.Keep(screen, "typed");

    const Geometry client = run.Client();
    const int splitter = run.Splitter;
    if (GetParam().How == Hide::WindowResize) {
        ASSERT_GT(name.X, client.X + 400);
        ASSERT_TRUE(ResizeMainWindow(run, 400, client.Height)) << run.Why;
    } else {
        // Far enough that the name's column goes past the window's right edge.
        const int to = splitter + (client.X + client.Width - name.X) + 20;
        ASSERT_LT(to, client.X + client.Width - 40);
        ASSERT_TRUE(DragSplitter(run, to)) << run.Why;
    }
    const std::string hidden = run.Keep(session.GrabScreen(), "hidden");
    session.Tool({"xdotool", "type", "--delay", "30", "ZZ"});
    session.KeyToFocus({"Return"});
    if (GetParam().How == Hide::WindowResize)
        ASSERT_TRUE(ResizeMainWindow(run, client.Width, client.Height)) << run.Why;
    else
        ASSERT_TRUE(DragSplitter(run, splitter)) << run.Why;

    const std::vector<std::string> lines = e2e::SaveAsAndRead(session, "hidden.zcf", run.Why);
    ASSERT_FALSE(lines.empty()) << run.Why;
    EXPECT_EQ(e2e::NameOf(e2e::Record(lines, e2e::Channel1Record)), "AB    ") << "shot with the name out of view: " << hidden;
    EXPECT_FALSE(session.SanitizerReported()) << session.ProgramOutput();
}

INSTANTIATE_TEST_SUITE_P(
    Ways, HiddenNameCell,
    ::testing::Values(HideCase{"WindowResize", Hide::WindowResize, false},
                      HideCase{"SplitterDrag", Hide::SplitterDrag, false},
                      HideCase{"WindowResizeUnderWindowManager", Hide::WindowResize, true},
                      HideCase{"SplitterDragUnderWindowManager", Hide::SplitterDrag, true}),
    [](const auto& info) { return std::string(info.param.Name); });

enum class ListCell { BankTxInhibit, ExpertDisplayType };
enum class Then { Wheel, WindowResize };

struct ChooserCase {
    const char* Name;
    ListCell Opener;
    Then What;
    bool WindowManager;
};

void PrintTo(const ChooserCase& c, std::ostream* out)
{
    *out << c.Name;
}

class ChooserOverSheet : public ::testing::TestWithParam<ChooserCase> {};

// With the chooser open, the wheel turned over the sheet leaves the sheet in
// place and the choice lands in the cell in view; a resize of the window
// closes the chooser and nothing is chosen.
TEST_P(ChooserOverSheet, NeverChoosesForACellOutOfView)
{
    const ChooserCase& c = GetParam();
    e2e::SessionOptions options;
    options.WindowManager = c.WindowManager;
    if (c.Opener == ListCell::ExpertDisplayType)
        options.Arguments = {"/expert"};
    E2eSession session(options);
    ASSERT_TRUE(session.Start()) << session.Error();
    SheetDriver run(session, std::string("ChooserOverSheet_") + c.Name);
    const Geometry start = run.Client();
    if (c.Opener == ListCell::BankTxInhibit) {
        // Lower than the channels: channel 1's row could scroll away.
        ASSERT_TRUE(ResizeMainWindow(run, start.Width, 400)) << run.Why;
        ASSERT_TRUE(OpenBankZeroOnChannelOneName(run)) << run.Why;
        ASSERT_TRUE(OnToTxInhibit(run)) << run.Why;
    } else {
        ASSERT_TRUE(OpenExpertOnDisplayType(run)) << run.Why;
    }
    const Geometry cell = run.Cell;
    const Geometry client = run.Client();

    session.KeyToFocus({"Return"});
    const std::string chooser = e2e::WaitForChooser(session);
    ASSERT_FALSE(chooser.empty()) << "no chooser\n" << session.DescribeWindows();
    const Geometry list = session.WindowGeometry(chooser);

    if (c.What == Then::Wheel) {
        // The sheet left of the cell: the chooser hangs right of the cell's left edge.
        const Geometry left{run.Current.Area.X, client.Y, cell.X - run.Current.Area.X - 2, client.Height * 3 / 4};
        uint64_t sheetBefore = 0, listBefore = 0;
        ScreenImage screen;
        ASSERT_TRUE(session.WaitForScreen(
            [&](const ScreenImage& before) {
                sheetBefore = before.Signature(left);
                listBefore = before.Signature(list);
                return Count(before, list, Highlighted) > 0;  // the chooser drawn, its cursor on an entry
            },
            &screen))
            << "the chooser shows no entry; see " << run.Keep(screen, "chooser");
        session.Tool({"xdotool", "mousemove", "--window", session.MainWindow(),
                      std::to_string(left.X + left.Width / 2 - client.X), std::to_string(client.Height * 2 / 3),
                      "click", "--repeat", "3", "--delay", "60", "5"});
        // The next entry: once the chooser shows it, the wheel before it has been handled too.
        session.KeyToFocus({"Down"});
        ASSERT_TRUE(session.WaitForScreen([&](const ScreenImage& after) { return after.Signature(list) != listBefore; },
                                          &screen))
            << "the chooser did not take the Down key; see " << run.Keep(screen, "wheeled") << "\n"
            << session.DescribeWindows();
        const ScreenImage after = session.GrabScreen();
        EXPECT_TRUE(!after.Empty() && after.Signature(left) == sheetBefore)
            << "the sheet scrolled under the chooser; see " << run.Keep(after, "wheeled");
        session.KeyToFocus({"Return"});
        EXPECT_TRUE(e2e::WaitForNoChooser(session)) << "the choice did not close the chooser";
    } else {
        ASSERT_GT(cell.X, client.X + 400);
        ASSERT_TRUE(ResizeMainWindow(run, 400, client.Height)) << run.Why;
        const bool closed = e2e::WaitForNoChooser(session);
        EXPECT_TRUE(closed) << "the chooser stayed open over a cell out of view; see "
                            << run.Keep(session.GrabScreen(), "resized");
        if (!closed) {
            session.KeyToFocus({"Down", "Return"});  // what the user would choose in it
            e2e::WaitForNoChooser(session);
        }
        ASSERT_TRUE(ResizeMainWindow(run, client.Width, client.Height)) << run.Why;
    }

    const std::vector<std::string> lines = e2e::SaveAsAndRead(session, "chooser.zcf", run.Why);
    ASSERT_FALSE(lines.empty()) << run.Why;
    if (c.Opener == ListCell::BankTxInhibit) {
        const std::vector<int> record = e2e::Record(lines, e2e::Channel1Record);
        ASSERT_EQ(record.size(), 16u);
        // Chosen in view: TX Inhibit, the entry after the present one. Closed by the resize: still enabled.
        EXPECT_EQ(record[9] & TxInhibitBit, c.What == Then::Wheel ? TxInhibitBit : 0);
    } else {
        const std::vector<int> record = e2e::Record(lines, CommonSettings);
        ASSERT_EQ(record.size(), 16u);
        EXPECT_EQ(record[6], 0);  // Frequency: the entry after Memory Name, round the end of the list
    }
    EXPECT_FALSE(session.SanitizerReported()) << session.ProgramOutput();
}

INSTANTIATE_TEST_SUITE_P(
    Ways, ChooserOverSheet,
    ::testing::Values(ChooserCase{"WheelOverBankSheet", ListCell::BankTxInhibit, Then::Wheel, false},
                      ChooserCase{"WheelOverExpertSheet", ListCell::ExpertDisplayType, Then::Wheel, false},
                      ChooserCase{"WindowResize", ListCell::BankTxInhibit, Then::WindowResize, false},
                      ChooserCase{"WheelOverBankSheetUnderWindowManager", ListCell::BankTxInhibit, Then::Wheel, true},
                      ChooserCase{"WheelOverExpertSheetUnderWindowManager", ListCell::ExpertDisplayType, Then::Wheel,
                                  true},
                      ChooserCase{"WindowResizeUnderWindowManager", ListCell::BankTxInhibit, Then::WindowResize, true}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
