// Mouse and keys as X11 brings them, where the toolkit alone would differ
// from what the user expects: the tree keeps its selected node, a right
// click in the value chooser takes nothing from it, and the wheel never
// leaves the in-place editor over another channel's cell.
#include "tests/e2e/E2eSession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

using e2e::Colour;
using e2e::E2eSession;
using e2e::Geometry;
using e2e::ScreenImage;

// The program's visible windows whose title (as the window list shows it)
// matches, waiting up to timeoutMs for one (or, with gone, for none).
std::string WindowTitled(const E2eSession& session, const std::string& pattern,
                         int timeoutMs = E2eSession::StateTimeoutMs, bool gone = false)
{
    const std::regex title(pattern, std::regex::icase);
    std::string found;
    E2eSession::WaitUntil(
        [&] {
            std::istringstream windows(session
                                           .Tool({"xdotool", "search", "--all", "--onlyvisible", "--pid",
                                                  std::to_string(session.ProgramPid()), "--classname", "."})
                                           .Output);
            found.clear();
            for (std::string window; found.empty() && std::getline(windows, window);)
                if (!window.empty() && std::regex_search(session.WindowTitle(window), title))
                    found = window;
            return found.empty() == gone;
        },
        timeoutMs);
    return found;
}

// The selection's highlight: a strong blue, in the tree and on the grid's cursor.
bool Highlighted(const Colour& c)
{
    return c.B > 150 && c.R < 120 && c.B - c.R > 80;
}

// The colour of the grid's channel numbers.
bool ChannelNumberColour(const Colour& c)
{
    return c.R > 100 && c.G > 100 && c.B < 60;
}

// The screen rows of the tree's highlighted node in a column of the tree.
struct Band {
    int Top = -1, Bottom = -1;
    bool Found() const { return Top >= 0; }
    int Middle() const { return (Top + Bottom) / 2; }
    int Height() const { return Bottom - Top + 1; }
};

Band HighlightedBand(const ScreenImage& screen, int x, int y, int height)
{
    Band band;
    for (int i = y; i < y + height; ++i)
        if (Highlighted(screen.At(x, i))) {
            if (!band.Found())
                band.Top = i;
            band.Bottom = i;
        } else if (band.Found()) {
            break;
        }
    return band;
}

// The smallest rectangle that holds every highlighted pixel of the area; empty when there is none.
Geometry HighlightedBox(const ScreenImage& screen, const Geometry& area)
{
    int left = area.X + area.Width, right = -1, top = area.Y + area.Height, bottom = -1;
    for (int y = area.Y; y < area.Y + area.Height; ++y)
        for (int x = area.X; x < area.X + area.Width; ++x)
            if (Highlighted(screen.At(x, y))) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    return right < 0 ? Geometry{} : Geometry{left, top, right - left + 1, bottom - top + 1};
}

// Where the sheet shows: the main window's right part, inside its frame.
Geometry SheetArea(const Geometry& client)
{
    return Geometry{client.X + client.Width * 3 / 10, client.Y + client.Height * 15 / 100, client.Width * 6 / 10,
                    client.Height * 65 / 100};
}

// The tree lies in the main window's left part; its nodes start near the top.
int TreeColumn(const Geometry& client)
{
    return client.X + 150;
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
    Geometry client;
    Band selected;
    ScreenImage start;
    const bool drawn = session.WaitForScreen(
        [&](const ScreenImage& screen) {
            client = session.WindowGeometry(window);
            selected = HighlightedBand(screen, TreeColumn(client), client.Y, client.Height / 2);
            return selected.Found() && screen.Colours(SheetArea(client)) > 4;
        },
        &start);
    const std::string startShot = drawn ? "" : session.KeepShot(start, name + "_start");
    ASSERT_TRUE(selected.Found()) << "no selected node in the tree; see " << startShot;
    const Geometry sheet = SheetArea(client);
    ASSERT_GT(start.Colours(sheet), 4) << "no sheet at the start; see " << startShot;

    if (GetParam().What == Gesture::ClickBelowTheLastNode)
        session.Click(window, 100, client.Height * 85 / 100);
    else
        session.Tool({"xdotool", "mousemove", "--window", window, "100", std::to_string(selected.Middle() - client.Y),
                      "keydown", "ctrl", "click", "1", "keyup", "ctrl"});

    // View > Font Size > 150%: the sheet goes and is built again at once, larger.
    session.Key(window, {"alt+v", "s", "5"});
    const uint64_t before = start.Signature(sheet);
    ScreenImage after;
    const bool rebuilt = session.WaitForScreen(
        [&](const ScreenImage& screen) { return screen.Colours(sheet) > 4 && screen.Signature(sheet) != before; },
        &after);
    const Band still = HighlightedBand(after, TreeColumn(client), client.Y, client.Height / 2);
    const std::string shot = rebuilt && still.Top == selected.Top ? "" : session.KeepShot(after, name + "_after");
    EXPECT_TRUE(still.Found() && still.Top == selected.Top) << "the node lost its selection; see " << shot;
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

// The memory-channel sheet of bank 0 with the cursor on channel 1's name,
// by the keys and clicks a user would use; the screen then, in *screen.
// False, with the reason in why, when a step did not show.
bool OpenBankZeroOnChannelOneName(E2eSession& session, const std::string& name, ScreenImage& screen,
                                  std::string& why)
{
    const std::string window = session.MainWindow();
    Geometry client;
    Band top;
    if (!session.WaitForScreen(
            [&](const ScreenImage& shot) {
                client = session.WindowGeometry(window);
                top = HighlightedBand(shot, TreeColumn(client), client.Y, client.Height / 2);
                return top.Found();
            },
            &screen)) {
        why = "no selected node in the tree; see " + session.KeepShot(screen, name + "_start");
        return false;
    }
    session.Click(window, 100, top.Middle() - client.Y);  // the tree takes the keys
    // Memory CH, opened; Bank Name; bank 0, three nodes below the top one.
    session.Key(window, {"Down", "Right", "Down", "Down"}, 120);
    const int numbersX = 215, numbersY = client.Height * 6 / 10;  // on the grid's channel numbers
    if (!session.WaitForScreen(
            [&](const ScreenImage& shot) {
                const Band node = HighlightedBand(shot, TreeColumn(client), client.Y, client.Height / 2);
                return node.Found() && std::abs(node.Top - (top.Top + 3 * top.Height())) <= 2 &&
                       ChannelNumberColour(shot.At(client.X + numbersX, client.Y + numbersY));
            },
            &screen)) {
        why = "bank 0's sheet did not show; see " + session.KeepShot(screen, name + "_bank");
        return false;
    }
    // A click on the channel numbers gives the grid the keys without moving its cursor.
    session.Click(window, numbersX, numbersY);
    // Channel 1 (in use in the new data); its last column (the tag), then the name.
    std::vector<std::string> keys = {"Down"};
    for (int i = 0; i < 10; ++i)
        keys.push_back("Right");
    keys.push_back("Left");
    session.KeyToFocus(keys, 40);
    // The name column is the grid's widest.
    const Geometry sheet = SheetArea(client);
    if (!session.WaitForScreen([&](const ScreenImage& shot) { return HighlightedBox(shot, sheet).Width > 95; },
                               &screen)) {
        why = "the cursor did not come to the name; see " + session.KeepShot(screen, name + "_cursor");
        return false;
    }
    return true;
}

// File > Save As to a file of the session's folder; its lines.
std::vector<std::string> SaveAs(E2eSession& session, const std::string& fileName)
{
    session.Key(session.MainWindow(), {"alt+f", "a"}, 150);
    const std::string dialog = WindowTitled(session, "^Save As$");
    if (dialog.empty())
        return {};
    session.Activate(dialog);
    const std::string path = session.Folder() + "/" + fileName;
    session.KeyToFocus({"ctrl+a"});
    session.Tool({"xdotool", "type", "--delay", "20", path}, 30000);
    session.KeyToFocus({"Return"});
    WindowTitled(session, "^Save As$", E2eSession::StateTimeoutMs, true);
    std::vector<std::string> lines;
    E2eSession::WaitUntil([&] {
        std::ifstream file(path);
        for (std::string line; std::getline(file, line);) {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            lines.push_back(line);
        }
        return !lines.empty();
    });
    return lines;
}

// The bytes of one 16-byte record of the data file, from its data line.
std::vector<int> Record(const std::vector<std::string>& lines, int address)
{
    char head[8];
    std::snprintf(head, sizeof head, "%04X10", address);
    for (const std::string& line : lines)
        if (line.rfind(head, 0) == 0 && line.size() >= 6 + 32) {
            std::vector<int> bytes;
            for (int i = 0; i < 16; ++i)
                bytes.push_back(int(std::strtol(line.substr(size_t(6 + 2 * i), 2).c_str(), nullptr, 16)));
            return bytes;
        }
    return {};
}

std::string NameOf(const std::vector<int>& record)
{
    std::string name;
    for (size_t i = 10; i < 16 && i < record.size(); ++i)
        name += char(record[i]);
    return name;
}

constexpr int Channel1 = 0x010;  // channel 1's record
constexpr int Channel4 = 0x040;

// Typed into channel 1's name without Enter, then the wheel: the text is
// committed there before the cells move, so an Esc after it has nothing to
// cancel, and no other channel gets it.
TEST(WheelInEditor, CommitsTheTypedNameForTheChannelTypedIn)
{
    E2eSession session;
    ASSERT_TRUE(session.Start()) << session.Error();
    ScreenImage screen;
    std::string why;
    ASSERT_TRUE(OpenBankZeroOnChannelOneName(session, "WheelInEditor", screen, why))
        << why << "\n" << session.DescribeWindows();
    const std::string window = session.MainWindow();
    const Geometry client = session.WindowGeometry(window);
    const Geometry cell = HighlightedBox(screen, SheetArea(client));
    session.KeyToFocus({"Return"});
    // The editor opens over the cell, without the cursor's highlight.
    ASSERT_TRUE(session.WaitForScreen([&](const ScreenImage& shot) { return HighlightedBox(shot, cell).Width == 0; },
                                      &screen))
        << "no editor opened; see " << session.KeepShot(screen, "WheelInEditor_editor");
    session.Tool({"xdotool", "type", "--delay", "30", "ABC"});
    ASSERT_TRUE(session.WaitForScreen([&](const ScreenImage& shot) { return shot.Colours(cell) > 4; }, &screen))
        << "the typed name did not show; see " << session.KeepShot(screen, "WheelInEditor_typed");
    const std::string typed = session.KeepShot(screen, "WheelInEditor_typed");
    session.Click(window, client.Width * 6 / 10, client.Height * 6 / 10, 5);  // one step down
    session.KeyToFocus({"Escape"});
    const std::vector<std::string> lines = SaveAs(session, "wheel.zcf");
    ASSERT_FALSE(lines.empty()) << session.DescribeWindows();
    const std::string name = NameOf(Record(lines, Channel1));
    EXPECT_EQ(name, "ABC   ") << "shots: " << typed << " "
                              << (name == "ABC   " ? "" : session.Screenshot("WheelInEditor_saved"));
    EXPECT_EQ(NameOf(Record(lines, Channel4)), std::string(6, '\0'));  // still empty
    EXPECT_FALSE(session.SanitizerReported()) << session.ProgramOutput();
}

// The chooser of channel 1's Dup cell, open; its window, or empty with the reason in why.
std::string OpenDupChooser(E2eSession& session, const std::string& name, std::string& why)
{
    ScreenImage screen;
    if (!OpenBankZeroOnChannelOneName(session, name, screen, why))
        return std::string();
    session.KeyToFocus({"Left", "Return"}, 150);
    const std::string chooser = WindowTitled(session, "^mavrel$");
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
        const bool closed = WindowTitled(session, "^mavrel$", E2eSession::StateTimeoutMs, true).empty();
        if (!closed)
            session.Screenshot(std::string("ChooserRightClick_") + GetParam().Name + "_open");
        EXPECT_TRUE(closed) << "Esc did not close the chooser\n" << session.DescribeWindows();
        if (!closed)
            session.KeyToFocus({"Escape"});
    } else {
        session.Click(chooser, list.Width / 2, list.Height * 3 / 4, 1);  // "Duplex"
        EXPECT_TRUE(WindowTitled(session, "^mavrel$", E2eSession::StateTimeoutMs, true).empty())
            << session.DescribeWindows();
    }
    const std::vector<std::string> lines = SaveAs(session, "chooser.zcf");
    ASSERT_FALSE(lines.empty()) << session.DescribeWindows();
    const std::vector<int> record = Record(lines, Channel1);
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
