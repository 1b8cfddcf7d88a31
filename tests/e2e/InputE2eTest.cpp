// Mouse and keys as X11 brings them, where the toolkit alone would differ
// from what the user expects: the tree keeps its selected node, a right
// click in the value chooser takes nothing from it, and the wheel never
// leaves the in-place editor over another channel's cell.
#include "tests/e2e/E2eSession.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using e2e::E2eSession;
using e2e::Geometry;

struct Rgb {
    int R = -1, G = -1, B = -1;
};

void Pause(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// The program's visible windows whose title (as the window list shows it)
// matches, waiting up to timeoutMs for one (or, with gone, for none).
std::string WindowTitled(const E2eSession& session, const std::string& pattern, int timeoutMs, bool gone = false)
{
    const std::regex title(pattern, std::regex::icase);
    for (int waited = 0;; waited += 50) {
        std::istringstream windows(session
                                       .Tool({"xdotool", "search", "--all", "--onlyvisible", "--pid",
                                              std::to_string(session.ProgramPid()), "--classname", "."})
                                       .Output);
        std::string found;
        for (std::string window; found.empty() && std::getline(windows, window);)
            if (!window.empty() && std::regex_search(session.WindowTitle(window), title))
                found = window;
        if (found.empty() == gone || waited >= timeoutMs)
            return found;
        Pause(50);
    }
}

// The colours of a screen column from y on, one per pixel, read from a shot.
std::vector<Rgb> Column(const E2eSession& session, const std::string& shot, int x, int y, int height)
{
    const std::string crop = "1x" + std::to_string(height) + "+" + std::to_string(x) + "+" + std::to_string(y);
    std::istringstream lines(session.Tool({"convert", shot, "-crop", crop, "+repage", "-depth", "8", "txt:-"}).Output);
    std::vector<Rgb> column(static_cast<size_t>(height));
    for (std::string line; std::getline(lines, line);) {
        // "0,12: (48,140,198) #308CC6 srgb(48,140,198)"
        int cx = 0, cy = 0;
        Rgb colour;
        if (std::sscanf(line.c_str(), "%d,%d: (%d,%d,%d", &cx, &cy, &colour.R, &colour.G, &colour.B) == 5 && cy >= 0 &&
            cy < height)
            column[size_t(cy)] = colour;
    }
    return column;
}

// The selection's highlight: a strong blue on the light tree.
bool Highlighted(const Rgb& c)
{
    return c.B > 150 && c.R < 120 && c.B - c.R > 80;
}

// The screen rows of the tree's highlighted node in a column of the tree.
struct Band {
    int Top = -1, Bottom = -1;
    bool Found() const { return Top >= 0; }
    int Middle() const { return (Top + Bottom) / 2; }
};

Band HighlightedBand(const E2eSession& session, const std::string& shot, int x, int y, int height)
{
    Band band;
    const std::vector<Rgb> column = Column(session, shot, x, y, height);
    for (int i = 0; i < height; ++i)
        if (Highlighted(column[size_t(i)])) {
            if (!band.Found())
                band.Top = y + i;
            band.Bottom = y + i;
        } else if (band.Found()) {
            break;
        }
    return band;
}

// How many colours an area of the screen shows: one or two when it is empty.
int Colours(const E2eSession& session, const std::string& shot, int x, int y, int width, int height)
{
    const std::string crop =
        std::to_string(width) + "x" + std::to_string(height) + "+" + std::to_string(x) + "+" + std::to_string(y);
    return std::atoi(session.Tool({"convert", shot, "-crop", crop, "+repage", "-format", "%k", "info:"}).Output.c_str());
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
// follows builds its sheet again.
TEST_P(TreeSelection, StaysThroughTheClickAndTheNextCommandShowsItsSheet)
{
    e2e::SessionOptions options;
    options.WindowManager = GetParam().WindowManager;
    E2eSession session(options);
    ASSERT_TRUE(session.Start()) << session.Error();
    const std::string window = session.MainWindow();
    const std::string name = std::string("TreeSelection_") + GetParam().Name;
    Pause(300);
    const Geometry client = session.WindowGeometry(window);
    std::string shot = session.Screenshot(name + "_start");
    const Band selected = HighlightedBand(session, shot, TreeColumn(client), client.Y, client.Height / 2);
    ASSERT_TRUE(selected.Found()) << "no selected node in the tree";
    const Geometry sheet = SheetArea(client);
    ASSERT_GT(Colours(session, shot, sheet.X, sheet.Y, sheet.Width, sheet.Height), 4) << "no sheet at the start";

    if (GetParam().What == Gesture::ClickBelowTheLastNode)
        session.Click(window, 100, client.Height * 85 / 100);
    else
        session.Tool({"xdotool", "mousemove", "--window", window, "100", std::to_string(selected.Middle() - client.Y),
                      "keydown", "ctrl", "click", "1", "keyup", "ctrl"});
    Pause(300);
    shot = session.Screenshot(name + "_clicked");
    const Band after = HighlightedBand(session, shot, TreeColumn(client), client.Y, client.Height / 2);
    EXPECT_TRUE(after.Found() && after.Top == selected.Top) << "the node lost its selection; see " << shot;

    // View > Font Size > 150%: the sheet goes and is built again at once.
    session.Key(window, {"alt+v", "s", "5"});
    int colours = 0;
    for (int i = 0; i < 30 && colours <= 4; ++i) {
        Pause(100);
        shot = session.Screenshot(name + "_rebuilt");
        colours = Colours(session, shot, sheet.X, sheet.Y, sheet.Width, sheet.Height);
    }
    EXPECT_GT(colours, 4) << "the sheet area stayed empty; see " << shot;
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
// by the keys and clicks a user would use.
bool OpenBankZeroOnChannelOneName(E2eSession& session, const std::string& name)
{
    const std::string window = session.MainWindow();
    Pause(300);
    const Geometry client = session.WindowGeometry(window);
    const std::string shot = session.Screenshot(name + "_start");
    const Band top = HighlightedBand(session, shot, TreeColumn(client), client.Y, client.Height / 2);
    if (!top.Found())
        return false;
    session.Click(window, 100, top.Middle() - client.Y);  // the tree takes the keys
    Pause(200);
    // Memory CH, opened; Bank Name; bank 0.
    session.Key(window, {"Down", "Right", "Down", "Down"}, 120);
    Pause(800);
    // A click on the channel numbers gives the grid the keys without moving its cursor.
    session.Click(window, 215, client.Height * 6 / 10);
    Pause(200);
    // Channel 1 (in use in the new data); its last column (the tag), then the name.
    std::vector<std::string> keys = {"Down"};
    for (int i = 0; i < 10; ++i)
        keys.push_back("Right");
    keys.push_back("Left");
    session.KeyToFocus(keys, 40);
    Pause(200);
    return true;
}

// File > Save As to a file of the session's folder; its lines.
std::vector<std::string> SaveAs(E2eSession& session, const std::string& fileName)
{
    session.Key(session.MainWindow(), {"alt+f", "a"}, 150);
    if (WindowTitled(session, "^Save As$", 5000).empty())
        return {};
    Pause(300);
    const std::string path = session.Folder() + "/" + fileName;
    session.KeyToFocus({"ctrl+a"});
    session.Tool({"xdotool", "type", "--delay", "20", path}, 30000);
    session.KeyToFocus({"Return"});
    WindowTitled(session, "^Save As$", 5000, true);
    std::vector<std::string> lines;
    for (int i = 0; i < 50 && lines.empty(); ++i) {
        Pause(100);
        std::ifstream file(path);
        for (std::string line; std::getline(file, line);) {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            lines.push_back(line);
        }
    }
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
    ASSERT_TRUE(OpenBankZeroOnChannelOneName(session, "WheelInEditor")) << session.DescribeWindows();
    const std::string window = session.MainWindow();
    const Geometry client = session.WindowGeometry(window);
    session.KeyToFocus({"Return"});
    Pause(200);
    session.Tool({"xdotool", "type", "--delay", "30", "ABC"});
    Pause(200);
    const std::string before = session.Screenshot("WheelInEditor_typed");
    session.Click(window, client.Width * 6 / 10, client.Height * 6 / 10, 5);  // one step down
    Pause(300);
    const std::string after = session.Screenshot("WheelInEditor_wheeled");
    session.KeyToFocus({"Escape"});
    Pause(200);
    const std::vector<std::string> lines = SaveAs(session, "wheel.zcf");
    ASSERT_FALSE(lines.empty()) << session.DescribeWindows();
    EXPECT_EQ(NameOf(Record(lines, Channel1)), "ABC   ") << "shots: " << before << " " << after;
    EXPECT_EQ(NameOf(Record(lines, Channel4)), std::string(6, '\0'));  // still empty
    EXPECT_FALSE(session.SanitizerReported()) << session.ProgramOutput();
}

// The chooser of channel 1's Dup cell, open; its window.
std::string OpenDupChooser(E2eSession& session, const std::string& name)
{
    if (!OpenBankZeroOnChannelOneName(session, name))
        return std::string();
    session.KeyToFocus({"Left", "Return"}, 150);
    return WindowTitled(session, "^mavrel$", 3000);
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
    const std::string chooser = OpenDupChooser(session, std::string("ChooserRightClick_") + GetParam().Name);
    ASSERT_FALSE(chooser.empty()) << session.DescribeWindows();
    const Geometry list = session.WindowGeometry(chooser);
    ASSERT_GT(list.Height, 10);
    // The right button on the first entry ("Simplex").
    session.Click(chooser, list.Width / 2, list.Height / 4, 3);
    Pause(300);
    if (GetParam().After == Then::Esc) {
        session.KeyToFocus({"Escape"});
        const bool closed = WindowTitled(session, "^mavrel$", 2000, true).empty();
        if (!closed)
            session.Screenshot(std::string("ChooserRightClick_") + GetParam().Name + "_open");
        EXPECT_TRUE(closed) << "Esc did not close the chooser\n" << session.DescribeWindows();
        if (!closed)
            session.KeyToFocus({"Escape"});
    } else {
        session.Click(chooser, list.Width / 2, list.Height * 3 / 4, 1);  // "Duplex"
        EXPECT_TRUE(WindowTitled(session, "^mavrel$", 2000, true).empty()) << session.DescribeWindows();
    }
    Pause(200);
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
