/*
 * Wraps a QLineEdit, converting between its Unicode text and the program's ANSI strings. Methods
 * check that the widget exists first: without it, getters give an empty, zero or false value and
 * setters do nothing.
 */
#include "platform/Edit.h"

#include <QLineEdit>

#include "platform/AnsiText.h"

namespace {

QLineEdit* EditOf(const TEdit* control)
{
    return static_cast<QLineEdit*>(control->Widget());
}

// The toolkit's own limit when there is none.
constexpr int NoLimit = 32767;

}  // namespace

TEdit::TEdit(TWinControl* owner) : TWinControl(owner, new QLineEdit)
{
    if (QLineEdit* edit = EditOf(this))
        edit->setFocusPolicy(Qt::StrongFocus);
    // The starting width is fixed, while the height follows the font through the size hint.
    SetBounds(0, 0, 121, NaturalHeight());
}

std::string TEdit::Text() const
{
    QLineEdit* edit = EditOf(this);
    return edit ? QStringToAnsi(edit->text()) : std::string();
}

void TEdit::SetText(const std::string& text)
{
    if (QLineEdit* edit = EditOf(this))
        edit->setText(AnsiToQString(text));
}

int TEdit::MaxLength() const
{
    QLineEdit* edit = EditOf(this);
    if (!edit)
        return 0;
    return edit->maxLength() >= NoLimit ? 0 : edit->maxLength();
}

void TEdit::SetMaxLength(int length)
{
    // No limit is stored as 32767, which MaxLength turns back into 0: setting 0 or -5 reads back
    // as 0, and so does 40000.
    if (QLineEdit* edit = EditOf(this))
        edit->setMaxLength(length > 0 ? length : NoLimit);
}

void TEdit::SelectAll()
{
    if (QLineEdit* edit = EditOf(this))
        edit->selectAll();
}

void TEdit::SetInputMethodEnabled(bool enabled)
{
    if (QLineEdit* edit = EditOf(this))
        edit->setAttribute(Qt::WA_InputMethodEnabled, enabled);
}

bool TEdit::InputMethodEnabled() const
{
    QLineEdit* edit = EditOf(this);
    return edit && edit->testAttribute(Qt::WA_InputMethodEnabled);
}

int TEdit::NaturalHeight() const
{
    QLineEdit* edit = EditOf(this);
    return edit ? edit->sizeHint().height() : 0;
}
