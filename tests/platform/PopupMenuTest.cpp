#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include "platform/Application.h"
#include "platform/Form.h"
#include "platform/MenuItem.h"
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

// Whether Popup ran a menu loop: a watcher closes whatever popup is open, so
// that a loop waiting for input cannot hold the test.
struct LoopWatch {
    LoopWatch()
    {
        QTimer::singleShot(200, [this] {
            if (QWidget* menu = QApplication::activePopupWidget()) {
                Ran = true;
                menu->close();
            }
        });
    }
    bool Ran = false;
};

enum class Entries { None, AllHidden, AllDisabled, OneShown };

struct EmptyCase {
    const char* Name;
    Entries What;
    bool Runs;
};

void PrintTo(const EmptyCase& c, std::ostream* out)
{
    *out << c.Name;
}

class PopupMenuEntries : public ::testing::TestWithParam<EmptyCase> {};

// A menu with nothing to show never runs, so the key after it reaches the
// control; a menu with an entry runs as before, also when no entry can be chosen.
TEST_P(PopupMenuEntries, OnlyAMenuWithSomethingToShowRuns)
{
    TForm form;
    TWinControl control(nullptr);
    control.SetParent(&form);
    control.SetBounds(0, 0, 100, 50);
    form.Show();
    Application->ProcessMessages();
    TPopupMenu popup(&form);
    popup.AttachTo(&control);
    int asked = 0;
    popup.OnPopup = [&] {
        ++asked;
        if (GetParam().What == Entries::None)
            return;
        auto* entry = new TMenuItem(popup.Items());
        entry->SetCaption("Entry");
        entry->SetVisible(GetParam().What != Entries::AllHidden);
        entry->SetEnabled(GetParam().What != Entries::AllDisabled);
        popup.Items()->Add(entry);
    };
    int keys = 0;
    struct KeyCounter : QObject {
        explicit KeyCounter(int& n) : Count(n) {}
        bool eventFilter(QObject*, QEvent* event) override
        {
            Count += event->type() == QEvent::KeyPress;
            return false;
        }
        int& Count;
    } counter(keys);
    control.Widget()->installEventFilter(&counter);
    control.Widget()->setFocusPolicy(Qt::StrongFocus);
    control.Widget()->setFocus();

    LoopWatch watch;
    QPoint at = control.Widget()->mapToGlobal(QPoint(5, 5));
    popup.Popup(at.x(), at.y());
    EXPECT_EQ(asked, 1);  // the entries are asked for either way
    EXPECT_EQ(watch.Ran, GetParam().Runs);
    EXPECT_FALSE(popup.IsOpen());
    if (!GetParam().Runs) {
        QTest::keyClick(control.Widget(), Qt::Key_Escape);
        EXPECT_EQ(keys, 1);
    }
    control.Widget()->removeEventFilter(&counter);
}

INSTANTIATE_TEST_SUITE_P(Menus, PopupMenuEntries,
                         ::testing::Values(EmptyCase{"NoEntries", Entries::None, false},
                                           EmptyCase{"OnlyHiddenEntries", Entries::AllHidden, false},
                                           EmptyCase{"OnlyDisabledEntries", Entries::AllDisabled, true},
                                           EmptyCase{"AnEntryShown", Entries::OneShown, true}),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
