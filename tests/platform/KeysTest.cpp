// Keys on a grid as X11 brings them: the key code and the typed characters
// each one gives, as our key codes and characters are numbered.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>

#include <string>
#include <vector>

#include "platform/CustomGrid.h"
#include "platform/Keys.h"
#include "tests/common/X11Keys.h"

namespace {

// Presses and releases are kept apart, so a key that gives one without the other shows up. Typed
// holds bytes of the one-byte code page, not UTF-8.
struct Seen {
    std::vector<uint16_t> Down, Up;
    std::string Typed;
};

// A grid that records what reaches its key handlers, modifier keys left out.
struct KeyGrid {
    KeyGrid()
    {
        // Shift, Control and Alt have key codes of their own; leaving them out lets a combination
        // such as CtrlShiftA be compared with the single code 'A'.
        auto modifier = [](uint16_t key) { return key == VK_SHIFT || key == VK_CONTROL || key == VK_MENU; };
        // The key comes by reference and is left unchanged, so recording does not alter what the
        // grid does with it next.
        Grid.OnKeyDown = [this, modifier](TCustomGrid*, uint16_t& key, TShiftState) {
            if (!modifier(key))
                Keys.Down.push_back(key);
        };
        Grid.OnKeyUp = [this, modifier](TCustomGrid*, uint16_t& key, TShiftState) {
            if (!modifier(key))
                Keys.Up.push_back(key);
        };
        Grid.OnKeyPress = [this](TCustomGrid*, char& key) { Keys.Typed += key; };
    }
    // Has neither owner nor parent and is not shown; the tests hand the events to its widget
    // directly.
    TCustomGrid Grid;
    Seen Keys;
};

// One key stroke and what it must give. Key follows Qt, which names a key by the symbol it
// produces, while Code names the key itself: Shift with the 1 key is Key_Exclam to Qt but has the
// code '1' and types "!".
struct KeyCase {
    const char* Name;
    Qt::Key Key;
    // Also tells the keypad from the main block: Key_Period alone gives VK_OEM_PERIOD, with
    // KeypadModifier VK_DECIMAL, and both type ".".
    Qt::KeyboardModifiers Modifiers;
    uint16_t Code;
    std::string Typed;
};

const KeyCase KeyCases[] = {
    {"Letter", Qt::Key_A, Qt::NoModifier, 'A', "a"},
    {"ShiftLetter", Qt::Key_A, Qt::ShiftModifier, 'A', "A"},
    {"Digit", Qt::Key_7, Qt::NoModifier, '7', "7"},
    {"ShiftDigit", Qt::Key_Exclam, Qt::ShiftModifier, '1', "!"},
    {"Period", Qt::Key_Period, Qt::NoModifier, VK_OEM_PERIOD, "."},
    {"Comma", Qt::Key_Comma, Qt::NoModifier, VK_OEM_COMMA, ","},
    {"Minus", Qt::Key_Minus, Qt::NoModifier, VK_OEM_MINUS, "-"},
    {"Equal", Qt::Key_Equal, Qt::NoModifier, VK_OEM_PLUS, "="},
    {"Plus", Qt::Key_Plus, Qt::ShiftModifier, VK_OEM_PLUS, "+"},
    {"Slash", Qt::Key_Slash, Qt::NoModifier, VK_OEM_2, "/"},
    {"Semicolon", Qt::Key_Semicolon, Qt::NoModifier, VK_OEM_1, ";"},
    {"Colon", Qt::Key_Colon, Qt::ShiftModifier, VK_OEM_1, ":"},
    {"Grave", Qt::Key_QuoteLeft, Qt::NoModifier, VK_OEM_3, "`"},
    {"BracketLeft", Qt::Key_BracketLeft, Qt::NoModifier, VK_OEM_4, "["},
    {"Backslash", Qt::Key_Backslash, Qt::NoModifier, VK_OEM_5, "\\"},
    {"BraceRight", Qt::Key_BraceRight, Qt::ShiftModifier, VK_OEM_6, "}"},
    {"Apostrophe", Qt::Key_Apostrophe, Qt::NoModifier, VK_OEM_7, "'"},
    {"KeypadDecimal", Qt::Key_Period, Qt::KeypadModifier, VK_DECIMAL, "."},
    {"KeypadAdd", Qt::Key_Plus, Qt::KeypadModifier, VK_ADD, "+"},
    {"KeypadSubtract", Qt::Key_Minus, Qt::KeypadModifier, VK_SUBTRACT, "-"},
    {"KeypadMultiply", Qt::Key_Asterisk, Qt::KeypadModifier, VK_MULTIPLY, "*"},
    {"KeypadDivide", Qt::Key_Slash, Qt::KeypadModifier, VK_DIVIDE, "/"},
    {"KeypadDigit", Qt::Key_3, Qt::KeypadModifier, VK_NUMPAD0 + 3, "3"},
    {"KeypadEnter", Qt::Key_Enter, Qt::KeypadModifier, VK_RETURN, "\r"},
    {"KeypadHome", Qt::Key_Home, Qt::KeypadModifier, VK_HOME, ""},
    {"Delete", Qt::Key_Delete, Qt::NoModifier, VK_DELETE, ""},
    {"ShiftDelete", Qt::Key_Delete, Qt::ShiftModifier, VK_DELETE, ""},
    {"KeypadDelete", Qt::Key_Delete, Qt::KeypadModifier, VK_DELETE, ""},
    {"Insert", Qt::Key_Insert, Qt::NoModifier, VK_INSERT, ""},
    {"Escape", Qt::Key_Escape, Qt::NoModifier, VK_ESCAPE, "\x1B"},
    {"Backspace", Qt::Key_Backspace, Qt::NoModifier, VK_BACK, "\b"},
    {"Enter", Qt::Key_Return, Qt::NoModifier, VK_RETURN, "\r"},
    {"ShiftEnter", Qt::Key_Return, Qt::ShiftModifier, VK_RETURN, "\r"},
    {"Space", Qt::Key_Space, Qt::NoModifier, VK_SPACE, " "},
    {"CtrlA", Qt::Key_A, Qt::ControlModifier, 'A', "\x01"},
    {"CtrlH", Qt::Key_H, Qt::ControlModifier, 'H', "\x08"},
    {"CtrlM", Qt::Key_M, Qt::ControlModifier, 'M', "\r"},
    {"CtrlZ", Qt::Key_Z, Qt::ControlModifier, 'Z', "\x1A"},
    {"CtrlShiftA", Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier, 'A', ""},
    {"CtrlBracketLeft", Qt::Key_BracketLeft, Qt::ControlModifier, VK_OEM_4, "\x1B"},
    {"CtrlBackslash", Qt::Key_Backslash, Qt::ControlModifier, VK_OEM_5, "\x1C"},
    {"CtrlBracketRight", Qt::Key_BracketRight, Qt::ControlModifier, VK_OEM_6, "\x1D"},
    {"CtrlShiftCircum", Qt::Key_AsciiCircum, Qt::ControlModifier | Qt::ShiftModifier, '6', "\x1E"},
    {"CtrlShiftUnderscore", Qt::Key_Underscore, Qt::ControlModifier | Qt::ShiftModifier, VK_OEM_MINUS, "\x1F"},
    {"CtrlEnter", Qt::Key_Return, Qt::ControlModifier, VK_RETURN, "\n"},
    {"CtrlBackspace", Qt::Key_Backspace, Qt::ControlModifier, VK_BACK, "\x7F"},
    {"CtrlSpace", Qt::Key_Space, Qt::ControlModifier, VK_SPACE, " "},
    {"CtrlDigit", Qt::Key_2, Qt::ControlModifier, '2', ""},
    {"CtrlPeriod", Qt::Key_Period, Qt::ControlModifier, VK_OEM_PERIOD, ""},
    {"CtrlDelete", Qt::Key_Delete, Qt::ControlModifier, VK_DELETE, ""},
    {"AltLetter", Qt::Key_A, Qt::AltModifier, 'A', ""},
    {"CtrlAltLetter", Qt::Key_A, Qt::ControlModifier | Qt::AltModifier, 'A', ""},
    {"F1", Qt::Key_F1, Qt::NoModifier, VK_F1, ""},
    {"F13", Qt::Key_F13, Qt::NoModifier, VK_F13, ""},
    {"Pause", Qt::Key_Pause, Qt::NoModifier, VK_PAUSE, ""},
    {"Print", Qt::Key_Print, Qt::NoModifier, VK_SNAPSHOT, ""},
    {"CapsLock", Qt::Key_CapsLock, Qt::NoModifier, VK_CAPITAL, ""},
    {"WindowsKey", Qt::Key_Meta, Qt::NoModifier, VK_LWIN, ""},
    {"Menu", Qt::Key_Menu, Qt::NoModifier, VK_APPS, ""},
};

// The instances run under the suite name X11/GridKeys, so the plain tests below can use GridKeys
// without mixing two fixtures in one suite.
class GridKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(GridKeys, GiveTheirKeyCodeAndTypeTheirCharacters)
{
    const KeyCase& c = GetParam();
    KeyGrid grid;
    X11KeyClick(grid.Grid.Widget(), c.Key, c.Modifiers);
    // Comparing whole vectors also fails on a key reported twice or not at all.
    EXPECT_EQ(grid.Keys.Down, (std::vector<uint16_t>{c.Code}));
    EXPECT_EQ(grid.Keys.Up, (std::vector<uint16_t>{c.Code}));
    EXPECT_EQ(grid.Keys.Typed, c.Typed);
}

// Each case's Name ends up in the test's name, so a new row needs one that is unique and has no
// spaces or signs.
INSTANTIATE_TEST_SUITE_P(X11, GridKeys, ::testing::ValuesIn(KeyCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// The code has to come from the native key number, the fourth argument of the event, because the
// letter itself is on no US key. Number 47 must give VK_OEM_1 whatever is printed on the key.
TEST(GridKeys, AKeyOfAnotherLayoutHasTheCodeOfItsPlace)
{
    KeyGrid grid;
    // O with diaeresis where the US keyboard has ';' (key number 47), and a
    // Cyrillic letter where it has 'Q' (24).
    QKeyEvent umlaut(QEvent::KeyPress, Qt::Key_Odiaeresis, Qt::NoModifier, 47, 0xF6, 0, QString(QChar(0xF6)));
    QApplication::sendEvent(grid.Grid.Widget(), &umlaut);
    // Qt's key is the capital (U+0419) and the text the small letter (U+0439). Neither leads to
    // 'Q'; only the number 24 does.
    QKeyEvent cyrillic(QEvent::KeyPress, 0x419, Qt::NoModifier, 24, 0x6CA, 0, QString(QChar(0x439)));
    QApplication::sendEvent(grid.Grid.Widget(), &cyrillic);
    // Only presses are sent, so Up stays out of the comparison.
    EXPECT_EQ(grid.Keys.Down, (std::vector<uint16_t>{VK_OEM_1, 'Q'}));
    EXPECT_EQ(grid.Keys.Typed, "\xF6?");  // the Western code page has no Cyrillic
}

// Composed input, such as an accent put together from several strokes, arrives as text alone. It
// must reach OnKeyPress without OnKeyDown being called first, not even with a code of 0.
TEST(GridKeys, ACharacterWithoutKeyIsTypedWithoutKeyCode)
{
    KeyGrid grid;
    // This shorter constructor carries no native key number, and the Qt key is unknown, so nothing
    // is left to derive a code from. The letter U+00E9 is the single byte E9 in the Western code
    // page.
    QKeyEvent composed(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(QChar(0xE9)));
    QApplication::sendEvent(grid.Grid.Widget(), &composed);
    EXPECT_TRUE(grid.Keys.Down.empty());
    EXPECT_EQ(grid.Keys.Typed, "\xE9");
}

}  // namespace
