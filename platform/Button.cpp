/*
 * Wraps a QPushButton whose clicked signal runs OnClick. Enter and Esc reach it through
 * window-wide shortcuts that call Click, so keys and mouse end in the same handler.
 */
#include "platform/Button.h"

#include <QPushButton>
#include <QShortcut>

#include "platform/AnsiText.h"

namespace {

QPushButton* ButtonOf(const TButton* button)
{
    return static_cast<QPushButton*>(button->Widget());
}

}  // namespace

TButton::TButton(TWinControl* owner) : TWinControl(owner, new QPushButton)
{
    QPushButton* button = ButtonOf(this);
    button->setAutoDefault(false);
    QObject::connect(button, &QPushButton::clicked, button, [this] {
        if (OnClick)
            OnClick();
    });
    SetBounds(0, 0, 75, 25);
}

std::string TButton::Caption() const
{
    QPushButton* button = ButtonOf(this);
    return button ? QStringToAnsi(button->text()) : std::string();
}

void TButton::SetCaption(const std::string& caption)
{
    if (QPushButton* button = ButtonOf(this))
        button->setText(AnsiToQString(caption));
}

void TButton::SetDefault(bool isDefault)
{
    // Stored before the widget is checked, because the shortcut's handler reads this flag at each
    // key press.
    m_default = isDefault;
    QPushButton* button = ButtonOf(this);
    if (!button)
        return;
    button->setDefault(isDefault);
    // The shortcuts are made once and stay when the flag is cleared; the handler's m_default test
    // then stops the click. A repeated call adds no second pair, which would make the key
    // ambiguous.
    if (!isDefault || button->findChild<QShortcut*>("default"))
        return;
    // Qt has separate codes for the main Return key and the keypad's Enter.
    for (int key : {int(Qt::Key_Return), int(Qt::Key_Enter)}) {
        auto* shortcut = new QShortcut(QKeySequence(key), button, nullptr, nullptr, Qt::WindowShortcut);
        shortcut->setObjectName("default");
        QObject::connect(shortcut, &QShortcut::activated, button, [this] {
            if (m_default)
                Click();
        });
    }
}

void TButton::SetCancel(bool isCancel)
{
    m_cancel = isCancel;
    QPushButton* button = ButtonOf(this);
    if (!button || !isCancel || button->findChild<QShortcut*>("cancel"))
        return;
    auto* shortcut = new QShortcut(QKeySequence(Qt::Key_Escape), button, nullptr, nullptr, Qt::WindowShortcut);
    shortcut->setObjectName("cancel");
    QObject::connect(shortcut, &QShortcut::activated, button, [this] {
        if (m_cancel)
            Click();
    });
}

void TButton::Click()
{
    // A disabled or hidden button ignores the call.
    if (QPushButton* button = ButtonOf(this))
        if (button->isEnabled() && button->isVisible())
            button->click();
}
