/*
 * Walks the program under test through user steps with keys and clicks, and judges the outcome by
 * window titles, saved files and the colours of screen pixels. The free functions hold no state
 * between calls: they wait for a window or a picture and hand back its id, its data or a reason in
 * `why`. The pixel helpers build on one another, from colour tests to bounding boxes to the parts
 * of a sheet. SheetDriver does keep state, so its steps have an order: FocusTree measures the
 * first tree row, OpenSheet counts rows from it and finds the splitter, and MoveCursor reads the
 * sheet right of that splitter.
 */
#include "tests/e2e/ProgramSteps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace e2e {

namespace {

// The false it returns lets a bool step set its reason and leave in one statement.
bool Failed(std::string& why, const std::string& what, const E2eSession& session)
{
    why = what + "\n" + session.DescribeWindows();
    return false;
}

// All three channels must lie less than 8 from the level, so 239 takes 232 to 246 and a tinted
// pixel fails.
bool Grey(const Colour& c, int level)
{
    return std::abs(c.R - level) < 8 && std::abs(c.G - level) < 8 && std::abs(c.B - level) < 8;
}

// The splitter's face.
bool SplitterFace(const Colour& c)
{
    // Equal channels from 226 to 249: pure white, at 255, is no splitter.
    return c.R > 225 && c.R < 250 && c.G == c.R && c.B == c.R;
}

}  // namespace

std::string Describe(const Geometry& area)
{
    return std::to_string(area.Width) + "x" + std::to_string(area.Height) + " at " + std::to_string(area.X) + "," +
           std::to_string(area.Y);
}

std::string ShotName(const std::string& what)
{
    // Null when no test is running, hence the plain "e2e" prefix for that case.
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string row = test ? std::string(test->test_suite_name()) + "_" + test->name() : "e2e";
    return row + "_" + what;
}

// ---------------------------------------------------------------------------

void FileExit(const E2eSession& session)
{
    session.Key(session.MainWindow(), {"alt+f", "x"});
}

void AltF4(const E2eSession& session, const std::string& window)
{
    session.Key(window, {"alt+F4"});
}

std::string OpenHelpByF1(const E2eSession& session)
{
    session.Key(session.MainWindow(), {"F1"});
    // The pattern has no anchors, unlike the other window patterns here, so a longer title with
    // the word in it is found too.
    return session.WaitForWindow("Help");
}

std::string OpenAboutBox(const E2eSession& session)
{
    session.Key(session.MainWindow(), {"alt+h", "a"});
    return session.WaitForWindow("^About Mavrel$");
}

std::string OpenComPortDialog(const E2eSession& session)
{
    session.Key(session.MainWindow(), {"alt+p", "m"});
    return session.WaitForWindow("^COM Port$");
}

std::string OpenInformation(const E2eSession& session)
{
    session.Key(session.MainWindow(), {"alt+c", "i"});
    // Message boxes of the program have this caption as well, so none may be up when this is
    // called, or it could be taken for the dialog.
    return session.WaitForWindow("^Mavrel$");
}

bool WaitForFocus(const E2eSession& session, const std::string& window, int timeoutMs)
{
    return E2eSession::WaitUntil([&] { return session.FocusedWindow() == window; }, timeoutMs, 30);
}

bool WaitForTitle(const E2eSession& session, const std::string& window, const std::string& title, int timeoutMs)
{
    return E2eSession::WaitUntil([&] { return session.WindowTitle(window) == title; }, timeoutMs);
}

// ---------------------------------------------------------------------------

bool SaveAs(const E2eSession& session, const std::string& name, std::string& why)
{
    session.Key(session.MainWindow(), {"alt+f", "a"}, 150);
    const std::string dialog = session.WaitForWindow("^Save As$");
    if (dialog.empty())
        return Failed(why, "no Save As dialog came", session);
    // The keys below go to whatever window has the focus, not to a named one. Sent too early, they
    // would land in the main window.
    if (!WaitForFocus(session, dialog))
        return Failed(why, "the Save As dialog never took the keys", session);
    session.KeyToFocus({"ctrl+a"});
    // The full path puts the file in the session's folder whichever folder the dialog shows;
    // ctrl+a has selected the old text, so typing replaces it.
    session.Tool({"xdotool", "type", "--delay", "20", session.Folder() + "/" + name}, 30000);
    session.KeyToFocus({"Return"});
    // The name must be new in the folder: for a file that exists the program asks first, in a
    // window that is also titled "Save As", and nothing here answers it.
    if (!session.WaitForNoWindow("^Save As$"))
        return Failed(why, "the Save As dialog stayed", session);
    // The dialog going away does not prove a save, as it goes before an error box too. The title
    // takes the new name only when the save succeeded.
    const std::string title = name + " - Mavrel";
    if (!WaitForTitle(session, session.MainWindow(), title))
        return Failed(why, "the title is \"" + session.WindowTitle(session.MainWindow()) + "\", not \"" + title + "\"",
                      session);
    return true;
}

std::vector<std::string> SaveAsAndRead(const E2eSession& session, const std::string& name, std::string& why)
{
    if (!SaveAs(session, name, why))
        return {};
    const std::string path = session.Folder() + "/" + name;
    std::vector<std::string> lines;
    // A file that is not there yet, or still empty, gives no lines and is opened again on the next
    // try. One line is enough to end the wait.
    E2eSession::WaitUntil([&] {
        lines.clear();
        std::ifstream file(path);
        for (std::string line; std::getline(file, line);) {
            // getline removes only the line feed, so the carriage return of a CRLF line end is
            // taken off here.
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            lines.push_back(line);
        }
        return !lines.empty();
    });
    if (lines.empty())
        why = "nothing saved in " + path;
    return lines;
}

std::vector<int> Record(const std::vector<std::string>& lines, int address)
{
    char head[8];
    // The line's head is the address in four hex digits followed by "10": for 0x010 it is
    // "001010".
    std::snprintf(head, sizeof head, "%04X10", address);
    // A matching line must have 38 characters, the 6 of the head and two for each of 16 bytes; a
    // shorter one is passed over. Byte 15 is read from offset 36, so no substr starts past the
    // end.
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
    // Stops at the record's end, so the empty record of a failed lookup gives an empty name.
    // Padding bytes are kept as they are.
    for (size_t i = 10; i < 16 && i < record.size(); ++i)
        name += char(record[i]);
    return name;
}

// ---------------------------------------------------------------------------

bool OpenSettingsSheet(const E2eSession& session, std::string& why)
{
    // The click is in the tree, so that End goes there and selects its last node.
    session.Click(session.MainWindow(), 60, 80);
    session.Key(session.MainWindow(), {"End"});
    // Its first list cell, at either font size: a grey label, a light value,
    // there where the clicks on the cell go too.
    constexpr int LabelX = 250, ValueX = 450;
    const Geometry client = session.WindowGeometry(session.MainWindow());
    ScreenImage screen;
    // Three points at one height must fit in the same shot, which a half-painted sheet or another
    // node's sheet is unlikely to do. Shots are in screen coordinates, so the client area's origin
    // is added to the window offsets.
    if (session.WaitForScreen(
            [&](const ScreenImage& shot) {
                return Grey(shot.At(client.X + LabelX, client.Y + ListCellY), 128) &&
                       Grey(shot.At(client.X + ValueX, client.Y + ListCellY), 239) &&
                       Grey(shot.At(client.X + ListCellX, client.Y + ListCellY), 239);
            },
            &screen))
        return true;
    return Failed(why, "the settings sheet did not show; see " + session.KeepShot(screen, ShotName("settings")),
                  session);
}

// With --all xdotool wants every condition met; by default it would list windows that meet any one
// of them. It prints one window id per line.
std::string FindChooser(const E2eSession& session)
{
    // Its WM_NAME is empty, so it is found by class and told by the name
    // the window system lists it by: the program's, as its class names it
    // ("mavrel"), where a message box has the caption "Mavrel".
    std::istringstream windows(session
                                   .Tool({"xdotool", "search", "--all", "--onlyvisible", "--pid",
                                          std::to_string(session.ProgramPid()), "--classname", "."})
                                   .Output);
    for (std::string window; std::getline(windows, window);)
        if (!window.empty() && session.WindowTitle(window) == "mavrel")
            return window;
    return std::string();
}

std::string WaitForChooser(const E2eSession& session)
{
    std::string chooser;
    // The assignment in the condition keeps the last result, so after a timeout the chooser is
    // simply empty.
    E2eSession::WaitUntil([&] { return !(chooser = FindChooser(session)).empty(); });
    return chooser;
}

bool WaitForNoChooser(const E2eSession& session)
{
    return E2eSession::WaitUntil([&] { return FindChooser(session).empty(); });
}

std::string OpenValueChooser(const E2eSession& session, std::string& why)
{
    if (!OpenSettingsSheet(session, why))
        return std::string();
    // Listed before Return is pressed, so that a window found by the same name but open already
    // does not pass for the new chooser.
    const std::vector<std::string> before = session.FindWindows("");
    session.Click(session.MainWindow(), ListCellX, ListCellY);
    session.KeyToFocus({"Return"});
    std::string chooser;
    const bool came = E2eSession::WaitUntil([&] {
        chooser = FindChooser(session);
        return !chooser.empty() && std::find(before.begin(), before.end(), chooser) == before.end();
    });
    // After a timeout `chooser` may still hold such an older window, so an empty string is
    // returned instead of it.
    if (!came) {
        Failed(why, "no chooser came", session);
        return std::string();
    }
    return chooser;
}

// ---------------------------------------------------------------------------

bool Highlighted(const Colour& c)
{
    // The difference matters for duller blues: red 70 with blue 151 passes, red 71 with blue 151
    // does not. Green is not looked at.
    return c.B > 150 && c.R < 120 && c.B - c.R > 80;
}

bool White(const Colour& c)
{
    return c.R > 245 && c.G > 245 && c.B > 245;
}

bool Dark(const Colour& c)
{
    // The lower bound on red keeps out a colour with a negative red channel, which would otherwise
    // count as dark. Black passes.
    return c.R >= 0 && c.R < 100 && c.G < 100 && c.B < 100;
}

bool ChannelNumberColour(const Colour& c)
{
    // An olive: red and green from 101 to 159, hardly any blue.
    return c.R > 100 && c.R < 160 && c.G > 100 && c.G < 160 && c.B < 40;
}

bool GroupHeaderColour(const Colour& c)
{
    // Red must stay below 40 where the channel numbers need more than 100, so no pixel counts as
    // both.
    return c.R >= 0 && c.R < 40 && c.G > 100 && c.B < 40;
}

Geometry Bounds(const ScreenImage& screen, const Geometry& area, ColourTest test)
{
    // Here -1 means that nothing was found yet, so the area must lie at screen coordinates of zero
    // or more. Rows are read downwards: the first hit fixes the top and the latest one the bottom.
    // Both edges are inclusive, so hits from x 10 to 14 give a width of 5.
    int left = -1, top = -1, right = -1, bottom = -1;
    for (int y = area.Y; y < area.Y + area.Height; ++y)
        for (int x = area.X; x < area.X + area.Width; ++x)
            if (test(screen.At(x, y))) {
                left = left < 0 ? x : std::min(left, x);
                right = std::max(right, x);
                top = top < 0 ? y : top;
                bottom = y;
            }
    return left < 0 ? Geometry{} : Geometry{left, top, right - left + 1, bottom - top + 1};
}

int Count(const ScreenImage& screen, const Geometry& area, ColourTest test)
{
    int n = 0;
    for (int y = area.Y; y < area.Y + area.Height; ++y)
        for (int x = area.X; x < area.X + area.Width; ++x)
            n += test(screen.At(x, y)) ? 1 : 0;
    return n;
}

int SplitterX(const ScreenImage& screen, const Geometry& client)
{
    // Looks along the middle row only, 8 pixels in from either side. Three face pixels in a row
    // rule out thin lines, and the pixel before them must differ, so that x is the left edge and
    // not a point inside the face.
    const int y = client.Y + client.Height / 2;
    for (int x = client.X + 8; x + 2 < client.X + client.Width - 8; ++x)
        if (SplitterFace(screen.At(x, y)) && SplitterFace(screen.At(x + 1, y)) && SplitterFace(screen.At(x + 2, y)) &&
            !SplitterFace(screen.At(x - 1, y)))
            return x;
    return -1;
}

Geometry SelectedNode(const ScreenImage& screen, const Geometry& client)
{
    // The column is one pixel wide, so only Y and Height of the result describe the node. A
    // highlight in the lowest quarter of the window is not seen.
    const Geometry column{client.X + 150, client.Y, 1, client.Height * 3 / 4};
    return Bounds(screen, column, Highlighted);
}

Sheet SheetIn(const ScreenImage& screen, const Geometry& client, int splitter)
{
    Sheet sheet;
    // Starts 4 pixels on, to leave the splitter's face out; the width shrinks to match. For a
    // client area at 0, 800 wide, and a splitter at 200, the sheet runs from 204 and is 596 wide.
    const int left = splitter + 4;
    sheet.Area = Geometry{left, client.Y, client.X + client.Width - left, client.Height};
    sheet.Cursor = Bounds(screen, sheet.Area, Highlighted);
    sheet.Headers = Bounds(screen, sheet.Area, GroupHeaderColour);
    sheet.ChannelNumberPixels = Count(screen, sheet.Area, ChannelNumberColour);
    return sheet;
}

// ---------------------------------------------------------------------------

std::string SheetDriver::Keep(const ScreenImage& screen, const std::string& what) const
{
    return S.KeepShot(screen, Name + "_" + what);
}

bool SheetDriver::FocusTree()
{
    Geometry node;
    if (!S.WaitForScreen(
            [&](const ScreenImage& screen) {
                node = SelectedNode(screen, Client());
                return node.Height > 0;
            },
            &Last))
        return Fail("no selected node in the tree", "tree");
    // OpenSheet counts rows from this node and takes its height as the row pitch, so the first
    // node has to be the selected one at this point.
    RootNode = node;
    // Node positions are on the screen and clicks are relative to the window, so the client area's
    // top is taken off: a node at 140, 20 high, under a client top of 100 is clicked at 50.
    S.Click(S.MainWindow(), 100, node.Y + node.Height / 2 - Client().Y);
    return true;
}

bool SheetDriver::OpenSheet(const std::vector<std::string>& keys, int nodesDown,
                            const std::function<bool(const ScreenImage&, const Sheet&)>& ready)
{
    // Needs a successful FocusTree before it, since the row pitch below is a divisor.
    S.Key(S.MainWindow(), keys, 120);
    // The highlight covers a whole row of the tree.
    const double pitch = RootNode.Height;
    Geometry node;
    const bool shown = S.WaitForScreen(
        [&](const ScreenImage& screen) {
            const Geometry client = Client();
            node = SelectedNode(screen, client);
            Splitter = SplitterX(screen, client);
            // nodesDown counts rows on the screen, not keys. With a pitch of 20, a node 60 pixels
            // below the first is 3 down, and rounding lets 58 pass as well. This check comes
            // before ready(), which thus sees only the sheet of the wanted node with a splitter
            // found.
            if (node.Height == 0 || std::lround((node.Y - RootNode.Y) / pitch) != nodesDown || Splitter < 0)
                return false;
            Current = SheetIn(screen, client, Splitter);
            return ready(screen, Current);
        },
        &Last);
    return shown || Fail("the sheet did not show; the tree's node is at " + std::to_string(node.Y) + ", " +
                             std::to_string(nodesDown) + " nodes below " + Describe(RootNode) + "; splitter at " +
                             std::to_string(Splitter),
                         "sheet");
}

bool SheetDriver::MoveCursor(const std::vector<std::string>& keys, const std::function<bool(const Sheet&)>& accept,
                             const std::string& what)
{
    S.KeyToFocus(keys, 40);
    const bool there = S.WaitForScreen(
        [&](const ScreenImage& screen) {
            // Uses the splitter that OpenSheet found and does not search for it again, so that
            // step has to come first.
            Current = SheetIn(screen, Client(), Splitter);
            return Current.Cursor.Width > 0 && accept(Current);
        },
        &Last);
    // Set on failure too, because the message tells where the cursor stopped.
    Cell = Current.Cursor;
    return there || Fail("the cursor did not reach " + what + "; it is at " + Describe(Cell), "cursor");
}

void SheetDriver::ClickGrid(int x, int y) const
{
    const Geometry client = Client();
    S.Click(S.MainWindow(), x - client.X, y - client.Y);
}

bool SheetDriver::Fail(const std::string& why, const std::string& shot)
{
    // The shot kept is the last one a wait stored in Last, so it shows what the failed step saw.
    Why = why + "; see " + Keep(Last, shot) + "\n" + S.DescribeWindows();
    return false;
}

bool OpenBankZeroOnChannelOneName(SheetDriver& run)
{
    if (!run.FocusTree())
        return false;
    // Memory CH, opened; Bank Name; bank 0: channel numbers under green headers.
    const auto bankSheet = [](const ScreenImage&, const Sheet& sheet) {
        // Both limits ask for a sheet that is well painted: a few olive pixels or one narrow
        // header do not count.
        return sheet.ChannelNumberPixels > 500 && sheet.Headers.Width > 100;
    };
    if (!run.OpenSheet({"Down", "Right", "Down", "Down"}, 3, bankSheet))
        return false;
    // A click on the channel numbers gives the grid the keys without moving its cursor.
    const Geometry numbers = Bounds(run.Last, run.Current.Area, ChannelNumberColour);
    // Two thirds down the numbers the point may fall on a digit or a line, so it moves up until it
    // meets the cells' own colour, or stops at their top.
    int x = numbers.X + 5, y = numbers.Y + numbers.Height * 2 / 3;
    while (y > numbers.Y && !ChannelNumberColour(run.Last.At(x, y)))
        --y;
    run.ClickGrid(x, y);
    // Channel 1 (in use in the new data); its last column (the tag), then the
    // name: right of the green headers and wide.
    std::vector<std::string> keys = {"Down"};
    // Ten steps run the cursor to the last column, so that the single Left is counted from the
    // sheet's edge.
    for (int i = 0; i < 10; ++i)
        keys.push_back("Right");
    keys.push_back("Left");
    // With headers from 300 and 400 wide, the cell must start at 697 or later, 3 pixels of slack
    // included; at a height of 20 it must be over 60 wide. A cursor still on its way under the
    // headers fails the first test, a narrow cell beyond them the second.
    const auto name = [](const Sheet& sheet) {
        return sheet.Cursor.X >= sheet.Headers.X + sheet.Headers.Width - 3 &&
               sheet.Cursor.Width > 3 * sheet.Cursor.Height;
    };
    return run.MoveCursor(keys, name, "channel 1's name");
}

}  // namespace e2e
