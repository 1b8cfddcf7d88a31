// A short message box is as wide as its caption needs, so that a window
// manager shows the whole title: "File error. / Illegal data." from opening a
// malformed data file, captioned "Mavrel".
#include "tests/e2e/E2eSession.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using e2e::E2eSession;
using e2e::Geometry;

const char* const Caption = "Mavrel";
// The session's openbox runs with its defaults: the title in sans bold 8 pt,
// centred between the icon and three 16-pixel buttons on either side, with
// 4 pixels round the label.
const char* const TitleFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr int TitlePoints = 8;
constexpr int TitleRoom = 2 * 3 * 16 + 2 * 4;

struct Run {
    const char* Name;
    bool WindowManager;
};

void PrintTo(const Run& run, std::ostream* out)
{
    *out << run.Name;
}

std::string Settings(const std::string& recentFile)
{
    return "[Global]\nComPort=dword:00000001\nComSpeedHigh=dword:00000000\nCurrent%20Directory=string:\n"
           "QXJ=dword:000b811f\n\n"
           "[Recent%20File%20List]\nRecent0=string:" +
           recentFile +
           "\nRecent1=string:\nRecent2=string:\nRecent3=string:\nRecent4=string:\nRecent5=string:\n"
           "Recent6=string:\nRecent7=string:\nRecent8=string:\nRecent9=string:\n\n"
           "[Setup]\nEtc%20Data=dword:0000004e\nModelType=dword:00000003\n\n"
           "[View%20Option]\nFontSize%20Percentage=dword:00000064\nToolbar%20Visible=dword:00000001\n\n"
           "[Window%20Position]\nHeight=dword:00000258\nLeft=dword:000000ee\nSplitterV=dword:000000c8\n"
           "Top=dword:000000b3\nWidth=dword:00000320\n";
}

// The display's resolution in dots per inch, which the title's points are drawn at.
int Resolution(const E2eSession& session)
{
    const std::string info = session.Tool({"xdpyinfo"}).Output;
    const size_t at = info.find("resolution:");
    return at == std::string::npos ? 96 : std::atoi(info.c_str() + at + 11);
}

// The caption's advance in the window manager's title font.
int CaptionWidth(const E2eSession& session)
{
    const std::string width = session
                                  .Tool({"convert", "-font", TitleFont, "-pointsize", std::to_string(TitlePoints),
                                         "-density", std::to_string(Resolution(session)), std::string("label:") + Caption,
                                         "-format", "%w", "info:"})
                                  .Output;
    return std::atoi(width.c_str());
}

// A window's geometry once the same twice in a row.
Geometry Settled(const E2eSession& session, const std::string& window)
{
    Geometry last;  // none yet: two reads, 100 ms apart, at the least
    E2eSession::WaitUntil(
        [&] {
            const Geometry now = session.WindowGeometry(window);
            const bool same = now.X == last.X && now.Y == last.Y && now.Width == last.Width &&
                              now.Height == last.Height && now.Width > 0;
            last = now;
            return same;
        },
        E2eSession::StateTimeoutMs, 100);
    return last;
}

struct Node {
    std::string Id;
    int Width = 0, Height = 0, X = 0, Y = 0;
    std::vector<Node> Children;
};

// xwininfo's tree under a window: one line a window, deeper ones indented more.
Node Tree(const E2eSession& session, const std::string& window)
{
    Node root;
    root.Id = window;
    std::vector<std::pair<size_t, Node*>> path{{0, &root}};
    std::istringstream lines(session.Tool({"xwininfo", "-id", window, "-tree"}).Output);
    for (std::string line; std::getline(lines, line);) {
        const size_t indent = line.find("0x");
        const size_t names = line.rfind(')');  // the geometry follows the name and the class
        if (indent == std::string::npos || names == std::string::npos || line.find("window id:") != std::string::npos)
            continue;
        Node node;
        node.Id = line.substr(indent, line.find(' ', indent) - indent);
        if (std::sscanf(line.c_str() + names + 1, " %dx%d+%d+%d", &node.Width, &node.Height, &node.X, &node.Y) != 4)
            continue;
        while (path.size() > 1 && path.back().first >= indent)
            path.pop_back();
        Node* parent = path.back().second;
        parent->Children.push_back(node);
        path.emplace_back(indent, &parent->Children.back());
    }
    return root;
}

// Openbox draws the title in a window of its own inside the title bar: the
// widest window there right of the icon. Its width; -1 when none is found.
int TitleLabelWidth(const E2eSession& session, const std::string& window)
{
    const std::string info = session.Tool({"xwininfo", "-id", window, "-children"}).Output;
    const size_t at = info.find("Parent window id: ");
    if (at == std::string::npos)
        return -1;
    const std::string frame = info.substr(at + 18, info.find(' ', at + 18) - at - 18);
    const Node tree = Tree(session, frame);
    const Node* titleBar = nullptr;
    for (const Node& child : tree.Children)
        if (!titleBar || child.Children.size() > titleBar->Children.size())
            titleBar = &child;
    int widest = -1;
    if (titleBar)
        for (const Node& part : titleBar->Children)
            if (part.X > 0 && part.Height > 1)
                widest = std::max(widest, part.Width);
    return widest;
}

class ShortMessageBox : public ::testing::TestWithParam<Run> {};

TEST_P(ShortMessageBox, IsAsWideAsItsCaptionNeeds)
{
    std::string folder = (std::filesystem::temp_directory_path() / "mavrel-box-XXXXXX").string();
    ASSERT_NE(mkdtemp(folder.data()), nullptr);
    const std::string file = folder + "/malformed.zcf";
    std::ofstream(file) << "not a data file\r\n";

    e2e::SessionOptions options;
    options.WindowManager = GetParam().WindowManager;
    options.Settings = Settings(file);
    E2eSession session(options);
    ASSERT_TRUE(session.Start()) << session.Error();
    session.Key(session.MainWindow(), {"alt+f", "1"});  // the recent file
    const std::string box = session.WaitForWindow(std::string("^") + Caption + "$");
    ASSERT_FALSE(box.empty()) << session.DescribeWindows();
    const Geometry client = Settled(session, box);
    const int caption = CaptionWidth(session);
    ASSERT_GT(caption, 0);
    EXPECT_GE(client.Width, caption + TitleRoom) << "the caption takes " << caption << " px";
    if (GetParam().WindowManager) {
        const int label = TitleLabelWidth(session, box);
        EXPECT_GE(label, caption) << "the title bar leaves " << label << " px for a caption of " << caption;
    }
    if (HasFailure())
        session.Screenshot(std::string("ShortMessageBox_") + GetParam().Name);
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

INSTANTIATE_TEST_SUITE_P(Program, ShortMessageBox,
                         ::testing::Values(Run{"WithoutWindowManager", false}, Run{"UnderWindowManager", true}),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
