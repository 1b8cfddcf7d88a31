/*
 * Wraps a QPlainTextEdit as a memo whose lines are the blocks of its document. Text is converted
 * between ANSI and Unicode on the way in and out, and the methods do nothing or return an empty
 * value when the widget is missing. The read-only flag and scroll bar style are also kept in
 * members, which the getters read.
 */
#include "platform/Memo.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "platform/AnsiText.h"

namespace {

QPlainTextEdit* EditOf(const TMemo* memo)
{
    return static_cast<QPlainTextEdit*>(memo->Widget());
}

}  // namespace

TMemo::TMemo(TWinControl* owner) : TWinControl(owner, new QPlainTextEdit)
{
    // Long lines run past the edge instead of wrapping, so one shown row is one line.
    EditOf(this)->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Qt's default shows scroll bars as needed; this makes the widget agree with m_scrollBars from
    // the start.
    SetScrollBars(ssNone);
    SetBounds(0, 0, 185, 89);
}

void TMemo::AddLine(const std::string& line)
{
    // appendPlainText moves no selection and scrolls to the new line.
    if (QPlainTextEdit* edit = EditOf(this))
        edit->appendPlainText(AnsiToQString(line));
}

int TMemo::LineCount() const
{
    QPlainTextEdit* edit = EditOf(this);
    // An empty document still has one block, so it would otherwise count as one line.
    if (!edit || edit->document()->isEmpty())
        return 0;
    return edit->document()->blockCount();
}

std::string TMemo::Line(int index) const
{
    QPlainTextEdit* edit = EditOf(this);
    if (!edit || index < 0 || index >= LineCount())
        return std::string();
    return QStringToAnsi(edit->document()->findBlockByNumber(index).text());
}

std::string TMemo::Text() const
{
    QPlainTextEdit* edit = EditOf(this);
    return edit ? QStringToAnsi(edit->toPlainText()) : std::string();
}

void TMemo::Clear()
{
    if (QPlainTextEdit* edit = EditOf(this))
        edit->clear();
}

void TMemo::SetReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    if (QPlainTextEdit* edit = EditOf(this))
        edit->setReadOnly(readOnly);
}

void TMemo::SetScrollBars(TScrollStyle style)
{
    m_scrollBars = style;
    QPlainTextEdit* edit = EditOf(this);
    if (!edit)
        return;
    const bool horizontal = style == ssHorizontal || style == ssBoth;
    const bool vertical = style == ssVertical || style == ssBoth;
    edit->setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    edit->setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}

int TMemo::SelLength() const
{
    QPlainTextEdit* edit = EditOf(this);
    if (!edit)
        return 0;
    // The difference is in document positions, where a line break counts as one. Without a
    // selection both ends are equal and the result is 0.
    const QTextCursor cursor = edit->textCursor();
    return cursor.selectionEnd() - cursor.selectionStart();
}

void TMemo::Select(int start, int length)
{
    QPlainTextEdit* edit = EditOf(this);
    if (!edit)
        return;
    QTextCursor cursor = edit->textCursor();
    // The first call moves anchor and caret together; the second moves only the caret. Start 2 and
    // length 3 give anchor 2 and caret 5.
    cursor.setPosition(start);
    cursor.setPosition(start + length, QTextCursor::KeepAnchor);
    edit->setTextCursor(cursor);
}
