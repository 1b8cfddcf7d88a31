// The COM port dialog and the about box over the real main window.
#include "tests/app/ShellTestSupport.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QWidget>

#include <string>
#include <vector>

#include "platform/Canvas.h"
#include "platform/DialogLoop.h"
#include "platform/Edit.h"
#include "platform/PopupWindow.h"

namespace {

// The tests compare this word for word with the text of the message box, so it has to follow the
// program's wording.
constexpr const char* OutOfRange = "The numerical value is outside the range.";

// Searches the children at every depth and compares the whole text, so a caption with an added
// shortcut mark would not match. Gives null when nothing matches, which is why most tests assert
// on the result before using it.
QPushButton* ButtonIn(TWinControl* window, const char* caption)
{
    for (QPushButton* button : window->Widget()->findChildren<QPushButton*>())
        if (button->text() == caption)
            return button;
    return nullptr;
}

// A key as the window system delivers it, so that the window's shortcuts see it.
// The window is made active first: its shortcuts answer only then.
void PressKey(QWidget* widget, Qt::Key key)
{
    QWidget* window = widget->window();
    window->activateWindow();
    // Activation arrives as an event, so it is waited for. A failed ASSERT leaves only this
    // helper: the key is then not sent and the calling test runs on, already marked as failed.
    ASSERT_TRUE(RunUntil([&] { return window->isActiveWindow(); }));
    // The key goes to the native window and not to the widget. A key sent straight to the widget
    // would skip the step where shortcuts such as Enter and Esc are looked up.
    QTest::keyClick(window->windowHandle(), key);
}

// Takes the first label that has text. The about box also holds a label that carries only its
// icon, and the text test passes over that one.
QLabel* LabelIn(TWinControl* window)
{
    auto labels = window->Widget()->findChildren<QLabel*>();
    for (QLabel* label : labels)
        if (!label->text().isEmpty())
            return label;
    return nullptr;
}

// Fixture for both windows: it starts the program with a known port number and records message
// boxes and dialogs through the two scripts.
class Dialogs : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        SavedPort = Environ.ComPort;
        // Five stands for "nothing was stored". It is a valid port, and none of the texts the
        // tests enter gives it, so a later 5 shows that the value was left alone.
        Environ.ComPort = 5;
        Start();
        MessageBoxScript::Begin();
        DialogScript::Begin();
    }
    void TearDown() override
    {
        DialogScript::End();
        ShellTest::TearDown();
        // The settings object outlives the test, so the port is put back last, after the base
        // class has finished its own teardown.
        Environ.ComPort = SavedPort;
    }

    // Opens the COM port dialog and runs the step inside it; false when the
    // dialog never showed.
    bool InComPortDialog(std::function<void()> step)
    {
        // The step has to be queued before the dialog opens, because ComPortDialog() returns only
        // after the dialog has closed. Whatever is to happen inside it must already be waiting.
        DialogScript::PushStep(std::move(step));
        const int before = DialogScript::ShownCount();
        Main->ComPortDialog();
        // Asks for exactly one more dialog than before, so both a dialog that never opened and a
        // second one opened on the way count as failure.
        return DialogScript::ShownCount() == before + 1;
    }

    // Sets the text in one go instead of key by key, then clicks OK. The click runs its handler
    // before it returns, so the caller can check the outcome on the next line.
    void Type(const std::string& text)
    {
        Main->GetComEdit()->SetText(text);
        ButtonIn(Main->GetComDialog(), "OK")->click();
    }

    // The port number found before the test, put back by TearDown.
    int32_t SavedPort = 0;
};

// Checks the layout as formulas over measured text, so it holds for whichever font the machine
// has. With a text height of 16 and a label 16 high, the edit field sits at 16 + 16 + 8 = 40, the
// buttons at 40 + 4 * 16 = 104 with a height of 32, and the client area is 104 + 48 = 152 high.
TEST_F(Dialogs, ComPortDialogLaysItselfOutFromTheFont)
{
    TMeasureCanvas canvas;
    const int unit = canvas.TextHeight("W");
    // An ASSERT that fails inside the step only leaves the lambda, and the return value of
    // InComPortDialog speaks of the dialog and not of the step. This flag shows that the step was
    // really entered.
    bool ran = false;
    ASSERT_TRUE(InComPortDialog([&] {
        ran = true;
        TPopupWindow* dialog = Main->GetComDialog();
        TEdit* edit = Main->GetComEdit();
        ASSERT_NE(dialog, nullptr);
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(dialog->Caption(), "COM Port");
        EXPECT_EQ(QApplication::activeModalWidget(), dialog->Widget());

        QLabel* label = LabelIn(dialog);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), "Enter COM Port number. (1 - 256)");
        EXPECT_EQ(label->x(), unit);
        EXPECT_EQ(label->y(), unit);
        EXPECT_GE(label->width(), canvas.TextWidth("Enter COM Port number. (1 - 256)"));  // shown whole
        EXPECT_GE(label->height(), unit);

        EXPECT_EQ(edit->Text(), "5");
        EXPECT_EQ(edit->MaxLength(), 4);
        EXPECT_FALSE(edit->InputMethodEnabled());
        EXPECT_EQ(edit->Left(), unit + canvas.TextWidth("WW"));
        EXPECT_EQ(edit->Top(), unit + label->height() + unit / 2);
        EXPECT_EQ(edit->Width(), canvas.TextWidth("255WWWW"));
        // Focus comes with a later event after the dialog is shown, so it is waited for and not
        // read at once.
        EXPECT_TRUE(RunUntil([&] { return edit->Focused(); }));

        QPushButton* ok = ButtonIn(dialog, "OK");
        QPushButton* cancel = ButtonIn(dialog, "Cancel");
        ASSERT_NE(ok, nullptr);
        ASSERT_NE(cancel, nullptr);
        const int width = canvas.TextWidth("Cancel+++");
        const int height = 2 * canvas.TextHeight("OK");
        for (QPushButton* button : {ok, cancel}) {
            EXPECT_EQ(button->width(), width);
            EXPECT_EQ(button->height(), height);
            EXPECT_EQ(button->y(), edit->Top() + 4 * canvas.TextHeight("W"));
        }
        // The buttons are placed from the right: Cancel ends where the label ends, and OK stands
        // to its left with a gap of half a button height. For a label at 16 with width 240 and
        // buttons 80 by 32, Cancel is at 256 - 80 = 176 and OK at 176 - 80 - 16 = 80.
        EXPECT_EQ(cancel->x() + cancel->width(), label->x() + label->width());
        EXPECT_EQ(ok->x(), cancel->x() - width - height / 2);
        EXPECT_EQ(dialog->ClientWidth(), 2 * unit + label->width());
        EXPECT_EQ(dialog->ClientHeight(), cancel->y() + 3 * height / 2);
        // Cancel ends the modal loop, so the checks after the step see what is left once the
        // dialog is gone: null pointers, the old port and no message.
        cancel->click();
    }));
    EXPECT_TRUE(ran);
    EXPECT_EQ(Main->GetComDialog(), nullptr);
    EXPECT_EQ(Main->GetComEdit(), nullptr);
    EXPECT_EQ(Environ.ComPort, 5);
    EXPECT_TRUE(MessageBoxScript::Log().empty());
}

// Both windows have fixed borders: the window system is told their size as
// both the smallest and the largest, and a resize does not take.
void ExpectFixedSize(TPopupWindow* window, int clientWidth, int clientHeight)
{
    QWidget* widget = window->Widget();
    EXPECT_EQ(widget->minimumSize(), widget->maximumSize());
    EXPECT_EQ(widget->minimumSize(), QSize(clientWidth, clientHeight));
    // Asks for a clearly larger window. Qt holds a resize within the minimum and maximum size, so
    // with both equal the client size has to stay as it was.
    widget->resize(clientWidth + 120, clientHeight + 80);
    EXPECT_EQ(window->ClientWidth(), clientWidth);
    EXPECT_EQ(window->ClientHeight(), clientHeight);
}

TEST_F(Dialogs, ComPortDialogAndAboutBoxKeepTheirSize)
{
    ASSERT_TRUE(InComPortDialog([&] {
        TPopupWindow* dialog = Main->GetComDialog();
        ASSERT_NE(dialog, nullptr);
        QPushButton* cancel = ButtonIn(dialog, "Cancel");
        ASSERT_NE(cancel, nullptr);
        // The laid-out size, the one the program gave it.
        ExpectFixedSize(dialog, 2 * LabelIn(dialog)->x() + LabelIn(dialog)->width(),
                        cancel->y() + 3 * cancel->height() / 2);
        cancel->click();
    }));

    // Unlike ComPortDialog(), this call returns while the box is still open, so the box is driven
    // from the test body and needs no queued step.
    Main->ShowAbout();
    TPopupWindow* box = Main->GetAboutForm();
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(RunUntil([&] { return box->Showing(); }));
    QPushButton* ok = ButtonIn(box, "OK");
    ASSERT_NE(ok, nullptr);
    ExpectFixedSize(box, ok->x() + ok->width() + 8, LabelIn(box)->y() + LabelIn(box)->height() + 16);
    ok->click();
}

TEST_F(Dialogs, ComPortDialogStoresNumbersFromOneTo256)
{
    // The ends of the range, 1 and 256, are included. The others show that blanks or a tab before
    // the number are skipped and that reading stops at the first character that is no digit, so
    // "12x" gives 12.
    const std::vector<std::pair<std::string, int32_t>> cases = {
        {"  12  ", 12}, {"1", 1}, {"256", 256}, {"12x", 12}, {"\t7", 7}};
    for (const auto& [text, port] : cases) {
        SCOPED_TRACE(text);
        // Set back on each pass. Two of the cases both give 12, and a leftover value could pass
        // for a newly stored one.
        Environ.ComPort = 5;
        bool closed = false;
        ASSERT_TRUE(InComPortDialog([&] {
            Type(text);
            // The step still runs inside the dialog's loop here, so the dialog may be merely
            // hidden and not yet released; either state counts as closed.
            closed = !Main->GetComDialog() || !Main->GetComDialog()->Visible();
        }));
        EXPECT_TRUE(closed);
        EXPECT_EQ(Environ.ComPort, port);
        EXPECT_TRUE(MessageBoxScript::Log().empty());
    }
}

TEST_F(Dialogs, ComPortDialogRefusesWhatLiesOutsideTheRangeAndStaysOpen)
{
    // 0 and 257 lie just outside the two ends. The last three hold no number at all and have to be
    // refused in the same way, with the same message.
    for (const std::string text : {"0", "257", "-3", "abc", "", "  "}) {
        SCOPED_TRACE("'" + text + "'");
        // Starts an empty log for each text, since the step expects exactly one message box.
        MessageBoxScript::Begin();
        // Both start as false, so a step that stops early at its ASSERT still fails the checks
        // after the dialog.
        bool stayedOpen = false, focused = false;
        ASSERT_TRUE(InComPortDialog([&] {
            Type(text);
            TPopupWindow* dialog = Main->GetComDialog();
            stayedOpen = dialog && dialog->Visible();
            ASSERT_EQ(MessageBoxScript::Log().size(), 1u);
            const MessageBoxScript::Shown& box = MessageBoxScript::Log()[0];
            EXPECT_EQ(box.Text, OutOfRange);
            EXPECT_EQ(box.Title, "Mavrel");
            EXPECT_EQ(box.Flags, unsigned(MB_OK | MB_ICONERROR));
            EXPECT_EQ(box.Owner, dialog);
            // After the message the focus has to return to the edit field, so that the user can
            // correct the number at once.
            focused = RunUntil([&] { return Main->GetComEdit()->Focused(); });
        }));  // the script then closes it, as its close box would
        EXPECT_TRUE(stayedOpen);
        EXPECT_TRUE(focused);
        EXPECT_EQ(Environ.ComPort, 5);
        EXPECT_EQ(Main->GetComDialog(), nullptr);
    }
}

TEST_F(Dialogs, ComPortDialogTakesEnterAsOkAndEscAsCancel)
{
    ASSERT_TRUE(InComPortDialog([&] {
        QWidget* edit = Main->GetComEdit()->Widget();
        edit->setFocus();
        // The field opens with "5" in it. It is emptied first so that the length limit is tested
        // on the typed digits alone.
        static_cast<QLineEdit*>(edit)->clear();
        QTest::keyClicks(edit, "123456");
        EXPECT_EQ(Main->GetComEdit()->Text(), "1234");  // four characters at most
        // The field now holds 1234, which OK would refuse. Esc must close the dialog without
        // looking at the number, so the checks below expect no message and the old port.
        PressKey(edit, Qt::Key_Escape);
        EXPECT_FALSE(Main->GetComDialog()->Visible());
    }));
    EXPECT_EQ(Environ.ComPort, 5);
    EXPECT_TRUE(MessageBoxScript::Log().empty());

    ASSERT_TRUE(InComPortDialog([&] {
        QWidget* edit = Main->GetComEdit()->Widget();
        edit->setFocus();
        // With the old text selected, the typed digits replace the "5" instead of being added to
        // it.
        static_cast<QLineEdit*>(edit)->selectAll();
        QTest::keyClicks(edit, "42");
        PressKey(edit, Qt::Key_Return);
        EXPECT_FALSE(Main->GetComDialog()->Visible());
    }));
    EXPECT_EQ(Environ.ComPort, 42);
    EXPECT_TRUE(MessageBoxScript::Log().empty());
}

TEST_F(Dialogs, AboutBoxShowsItsTextsAndKeepsTheMainFormDisabled)
{
    Main->ShowAbout();
    TPopupWindow* box = Main->GetAboutForm();
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(RunUntil([&] { return box->Showing(); }));
    EXPECT_EQ(box->Caption(), "About Mavrel");
    // The box blocks the main form by disabling it, not by a loop of its own, so the form has to
    // be enabled again when the box closes.
    EXPECT_FALSE(Form->Enabled());
    EXPECT_TRUE(box->Enabled());

    QLabel* label = nullptr;
    QLabel* image = nullptr;
    // The box has two labels, and the one with a picture is the icon. Sorting them by content
    // keeps the test independent of the order in which they were created.
    for (QLabel* child : box->Widget()->findChildren<QLabel*>())
        (child->pixmap().isNull() ? label : image) = child;
    ASSERT_NE(label, nullptr);
    ASSERT_NE(image, nullptr);
    // The text starts with a line break and has an empty line in the middle, which makes four
    // lines; the height check below counts on that.
    EXPECT_EQ(label->text(), "\nMavrel Revision 1.0\n\nCopyright Zelk Inc. All rights reserved.");
    // A 32-pixel icon: everything is measured in halves and quarters of it.
    EXPECT_EQ(image->geometry(), QRect(16, 16, 32, 32));
    // The icon's left margin, its width and the same margin again: 16 + 32 + 16 = 64.
    EXPECT_EQ(label->x(), 64);
    EXPECT_EQ(label->y(), 0);
    EXPECT_GE(label->height(), 4 * TMeasureCanvas().TextHeight("W"));  // every line shown whole
    QPushButton* ok = ButtonIn(box, "OK");
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->width(), 80);
    EXPECT_EQ(ok->y(), 8);
    EXPECT_EQ(ok->x(), label->x() + label->width() + 64);
    EXPECT_EQ(box->ClientWidth(), ok->x() + ok->width() + 8);
    EXPECT_EQ(box->ClientHeight(), label->y() + label->height() + 16);

    // A second request while it is open brings the same box forward.
    Main->ShowAbout();
    EXPECT_EQ(Main->GetAboutForm(), box);
    // Counts visible top-level windows by title, because an unchanged pointer alone would not show
    // that a second box had been opened beside the first.
    int boxes = 0;
    for (QWidget* window : QApplication::topLevelWidgets())
        boxes += window->isVisible() && window->windowTitle() == "About Mavrel";
    EXPECT_EQ(boxes, 1);
    EXPECT_FALSE(Form->Enabled());

    // Taken before the click, while the box still exists. QPointer turns null when the widget is
    // destroyed, so it can be tested afterwards without touching freed memory.
    QPointer<QWidget> window = box->Widget();
    ok->click();
    EXPECT_EQ(Main->GetAboutForm(), nullptr);
    EXPECT_TRUE(Form->Enabled());
    EXPECT_TRUE(RunUntil([&] { return window.isNull(); }));  // freed, not only hidden
}

TEST_F(Dialogs, AboutBoxClosesWithEnterAndWithEsc)
{
    // Enter and Esc both have to close the box. Each pass opens a new one, because the previous
    // box is gone by then.
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        SCOPED_TRACE(key);
        Main->ShowAbout();
        TPopupWindow* box = Main->GetAboutForm();
        ASSERT_NE(box, nullptr);
        ASSERT_TRUE(RunUntil([&] { return box->Showing(); }));
        QPushButton* ok = ButtonIn(box, "OK");
        ASSERT_NE(ok, nullptr);
        PressKey(ok, key);
        ASSERT_TRUE(RunUntil([&] { return Main->GetAboutForm() == nullptr; }));
        EXPECT_TRUE(Form->Enabled());
        // The main window has to become active again, as a user would otherwise be left without
        // keyboard input after closing the box.
        EXPECT_TRUE(RunUntil([&] { return Form->Widget()->isActiveWindow(); }));
    }
}

}  // namespace
