#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QTimer>

#include "platform/Application.h"
#include "platform/Form.h"
#include "platform/PopupMenu.h"
#include "platform/WinControl.h"

namespace {

// The context-menu key comes before its key-up on this desktop; the menu still
// sees the control's key-up first, so a key-up handler that turns AutoPopup on
// lets the key open the menu even right after a mouse click turned it off.
TEST(PopupMenu, ContextMenuKeyOpensAfterTheKeyUpTurnsAutoPopupOn)
{
    TForm form;
    TWinControl control(nullptr);
    control.SetParent(&form);
    control.SetBounds(0, 0, 100, 50);
    form.Show();
    TPopupMenu popup(&form);
    popup.AttachTo(&control);
    int shown = 0;
    popup.OnPopup = [&] {
        ++shown;
        QTimer::singleShot(0, [] {
            if (QWidget* menu = QApplication::activePopupWidget())
                menu->close();
        });
    };
    QWidget* widget = control.Widget();

    popup.SetAutoPopup(false);  // as after a mouse click
    QContextMenuEvent mouse(QContextMenuEvent::Mouse, QPoint(5, 5), widget->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(widget, &mouse);
    QContextMenuEvent keyboard(QContextMenuEvent::Keyboard, QPoint(5, 5), widget->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(widget, &keyboard);
    Application->ProcessMessages();
    EXPECT_EQ(shown, 0);

    popup.SetAutoPopup(true);  // the control's key-up handler
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Menu, Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
    for (int i = 0; i < 5; ++i)
        Application->ProcessMessages();
    EXPECT_EQ(shown, 1);

    // A later release alone opens nothing more.
    QApplication::sendEvent(widget, &release);
    Application->ProcessMessages();
    EXPECT_EQ(shown, 1);
}

}  // namespace
