#pragma once

// The steps a user takes in the program that several end-to-end rows take,
// each in one place: a menu command, a dialog brought up, a sheet reached in
// the tree, a cell found on the screen, a file saved and read back. A step
// that can fail says so with false (or an empty window) and tells why.
#include "tests/e2e/E2eSession.h"

#include <functional>
#include <string>
#include <vector>

namespace e2e {

// "800x600 at 0,0", for messages.
std::string Describe(const Geometry& area);
// A name for a shot of the row that runs now: its suite, its name and what the shot shows.
std::string ShotName(const std::string& what);

// ---------------------------------------------------------------------------
// Commands and windows.

void FileExit(const E2eSession& session);
// Alt+F4 with the keys given to the window.
void AltF4(const E2eSession& session, const std::string& window);

// Each opens its window and gives it once it shows; empty when it did not come.
std::string OpenHelpByF1(const E2eSession& session);
std::string OpenAboutBox(const E2eSession& session);
std::string OpenComPortDialog(const E2eSession& session);
// Clone > Information: the dialog that shows what the transceiver answered.
std::string OpenInformation(const E2eSession& session);

// Waits until the window has the keyboard focus; false when it never had.
bool WaitForFocus(const E2eSession& session, const std::string& window, int timeoutMs = E2eSession::StateTimeoutMs);
bool WaitForTitle(const E2eSession& session, const std::string& window, const std::string& title,
                  int timeoutMs = E2eSession::StateTimeoutMs);

// ---------------------------------------------------------------------------
// Saving, and what the data file then holds.

// File > Save As to a file of the session's folder, its path typed into the
// dialog once the dialog has the keys; true once the dialog has gone and the
// main window's title names the file.
bool SaveAs(const E2eSession& session, const std::string& name, std::string& why);
// The same, then the saved file's lines without their line ends; none when the save did not come.
std::vector<std::string> SaveAsAndRead(const E2eSession& session, const std::string& name, std::string& why);

// The bytes of one 16-byte record of a data file, from its data line; none when the file has no such line.
std::vector<int> Record(const std::vector<std::string>& lines, int address);
// A channel record's name, its last six bytes.
std::string NameOf(const std::vector<int>& record);
constexpr int Channel1Record = 0x010;

// ---------------------------------------------------------------------------
// The settings sheet and the value chooser.

// The value cell of "WX Alert", the settings sheet's first list cell, at the 150% font.
constexpr int ListCellX = 500, ListCellY = 88;

// The last node of the tree, "Common Setting": a sheet of list cells, at
// either font size; false when its first list cell did not show.
bool OpenSettingsSheet(const E2eSession& session, std::string& why);
// The value chooser, a window of the program's without a caption; empty when none is open.
std::string FindChooser(const E2eSession& session);
std::string WaitForChooser(const E2eSession& session);
bool WaitForNoChooser(const E2eSession& session);
// The chooser of "WX Alert" on the settings sheet, at the 150% font; empty when it did not come.
std::string OpenValueChooser(const E2eSession& session, std::string& why);

// ---------------------------------------------------------------------------
// The main window's tree and sheet as the screen shows them.

using ColourTest = bool (*)(const Colour&);
// The selection's and the cursor cell's highlight: a strong blue.
bool Highlighted(const Colour& c);
bool White(const Colour& c);
bool Dark(const Colour& c);
// The channel numbers' cells.
bool ChannelNumberColour(const Colour& c);
// The group headers ("Frequency", "Display", ...).
bool GroupHeaderColour(const Colour& c);

// The smallest rectangle that holds every pixel of the area that passes; empty when none does.
Geometry Bounds(const ScreenImage& screen, const Geometry& area, ColourTest test);
int Count(const ScreenImage& screen, const Geometry& area, ColourTest test);
// The splitter between the tree and the sheet: the left edge of its face, or -1.
int SplitterX(const ScreenImage& screen, const Geometry& client);
// The tree's selected node, in the column where node texts begin; empty when none is.
Geometry SelectedNode(const ScreenImage& screen, const Geometry& client);

// What the sheet shows right of the splitter.
struct Sheet {
    Geometry Area;     // the sheet's part of the window
    Geometry Cursor;   // the highlighted cursor cell; empty when none
    Geometry Headers;  // everything the green group headers cover
    int ChannelNumberPixels = 0;
};
Sheet SheetIn(const ScreenImage& screen, const Geometry& client, int splitter);

// The run of the program one row drives through its tree and sheet, and
// what the steps found on the screen, for the next step to go on from.
class SheetDriver {
public:
    SheetDriver(const E2eSession& session, std::string name) : S(session), Name(std::move(name)) {}

    Geometry Client() const { return S.WindowGeometry(S.MainWindow()); }
    // Keeps the screen under the row's name and what it shows; its path.
    std::string Keep(const ScreenImage& screen, const std::string& what) const;

    // The tree drawn with its first node selected; the tree takes the keys.
    bool FocusTree();
    // Keys to the main window's tree, then the sheet of the node they reach
    // once ready() holds of it.
    bool OpenSheet(const std::vector<std::string>& keys, int nodesDown,
                   const std::function<bool(const ScreenImage&, const Sheet&)>& ready);
    // Keys to the grid, then the cursor cell that accept() takes.
    bool MoveCursor(const std::vector<std::string>& keys, const std::function<bool(const Sheet&)>& accept,
                    const std::string& what);
    // A click at a point of the screen in the grid; on a cell that takes no cursor it gives the grid the keys.
    void ClickGrid(int x, int y) const;
    // Sets Why, with the last screen looked at kept as `shot`; false.
    bool Fail(const std::string& why, const std::string& shot);

    const E2eSession& S;
    std::string Name, Why;
    Geometry RootNode, Cell;
    Sheet Current;
    int Splitter = -1;
    ScreenImage Last;  // the screen the last step looked at
};

// Bank 0's channel sheet with the cursor on channel 1's name, by the keys
// and clicks a user would use; the name cell in run.Cell.
bool OpenBankZeroOnChannelOneName(SheetDriver& run);

}  // namespace e2e
