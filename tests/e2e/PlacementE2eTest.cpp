// Where the main window goes and what the program believes of its place:
// the window system chooses the place (no position of ours in the window's
// hints), the program's dialogs are centred, frame over frame, over where the
// window really is, and the bounds kept at exit are the window's real ones,
// its normal ones when it was left maximised or minimised; with and without a
// window manager, on a first start and with stored bounds.
#include "tests/e2e/E2eSession.h"
#include "tests/e2e/ProgramSteps.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using e2e::Describe;
using e2e::E2eSession;
using e2e::Geometry;

struct Start {
    const char* Name;
    bool WindowManager;
    bool StoredBounds;  // the settings hold a place and a size of their own
    bool Moved;         // the window is moved from outside before the check
};

void PrintTo(const Start& start, std::ostream* out)
{
    *out << start.Name;
}

// Stored bounds that are neither the default place nor where a window manager puts it.
constexpr int StoredLeft = 300, StoredTop = 250, StoredWidth = 700, StoredHeight = 500;
// The first start's size on a 1280 x 1024 screen.
constexpr int DefaultWidth = 800, DefaultHeight = 600;
// Where the window is moved to from outside.
constexpr int MovedX = 123, MovedY = 77;

std::string Dword(int value)
{
    char text[32];
    std::snprintf(text, sizeof text, "dword:%08x", static_cast<unsigned>(value));
    return text;
}

std::string StoredSettings()
{
    return "[Global]\nComPort=dword:00000001\nComSpeedHigh=dword:00000000\nCurrent%20Directory=string:\n"
           "QXJ=dword:000b811f\n\n"
           "[Recent%20File%20List]\nRecent0=string:\nRecent1=string:\nRecent2=string:\nRecent3=string:\n"
           "Recent4=string:\nRecent5=string:\nRecent6=string:\nRecent7=string:\nRecent8=string:\n"
           "Recent9=string:\n\n"
           "[Setup]\nEtc%20Data=dword:0000004e\nModelType=dword:00000003\n\n"
           "[View%20Option]\nFontSize%20Percentage=dword:00000064\nToolbar%20Visible=dword:00000001\n\n"
           "[Window%20Position]\nHeight=" +
           Dword(StoredHeight) + "\nLeft=" + Dword(StoredLeft) + "\nSplitterV=dword:000000c8\nTop=" +
           Dword(StoredTop) + "\nWidth=" + Dword(StoredWidth) + "\n";
}

bool Same(const Geometry& a, const Geometry& b)
{
    return a.X == b.X && a.Y == b.Y && a.Width == b.Width && a.Height == b.Height;
}

// The window's frame once the window system is done with it: framed, when
// there is a window manager, and the same twice in a row.
Geometry SettledFrame(const E2eSession& session, const std::string& window)
{
    const bool windowManager = session.Tool({"xprop", "-root", "_NET_SUPPORTING_WM_CHECK"}).Output.find("window id #") !=
                               std::string::npos;
    Geometry last;  // none yet: two reads, 100 ms apart, at the least
    E2eSession::WaitUntil(
        [&] {
            const Geometry now = session.FrameGeometry(window);
            const bool framed =
                !windowManager || session.Property(window, "_NET_FRAME_EXTENTS").find('=') != std::string::npos;
            const bool settled = framed && Same(now, last) && now.Width > 0;
            last = now;
            return settled;
        },
        E2eSession::StateTimeoutMs, 100);
    return last;
}

// A signed value of the Window Position group as the program wrote it; false when it is missing.
bool StoredValue(const std::string& settings, const std::string& name, int& value)
{
    const size_t group = settings.find("[Window%20Position]");
    if (group == std::string::npos)
        return false;
    const std::string key = "\n" + name + "=dword:";
    const size_t at = settings.find(key, group);
    if (at == std::string::npos)
        return false;
    value = static_cast<int>(static_cast<unsigned>(std::strtoul(settings.c_str() + at + key.size(), nullptr, 16)));
    return true;
}

// The window's bounds as the program kept them; false when one of them is missing.
bool KeptBounds(const std::string& settings, Geometry& kept)
{
    return StoredValue(settings, "Left", kept.X) && StoredValue(settings, "Top", kept.Y) &&
           StoredValue(settings, "Width", kept.Width) && StoredValue(settings, "Height", kept.Height);
}

class Placement : public ::testing::TestWithParam<Start> {
protected:
    void SetUp() override
    {
        options.WindowManager = GetParam().WindowManager;
        if (GetParam().StoredBounds)
            options.Settings = StoredSettings();
        session = std::make_unique<E2eSession>(options);
        ASSERT_TRUE(session->Start()) << session->Error();
        window = session->MainWindow();
        frame = SettledFrame(*session, window);
        if (GetParam().Moved) {
            const Geometry before = frame;
            session->Tool({"xdotool", "windowmove", "--sync", window, std::to_string(MovedX), std::to_string(MovedY)});
            frame = SettledFrame(*session, window);
            ASSERT_FALSE(Same(frame, before)) << "the window did not move: " << Describe(frame);
        }
    }

    void TearDown() override
    {
        if (HasFailure() && session)
            session->Screenshot(std::string("Placement_") + GetParam().Name + "_" +
                                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    }

    e2e::SessionOptions options;
    std::unique_ptr<E2eSession> session;
    std::string window;
    Geometry frame;  // the main window as the window system placed it
};

TEST_P(Placement, NoPlaceOfTheProgramsIsHintedAndOnlyTheSizeIsTaken)
{
    const std::string hints = session->Property(window, "WM_NORMAL_HINTS");
    EXPECT_EQ(hints.find("location"), std::string::npos) << hints;  // a place given by the user or the program
    const bool stored = GetParam().StoredBounds;
    EXPECT_EQ(frame.Width, stored ? StoredWidth : DefaultWidth) << Describe(frame);
    EXPECT_EQ(frame.Height, stored ? StoredHeight : DefaultHeight) << Describe(frame);
}

// What the window system tells of the screen's top-level windows, as xev
// sees it on the root window: made, moved and sized, mapped, reparented into
// a window manager's frame.
class RootEvents {
public:
    explicit RootEvents(const E2eSession& session)
        : m_session(session), m_path(session.Folder() + "/root-events.log"),
          m_xev(session.StartTool({"xev", "-root", "-event", "substructure", "-event", "property"}, m_path))
    {
        m_ready = m_xev > 0 && Mark("MAVREL_E2E_LISTENING");
    }
    ~RootEvents() { e2e::KillAndReap(m_xev); }
    bool Ready() const { return m_ready; }
    // All that has come so far.
    std::string Text() const
    {
        Mark("MAVREL_E2E_SO_FAR");
        std::ifstream in(m_path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

private:
    // Sets a property of that name on the root window until xev has told of it.
    bool Mark(const std::string& name) const
    {
        return E2eSession::WaitUntil([&] {
            m_session.Tool({"xprop", "-root", "-f", name, "8s", "-set", name, "1"});
            std::ifstream in(m_path);
            std::stringstream text;
            text << in.rdbuf();
            return text.str().find("(" + name + ")") != std::string::npos;
        });
    }

    const E2eSession& m_session;
    std::string m_path;
    pid_t m_xev;
    bool m_ready = false;
};

// How a window came on screen: its place and size when it was mapped (its
// frame's, under a window manager), and every other one it had afterwards.
struct Appearance {
    bool Mapped = false;
    Geometry AtMap;
    std::vector<Geometry> Later;
};

Appearance AppearanceOf(const std::string& events, const std::string& window)
{
    char id[32];
    std::snprintf(id, sizeof id, "0x%lx", std::strtoul(window.c_str(), nullptr, 10));
    const std::string client = id;
    std::string shown = client;  // the window that is mapped on the root: the frame, once reparented
    Appearance appearance;
    Geometry now;
    std::istringstream blocks(events);
    std::string block, line;
    auto handle = [&](const std::string& text) {
        const size_t body = text.find('\n');
        if (body == std::string::npos)
            return;
        const std::string type = text.substr(0, text.find(' '));
        const size_t at = text.find(" window 0x", body);
        if (at == std::string::npos)
            return;
        const std::string subject = text.substr(at + 8, text.find_first_of(", ", at + 8) - at - 8);
        if (type == "ReparentNotify" && subject == client) {
            const size_t parent = text.find(" parent 0x", body);
            if (parent != std::string::npos)
                shown = text.substr(parent + 8, text.find_first_of(", ", parent + 8) - parent - 8);
            appearance = Appearance{};
            return;
        }
        if (subject != shown)
            return;
        Geometry g;
        const size_t open = text.find('(', at);
        if ((type == "CreateNotify" || type == "ConfigureNotify") && open != std::string::npos &&
            std::sscanf(text.c_str() + open, "(%d,%d), width %d, height %d", &g.X, &g.Y, &g.Width, &g.Height) == 4) {
            if (appearance.Mapped && !Same(g, appearance.AtMap))
                appearance.Later.push_back(g);
            now = g;
        } else if (type == "MapNotify" && !appearance.Mapped) {
            appearance.Mapped = true;
            appearance.AtMap = now;
        }
    };
    while (std::getline(blocks, line)) {
        if (line.empty()) {
            handle(block);
            block.clear();
        } else {
            block += line + "\n";
        }
    }
    handle(block);
    return appearance;
}

// A dialog the program centres over the main window, and how it is opened and closed.
struct Dialog {
    const char* Title;  // the title's pattern
    std::vector<std::string> Open, Close;
};

const Dialog Dialogs[] = {{"^About Mavrel$", {"alt+h", "a"}, {"Return"}},
                          {"^COM Port$", {"alt+p", "m"}, {"Escape"}}};

// Each shows at once where it stays, at the size it keeps: it never moves or
// changes size once mapped.
TEST_P(Placement, DialogsAreCentredFrameOverFrame)
{
    const RootEvents events(*session);
    ASSERT_TRUE(events.Ready()) << "xev did not start";
    for (const Dialog& dialog : Dialogs) {
        SCOPED_TRACE(dialog.Title);
        session->Key(window, dialog.Open);
        const std::string shown = session->WaitForWindow(dialog.Title);
        ASSERT_FALSE(shown.empty()) << session->DescribeWindows();
        const Geometry box = SettledFrame(*session, shown);
        const Appearance appearance = AppearanceOf(events.Text(), shown);
        ASSERT_TRUE(appearance.Mapped) << "no map seen";
        EXPECT_TRUE(Same(appearance.AtMap, box)) << "mapped " << Describe(appearance.AtMap) << ", then " << Describe(box);
        for (const Geometry& later : appearance.Later)
            ADD_FAILURE() << "mapped " << Describe(appearance.AtMap) << ", later " << Describe(later);
        // Halves are truncated on both sides: a pixel either way.
        const int dx = (box.X + box.Width / 2) - (frame.X + frame.Width / 2);
        const int dy = (box.Y + box.Height / 2) - (frame.Y + frame.Height / 2);
        EXPECT_LE(std::abs(dx), 1) << "dialog " << Describe(box) << ", main window " << Describe(frame);
        EXPECT_LE(std::abs(dy), 1) << "dialog " << Describe(box) << ", main window " << Describe(frame);
        session->Key(shown, dialog.Close);
        ASSERT_TRUE(session->WaitForNoWindow(dialog.Title)) << session->DescribeWindows();
    }
}

// The frame goes round the client area the program laid out, never into it.
TEST(DialogClientAreas, AreTheSameWithAndWithoutAWindowManager)
{
    std::vector<Geometry> areas[2];
    for (const bool windowManager : {false, true}) {
        e2e::SessionOptions options;
        options.WindowManager = windowManager;
        E2eSession session(options);
        ASSERT_TRUE(session.Start()) << session.Error();
        for (const Dialog& dialog : Dialogs) {
            session.Key(session.MainWindow(), dialog.Open);
            const std::string shown = session.WaitForWindow(dialog.Title);
            ASSERT_FALSE(shown.empty()) << session.DescribeWindows();
            SettledFrame(session, shown);
            areas[windowManager].push_back(session.WindowGeometry(shown));
            session.Key(shown, dialog.Close);
            ASSERT_TRUE(session.WaitForNoWindow(dialog.Title)) << session.DescribeWindows();
        }
    }
    for (size_t i = 0; i < std::size(Dialogs); ++i) {
        EXPECT_EQ(areas[1][i].Width, areas[0][i].Width) << Dialogs[i].Title;
        EXPECT_EQ(areas[1][i].Height, areas[0][i].Height) << Dialogs[i].Title;
    }
}

TEST_P(Placement, TheBoundsKeptAtExitAreWhereTheWindowWas)
{
    e2e::FileExit(*session);
    const e2e::ExitState state = session->WaitForExit();
    ASSERT_TRUE(state.Clean()) << state.Describe() << "\n" << session->ProgramOutput();
    const std::string settings = session->SettingsText();
    Geometry kept;
    ASSERT_TRUE(KeptBounds(settings, kept)) << settings;
    EXPECT_TRUE(Same(kept, frame)) << "kept " << Describe(kept) << ", window was " << Describe(frame);
}

INSTANTIATE_TEST_SUITE_P(Program, Placement,
                         ::testing::Values(Start{"FirstStart", false, false, false},
                                           Start{"FirstStartUnderWindowManager", true, false, false},
                                           Start{"StoredBounds", false, true, false},
                                           Start{"StoredBoundsUnderWindowManager", true, true, false},
                                           Start{"Moved", false, false, true},
                                           Start{"MovedUnderWindowManager", true, true, true}),
                         [](const auto& info) { return std::string(info.param.Name); });

// The main window left in another state than normal when the program ends,
// under a window manager: how it is put there, how the state shows in
// _NET_WM_STATE, and how the window is then closed.
struct Leaving {
    const char* Name;
    std::vector<std::string> Enter;  // with "WINDOW" for the window's id
    std::vector<std::string> States;
    bool CloseByKey;                 // Alt+F4 to the window; else a close from the window manager
};

void PrintTo(const Leaving& leaving, std::ostream* out)
{
    *out << leaving.Name;
}

class LeftInState : public ::testing::TestWithParam<Leaving> {};

// The state shows, and the window system has done with the change.
bool WaitForState(const E2eSession& session, const std::string& window, const std::vector<std::string>& states)
{
    const bool shown = E2eSession::WaitUntil([&] {
        const std::string line = session.Property(window, "_NET_WM_STATE");
        bool all = true;
        for (const std::string& state : states)
            all = all && line.find(state) != std::string::npos;
        return all;
    });
    if (shown)
        SettledFrame(session, window);
    return shown;
}

// Three runs one after the other, each starting from what the one before kept:
// each keeps the window's normal frame as it was before the change of state,
// so the size never drifts.
TEST_P(LeftInState, EveryRunKeepsTheNormalFrame)
{
    std::string settings;
    Geometry first;
    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE("run " + std::to_string(round));
        e2e::SessionOptions options;
        options.WindowManager = true;
        options.Settings = settings;
        E2eSession session(options);
        ASSERT_TRUE(session.Start()) << session.Error();
        const std::string window = session.MainWindow();
        const Geometry normal = SettledFrame(session, window);
        if (round == 1)
            first = normal;
        std::vector<std::string> enter = GetParam().Enter;
        for (std::string& word : enter)
            if (word == "WINDOW")
                word = window;
        session.Tool(enter);
        ASSERT_TRUE(WaitForState(session, window, GetParam().States)) << session.Property(window, "_NET_WM_STATE");
        if (GetParam().CloseByKey)
            e2e::AltF4(session, window);
        else
            session.Tool({"wmctrl", "-i", "-c", window});
        const e2e::ExitState state = session.WaitForExit();
        if (!state.Clean())
            session.Screenshot(std::string("LeftInState_") + GetParam().Name + "_" + std::to_string(round));
        ASSERT_TRUE(state.Clean()) << state.Describe() << "\n" << session.ProgramOutput();
        EXPECT_FALSE(session.SanitizerReported()) << session.ProgramOutput();
        settings = session.SettingsText();
        Geometry kept;
        ASSERT_TRUE(KeptBounds(settings, kept)) << settings;
        EXPECT_TRUE(Same(kept, normal)) << "kept " << Describe(kept) << ", normal frame " << Describe(normal);
        EXPECT_TRUE(kept.Width == first.Width && kept.Height == first.Height)
            << "kept " << Describe(kept) << ", first run's frame " << Describe(first);
    }
}

INSTANTIATE_TEST_SUITE_P(
    UnderWindowManager, LeftInState,
    ::testing::Values(Leaving{"Maximised",
                              {"wmctrl", "-i", "-r", "WINDOW", "-b", "add,maximized_vert,maximized_horz"},
                              {"_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ"},
                              true},
                      Leaving{"Minimised", {"xdotool", "windowminimize", "WINDOW"}, {"_NET_WM_STATE_HIDDEN"}, false}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
