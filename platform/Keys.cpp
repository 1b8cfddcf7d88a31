/*
 * Translates Qt's keyboard and mouse state into virtual key codes, shift flags, typed ANSI
 * characters and a screen position. VirtualKeyOf tries four lookups in a fixed order, from keys
 * with names to the key's physical place, and takes the first code that is not 0.
 * TypedCharactersOf builds on that code to decide which control characters a key types. The mouse
 * position comes from an event filter on the application, which WatchMousePosition must install
 * first; until it has seen an event, the pointer's own position is used.
 */
#include "platform/Keys.h"
#include "platform/QtKeys.h"

#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPointer>

#include <cstring>
#include <string>

#include "platform/AnsiText.h"

namespace {

// Remembers where the latest mouse event happened, in screen pixels. Events
// that tests or automation inject never move the pointer itself, so this is
// the position the program reacted to.
class MouseWatcher : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove: {
            // The global position is in screen coordinates, so it does not depend on which window
            // got the event; the fraction is cut off.
            QPointF at = static_cast<QMouseEvent*>(event)->globalPosition();
            X = int(at.x());
            Y = int(at.y());
            // Tells a real position from the initial 0, 0, which is itself a valid point.
            Seen = true;
            break;
        }
        default:
            break;
        }
        // The filter only looks on; returning true would stop the event for the whole program.
        return false;
    }
    bool Seen = false;
    int X = 0, Y = 0;
};

// The application owns the watcher as its child. The QPointer turns null when the watcher goes
// with it, so a later application can get a new one and no caller reads a dead object.
QPointer<MouseWatcher> g_watcher;

}  // namespace

// Adds the mouse buttons to the modifiers, unlike ShiftStateOf, which knows only the modifiers it
// is given. ssDouble is not set by either.
TShiftState GetShiftState()
{
    TShiftState shift = 0;
    Qt::KeyboardModifiers modifiers = QGuiApplication::keyboardModifiers();
    Qt::MouseButtons buttons = QGuiApplication::mouseButtons();
    if (modifiers & Qt::ShiftModifier) shift |= ssShift;
    if (modifiers & Qt::AltModifier) shift |= ssAlt;
    if (modifiers & Qt::ControlModifier) shift |= ssCtrl;
    if (buttons & Qt::LeftButton) shift |= ssLeft;
    if (buttons & Qt::RightButton) shift |= ssRight;
    if (buttons & Qt::MiddleButton) shift |= ssMiddle;
    return shift;
}

void WatchMousePosition()
{
    QCoreApplication* app = QCoreApplication::instance();
    // Without an application there is nothing to filter, so the call does nothing and can be
    // repeated later. A second filter is not installed while the first lives.
    if (g_watcher || !app)
        return;
    g_watcher = new MouseWatcher;
    g_watcher->setParent(app);
    app->installEventFilter(g_watcher);
}

void GetMouseScreenPos(int& x, int& y)
{
    if (g_watcher && g_watcher->Seen) {
        x = g_watcher->X;
        y = g_watcher->Y;
        return;
    }
    QPoint at = QCursor::pos();
    x = at.x();
    y = at.y();
}

namespace {

// Keys with a name of their own, wherever the layout puts them.
uint16_t NamedKey(int key)
{
    switch (key) {
    case Qt::Key_Backspace: return VK_BACK;
    // Qt reports Shift+Tab as Key_Backtab; both give VK_TAB, and the Shift shows only in the shift
    // state.
    case Qt::Key_Tab: case Qt::Key_Backtab: return VK_TAB;
    case Qt::Key_Return: case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Shift: return VK_SHIFT;
    case Qt::Key_Control: return VK_CONTROL;
    case Qt::Key_Alt: case Qt::Key_AltGr: return VK_MENU;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_End: return VK_END;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Insert: return VK_INSERT;
    case Qt::Key_Delete: return VK_DELETE;
    case Qt::Key_Menu: return VK_APPS;
    case Qt::Key_Cancel: return VK_CANCEL;
    case Qt::Key_Clear: return VK_CLEAR;
    case Qt::Key_Pause: return VK_PAUSE;
    case Qt::Key_CapsLock: return VK_CAPITAL;
    case Qt::Key_NumLock: return VK_NUMLOCK;
    case Qt::Key_ScrollLock: return VK_SCROLL;
    case Qt::Key_Print: case Qt::Key_SysReq: return VK_SNAPSHOT;
    case Qt::Key_Select: return VK_SELECT;
    case Qt::Key_Printer: return VK_PRINT;
    case Qt::Key_Execute: return VK_EXECUTE;
    case Qt::Key_Help: return VK_HELP;
    case Qt::Key_Meta: case Qt::Key_Super_L: return VK_LWIN;
    case Qt::Key_Super_R: return VK_RWIN;
    case Qt::Key_Sleep: return VK_SLEEP;
    case Qt::Key_Back: return VK_BROWSER_BACK;
    case Qt::Key_Forward: return VK_BROWSER_FORWARD;
    case Qt::Key_Refresh: return VK_BROWSER_REFRESH;
    case Qt::Key_Stop: return VK_BROWSER_STOP;
    case Qt::Key_Search: return VK_BROWSER_SEARCH;
    case Qt::Key_Favorites: return VK_BROWSER_FAVORITES;
    case Qt::Key_HomePage: return VK_BROWSER_HOME;
    case Qt::Key_VolumeMute: return VK_VOLUME_MUTE;
    case Qt::Key_VolumeDown: return VK_VOLUME_DOWN;
    case Qt::Key_VolumeUp: return VK_VOLUME_UP;
    case Qt::Key_MediaNext: return VK_MEDIA_NEXT_TRACK;
    case Qt::Key_MediaPrevious: return VK_MEDIA_PREV_TRACK;
    case Qt::Key_MediaStop: return VK_MEDIA_STOP;
    case Qt::Key_MediaPlay: case Qt::Key_MediaTogglePlayPause: return VK_MEDIA_PLAY_PAUSE;
    case Qt::Key_LaunchMail: return VK_LAUNCH_MAIL;
    case Qt::Key_LaunchMedia: return VK_LAUNCH_MEDIA_SELECT;
    case Qt::Key_Launch0: return VK_LAUNCH_APP1;
    case Qt::Key_Launch1: return VK_LAUNCH_APP2;
    case Qt::Key_Play: return VK_PLAY;
    case Qt::Key_Zoom: return VK_ZOOM;
    default: break;
    }
    // Both numberings run without gaps, so the offset carries over: F5 is 0x70 + 4 = 0x74 and F24
    // is 0x87. Higher F keys have no code here and give 0.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return uint16_t(VK_F1 + (key - Qt::Key_F1));
    return 0;
}

// Call this only for events with the keypad modifier, as these key values also come from the main
// block. Digits map by offset, 7 to 0x67. A result of 0 lets VirtualKeyOf go on to CharacterKey,
// so a keypad '=' still gets VK_OEM_PLUS.
uint16_t KeypadKey(int key)
{
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return uint16_t(VK_NUMPAD0 + (key - Qt::Key_0));
    switch (key) {
    case Qt::Key_Asterisk: return VK_MULTIPLY;
    case Qt::Key_Plus: return VK_ADD;
    case Qt::Key_Minus: return VK_SUBTRACT;
    // Layouts differ in whether the keypad's decimal key types a point or a comma.
    case Qt::Key_Period: case Qt::Key_Comma: return VK_DECIMAL;
    case Qt::Key_Slash: return VK_DIVIDE;
    default: return 0;
    }
}

// Characters of the main block, with or without Shift, as on the US keyboard.
uint16_t CharacterKey(int key)
{
    // Qt numbers digits and capital letters by their ASCII values, which are also their virtual
    // key codes. Qt uses the capital's value with or without Shift.
    if ((key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z))
        return uint16_t(key);
    switch (key) {
    // Qt names a shifted key by the character it makes, so Shift+1 arrives as Key_Exclam and must
    // be led back to '1'.
    case Qt::Key_ParenRight: return '0';
    case Qt::Key_Exclam: return '1';
    case Qt::Key_At: return '2';
    case Qt::Key_NumberSign: return '3';
    case Qt::Key_Dollar: return '4';
    case Qt::Key_Percent: return '5';
    case Qt::Key_AsciiCircum: return '6';
    case Qt::Key_Ampersand: return '7';
    case Qt::Key_Asterisk: return '8';
    case Qt::Key_ParenLeft: return '9';
    case Qt::Key_Semicolon: case Qt::Key_Colon: return VK_OEM_1;
    case Qt::Key_Equal: case Qt::Key_Plus: return VK_OEM_PLUS;
    case Qt::Key_Comma: case Qt::Key_Less: return VK_OEM_COMMA;
    case Qt::Key_Minus: case Qt::Key_Underscore: return VK_OEM_MINUS;
    case Qt::Key_Period: case Qt::Key_Greater: return VK_OEM_PERIOD;
    case Qt::Key_Slash: case Qt::Key_Question: return VK_OEM_2;
    case Qt::Key_QuoteLeft: case Qt::Key_AsciiTilde: return VK_OEM_3;
    case Qt::Key_BracketLeft: case Qt::Key_BraceLeft: return VK_OEM_4;
    case Qt::Key_Backslash: case Qt::Key_Bar: return VK_OEM_5;
    case Qt::Key_BracketRight: case Qt::Key_BraceRight: return VK_OEM_6;
    case Qt::Key_Apostrophe: case Qt::Key_QuoteDbl: return VK_OEM_7;
    default: return 0;
    }
}

// Any other key of the main block (a letter of another alphabet, a dead key)
// by its place: the keyboard's key number, as X11 and Wayland give it.
uint16_t KeyAtPlace(uint32_t scanCode)
{
    // Each row lists virtual key codes in key order, the punctuation keys as hex escapes of their
    // VK_OEM values. A hex escape swallows hex digits that follow it, so a letter from A to F must
    // not come directly after one.
    static const char Rows[][14] = {
        "1234567890\xBD\xBB",  // key numbers 10 to 21
        "QWERTYUIOP\xDB\xDD",  // 24 to 35
        "ASDFGHJKL\xBA\xDE\xC0",  // 38 to 49
        "\xDCZXCVBNM\xBC\xBE\xBF",  // 51 to 61
    };
    // The key number of each row's first entry; it must stay in step with Rows.
    static const uint32_t First[] = {10, 24, 38, 51};
    for (size_t i = 0; i < 4; ++i) {
        const char* row = Rows[i];
        uint32_t length = uint32_t(strlen(row));
        // For key number 26 the second row matches (24 to 35) and offset 2 gives 'E'. Numbers
        // between the rows, such as 22, match none.
        if (scanCode >= First[i] && scanCode < First[i] + length)
            return static_cast<unsigned char>(row[scanCode - First[i]]);
    }
    return scanCode == 94 ? VK_OEM_102 : 0;  // the extra key beside the left Shift
}

}  // namespace

// The order matters. Named keys come first, so keypad keys that act as arrows or Home get those
// codes. The keypad comes before the main block, or its '*' would be taken for '8' and its '+' for
// VK_OEM_PLUS. The key's place is the last resort, since it ignores what the layout says; 0 means
// that no lookup knew the key.
uint16_t VirtualKeyOf(const QKeyEvent* event)
{
    const int key = event->key();
    if (uint16_t code = NamedKey(key))
        return code;
    if (event->modifiers() & Qt::KeypadModifier)
        if (uint16_t code = KeypadKey(key))
            return code;
    if (uint16_t code = CharacterKey(key))
        return code;
    return KeyAtPlace(event->nativeScanCode());
}

// Returns the ANSI characters a key press types, or an empty string. With Ctrl held the answer
// comes wholly from the table below, and the event's own text is not used.
std::string TypedCharactersOf(const QKeyEvent* event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    // Alt with a key is a menu key, not a character.
    if (modifiers & Qt::AltModifier)
        return {};
    const uint16_t key = VirtualKeyOf(event);
    const bool shift = modifiers & Qt::ShiftModifier;
    if (modifiers & Qt::ControlModifier) {
        // The control characters, as the US keyboard types them.
        if (key >= 'A' && key <= 'Z')
            return shift ? std::string() : std::string(1, char(key - 'A' + 1));
        switch (key) {
        case VK_OEM_4: return shift ? "" : "\x1B";
        case VK_OEM_5: case VK_OEM_102: return shift ? "" : "\x1C";
        case VK_OEM_6: return shift ? "" : "\x1D";
        // Ctrl+Shift+6 arrives as '^' on a US layout; CharacterKey has already led it back to '6',
        // so this case matches.
        case '6': return shift ? "\x1E" : "";
        case VK_OEM_MINUS: return shift ? "\x1F" : "";
        case VK_RETURN: return "\n";
        case VK_BACK: return "\x7F";
        case VK_ESCAPE: return "\x1B";
        case VK_CANCEL: return "\x03";
        case VK_SPACE: return " ";
        default: return {};
        }
    }
    switch (key) {
    case VK_RETURN: return "\r";
    case VK_BACK: return "\b";
    case VK_ESCAPE: return "\x1B";
    case VK_TAB: return "\t";
    default: break;
    }
    // The toolkit's text of other keys may hold control characters (Delete's
    // is 127); only the four keys above type one.
    std::string typed = QStringToAnsi(event->text());
    // The cast keeps ANSI letters above 0x7F: as signed chars they would be negative, count as
    // less than 0x20 and be erased.
    std::erase_if(typed, [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
    return typed;
}

TShiftState ShiftStateOf(Qt::KeyboardModifiers modifiers)
{
    TShiftState shift = 0;
    if (modifiers & Qt::ShiftModifier) shift |= ssShift;
    if (modifiers & Qt::AltModifier) shift |= ssAlt;
    if (modifiers & Qt::ControlModifier) shift |= ssCtrl;
    return shift;
}
