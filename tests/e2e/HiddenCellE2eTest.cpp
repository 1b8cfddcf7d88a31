// Input never lands in a cell the user cannot see, with real X11 input, with
// and without a window manager: text typed into a name whose column a resize
// or the splitter has taken out of view, and a choice in a value chooser
// whose sheet the wheel or a resize would move away under it. Each check
// waits for what it looks for on the screen, and the data is read back from
// a saved file.
#include "tests/e2e/E2eSession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using e2e::E2eSession;
using e2e::Geometry;
using Clock = std::chrono::steady_clock;

// Generous: the machine may be busy with other work.
constexpr int Deadline = 20000;

template <typename Ready>
bool WaitUntil(Ready ready, int timeoutMs = Deadline)
{
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        if (ready())
            return true;
        if (Clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

std::string Describe(const Geometry& g)
{
    return std::to_string(g.Width) + "x" + std::to_string(g.Height) + "+" + std::to_string(g.X) + "+" +
           std::to_string(g.Y);
}

struct Rgb {
    int R = -1, G = -1, B = -1;
};

// The selection's and the cursor cell's highlight: a strong blue.
bool Highlighted(const Rgb& c)
{
    return c.B > 150 && c.R < 120 && c.B - c.R > 80;
}
bool White(const Rgb& c)
{
    return c.R > 245 && c.G > 245 && c.B > 245;
}
bool Dark(const Rgb& c)
{
    return c.R >= 0 && c.R < 100 && c.G < 100 && c.B < 100;
}
// The channel numbers' cells.
bool Olive(const Rgb& c)
{
    return c.R > 100 && c.R < 160 && c.G > 100 && c.G < 160 && c.B < 40;
}
// The group headers ("Frequency", "Display", ...).
bool Green(const Rgb& c)
{
    return c.R >= 0 && c.R < 40 && c.G > 100 && c.B < 40;
}
// The splitter's face.
bool SplitterFace(const Rgb& c)
{
    return c.R > 225 && c.R < 250 && c.G == c.R && c.B == c.R;
}

// A part of the screen as a shot shows it, in screen coordinates.
class Picture {
public:
    Picture(const E2eSession& session, const std::string& name, const Geometry& area) : m_area(area)
    {
        Path = session.Screenshot(name);
        m_bytes = session.Tool({"convert", Path, "-crop", Describe(area), "+repage", "-depth", "8", "rgb:-"}).Output;
    }
    Rgb At(int x, int y) const
    {
        const int cx = x - m_area.X, cy = y - m_area.Y;
        const size_t at = (size_t(cy) * size_t(m_area.Width) + size_t(cx)) * 3;
        if (cx < 0 || cy < 0 || cx >= m_area.Width || cy >= m_area.Height || at + 2 >= m_bytes.size())
            return Rgb{};
        return Rgb{int(uint8_t(m_bytes[at])), int(uint8_t(m_bytes[at + 1])), int(uint8_t(m_bytes[at + 2]))};
    }
    // The pixels of a part, to tell whether it changed.
    std::string Bytes(const Geometry& part) const
    {
        std::string bytes;
        for (int y = part.Y; y < part.Y + part.Height; ++y)
            for (int x = part.X; x < part.X + part.Width; ++x) {
                const Rgb c = At(x, y);
                bytes += char(c.R);
                bytes += char(c.G);
                bytes += char(c.B);
            }
        return bytes;
    }
    // The smallest rectangle holding every pixel of the part that matches.
    template <typename Match>
    Geometry Bounds(const Geometry& part, Match match) const
    {
        int left = -1, top = -1, right = -1, bottom = -1;
        for (int y = part.Y; y < part.Y + part.Height; ++y)
            for (int x = part.X; x < part.X + part.Width; ++x)
                if (match(At(x, y))) {
                    left = left < 0 ? x : std::min(left, x);
                    right = std::max(right, x);
                    top = top < 0 ? y : top;
                    bottom = y;
                }
        return left < 0 ? Geometry{} : Geometry{left, top, right - left + 1, bottom - top + 1};
    }
    template <typename Match>
    int Count(const Geometry& part, Match match) const
    {
        int n = 0;
        for (int y = part.Y; y < part.Y + part.Height; ++y)
            for (int x = part.X; x < part.X + part.Width; ++x)
                n += match(At(x, y)) ? 1 : 0;
        return n;
    }

    std::string Path;

private:
    Geometry m_area;
    std::string m_bytes;
};

// The splitter between the tree and the sheet: the left edge of its face, or -1.
int SplitterX(const Picture& picture, const Geometry& client)
{
    const int y = client.Y + client.Height / 2;
    for (int x = client.X + 8; x + 2 < client.X + client.Width - 8; ++x)
        if (SplitterFace(picture.At(x, y)) && SplitterFace(picture.At(x + 1, y)) &&
            SplitterFace(picture.At(x + 2, y)) && !SplitterFace(picture.At(x - 1, y)))
            return x;
    return -1;
}

// The tree's selected node, in the column where node texts begin.
Geometry SelectedNode(const Picture& picture, const Geometry& client)
{
    const Geometry column{client.X + 150, client.Y, 1, client.Height * 3 / 4};
    return picture.Bounds(column, Highlighted);
}

// What the sheet shows right of the splitter.
struct Sheet {
    Geometry Area;     // the sheet's part of the window
    Geometry Cursor;   // the highlighted cursor cell; empty when none
    Geometry Headers;  // everything the green group headers cover
    int OliveCount = 0;
};

Sheet SheetIn(const Picture& picture, const Geometry& client, int splitter)
{
    Sheet sheet;
    const int left = splitter + 4;
    sheet.Area = Geometry{left, client.Y, client.X + client.Width - left, client.Height};
    sheet.Cursor = picture.Bounds(sheet.Area, Highlighted);
    sheet.Headers = picture.Bounds(sheet.Area, Green);
    sheet.OliveCount = picture.Count(sheet.Area, Olive);
    return sheet;
}

// The green bands one column of the sheet crosses, top to bottom.
std::vector<Geometry> GreenBands(const Picture& picture, const Geometry& column)
{
    std::vector<Geometry> bands;
    for (int y = column.Y; y < column.Y + column.Height; ++y)
        if (Green(picture.At(column.X, y))) {
            if (!bands.empty() && bands.back().Y + bands.back().Height == y)
                ++bands.back().Height;
            else
                bands.push_back(Geometry{column.X, y, 1, 1});
        }
    return bands;
}

// The run of the program one test drives, and what it found on the screen.
class Driver {
public:
    explicit Driver(E2eSession& session, std::string name) : S(session), Name(std::move(name)) {}

    Geometry Client() const { return S.WindowGeometry(S.MainWindow()); }
    Picture Shot(const std::string& what) const { return Picture(S, Name + "_" + what, Client()); }

    // The tree drawn with its first node selected; the tree takes the keys.
    bool FocusTree()
    {
        Geometry node;
        if (!WaitUntil([&] {
                node = SelectedNode(Shot("tree"), Client());
                return node.Height > 0;
            }))
            return Fail("no selected node in the tree");
        RootNode = node;
        S.Click(S.MainWindow(), 100, node.Y + node.Height / 2 - Client().Y);
        return true;
    }

    // Keys to the main window's tree, then the sheet of the node they reach.
    template <typename Ready>
    bool OpenSheet(const std::vector<std::string>& keys, int nodesDown, Ready ready)
    {
        S.Key(S.MainWindow(), keys, 100);
        // The highlight covers a whole row of the tree.
        const double pitch = RootNode.Height;
        Geometry node;
        bool shown = WaitUntil([&] {
            const Geometry client = Client();
            const Picture picture = Shot("sheet");
            node = SelectedNode(picture, client);
            Splitter = SplitterX(picture, client);
            if (node.Height == 0 || std::lround((node.Y - RootNode.Y) / pitch) != nodesDown || Splitter < 0)
                return false;
            Current = SheetIn(picture, client, Splitter);
            return ready(picture, Current);
        });
        return shown || Fail("the sheet did not show; the tree's node is at " + std::to_string(node.Y) + ", " +
                             std::to_string(nodesDown) + " nodes below " + Describe(RootNode) + "; splitter at " +
                             std::to_string(Splitter));
    }

    // Keys to the grid, then the cursor cell that the check accepts.
    template <typename Accept>
    bool MoveCursor(const std::vector<std::string>& keys, Accept accept, const std::string& what)
    {
        S.KeyToFocus(keys, 40);
        Geometry last;
        const bool there = WaitUntil([&] {
            const Picture picture = Shot("cursor");
            Current = SheetIn(picture, Client(), Splitter);
            last = Current.Cursor;
            return Current.Cursor.Width > 0 && accept(Current);
        });
        Cell = Current.Cursor;
        return there || Fail("the cursor did not reach " + what + "; it is at " + Describe(last));
    }

    // A click on a cell that takes no cursor gives the grid the keys.
    void ClickGrid(int x, int y) { S.Click(S.MainWindow(), x - Client().X, y - Client().Y); }

    bool Fail(const std::string& why)
    {
        Why = why + "\n" + S.DescribeWindows();
        return false;
    }

    E2eSession& S;
    std::string Name, Why;
    Geometry RootNode, Cell;
    Sheet Current;
    int Splitter = -1;
};

// Bank 0's channel sheet with the cursor on channel 1's name.
bool OpenBankZeroOnChannelOneName(Driver& run)
{
    if (!run.FocusTree())
        return false;
    // Memory CH, opened; Bank Name; bank 0: olive channel numbers under green headers.
    const auto bankSheet = [](const Picture&, const Sheet& sheet) {
        return sheet.OliveCount > 500 && sheet.Headers.Width > 100;
    };
    if (!run.OpenSheet({"Down", "Right", "Down", "Down"}, 3, bankSheet))
        return false;
    // A click on the channel numbers gives the grid the keys without moving its cursor.
    const Picture picture = run.Shot("numbers");
    const Geometry numbers = picture.Bounds(run.Current.Area, Olive);
    int x = numbers.X + 5, y = numbers.Y + numbers.Height * 2 / 3;
    while (y > numbers.Y && !Olive(picture.At(x, y)))
        --y;
    run.ClickGrid(x, y);
    // Channel 1 (in use in the new data); its last column (the tag), then the
    // name: right of the green headers and wide.
    std::vector<std::string> keys = {"Down"};
    for (int i = 0; i < 10; ++i)
        keys.push_back("Right");
    keys.push_back("Left");
    const auto name = [](const Sheet& sheet) {
        return sheet.Cursor.X >= sheet.Headers.X + sheet.Headers.Width - 3 &&
               sheet.Cursor.Width > 3 * sheet.Cursor.Height;
    };
    return run.MoveCursor(keys, name, "channel 1's name");
}

// From the name, two cells left: TX Inh, a narrow cell under the headers but not their last.
bool OnToTxInhibit(Driver& run)
{
    return run.MoveCursor({"Left", "Left"}, [](const Sheet& sheet) {
        const int headersRight = sheet.Headers.X + sheet.Headers.Width;
        return sheet.Cursor.X > sheet.Headers.X && sheet.Cursor.X + sheet.Cursor.Width < headersRight - 20 &&
               sheet.Cursor.Width < 3 * sheet.Cursor.Height;
    }, "channel 1's TX Inh");
}

// The EXPERT sheet (the last node) with the cursor on Display Type, its first cell.
bool OpenExpertOnDisplayType(Driver& run)
{
    if (!run.FocusTree())
        return false;
    Geometry firstBand;
    if (!run.OpenSheet({"Down", "Down", "Down", "Down", "Down"}, 5, [&](const Picture& picture, const Sheet& sheet) {
            // Group headers down the sheet: Display, VFO, Memory, Recall, Others.
            const std::vector<Geometry> bands = GreenBands(picture, Geometry{sheet.Area.X + 6, sheet.Area.Y, 1,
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

bool ResizeMainWindow(Driver& run, int width, int height)
{
    const std::string window = run.S.MainWindow();
    Geometry now;
    int polls = 0;
    // Asked again while it has not taken the size: right after its start the
    // program fits the window to its frame once, which may undo a resize
    // that came before.
    return WaitUntil([&] {
        if (polls++ % 20 == 0)
            run.S.Tool({"xdotool", "windowsize", "--sync", window, std::to_string(width), std::to_string(height)});
        now = run.Client();
        return now.Width == width && now.Height == height;
    }) || run.Fail("the window stayed " + Describe(now));
}

// The splitter dragged with the mouse, in a few steps, to x on the screen.
bool DragSplitter(Driver& run, int to)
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
    if (!WaitUntil([&] {
            splitter = SplitterX(run.Shot("splitter"), run.Client());
            return std::abs(splitter - to) <= 3;
        }))
        return run.Fail("the splitter is at " + std::to_string(splitter) + ", not " + std::to_string(to));
    run.Splitter = splitter;
    return true;
}

// File > Save As to a file of the session's folder; its lines.
std::vector<std::string> SaveAs(Driver& run, const std::string& fileName)
{
    E2eSession& session = run.S;
    session.Key(session.MainWindow(), {"alt+f", "a"}, 150);
    const std::string dialog = session.WaitForWindow("^Save As$", Deadline);
    if (dialog.empty()) {
        run.Fail("no Save As dialog");
        return {};
    }
    if (!WaitUntil([&] {
            std::string focus = session.Tool({"xdotool", "getwindowfocus"}).Output;
            while (!focus.empty() && (focus.back() == '\n' || focus.back() == ' '))
                focus.pop_back();
            return focus == dialog;
        })) {
        run.Fail("the Save As dialog never took the keys");
        return {};
    }
    const std::string path = session.Folder() + "/" + fileName;
    session.KeyToFocus({"ctrl+a"});
    session.Tool({"xdotool", "type", "--delay", "20", path}, 30000);
    session.KeyToFocus({"Return"});
    session.WaitForNoWindow("^Save As$", Deadline);
    std::vector<std::string> lines;
    WaitUntil([&] {
        lines.clear();
        std::ifstream file(path);
        for (std::string line; std::getline(file, line);) {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            lines.push_back(line);
        }
        return !lines.empty();
    });
    if (lines.empty())
        run.Fail("nothing saved in " + path);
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

constexpr int Channel1 = 0x010;        // channel 1's record
constexpr int CommonSettings = 0xE40;  // Display Type is its byte 6
constexpr int TxInhibitBit = 0x40;     // in a channel record's byte 9

std::string NameOf(const std::vector<int>& record)
{
    std::string name;
    for (size_t i = 10; i < 16 && i < record.size(); ++i)
        name += char(record[i]);
    return name;
}

// The value chooser: a window of the program's with no caption, which the
// window system lists by the program's name. Its WM_NAME is empty, so it is
// found by class and told by that name.
std::string FindChooser(const E2eSession& session)
{
    std::istringstream windows(session
                                   .Tool({"xdotool", "search", "--all", "--onlyvisible", "--pid",
                                          std::to_string(session.ProgramPid()), "--classname", "."})
                                   .Output);
    for (std::string window; std::getline(windows, window);) {
        std::string title = session.WindowTitle(window);
        for (char& letter : title)
            letter = char(std::tolower(static_cast<unsigned char>(letter)));
        if (!window.empty() && title == "mavrel")
            return window;
    }
    return std::string();
}

std::string WaitForChooser(const E2eSession& session)
{
    std::string chooser;
    WaitUntil([&] { return !(chooser = FindChooser(session)).empty(); });
    return chooser;
}

bool WaitForNoChooser(const E2eSession& session)
{
    return WaitUntil([&] { return FindChooser(session).empty(); });
}

// The editor open over the cursor cell: white where the highlight was.
bool EditorOpen(const Picture& picture, const Geometry& cell)
{
    return picture.Count(cell, Highlighted) == 0 &&
           White(picture.At(cell.X + cell.Width * 3 / 4, cell.Y + cell.Height / 2));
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
    Driver run(session, std::string("HiddenNameCell_") + GetParam().Name);
    ASSERT_TRUE(OpenBankZeroOnChannelOneName(run)) << run.Why;
    const Geometry name = run.Cell;

    session.KeyToFocus({"Return"});
    ASSERT_TRUE(WaitUntil([&] { return EditorOpen(run.Shot("editor"), name); })) << "no editor over the name";
    session.Tool({"xdotool", "type", "--delay", "30", "AB"});
    ASSERT_TRUE(WaitUntil([&] { return run.Shot("typed").Count(name, Dark) > 20; })) << "no typed text";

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
    const std::string hidden = run.Shot("hidden").Path;
    session.Tool({"xdotool", "type", "--delay", "30", "ZZ"});
    session.KeyToFocus({"Return"});
    if (GetParam().How == Hide::WindowResize)
        ASSERT_TRUE(ResizeMainWindow(run, client.Width, client.Height)) << run.Why;
    else
        ASSERT_TRUE(DragSplitter(run, splitter)) << run.Why;

    const std::vector<std::string> lines = SaveAs(run, "hidden.zcf");
    ASSERT_FALSE(lines.empty()) << run.Why;
    EXPECT_EQ(NameOf(Record(lines, Channel1)), "AB    ") << "shot with the name out of view: " << hidden;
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
    Driver run(session, std::string("ChooserOverSheet_") + c.Name);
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
    const std::string chooser = WaitForChooser(session);
    ASSERT_FALSE(chooser.empty()) << "no chooser\n" << session.DescribeWindows();
    const Geometry list = session.WindowGeometry(chooser);

    if (c.What == Then::Wheel) {
        // The sheet left of the cell: the chooser hangs right of the cell's left edge.
        const Geometry left{run.Current.Area.X, client.Y, cell.X - run.Current.Area.X - 2, client.Height * 3 / 4};
        std::string sheetBefore, listBefore;
        ASSERT_TRUE(WaitUntil([&] {
            const Picture before = run.Shot("chooser");
            sheetBefore = before.Bytes(left);
            listBefore = before.Bytes(list);
            return before.Count(list, Highlighted) > 0;  // the chooser drawn, its cursor on an entry
        })) << "the chooser shows no entry";
        session.Tool({"xdotool", "mousemove", "--window", session.MainWindow(),
                      std::to_string(left.X + left.Width / 2 - client.X), std::to_string(client.Height * 2 / 3),
                      "click", "--repeat", "3", "--delay", "60", "5"});
        // The next entry: once the chooser shows it, the wheel before it has been handled too.
        session.KeyToFocus({"Down"});
        std::string shot;
        ASSERT_TRUE(WaitUntil([&] {
            const Picture after = run.Shot("wheeled");
            shot = after.Path;
            return after.Bytes(list) != listBefore;
        })) << "the chooser did not take the Down key\n" << session.DescribeWindows();
        const Picture after = run.Shot("wheeled");
        EXPECT_TRUE(after.Bytes(left) == sheetBefore) << "the sheet scrolled under the chooser; see " << after.Path;
        session.KeyToFocus({"Return"});
        EXPECT_TRUE(WaitForNoChooser(session)) << "the choice did not close the chooser";
    } else {
        ASSERT_GT(cell.X, client.X + 400);
        ASSERT_TRUE(ResizeMainWindow(run, 400, client.Height)) << run.Why;
        const bool closed = WaitForNoChooser(session);
        EXPECT_TRUE(closed) << "the chooser stayed open over a cell out of view; see " << run.Shot("resized").Path;
        if (!closed) {
            session.KeyToFocus({"Down", "Return"});  // what the user would choose in it
            WaitForNoChooser(session);
        }
        ASSERT_TRUE(ResizeMainWindow(run, client.Width, client.Height)) << run.Why;
    }

    const std::vector<std::string> lines = SaveAs(run, "chooser.zcf");
    ASSERT_FALSE(lines.empty()) << run.Why;
    if (c.Opener == ListCell::BankTxInhibit) {
        const std::vector<int> record = Record(lines, Channel1);
        ASSERT_EQ(record.size(), 16u);
        // Chosen in view: TX Inhibit, the entry after the present one. Closed by the resize: still enabled.
        EXPECT_EQ(record[9] & TxInhibitBit, c.What == Then::Wheel ? TxInhibitBit : 0);
    } else {
        const std::vector<int> record = Record(lines, CommonSettings);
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
