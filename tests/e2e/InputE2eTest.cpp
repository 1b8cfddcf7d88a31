// Mouse and keys as X11 brings them, where the toolkit alone would differ
// from what the user expects: the tree keeps its selected node, a right
// click in the value chooser takes nothing from it, and the wheel never
// leaves the in-place editor over another channel's cell.
#include "tests/e2e/E2eSession.h"
#include "tests/e2e/ProgramSteps.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using e2e::E2eSession;
using e2e::Geometry;
using e2e::ScreenImage;

// Where the sheet shows: the main window's right part, inside its frame.
Geometry SheetArea(const Geometry& client)
{
    return Geometry{client.X + client.Width * 3 / 10, client.Y + client.Height * 15 / 100, client.Width * 6 / 10,
                    client.Height * 65 / 100};
}

enum class Gesture { ClickBelowTheLastNode, CtrlClickOnTheSelectedNode };

struct TreeCase {
    const char* Name;
    Gesture What;
    bool WindowManager;
};

void PrintTo(const TreeCase& c, std::ostream* out)
{
    *out << c.Name;
}

class TreeSelection : public ::testing::TestWithParam<TreeCase> {};

// After the click the node is still selected, and the font-size change that
// follows builds its sheet again. The change comes after the click, so once
// its sheet is drawn the click has been handled too.
TEST_P(TreeSelection, StaysThroughTheClickAndTheNextCommandShowsItsSheet)
{
    e2e::SessionOptions options;
    options.WindowManager = GetParam().WindowManager;
    E2eSession session(options);
    ASSERT_TRUE(session.Start()) << session.Error();
    const std::string window = session.MainWindow();
    const std::string name = std::string("TreeSelection_") + GetParam().Name;
    Geometry client, selected;
    ScreenImage start;
    const bool drawn = session.WaitForScreen(
        [&](const ScreenImage& screen) {
            client = session.WindowGeometry(window);
            selected = e2e::SelectedNode(screen, client);
            return selected.Height > 0 && screen.Colours(SheetArea(client)) > 4;
        },
        &start);
    const std::string startShot = drawn ? "" : session.KeepShot(start, name + "_start");
    ASSERT_GT(selected.Height, 0) << "no selected node in the tree; see " << startShot;
    const Geometry sheet = SheetArea(client);
    ASSERT_GT(start.Colours(sheet), 4) << "no sheet at the start; see " << startShot;

    if (GetParam().What == Gesture::ClickBelowTheLastNode)
        session.Click(window, 100, client.Height * 85 / 100);
    else
        session.Tool({"xdotool", "mousemove", "--window", window, "100",
                      std::to_string(selected.Y + selected.Height / 2 - client.Y),
                      "keydown", "ctrl", "click", "1", "keyup", "ctrl"});

    // View > Font Size > 150%: the sheet goes and is built again at once, larger.
    session.Key(window, {"alt+v", "s", "5"});
    const uint64_t before = start.Signature(sheet);
    ScreenImage after;
    const bool rebuilt = session.WaitForScreen(
        [&](const ScreenImage& screen) { return screen.Colours(sheet) > 4 && screen.Signature(sheet) != before; },
        &after);
    const Geometry still = e2e::SelectedNode(after, client);
    const bool kept = still.Height > 0 && still.Y == selected.Y;
    const std::string shot = rebuilt && kept ? "" : session.KeepShot(after, name + "_after");
    EXPECT_TRUE(kept) << "the node lost its selection; see " << shot;
    EXPECT_TRUE(rebuilt) << "the sheet area stayed empty; see " << shot;
    EXPECT_FALSE(session.SanitizerReported()) << session.ProgramOutput();
}

INSTANTIATE_TEST_SUITE_P(
    Clicks, TreeSelection,
    ::testing::Values(TreeCase{"ClickBelowTheLastNode", Gesture::ClickBelowTheLastNode, false},
                      TreeCase{"CtrlClickOnTheSelectedNode", Gesture::CtrlClickOnTheSelectedNode, false},
                      TreeCase{"ClickBelowTheLastNodeUnderWindowManager", Gesture::ClickBelowTheLastNode, true},
                      TreeCase{"CtrlClickOnTheSelectedNodeUnderWindowManager", Gesture::CtrlClickOnTheSelectedNode,
                               true}),
    [](const auto& info) { return std::string(info.param.Name); });

constexpr int Channel4Record = 0x040;

// Typed into channel 1's name without Enter, then the wheel: the text is
// committed there before the cells move, so an Esc after it has nothing to
// cancel, and no other channel gets it.
TEST(WheelInEditor, CommitsTheTypedNameForTheChannelTypedIn)
{
    E2eSession session;
    ASSERT_TRUE(session.Start()) << session.Error();
    e2e::SheetDriver run(session, "WheelInEditor");
    ASSERT_TRUE(OpenBankZeroOnChannelOneName(run)) << run.Why;
    const std::string window = session.MainWindow();
    const Geometry client = session.WindowGeometry(window);
    const Geometry cell = run.Cell;
    session.KeyToFocus({"Return"});
    // The editor opens over the cell, without the cursor's highlight.
    ScreenImage screen;
    ASSERT_TRUE(session.WaitForScreen(
        [&](const ScreenImage& shot) { return e2e::Bounds(shot, cell, e2e::Highlighted).Width == 0; }, &screen))
        << "no editor opened; see " << session.KeepShot(screen, "WheelInEditor_editor");
    session.Tool({"xdotool", "type", "--delay", "30", "ABC"});
    ASSERT_TRUE(session.WaitForScreen([&](const ScreenImage& shot) { return shot.Colours(cell) > 4; }, &screen))
        << "the typed name did not show; see " << session.KeepShot(screen, "WheelInEditor_typed");
    const std::string typed = session.KeepShot(screen, "WheelInEditor_typed");
    session.Click(window, client.Width * 6 / 10, client.Height * 6 / 10, 5);  // one step down
    session.KeyToFocus({"Escape"});
    std::string why;
    const std::vector<std::string> lines = e2e::SaveAsAndRead(session, "wheel.zcf", why);
    ASSERT_FALSE(lines.empty()) << why;
    const std::string name = e2e::NameOf(e2e::Record(lines, e2e::Channel1Record));
    EXPECT_EQ(name, "ABC   ") << "shots: " << typed << " "
                              << (name == "ABC   " ? "" : session.Screenshot("WheelInEditor_saved"));
    EXPECT_EQ(e2e::NameOf(e2e::Record(lines, Channel4Record)), std::string(6, '\0'));  // still empty
    EXPECT_FALSE(session.SanitizerReported()) << session.ProgramOutput();
}

// The chooser of channel 1's Dup cell, open; its window, or empty with the reason in why.
std::string OpenDupChooser(const E2eSession& session, const std::string& name, std::string& why)
{
    e2e::SheetDriver run(session, name);
    if (!OpenBankZeroOnChannelOneName(run)) {
        why = run.Why;
        return std::string();
    }
    session.KeyToFocus({"Left", "Return"}, 150);
    const std::string chooser = e2e::WaitForChooser(session);
    if (chooser.empty())
        why = "no chooser came";
    return chooser;
}

enum class Then { Esc, LeftClickOnDuplex };

struct ChooserCase {
    const char* Name;
    Then After;
};

void PrintTo(const ChooserCase& c, std::ostream* out)
{
    *out << c.Name;
}

class ChooserRightClick : public ::testing::TestWithParam<ChooserCase> {};

TEST_P(ChooserRightClick, TakesNothingFromTheNextKeyOrClick)
{
    E2eSession session;
    ASSERT_TRUE(session.Start()) << session.Error();
    std::string why;
    const std::string chooser = OpenDupChooser(session, std::string("ChooserRightClick_") + GetParam().Name, why);
    ASSERT_FALSE(chooser.empty()) << why << "\n" << session.DescribeWindows();
    const Geometry list = session.WindowGeometry(chooser);
    ASSERT_GT(list.Height, 10);
    // The right button on the first entry ("Simplex"); the program takes
    // what follows in order, so the next key or click comes after it.
    session.Click(chooser, list.Width / 2, list.Height / 4, 3);
    if (GetParam().After == Then::Esc) {
        session.KeyToFocus({"Escape"});
        const bool closed = e2e::WaitForNoChooser(session);
        if (!closed)
            session.Screenshot(std::string("ChooserRightClick_") + GetParam().Name + "_open");
        EXPECT_TRUE(closed) << "Esc did not close the chooser\n" << session.DescribeWindows();
        if (!closed)
            session.KeyToFocus({"Escape"});
    } else {
        session.Click(chooser, list.Width / 2, list.Height * 3 / 4, 1);  // "Duplex"
        EXPECT_TRUE(e2e::WaitForNoChooser(session)) << session.DescribeWindows();
    }
    const std::vector<std::string> lines = e2e::SaveAsAndRead(session, "chooser.zcf", why);
    ASSERT_FALSE(lines.empty()) << why;
    const std::vector<int> record = e2e::Record(lines, e2e::Channel1Record);
    ASSERT_EQ(record.size(), 16u);
    const bool duplex = record[9] & 0x20;
    EXPECT_EQ(duplex, GetParam().After == Then::LeftClickOnDuplex);
    EXPECT_FALSE(session.SanitizerReported()) << session.ProgramOutput();
}

INSTANTIATE_TEST_SUITE_P(Chooser, ChooserRightClick,
                         ::testing::Values(ChooserCase{"EscClosesIt", Then::Esc},
                                           ChooserCase{"LeftClickChoosesTheEntry", Then::LeftClickOnDuplex}),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
