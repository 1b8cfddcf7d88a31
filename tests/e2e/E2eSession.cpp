/*
 * Runs a graphical program on a private virtual X display so that tests can drive it as a user
 * would and judge what it shows. Start checks the tools, makes a temporary folder, then brings up
 * the display, the optional window manager and the program, each needing the one before. After
 * that, input, window queries and screen grabs go through Tool, which runs one command-line
 * program to its end within a time limit. Waiting is done by polling a condition against a
 * deadline. The destructor ends the children in reverse order and removes the folder.
 */
#include "tests/e2e/E2eSession.h"


#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cctype>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <set>
#include <sstream>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace e2e {

namespace {

using Clock = std::chrono::steady_clock;

// Truncates towards zero, so the last fraction of a millisecond counts as none left; past the
// deadline the result is negative. Callers therefore compare with zero and not for equality.
int64_t MillisecondsLeft(Clock::time_point deadline)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
}

void Pause(int milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

// mkdtemp replaces the trailing X characters of the pattern in place, so path holds the real
// folder name afterwards. An empty string means that the folder could not be made.
std::string MakeFolder(const std::string& pattern)
{
    std::string path = (std::filesystem::temp_directory_path() / pattern).string();
    if (!mkdtemp(path.data()))
        return std::string();
    chmod(path.c_str(), 0700);
    return path;
}

// Builds the null-terminated array that exec expects. The pointers lead into the given strings, so
// those must outlive the array and stay unchanged; callers keep both as locals and fill them
// before the fork, which leaves the child nothing to allocate.
std::vector<char*> Pointers(std::vector<std::string>& strings)
{
    std::vector<char*> pointers;
    for (std::string& s : strings)
        pointers.push_back(s.data());
    pointers.push_back(nullptr);
    return pointers;
}

// Cuts newlines and spaces from the end only; leading ones stay.
std::string Trimmed(std::string text)
{
    while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    return text;
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty())
            lines.push_back(line);
    return lines;
}

// The number after "label" in xwininfo's output.
int Field(const std::string& text, const std::string& label)
{
    // The first match counts and case matters, so "Width:" does not stop at a line that says
    // "Border width:". atoi skips the blanks after the label: "Width: 640" gives 640. A missing
    // label gives 0, which a caller cannot tell from a real 0.
    const size_t at = text.find(label);
    return at == std::string::npos ? 0 : std::atoi(text.c_str() + at + label.size());
}

// Whether the command is a program on the PATH.
bool OnPath(const std::string& command)
{
    const char* path = std::getenv("PATH");
    std::istringstream folders(path ? path : "");
    for (std::string folder; std::getline(folders, folder, ':');)
        if (!folder.empty() && access((folder + "/" + command).c_str(), X_OK) == 0)
            return true;
    return false;
}

// Anything but letters, digits, '-' and '_' becomes '_', so a name cannot lead into another
// folder: "menu/open 2" is stored as "menu_open_2.png". Names that differ only in such characters
// share one file, and the later shot replaces the earlier.
std::string ShotPath(const std::string& name)
{
    std::string file = name;
    for (char& c : file)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_')
            c = '_';
    std::filesystem::create_directories(MAVREL_E2E_SHOTS);
    return std::string(MAVREL_E2E_SHOTS) + "/" + file + ".png";
}

// A forked child dies with the test, however the test ends.
void InChild(int keepFd)
{
    // The death signal setting survives exec, so it also holds for the program that replaces the
    // child. Linux ties it to the thread that forked: the child is killed when that thread ends,
    // even if the process goes on.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // Drops whatever descriptors the test had open, so that a child cannot hold a pipe's write end
    // and keep its reader from seeing the end of the data. Standard input, output and error (0 to
    // 2) must be in place already; a keepFd of -1 keeps nothing else.
    for (int fd = 3; fd < 1024; ++fd)
        if (fd != keepFd)
            close(fd);
}

}  // namespace

Colour ScreenImage::At(int x, int y) const
{
    // Also guards against a pixel buffer shorter than the stated size, so the pointer below stays
    // inside the data.
    if (x < 0 || y < 0 || x >= Width || y >= Height || Pixels.size() < size_t(Width) * size_t(Height) * 3)
        return Colour{};
    // Rows follow one another without padding, three bytes to a pixel: in an image 100 wide, x 3
    // and y 2 start at byte (2 * 100 + 3) * 3 = 609.
    const uint8_t* pixel = Pixels.data() + (size_t(y) * size_t(Width) + size_t(x)) * 3;
    return Colour{pixel[0], pixel[1], pixel[2]};
}

int ScreenImage::Colours(const Geometry& area) const
{
    std::set<int> seen;
    for (int y = area.Y; y < area.Y + area.Height; ++y)
        for (int x = area.X; x < area.X + area.Width; ++x) {
            const Colour c = At(x, y);
            // A negative part marks a place outside the image, so an area that reaches over the
            // edge counts just its visible pixels.
            if (c.R >= 0)
                seen.insert((c.R << 16) | (c.G << 8) | c.B);
        }
    return int(seen.size());
}

// Reduces an area to one number, so that two grabs can be compared without keeping the pixels. The
// order of pixels counts but the shape of the area does not go into the hash, so compare only
// signatures taken of the same area.
uint64_t ScreenImage::Signature(const Geometry& area) const
{
    uint64_t hash = 14695981039346656037ull;  // FNV-1a
    for (int y = area.Y; y < area.Y + area.Height; ++y)
        for (int x = area.X; x < area.X + area.Width; ++x) {
            const Colour c = At(x, y);
            // Nine bits are kept so that a negative part stays apart from real colours: -1 becomes
            // 511, beyond the 0 to 255 of a pixel byte.
            for (int part : {c.R, c.G, c.B})
                hash = (hash ^ uint64_t(part & 0x1FF)) * 1099511628211ull;
        }
    return hash;
}

std::string ExitState::Describe() const
{
    if (!Ended)
        return "still running";
    // Signal 11 reads "signal 11 (SEGV)". sigabbrev_np returns null for a number it does not know,
    // which must not reach the string.
    if (Signalled)
        return "signal " + std::to_string(Code) + " (" + (sigabbrev_np(Code) ? sigabbrev_np(Code) : "?") + ")";
    return "exit " + std::to_string(Code);
}

void KillAndReap(pid_t pid)
{
    // Zero or a negative number would make kill address a whole process group or every process it
    // may signal, the test itself included. This also makes the call harmless for a child that was
    // never started.
    if (pid <= 0)
        return;
    kill(pid, SIGKILL);
    int status = 0;
    // A signal that arrives in the test can interrupt the wait, and giving up then would leave a
    // zombie.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
}

E2eSession::E2eSession(SessionOptions options) : m_options(std::move(options))
{
}

E2eSession::~E2eSession()
{
    // Once WaitForExit has collected the program, the system may give its process number to
    // another process, so it must not be signalled again.
    if (!m_programReaped)
        KillAndReap(m_program);
    if (m_wm > 0) {
        kill(m_wm, SIGTERM);
        KillAndReap(m_wm);
    }
    // The display goes last, since the program and the window manager are its clients.
    KillAndReap(m_xvfb);
    // Setting MAVREL_E2E_KEEP, to whatever value, leaves the logs and settings on disk for a look
    // after the run. The error code keeps remove_all from throwing out of the destructor.
    if (!m_folder.empty() && !std::getenv("MAVREL_E2E_KEEP")) {
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
}

// Collects all missing tools before it fails, so that one run names everything to install. The
// window manager is asked for only when the session uses one.
bool E2eSession::HasTools()
{
    // What each tool comes with, for the message.
    std::vector<std::pair<std::string, std::string>> tools = {
        {"Xvfb", "xvfb"},       {"xdotool", "xdotool"},     {"xprop", "x11-utils"},
        {"xwininfo", "x11-utils"}, {"import", "imagemagick"}, {"convert", "imagemagick"}};
    if (m_options.WindowManager)
        tools.emplace_back("openbox", "openbox");
    std::string missing;
    for (const auto& [tool, package] : tools)
        if (!OnPath(tool))
            missing += (missing.empty() ? "" : ", ") + tool + " (package " + package + ")";
    if (!missing.empty())
        m_error = "the end-to-end tests need tools that are missing: " + missing + "; tools/test.sh installs them";
    return missing.empty();
}

bool E2eSession::Start()
{
    if (!HasTools())
        return false;
    m_folder = MakeFolder("mavrel-e2e-XXXXXX");
    if (m_folder.empty()) {
        m_error = "no session folder";
        return false;
    }
    m_config = m_folder + "/config";
    m_runtime = m_folder + "/runtime";
    std::filesystem::create_directories(m_config);
    std::filesystem::create_directories(m_runtime);
    chmod(m_runtime.c_str(), 0700);
    if (!m_options.Settings.empty()) {
        std::filesystem::create_directories(std::filesystem::path(SettingsPath()).parent_path());
        std::ofstream(SettingsPath()) << m_options.Settings;
    }
    // Runs after the given settings are written and their stream is closed, so the callback finds
    // them in the file and can add to or replace them.
    if (m_options.PrepareSettings) {
        std::filesystem::create_directories(std::filesystem::path(SettingsPath()).parent_path());
        m_options.PrepareSettings(SettingsPath());
    }
    // The chain stops at the first step that fails, and that step has set m_error. Children
    // already started are left for the destructor.
    return StartDisplay() && (!m_options.WindowManager || StartWindowManager()) && StartProgram();
}

// Lies under m_config, which BaseEnvironment hands to the program as XDG_CONFIG_HOME.
std::string E2eSession::SettingsPath() const
{
    return m_config + "/Zelk/Mavrel.ini";
}

// Reads the file afresh on each call, so it shows what the program has written so far. A missing
// file gives an empty string.
std::string E2eSession::SettingsText() const
{
    std::ifstream in(SettingsPath());
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Starts a child in the session folder, with no input and with both outputs appended to logPath,
// and returns without waiting. The result is -1 only when the fork fails: if the command cannot be
// run, the caller still gets a process number and the child ends with code 127, or 126 if its
// setup failed.
pid_t E2eSession::Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                        const std::string& logPath, int keepFd, rlim_t fileSizeLimit) const
{
    std::vector<std::string> args = argv;
    std::vector<std::string> env = environment;
    std::vector<char*> argp = Pointers(args);
    std::vector<char*> envp = Pointers(env);
    const int log = open(logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    const int nothing = open("/dev/null", O_RDONLY | O_CLOEXEC);
    const std::string folder = m_folder;
    const pid_t pid = fork();
    if (pid == 0) {
        // Files the program makes without asking where go to the session's folder.
        if (chdir(folder.c_str()) != 0)
            _exit(126);
        // The standard descriptors must be set before InChild closes the originals. Copies made by
        // dup2 lack the close-on-exec flag, so they stay open in the new program.
        dup2(nothing, 0);
        dup2(log, 1);
        dup2(log, 2);
        InChild(keepFd);
        if (fileSizeLimit != RLIM_INFINITY) {
            // An ignored signal stays ignored across exec, so the default is restored here: a
            // write beyond the limit then ends the program, unless it handles the signal itself.
            // The limit covers every file the program writes, its log included.
            std::signal(SIGXFSZ, SIG_DFL);
            rlimit limit{};
            // Reads the present limits first so that only the soft one changes and the hard one is
            // kept.
            getrlimit(RLIMIT_FSIZE, &limit);
            limit.rlim_cur = fileSizeLimit;
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
                _exit(126);
        }
        // The command is looked up on the PATH of the test, not on one passed in envp.
        execvpe(argp[0], argp.data(), envp.data());
        _exit(127);
    }
    close(log);
    close(nothing);
    return pid;
}

// Needs m_display, so it is of use only after StartDisplay. QT_QPA_PLATFORM is dropped and not
// replaced here; StartProgram sets it for the program alone.
std::vector<std::string> E2eSession::BaseEnvironment() const
{
    std::vector<std::string> env;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        const std::string name = text.substr(0, text.find('='));
        // The session's own display and folders replace the test's.
        if (name == "DISPLAY" || name == "XAUTHORITY" || name == "QT_QPA_PLATFORM" || name == "HOME" ||
            name.rfind("XDG_", 0) == 0)
            continue;
        env.push_back(text);
    }
    env.push_back("DISPLAY=" + m_display);
    env.push_back("HOME=" + m_folder);
    env.push_back("XDG_CONFIG_HOME=" + m_config);
    env.push_back("XDG_RUNTIME_DIR=" + m_runtime);
    return env;
}

bool E2eSession::StartDisplay()
{
    // A plain pipe without close-on-exec, because Xvfb has to inherit the write end under the same
    // number that its -displayfd argument names.
    int ready[2];
    if (pipe(ready) != 0) {
        m_error = "no pipe";
        return false;
    }
    const std::string screen =
        std::to_string(m_options.ScreenWidth) + "x" + std::to_string(m_options.ScreenHeight) + "x24";
    // Xvfb gets the test's environment unchanged, as there is no display yet for BaseEnvironment
    // to name.
    std::vector<std::string> env;
    for (char** entry = environ; *entry; ++entry)
        env.emplace_back(*entry);
    // With -displayfd the server picks a free display number itself, so sessions can run side by
    // side. -noreset keeps it from resetting whenever its last client leaves, which short-lived
    // tools would otherwise cause.
    m_xvfb = Spawn({"Xvfb", "-displayfd", std::to_string(ready[1]), "-screen", "0", screen, "-nolisten", "tcp",
                    "-noreset"},
                   env, m_folder + "/xvfb.log", ready[1]);
    // With the test's own write end closed, the read below sees the end of the pipe if Xvfb exits
    // early, and need not wait out the deadline.
    close(ready[1]);
    // Xvfb writes its display number once it takes clients.
    std::string number;
    const auto deadline = Clock::now() + std::chrono::seconds(15);
    pollfd fd{ready[0], POLLIN, 0};
    // The number may arrive in pieces, so reading goes on until the newline. "7\n" becomes the
    // display ":7".
    while (MillisecondsLeft(deadline) > 0 && number.find('\n') == std::string::npos) {
        if (poll(&fd, 1, static_cast<int>(MillisecondsLeft(deadline))) <= 0)
            break;
        char buffer[32];
        const ssize_t n = read(ready[0], buffer, sizeof buffer);
        if (n <= 0)
            break;
        number.append(buffer, static_cast<size_t>(n));
    }
    close(ready[0]);
    number = Trimmed(number);
    if (number.empty()) {
        m_error = "Xvfb did not start";
        return false;
    }
    m_display = ":" + number;
    return true;
}

bool E2eSession::StartWindowManager()
{
    std::vector<std::string> env = BaseEnvironment();
    // The window manager's own settings folder, so that it runs with its defaults.
    const std::string wmConfig = m_folder + "/wm-config";
    std::filesystem::create_directories(wmConfig);
    for (std::string& entry : env)
        if (entry.rfind("XDG_CONFIG_HOME=", 0) == 0)
            entry = "XDG_CONFIG_HOME=" + wmConfig;
    m_wm = Spawn({"openbox", "--sm-disable"}, env, m_folder + "/openbox.log");
    // A window manager sets this root window property when it takes charge; until then xprop
    // prints no window id. The program is started only after this, so its first window is already
    // managed.
    if (WaitUntil([this] {
            return Tool({"xprop", "-root", "_NET_SUPPORTING_WM_CHECK"}).Output.find("window id #") != std::string::npos;
        }))
        return true;
    m_error = "the window manager did not start";
    return false;
}

bool E2eSession::StartProgram()
{
    // Another build of the program may be tried in place of this one's.
    const char* program = std::getenv("MAVREL_E2E_PROGRAM");
    std::vector<std::string> argv = {program && *program ? program : MAVREL_PROGRAM};
    argv.insert(argv.end(), m_options.Arguments.begin(), m_options.Arguments.end());
    std::vector<std::string> env = BaseEnvironment();
    env.push_back("QT_QPA_PLATFORM=xcb");
    // An extra variable takes the place of one the program would inherit.
    for (const std::string& extra : m_options.Environment) {
        // The name keeps its '=', so that "A=1" replaces "A=0" but leaves "AB=2" alone.
        const std::string name = extra.substr(0, extra.find('=') + 1);
        std::erase_if(env, [&](const std::string& entry) { return entry.rfind(name, 0) == 0; });
        env.push_back(extra);
    }
    m_program = Spawn(argv, env, m_folder + "/program.log", -1, m_options.FileSizeLimit);
    if (m_program <= 0) {
        m_error = "the program did not start";
        return false;
    }
    // The pattern is a regular expression: the title has to end in "Mavrel". A program that could
    // not be run or that crashed at once also shows up here, as a window that never comes.
    m_mainWindow = WaitForWindow("Mavrel$");
    if (m_mainWindow.empty()) {
        m_error = "no main window came; the program wrote:\n" + ProgramOutput();
        return false;
    }
    return true;
}

// Runs a command on the session's display and collects its standard output; its error output is
// discarded. On a timeout the command is killed, the output so far is returned and Status keeps
// its initial value. A command that cannot be run gives 127, one ended by a signal -1.
ToolResult E2eSession::Tool(const std::vector<std::string>& argv, int timeoutMs) const
{
    ToolResult result;
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0)
        return result;
    std::vector<std::string> args = argv;
    std::vector<char*> argp = Pointers(args);
    std::vector<std::string> env = BaseEnvironment();
    std::vector<char*> envp = Pointers(env);
    const int nothing = open("/dev/null", O_RDWR | O_CLOEXEC);
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(nothing, 0);
        dup2(out[1], 1);
        dup2(nothing, 2);
        InChild(-1);
        execvpe(argp[0], argp.data(), envp.data());
        _exit(127);
    }
    // Without this the read would never reach the end of the output, since the test would itself
    // hold the pipe open.
    close(out[1]);
    close(nothing);
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    pollfd fd{out[0], POLLIN, 0};
    bool finished = false;
    std::vector<char> buffer(65536);  // a screen grab is megabytes
    // The output is drained before the child is waited for. In the other order a child with more
    // output than the pipe holds would block on writing and never exit.
    while (MillisecondsLeft(deadline) > 0) {
        if (poll(&fd, 1, static_cast<int>(MillisecondsLeft(deadline))) <= 0)
            break;
        const ssize_t n = read(out[0], buffer.data(), buffer.size());
        if (n <= 0) {
            finished = true;
            break;
        }
        result.Output.append(buffer.data(), static_cast<size_t>(n));
    }
    close(out[0]);
    if (!finished) {
        KillAndReap(pid);
        return result;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    result.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// Returns the window ids as xdotool prints them, in decimal, one string each. After the program is
// reaped there are none, and its old process number is no longer searched for.
std::vector<std::string> E2eSession::FindWindows(const std::string& titlePattern) const
{
    if (m_program <= 0 || m_programReaped)
        return {};
    // --all: the name and the process both, not either.
    return Lines(Tool({"xdotool", "search", "--all", "--onlyvisible", "--pid", std::to_string(m_program), "--name",
                       titlePattern})
                     .Output);
}

std::string E2eSession::WaitForWindow(const std::string& titlePattern, int timeoutMs) const
{
    std::string found;
    WaitUntil(
        [&] {
            const std::vector<std::string> windows = FindWindows(titlePattern);
            // If several windows match, the first that xdotool lists is taken; after a timeout the
            // string is empty.
            found = windows.empty() ? std::string() : windows.front();
            return !found.empty();
        },
        timeoutMs);
    return found;
}

// Also true at once when the program has been reaped, so it does not show by itself that the
// program still runs.
bool E2eSession::WaitForNoWindow(const std::string& titlePattern, int timeoutMs) const
{
    return WaitUntil([&] { return FindWindows(titlePattern).empty(); }, timeoutMs);
}

std::string E2eSession::WindowTitle(const std::string& window) const
{
    return Trimmed(Tool({"xdotool", "getwindowname", window}).Output);
}

Geometry E2eSession::WindowGeometry(const std::string& window) const
{
    const std::string info = Tool({"xwininfo", "-id", window}).Output;
    Geometry geometry;
    geometry.X = Field(info, "Absolute upper-left X:");
    geometry.Y = Field(info, "Absolute upper-left Y:");
    geometry.Width = Field(info, "Width:");
    geometry.Height = Field(info, "Height:");
    return geometry;
}

// The client area plus the window manager's border. With the client at 101, 125 sized 400 by 300
// and extents 1, 1, 25, 1 (left, right, top, bottom), the frame is at 100, 100 and sized 402 by
// 326. Without readable extents the client area is returned as it is.
Geometry E2eSession::FrameGeometry(const std::string& window) const
{
    Geometry geometry = WindowGeometry(window);
    const std::string line = Property(window, "_NET_FRAME_EXTENTS");
    const size_t equals = line.find('=');
    if (equals == std::string::npos)
        return geometry;
    int left = 0, right = 0, top = 0, bottom = 0;
    if (std::sscanf(line.c_str() + equals + 1, " %d, %d, %d, %d", &left, &right, &top, &bottom) != 4)
        return geometry;
    geometry.X -= left;
    geometry.Y -= top;
    geometry.Width += left + right;
    geometry.Height += top + bottom;
    return geometry;
}

// Gives xprop's printed line, name and type included, not the bare value. Callers look for '=' or
// '#' in it, which are absent when the property is not set.
std::string E2eSession::Property(const std::string& window, const std::string& atom) const
{
    return Trimmed(Tool({"xprop", "-id", window, atom}).Output);
}

std::string E2eSession::DescribeWindows() const
{
    std::string text;
    for (const std::string& window : FindWindows(""))
        text += "  window " + window + " \"" + WindowTitle(window) + "\"\n";
    return text.empty() ? "  no visible window\n" : text;
}

std::string E2eSession::FocusedWindow() const
{
    const ToolResult focused = Tool({"xdotool", "getwindowfocus"});
    return focused.Status == 0 ? Trimmed(focused.Output) : std::string();
}

void E2eSession::Activate(const std::string& window) const
{
    // Focusing the window that has the focus already moves it, in the
    // program's eyes, back to the window it came from.
    if (FocusedWindow() == window)
        return;
    // windowactivate asks the window manager, so it works only with one; windowfocus sets the X
    // focus directly.
    if (m_options.WindowManager)
        Tool({"xdotool", "windowactivate", "--sync", window}, 5000);
    else
        Tool({"xdotool", "windowfocus", "--sync", window}, 5000);
    // A window manager asks the program to take the focus, and keys before
    // it has taken it go to the window that had it; the program gives it to
    // its modal window instead when one is open over this one.
    const unsigned long id = std::strtoul(window.c_str(), nullptr, 10);
    WaitUntil(
        [&] {
            const std::string focused = FocusedWindow();
            if (focused.empty())
                return false;
            if (focused == window)
                return true;
            const std::string owner = Property(focused, "WM_TRANSIENT_FOR");
            const size_t hash = owner.find('#');
            return hash != std::string::npos && std::strtoul(owner.c_str() + hash + 1, nullptr, 16) == id;
        },
        10000);
}

void E2eSession::Key(const std::string& window, const std::vector<std::string>& keys, int delayMs) const
{
    Activate(window);
    KeyToFocus(keys, delayMs);
}

// Does not activate a window first, so the keys go to whatever has the focus. That suits an open
// menu, which a change of focus could close.
void E2eSession::KeyToFocus(const std::vector<std::string>& keys, int delayMs) const
{
    // One key at a time, each followed by a user's pause. The program takes
    // them in order, so a menu that a key opens takes the next; a window that
    // a key opens has the focus only once the window system has given it,
    // which is why rows wait for such a window before its keys.
    for (const std::string& key : keys) {
        Tool({"xdotool", "key", key});
        Pause(delayMs);
    }
}

void E2eSession::Type(const std::string& window, const std::string& text) const
{
    Activate(window);
    // At 30 ms a character, the 30 second limit is reached at about 1000 characters; Tool then
    // kills the typing partway.
    Tool({"xdotool", "type", "--delay", "30", text}, 30000);
}

// The position is relative to the window's upper-left corner. The window is not activated first,
// so the click lands on whatever lies on top at that point.
void E2eSession::Click(const std::string& window, int x, int y, int button) const
{
    Tool({"xdotool", "mousemove", "--window", window, std::to_string(x), std::to_string(y), "click",
          std::to_string(button)});
}

void E2eSession::ClickScreen(int x, int y, int button) const
{
    Tool({"xdotool", "mousemove", std::to_string(x), std::to_string(y), "click", std::to_string(button)});
}

void E2eSession::ClickCloseButton(const std::string& window) const
{
    // The title bar is there once the window manager has framed the window.
    WaitUntil([&] { return Property(window, "_NET_FRAME_EXTENTS").find('=') != std::string::npos; });
    const Geometry client = WindowGeometry(window);
    const Geometry frame = FrameGeometry(window);
    // The distance from the frame's top to the client's top is the title bar's height. The button
    // is taken to be about as wide as that and at the right end: with a frame at 100, 100 that is
    // 402 wide and a bar of 25, the click goes to 488, 112.
    const int titleBar = client.Y - frame.Y;
    ClickScreen(frame.X + frame.Width - titleBar / 2 - 2, frame.Y + titleBar / 2);
}

// Polls without blocking, so the program is checked at least once even with a timeout of 0. If it
// still runs at the deadline, Ended stays unset and the program is left running.
ExitState E2eSession::WaitForExit(int timeoutMs)
{
    ExitState state;
    if (m_program <= 0)
        return state;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        int status = 0;
        const pid_t done = waitpid(m_program, &status, WNOHANG);
        if (done == m_program) {
            // From here on the destructor leaves the process number alone and FindWindows reports
            // nothing.
            m_programReaped = true;
            state.Ended = true;
            state.Signalled = WIFSIGNALED(status);
            state.Code = state.Signalled ? WTERMSIG(status) : WEXITSTATUS(status);
            return state;
        }
        if (MillisecondsLeft(deadline) <= 0)
            return state;
        Pause(20);
    }
}

// Holds both standard output and error output, as Spawn sends them to one log, and can be read
// while the program runs.
std::string E2eSession::ProgramOutput() const
{
    std::ifstream in(m_folder + "/program.log");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

bool E2eSession::SanitizerReported() const
{
    const std::string output = ProgramOutput();
    return output.find("ERROR: AddressSanitizer") != std::string::npos ||
           output.find("ERROR: LeakSanitizer") != std::string::npos ||
           output.find("runtime error:") != std::string::npos;
}

std::string E2eSession::Screenshot(const std::string& name) const
{
    // A shot cut short, or one of an earlier run, must not stand for this one.
    const std::string path = ShotPath(name);
    const std::string partial = path + ".part";
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
    // The png: prefix names the format, which ImageMagick could not tell from the ".part" ending.
    // The rename puts the file in place only when complete; after a failure no file exists at the
    // returned path.
    if (Tool({"import", "-window", "root", "png:" + partial}, StateTimeoutMs).Status == 0)
        std::filesystem::rename(partial, path, ignored);
    std::filesystem::remove(partial, ignored);
    return path;
}

// The condition is checked before the first pause and once more after the last, which is shortened
// to end at the deadline. The time the condition itself takes is not limited, so a slow one can
// overrun the timeout.
bool E2eSession::WaitUntil(const std::function<bool()>& holds, int timeoutMs, int intervalMs)
{
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        if (holds())
            return true;
        const int64_t left = MillisecondsLeft(deadline);
        if (left <= 0)
            return false;
        Pause(static_cast<int>(std::min<int64_t>(intervalMs, left)));
    }
}

ScreenImage E2eSession::GrabScreen() const
{
    ScreenImage screen;
    const ToolResult shot = Tool({"import", "-window", "root", "-depth", "8", "rgb:-"}, StateTimeoutMs);
    // Raw output has no header, so its length is the only check that the grab is whole: a screen
    // of 1280 by 720 must give 2764800 bytes. Otherwise an empty image is returned.
    const size_t size = size_t(m_options.ScreenWidth) * size_t(m_options.ScreenHeight) * 3;
    if (shot.Status != 0 || shot.Output.size() != size)
        return screen;
    screen.Width = m_options.ScreenWidth;
    screen.Height = m_options.ScreenHeight;
    screen.Pixels.assign(shot.Output.begin(), shot.Output.end());
    return screen;
}

// A failed grab is skipped and not shown to the condition. last receives the latest good grab
// whether or not the condition held, so a caller can report or keep the very image that was
// judged; it is empty if no grab succeeded.
bool E2eSession::WaitForScreen(const std::function<bool(const ScreenImage&)>& holds, ScreenImage* last,
                               int timeoutMs) const
{
    ScreenImage screen;
    const bool held = WaitUntil(
        [&] {
            ScreenImage grab = GrabScreen();
            if (grab.Empty())
                return false;
            screen = std::move(grab);
            return holds(screen);
        },
        timeoutMs, 100);
    if (last)
        *last = std::move(screen);
    return held;
}

// Saves an image already grabbed, where Screenshot takes a new one, so the file shows what a
// condition saw even if the screen has changed since.
std::string E2eSession::KeepShot(const ScreenImage& screen, const std::string& name) const
{
    const std::string path = ShotPath(name);
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
    if (screen.Empty())
        return path + " (no shot)";
    const std::string raw = m_folder + "/shot.rgb";
    // The unnamed stream closes at the end of this statement, so the whole file is written before
    // convert reads it. Raw data carries no size, hence the -size and -depth arguments.
    std::ofstream(raw, std::ios::binary)
        .write(reinterpret_cast<const char*>(screen.Pixels.data()), std::streamsize(screen.Pixels.size()));
    Tool({"convert", "-size", std::to_string(screen.Width) + "x" + std::to_string(screen.Height), "-depth", "8",
          "rgb:" + raw, path},
         StateTimeoutMs);
    std::filesystem::remove(raw, ignored);
    return path;
}

// Runs a command in the background with its output appended to a file. The session keeps no record
// of it, so the caller has to end and reap the child, for which KillAndReap serves.
pid_t E2eSession::StartTool(const std::vector<std::string>& argv, const std::string& outputPath) const
{
    const pid_t pid = Spawn(argv, BaseEnvironment(), outputPath);
    return pid > 0 ? pid : -1;
}

}  // namespace e2e
