#include "platform/WindowFrame.h"

#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <tuple>

// A window manager tells the frame it will give a window that asks before it
// is mapped (_NET_REQUEST_FRAME_EXTENTS, answered in _NET_FRAME_EXTENTS). The
// question goes for a window of our own made for it, never shown, so that the
// real window is neither created early nor changed; the answer holds for
// every window of the same kind.

namespace {

// How long the window manager may take to answer before the window shows
// with no frame counted, as it would without asking.
constexpr auto AnswerTime = std::chrono::milliseconds(1000);

struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeReply>;

xcb_atom_t Atom(xcb_connection_t* connection, const char* name)
{
    Reply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, std::strlen(name), name), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// The 32-bit values of a property, empty when it is not there.
std::basic_string<uint32_t> Property(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property,
                                     xcb_atom_t type)
{
    Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, property, type, 0, 1024), nullptr));
    if (!reply || reply->format != 32 || reply->type != type)
        return {};
    const auto* values = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
    return std::basic_string<uint32_t>(values, values + xcb_get_property_value_length(reply.get()) / 4);
}

// The root window of the display's screen, as DISPLAY names it (":0.1").
xcb_window_t RootWindow(xcb_connection_t* connection)
{
    int screen = 0;
    if (const char* display = std::getenv("DISPLAY")) {
        const char* colon = std::strrchr(display, ':');
        const char* dot = colon ? std::strchr(colon, '.') : nullptr;
        if (dot)
            screen = std::atoi(dot + 1);
    }
    xcb_screen_iterator_t roots = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; roots.rem > 0; xcb_screen_next(&roots), ++i)
        if (i == screen)
            return roots.data->root;
    return XCB_WINDOW_NONE;
}

struct Atoms {
    xcb_atom_t Supported, Check, Request, Extents, Selection;
};

struct Known {
    xcb_connection_t* Connection = nullptr;
    Atoms Names{};
    xcb_window_t WindowManager = XCB_WINDOW_NONE;
    bool Answers = true;  // false once the window manager has let a question go unanswered
    std::map<std::tuple<int, bool, bool>, TFrameMargins> Frames;  // flags, owned, fixed size
};

Known& TheKnown()
{
    static Known known;
    return known;
}

// The window manager running now, XCB_WINDOW_NONE when there is none; and
// whether it takes questions about frames.
xcb_window_t WindowManager(xcb_connection_t* connection, const Atoms& names, xcb_window_t root, bool& asks)
{
    asks = false;
    const std::basic_string<uint32_t> check = Property(connection, root, names.Check, XCB_ATOM_WINDOW);
    if (!check.empty()) {
        const std::basic_string<uint32_t> supported = Property(connection, root, names.Supported, XCB_ATOM_ATOM);
        asks = supported.find(names.Request) != std::basic_string<uint32_t>::npos;
        return check.front();
    }
    // One that knows nothing of the extended hints still owns the screen's selection.
    Reply<xcb_get_selection_owner_reply_t> owner(xcb_get_selection_owner_reply(
        connection, xcb_get_selection_owner(connection, names.Selection), nullptr));
    return owner ? owner->owner : xcb_window_t(XCB_WINDOW_NONE);
}

bool AskWindowManager(xcb_connection_t* connection, const Atoms& names, xcb_window_t root, const QWidget* window,
                      bool fixedSize, TFrameMargins& frame)
{
    QWidget probe(window->parentWidget(), window->windowFlags());
    const QSize size = window->size().expandedTo(QSize(1, 1));
    if (fixedSize)
        probe.setFixedSize(size);
    else
        probe.resize(size);
    const auto id = static_cast<xcb_window_t>(probe.winId());
    if (!id)
        return false;
    xcb_client_message_event_t request{};
    request.response_type = XCB_CLIENT_MESSAGE;
    request.format = 32;
    request.window = id;
    request.type = names.Request;
    xcb_send_event(connection, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&request));
    xcb_flush(connection);
    const auto deadline = std::chrono::steady_clock::now() + AnswerTime;
    do {
        const std::basic_string<uint32_t> extents = Property(connection, id, names.Extents, XCB_ATOM_CARDINAL);
        if (extents.size() == 4) {
            // Left, right, top, bottom.
            frame = TFrameMargins{int(extents[0]), int(extents[2]), int(extents[1]), int(extents[3])};
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    } while (std::chrono::steady_clock::now() < deadline);
    return false;
}

}  // namespace

bool ToldFrame(const QWidget* window, TFrameMargins& frame)
{
    // Until the first show the toolkit's frame is a null rectangle, one pixel short each way.
    const QRect client = window->geometry(), outer = window->frameGeometry();
    const TFrameMargins told{client.left() - outer.left(), client.top() - outer.top(),
                             outer.right() - client.right(), outer.bottom() - client.bottom()};
    if (told.Left < 0 || told.Top < 0 || told.Right < 0 || told.Bottom < 0 || told == TFrameMargins{})
        return false;
    frame = told;
    return true;
}

bool ExpectedFrame(const QWidget* window, bool fixedSize, TFrameMargins& frame)
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!window || !connection)
        return false;
    const Qt::WindowFlags flags = window->windowFlags();
    const Qt::WindowType type = window->windowType();
    if ((flags & Qt::FramelessWindowHint) || type == Qt::Popup || type == Qt::ToolTip || type == Qt::SplashScreen) {
        frame = TFrameMargins{};
        return true;  // no window manager frames these
    }
    Known& known = TheKnown();
    if (known.Connection != connection) {
        known = Known{};
        known.Connection = connection;
        known.Names = Atoms{Atom(connection, "_NET_SUPPORTED"), Atom(connection, "_NET_SUPPORTING_WM_CHECK"),
                            Atom(connection, "_NET_REQUEST_FRAME_EXTENTS"), Atom(connection, "_NET_FRAME_EXTENTS"),
                            XCB_ATOM_NONE};
    }
    const xcb_window_t root = RootWindow(connection);
    if (root == XCB_WINDOW_NONE)
        return false;
    if (known.Names.Selection == XCB_ATOM_NONE) {
        int screen = 0;
        for (xcb_screen_iterator_t roots = xcb_setup_roots_iterator(xcb_get_setup(connection));
             roots.rem > 0 && roots.data->root != root; xcb_screen_next(&roots))
            ++screen;
        known.Names.Selection = Atom(connection, ("WM_S" + std::to_string(screen)).c_str());
    }
    bool asks = false;
    const xcb_window_t manager = WindowManager(connection, known.Names, root, asks);
    if (manager == XCB_WINDOW_NONE) {
        frame = TFrameMargins{};
        return true;
    }
    if (manager != known.WindowManager) {
        known.WindowManager = manager;
        known.Answers = true;
        known.Frames.clear();
    }
    if (!asks || !known.Answers)
        return false;
    const auto key = std::make_tuple(int(flags), window->parentWidget() != nullptr, fixedSize);
    const auto found = known.Frames.find(key);
    if (found != known.Frames.end()) {
        frame = found->second;
        return true;
    }
    if (!AskWindowManager(connection, known.Names, root, window, fixedSize, frame)) {
        known.Answers = false;
        return false;
    }
    known.Frames[key] = frame;
    return true;
}
