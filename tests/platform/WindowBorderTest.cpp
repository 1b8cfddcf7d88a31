// The border a window names reaches the window system as the toolkit's
// window flags and size limits; the user's Alt+F4 closes only a window with
// a system menu, the program's Close any; and a window that takes no input
// hands the activation to the one that does.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWidget>

#include <memory>

#include "platform/Form.h"
#include "platform/PopupWindow.h"

namespace {

struct BorderCase {
    const char* Name;
    bool Popup;  // a popup window, else a form
    TBorderStyle Style;
    TBorderIcons Icons;
    // What the flags carry.
    bool Frame, Close, Minimise, Maximise, Tool, Fixed;
};

void PrintTo(const BorderCase& c, std::ostream* out)
{
    *out << c.Name;
}

class Border : public ::testing::TestWithParam<BorderCase> {};

// A form or a popup window with the case's border, its widget, as the program sets it up.
struct Window {
    std::unique_ptr<TForm> Form;
    std::unique_ptr<TPopupWindow> Popup;
    TWinControl* Control = nullptr;

    explicit Window(const BorderCase& c)
    {
        if (c.Popup) {
            Popup = std::make_unique<TPopupWindow>(nullptr, c.Style == bsNone ? wfNone : wfDialog);
            Popup->SetBorderIcons(c.Icons);
            Popup->SetBorderStyle(c.Style);
            Control = Popup.get();
        } else {
            Form = std::make_unique<TForm>();
            Form->SetBorderIcons(c.Icons);
            Form->SetBorderStyle(c.Style);
            Control = Form.get();
        }
        Control->SetBounds(40, 50, 240, 90);
    }
    QWidget* Widget() const { return Control->Widget(); }
    void Show() { Popup ? Popup->ShowActive() : Form->Show(); }
    void Close() { Popup ? Popup->Close() : Form->Close(); }
};

bool WaitActive(QWidget* window)
{
    window->activateWindow();
    return QTest::qWaitFor([window] { return window->isActiveWindow(); }, 5000);
}

// Alt+F4 as the window system brings it, through the shortcuts first.
void AltF4(QWidget* window)
{
    QTest::keyClick(window->windowHandle(), Qt::Key_F4, Qt::AltModifier);
}

TEST_P(Border, ReachesTheWindowSystemAsFlagsAndSizeLimits)
{
    const BorderCase& c = GetParam();
    Window window(c);
    const Qt::WindowFlags flags = window.Widget()->windowFlags();
    EXPECT_EQ(!(flags & Qt::FramelessWindowHint), c.Frame);
    if (c.Frame) {
        // Customised: the window manager is given these boxes and no others.
        EXPECT_TRUE(flags & Qt::CustomizeWindowHint);
        EXPECT_TRUE(flags & Qt::WindowTitleHint);
        EXPECT_EQ(bool(flags & Qt::WindowCloseButtonHint), c.Close);
        EXPECT_EQ(bool(flags & Qt::WindowSystemMenuHint), c.Close);
        EXPECT_EQ(bool(flags & Qt::WindowMinimizeButtonHint), c.Minimise);
        EXPECT_EQ(bool(flags & Qt::WindowMaximizeButtonHint), c.Maximise);
        EXPECT_EQ(window.Widget()->windowType() == Qt::Tool, c.Tool);
    }
    window.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.Widget()));
    // Sizes the program gives still pass.
    window.Control->SetBounds(window.Control->Left(), window.Control->Top(), 300, 120);
    EXPECT_EQ(window.Control->Width(), 300);
    const QSize size = window.Widget()->size();
    if (c.Fixed) {
        EXPECT_EQ(window.Widget()->minimumSize(), size);
        EXPECT_EQ(window.Widget()->maximumSize(), size);
    } else {
        EXPECT_EQ(window.Widget()->maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    }
}

TEST_P(Border, AltF4ClosesOnlyAWindowWithASystemMenuAndCloseAlways)
{
    const BorderCase& c = GetParam();
    Window window(c);
    window.Show();
    ASSERT_TRUE(WaitActive(window.Widget()));
    AltF4(window.Widget());
    QApplication::processEvents();
    EXPECT_EQ(window.Widget()->isVisible(), !c.Close);
    // The program closes it whatever its boxes.
    window.Show();
    ASSERT_TRUE(window.Widget()->isVisible());
    window.Close();
    EXPECT_FALSE(window.Widget()->isVisible());
}

INSTANTIATE_TEST_SUITE_P(
    Windows, Border,
    ::testing::Values(
        // name, popup, style, icons: frame, close, minimise, maximise, tool, fixed
        BorderCase{"MainForm", false, bsSizeable, AllBorderIcons, true, true, true, true, false, false},
        BorderCase{"CloningWindow", false, bsToolWindow, NoBorderIcons, true, false, false, false, true, true},
        BorderCase{"PrintingDialog", false, bsSingle, NoBorderIcons, true, false, false, false, false, true},
        BorderCase{"ComPortDialog", true, bsSingle, biSystemMenu, true, true, false, false, false, true},
        BorderCase{"AboutBox", true, bsDialog, biSystemMenu, true, true, false, false, false, true},
        BorderCase{"DialogHasNoMinimiseOrMaximise", true, bsDialog, AllBorderIcons, true, true, false, false, false,
                   true},
        BorderCase{"PopupWithoutSystemMenu", true, bsDialog, NoBorderIcons, true, false, false, false, false, true},
        BorderCase{"FreeDebugWindow", true, bsSizeable, AllBorderIcons, true, true, true, true, false, false},
        BorderCase{"MinimiseOnlyWithTheSystemMenu", false, bsSizeable, biMinimize | biMaximize, true, false, false,
                   false, false, false},
        BorderCase{"SizeableToolWindow", false, bsSizeToolWin, AllBorderIcons, true, true, false, false, true, false},
        BorderCase{"ValueChooser", true, bsNone, biSystemMenu, false, true, false, false, false, false}),
    [](const auto& info) { return std::string(info.param.Name); });

// Counts the times a window becomes the active one.
struct ActivationCount : QObject {
    explicit ActivationCount(QWidget* window) { window->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::WindowActivate)
            ++Count;
        return false;
    }
    int Count = 0;
};

// A disabled main window that the user activates (a click on it, say) hands
// the activation on to the dialog that disabled it, as the desktop does.
TEST(WindowActivation, ADisabledWindowHandsItToTheWindowThatHoldsTheInput)
{
    TForm main;
    main.SetBounds(0, 0, 400, 300);
    main.Show();
    ASSERT_TRUE(WaitActive(main.Widget()));
    TPopupWindow dialog(&main, wfDialog);
    dialog.SetBounds(50, 50, 200, 100);
    dialog.ShowActive();
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.Widget()->isActiveWindow(); }, 5000));
    main.SetEnabled(false);
    dialog.SetEnabled(true);  // it belongs to the main window, but stays usable

    ActivationCount mainActivations(main.Widget());
    main.Widget()->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return mainActivations.Count > 0; }, 5000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.Widget()->isActiveWindow(); }, 5000))
        << "active: " << (QApplication::activeWindow() == main.Widget() ? "the main window" : "another window");

    // Enabled again, it keeps the activation it is given.
    main.SetEnabled(true);
    ASSERT_TRUE(WaitActive(main.Widget()));
    QApplication::processEvents();
    EXPECT_TRUE(main.Widget()->isActiveWindow());
}

// A window that was there before the main window last took input has
// nothing to do with its being disabled, and stays where it is.
TEST(WindowActivation, AWindowFromBeforeTheBlockIsNotBroughtForward)
{
    TForm main;
    main.SetBounds(0, 0, 400, 300);
    main.Show();
    TForm other;
    other.SetBounds(450, 0, 200, 100);
    other.Show();
    ASSERT_TRUE(WaitActive(other.Widget()));
    ASSERT_TRUE(WaitActive(main.Widget()));
    main.SetEnabled(false);

    // A click on it, the active window already.
    QTest::mouseClick(main.Widget()->windowHandle(), Qt::LeftButton, {}, QPoint(20, 20));
    // The hand-over, had there been one, comes on the next turns of the loop.
    for (int i = 0; i < 10; ++i)
        QApplication::processEvents();
    EXPECT_TRUE(main.Widget()->isActiveWindow());
    main.SetEnabled(true);
}

}  // namespace
