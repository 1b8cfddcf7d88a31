/*
 * Wraps a frameless QLineEdit as a control whose text goes in and out as ANSI. The getters and
 * setters reach the edit through EditOf and do nothing, or return an empty value, when there is no
 * widget. Selection works in two steps, SetSelStart and then SetSelLength, because the first drops
 * the selection that the second builds. WidgetEvent offers key presses and loss of focus to the
 * owner's callbacks before the base class handles them.
 */
#include "platform/InplaceEdit.h"

#include <QFocusEvent>
#include <QLineEdit>

#include <algorithm>

#include "platform/AnsiText.h"
#include "platform/QtBridge.h"
#include "platform/QtKeys.h"

namespace {

QLineEdit* NewLineEdit()
{
    auto* edit = new QLineEdit;
    edit->setFrame(false);
    edit->setTextMargins(0, 0, 0, 0);
    edit->setContentsMargins(0, 0, 0, 0);
    return edit;
}

// The cast is unchecked; it holds because the constructor hands the base class a QLineEdit.
QLineEdit* EditOf(const TInplaceEdit* control)
{
    return static_cast<QLineEdit*>(control->Widget());
}

}  // namespace

TInplaceEdit::TInplaceEdit(TWinControl* owner) : TWinControl(owner, NewLineEdit()) {}

std::string TInplaceEdit::Text() const
{
    QLineEdit* edit = EditOf(this);
    return edit ? QStringToAnsi(edit->text()) : std::string();
}

void TInplaceEdit::SetText(const std::string& text)
{
    if (QLineEdit* edit = EditOf(this))
        edit->setText(AnsiToQString(text));
}

int TInplaceEdit::SelStart() const
{
    QLineEdit* edit = EditOf(this);
    if (!edit)
        return 0;
    // With a selection the caret may stand at its far end, so the selection's own start is
    // reported instead.
    return edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
}

void TInplaceEdit::SetSelStart(int start)
{
    if (QLineEdit* edit = EditOf(this)) {
        edit->deselect();
        edit->setCursorPosition(std::clamp(start, 0, int(edit->text().size())));
    }
}

int TInplaceEdit::SelLength() const
{
    QLineEdit* edit = EditOf(this);
    return edit ? int(edit->selectedText().size()) : 0;
}

void TInplaceEdit::SetSelLength(int length)
{
    QLineEdit* edit = EditOf(this);
    if (!edit)
        return;
    int start = SelStart();
    // Cuts the length to the text after the start: with 5 characters and start 3, a length of 10
    // becomes 2.
    length = std::clamp(length, 0, int(edit->text().size()) - start);
    if (length > 0)
        edit->setSelection(start, length);
    else
        SetSelStart(start);
}

int TInplaceEdit::MaxLength() const
{
    QLineEdit* edit = EditOf(this);
    return edit ? edit->maxLength() : 0;
}

void TInplaceEdit::SetMaxLength(int length)
{
    if (QLineEdit* edit = EditOf(this))
        edit->setMaxLength(std::max(1, length));
}

void TInplaceEdit::SetFont(const TFont& font)
{
    if (QLineEdit* edit = EditOf(this)) {
        edit->setFont(ToQFont(font));
        QPalette palette = edit->palette();
        // The font's colour is not part of a QFont, so it goes in through the palette.
        palette.setColor(QPalette::Text, ToQColor(font.Color));
        edit->setPalette(palette);
    }
}

void TInplaceEdit::ClearUndo()
{
    // The toolkit keeps no undo across setText; a fresh text is the clean state.
    if (QLineEdit* edit = EditOf(this))
        edit->setModified(false);
}

bool TInplaceEdit::WidgetEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* keyEvent = static_cast<QKeyEvent*>(event);
        uint16_t key = VirtualKeyOf(keyEvent);
        // An unknown key has code 0, the same value that means eaten, so it skips the callback and
        // goes straight to the text box.
        if (key && OnKeyDown) {
            OnKeyDown(key, ShiftStateOf(keyEvent->modifiers()));
            // The callback got key by reference; returning true here keeps the event from the text
            // box.
            if (key == 0)
                return true;
        }
        break;
    }
    case QEvent::FocusOut: {
        Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // A popup menu or a switch of the active window takes the focus only for a while, so
        // neither counts as leaving.
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason && OnExit)
            OnExit();
        break;
    }
    default:
        break;
    }
    return TWinControl::WidgetEvent(event);
}
