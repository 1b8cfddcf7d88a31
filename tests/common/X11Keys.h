#pragma once

// Key presses as the X11 platform plugin makes them. QTest::keyClick gives a
// key the text it thinks of (none for Delete, none with Ctrl); a user's key
// under X11 carries the text X11 looks up: Delete "\x7f", Ctrl+A "\x01",
// Ctrl+Space "\0", '.' "." with Qt::Key_Period, the keypad's keys with the
// keypad modifier.
#include <QString>
#include <QTest>
#include <QWidget>

// The text X11 gives the key with these modifiers.
inline QString X11TextOf(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    const bool shift = modifiers & Qt::ShiftModifier;
    int c = 0;
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        c = shift ? int(key) : int(key) - 'A' + 'a';
    else if (key >= Qt::Key_Space && key <= Qt::Key_AsciiTilde)
        c = int(key);
    else if (key == Qt::Key_Return || key == Qt::Key_Enter)
        c = '\r';
    else if (key == Qt::Key_Backspace)
        c = '\b';
    else if (key == Qt::Key_Tab)
        c = '\t';
    else if (key == Qt::Key_Escape)
        c = 0x1B;
    else if (key == Qt::Key_Delete && !(modifiers & Qt::KeypadModifier))
        c = 0x7F;
    else
        return QString();
    if (modifiers & Qt::ControlModifier) {
        // X11's control transformation of the character.
        if ((c >= '@' && c <= '~') || c == ' ')
            c &= 0x1F;
        else if (c == '2')
            c = 0;
        else if (c >= '3' && c <= '7')
            c = c - '3' + 0x1B;
        else if (c == '8')
            c = 0x7F;
        else if (c == '/')
            c = 0x1F;
    }
    return QString(QChar(c));
}

// Press and release, with the modifier keys around them and the shortcut
// override first, as a user's key press arrives.
inline void X11KeyClick(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::sendKeyEvent(QTest::Click, widget, key, X11TextOf(key, modifiers), modifiers);
}
