#pragma once

// One run of the built program as a user starts it: its own X display
// (Xvfb, optionally with a window manager), its own settings and runtime
// folders, real X11 input through xdotool, and its end watched from outside.

#include <cstdint>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <sys/types.h>
#include <vector>

namespace e2e {

// How a process ended.
struct ExitState {
    bool Ended = false;     // false: still running when the wait ran out
    bool Signalled = false;
    int Code = -1;          // exit status, or the signal's number
    bool Clean() const { return Ended && !Signalled && Code == 0; }
    std::string Describe() const;  // "exit 0", "signal 11 (SIGSEGV)", "still running"
};

struct ToolResult {
    int Status = -1;        // exit status; -1 when it did not end in time or did not start
    std::string Output;     // its standard output
};

struct Geometry {
    int X = 0, Y = 0;       // screen coordinates of the top-left corner
    int Width = 0, Height = 0;
};

// One pixel's colour; -1 each for a pixel the shot did not have.
struct Colour {
    int R = -1, G = -1, B = -1;
};

// The screen as one shot saw it.
struct ScreenImage {
    int Width = 0, Height = 0;
    std::vector<uint8_t> Pixels;  // red, green, blue; row after row
    bool Empty() const { return Pixels.empty(); }
    Colour At(int x, int y) const;
    // The number of colours in the area: one or two where it is blank.
    int Colours(const Geometry& area) const;
    // Changes when any pixel of the area does.
    uint64_t Signature(const Geometry& area) const;
};

struct SessionOptions {
    bool WindowManager = false;           // run openbox on the display
    std::string Settings;                 // Mavrel.ini contents to start from; empty: none
    std::vector<std::string> Arguments;   // program arguments after its path
    std::vector<std::string> Environment; // extra NAME=value for the program, over inherited ones
    int ScreenWidth = 1280, ScreenHeight = 1024;
    // The program's file size limit in bytes, as `ulimit -f` sets it, with
    // SIGXFSZ at its default whatever the test process does.
    rlim_t FileSizeLimit = RLIM_INFINITY;
    // Called with SettingsPath(), its folder made, before the program starts:
    // to put there what is not a plain file.
    std::function<void(const std::string& settingsPath)> PrepareSettings;
};

class E2eSession {
public:
    explicit E2eSession(SessionOptions options = {});
    // Kills whatever of the session still runs: the program, the window manager, the display.
    ~E2eSession();
    E2eSession(const E2eSession&) = delete;
    E2eSession& operator=(const E2eSession&) = delete;

    // Starts the display (and window manager), then the program, and waits
    // for its main window; false with Error() telling why.
    bool Start();
    const std::string& Error() const { return m_error; }

    // The folders the program sees.
    const std::string& Folder() const { return m_folder; }       // a fresh folder, HOME of the program
    const std::string& ConfigHome() const { return m_config; }   // XDG_CONFIG_HOME
    std::string SettingsPath() const;                            // where the program keeps Mavrel.ini
    std::string SettingsText() const;                            // its contents; empty when there is none
    const std::string& DisplayName() const { return m_display; } // ":N"

    pid_t ProgramPid() const { return m_program; }
    const std::string& MainWindow() const { return m_mainWindow; }  // X window id, decimal

    // Any command with DISPLAY set to the session's display; cut after timeoutMs.
    ToolResult Tool(const std::vector<std::string>& argv, int timeoutMs = 10000) const;

    // Visible top-level windows of the program whose title matches the
    // (POSIX extended) pattern, as xdotool finds them.
    std::vector<std::string> FindWindows(const std::string& titlePattern) const;
    // Waits for one; empty when none came in time.
    std::string WaitForWindow(const std::string& titlePattern, int timeoutMs = StateTimeoutMs) const;
    // Waits until no visible window of the program matches; false when one still does.
    bool WaitForNoWindow(const std::string& titlePattern, int timeoutMs = StateTimeoutMs) const;
    std::string WindowTitle(const std::string& window) const;
    Geometry WindowGeometry(const std::string& window) const;   // the client area
    // With a window manager, the decorated frame around the window (from
    // _NET_FRAME_EXTENTS); without one, the window itself.
    Geometry FrameGeometry(const std::string& window) const;
    std::string Property(const std::string& window, const std::string& atom) const;  // xprop's line
    // Every window of the program and its title, for failure messages.
    std::string DescribeWindows() const;

    // Gives the window the keyboard focus (activates it under a window
    // manager), then types the keys (xdotool names: "alt+v", "F1", "Return").
    // The program handles the keys in order, so a menu that one key opens
    // takes the next; a key that opens a window ends the list: wait for the
    // window, then give it its keys.
    void Key(const std::string& window, const std::vector<std::string>& keys, int delayMs = 60) const;
    // Keys to whatever has the focus now, without focusing anything first
    // (a popup menu or a box that took the focus itself), each followed by a
    // pause of delayMs.
    void KeyToFocus(const std::vector<std::string>& keys, int delayMs = 60) const;
    void Type(const std::string& window, const std::string& text) const;
    // A click at coordinates relative to the window's client area; button 3 is the right one.
    void Click(const std::string& window, int x, int y, int button = 1) const;
    void ClickScreen(int x, int y, int button = 1) const;
    void Activate(const std::string& window) const;
    // Under the window manager: a click on the close button of the window's
    // title bar, the right-most button there.
    void ClickCloseButton(const std::string& window) const;

    // Waits for the program to end by itself; it is not killed when the wait runs out.
    ExitState WaitForExit(int timeoutMs = StateTimeoutMs);
    // What the program wrote on stdout and stderr (sanitizer reports among it).
    std::string ProgramOutput() const;
    // True when a sanitizer (address, leak, undefined behaviour) reported in that output.
    bool SanitizerReported() const;
    // A shot of the whole screen, kept under the build's shots folder; its
    // path. No file is there when no shot could be taken.
    std::string Screenshot(const std::string& name) const;
    // Starts a tool on the session's display that runs alongside the test, its
    // output going to the file; -1 when it did not start. End it with KillAndReap.
    pid_t StartTool(const std::vector<std::string>& argv, const std::string& outputPath) const;

    // How long a check waits for a state the program reaches by itself (a
    // window mapped, a sheet drawn, an end): generous, for a busy machine.
    static constexpr int StateTimeoutMs = 30000;
    // Asks holds() until it is true: at once, then every intervalMs, and once
    // more at the deadline; false when it never was.
    static bool WaitUntil(const std::function<bool()>& holds, int timeoutMs = StateTimeoutMs, int intervalMs = 50);
    // The screen now; empty when no shot could be taken.
    ScreenImage GrabScreen() const;
    // Grabs the screen until holds() is true of it; false when the deadline
    // passed first. The last grab that was taken goes to *last.
    bool WaitForScreen(const std::function<bool(const ScreenImage&)>& holds, ScreenImage* last = nullptr,
                       int timeoutMs = StateTimeoutMs) const;
    // Keeps a grab under the shots folder as Screenshot does; its path.
    std::string KeepShot(const ScreenImage& screen, const std::string& name) const;
    // The window that has the keyboard focus (decimal id); empty for none.
    std::string FocusedWindow() const;

private:
    bool HasTools();
    bool StartDisplay();
    bool StartWindowManager();
    bool StartProgram();
    pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                const std::string& logPath, int keepFd = -1, rlim_t fileSizeLimit = RLIM_INFINITY) const;
    std::vector<std::string> BaseEnvironment() const;

    SessionOptions m_options;
    std::string m_error;
    std::string m_folder, m_config, m_runtime;
    std::string m_display;
    std::string m_mainWindow;
    pid_t m_xvfb = -1, m_wm = -1, m_program = -1;
    bool m_programReaped = false;
};

// Kills a process and reaps it; harmless for -1.
void KillAndReap(pid_t pid);

}  // namespace e2e
