/*
 * Tests MessageBox in two modes. Between Begin and End of the script, answers come from a queue
 * and each call is logged; otherwise a real QMessageBox opens and the call blocks in its modal
 * loop. A test of a real box must therefore arm WhenShown before it calls MessageBox, and the
 * action given to it has to end the box, or the call would not return.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

#include "platform/Application.h"
#include "platform/Form.h"
#include "platform/MessageBox.h"

namespace {

// TearDown also runs after a failed ASSERT, so the script does not stay on for the tests with real
// boxes.
class ScriptedBox : public ::testing::Test {
protected:
    void SetUp() override { MessageBoxScript::Begin(); }
    void TearDown() override { MessageBoxScript::End(); }
};

TEST_F(ScriptedBox, AnswersAreTakenFirstInFirstOut)
{
    MessageBoxScript::PushAnswer(IDNO);
    MessageBoxScript::PushAnswer(IDCANCEL);
    EXPECT_EQ(MessageBox(nullptr, "Save?", "Mavrel", MB_YESNOCANCEL), IDNO);
    EXPECT_EQ(MessageBox(nullptr, "Save?", "Mavrel", MB_YESNOCANCEL), IDCANCEL);
    EXPECT_EQ(MessageBox(nullptr, "Save?", "Mavrel", MB_YESNOCANCEL), IDYES);  // dry: first button
}

TEST_F(ScriptedBox, DryScriptAnswersTheFirstButton)
{
    // The last case adds an icon flag, which must not disturb the choice of the first button.
    const struct {
        unsigned Flags;
        int Answer;
    } cases[] = {{MB_OK, IDOK},           {MB_OKCANCEL, IDOK},  {MB_ABORTRETRYIGNORE, IDABORT},
                 {MB_YESNOCANCEL, IDYES}, {MB_YESNO, IDYES},    {MB_RETRYCANCEL | MB_ICONWARNING, IDRETRY}};
    for (const auto& c : cases)
        EXPECT_EQ(MessageBox(nullptr, "x", "y", c.Flags), c.Answer) << c.Flags;
}

TEST_F(ScriptedBox, LogsTextTitleFlagsAndOwner)
{
    TForm owner;
    MessageBox(&owner, "Cannot access COM port.", "Mavrel", MB_OK | MB_ICONERROR);
    MessageBox(nullptr, "Second", "T2", MB_YESNO | MB_DEFBUTTON2);
    const auto& log = MessageBoxScript::Log();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].Text, "Cannot access COM port.");
    EXPECT_EQ(log[0].Title, "Mavrel");
    EXPECT_EQ(log[0].Flags, unsigned(MB_OK | MB_ICONERROR));
    EXPECT_EQ(log[0].Owner, &owner);
    EXPECT_EQ(log[1].Text, "Second");
    EXPECT_EQ(log[1].Owner, nullptr);
    EXPECT_EQ(log[1].Flags, unsigned(MB_YESNO | MB_DEFBUTTON2));
    // Begin while a script is already running starts afresh with an empty log, so the entries had
    // to be checked before.
    MessageBoxScript::Begin();
    EXPECT_TRUE(MessageBoxScript::Log().empty());
    // TearDown calls End once more, so a second End must do no harm.
    MessageBoxScript::End();
    EXPECT_FALSE(MessageBoxScript::Active());
}

// A real box, driven by a person simulated from inside its own modal loop.
class RealBox : public ::testing::Test {
protected:
    // Runs `act` on the open box once it is shown.
    static void WhenShown(std::function<void(QMessageBox*)> act)
    {
        // On the heap because WhenShown returns before the timer first fires; for the same reason
        // the lambda holds its own copy of act.
        auto* poll = new QTimer;
        QObject::connect(poll, &QTimer::timeout, [poll, act] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // Nothing suitable is open yet: the timer keeps running and looks again 10 ms later.
            if (!box || !box->isVisible())
                return;
            // Stopped before act runs, so act cannot be called twice if it lets events through.
            // The timer is inside its own signal here, hence deleteLater and not delete.
            poll->stop();
            poll->deleteLater();
            act(box);
        });
        poll->start(10);
    }
    static QAbstractButton* ButtonNamed(QMessageBox* box, QMessageBox::StandardButton which)
    {
        return box->button(which);
    }
};

TEST_F(RealBox, ShowsTitleTextIconAndButtons)
{
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    int buttonCount = 0;
    // Copies what is needed out of the box, since the box is out of reach once MessageBox has
    // returned.
    WhenShown([&](QMessageBox* box) {
        title = box->windowTitle();
        text = box->text();
        icon = box->icon();
        buttonCount = int(box->buttons().size());
        ButtonNamed(box, QMessageBox::Retry)->click();
    });
    EXPECT_EQ(MessageBox(nullptr, "Cable?", "Mavrel", MB_ABORTRETRYIGNORE | MB_ICONWARNING), IDRETRY);
    EXPECT_EQ(title, "Mavrel");
    EXPECT_EQ(text, "Cable?");
    EXPECT_EQ(icon, QMessageBox::Warning);
    EXPECT_EQ(buttonCount, 3);
}

TEST_F(RealBox, TextIsShownAsItIsNotAsMarkup)
{
    // Starts as the wrong value, so PlainText can only have come from the box.
    Qt::TextFormat format = Qt::RichText;
    WhenShown([&](QMessageBox* box) {
        format = box->textFormat();
        box->button(QMessageBox::Ok)->click();
    });
    EXPECT_EQ(MessageBox(nullptr, "<b>C:\\radio.zcf</b>", "Mavrel", MB_OK), IDOK);
    EXPECT_EQ(format, Qt::PlainText);
}

TEST_F(RealBox, EscapeOnABoxWithCancelAnswersCancel)
{
    WhenShown([](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Escape); });
    EXPECT_EQ(MessageBox(nullptr, "Write?", "Mavrel", MB_OKCANCEL | MB_ICONQUESTION), IDCANCEL);
}

TEST_F(RealBox, EscapeOnAYesNoQuestionIsNoAnswer)
{
    WhenShown([](QMessageBox* box) {
        QTest::keyClick(box, Qt::Key_Escape);
        box->close();
        // Both attempts to leave must have failed for the box to be here 50 ms later and take Yes;
        // had either closed it, the answer would not come from this click. With box as context,
        // the call is dropped if the box is destroyed first.
        QTimer::singleShot(50, box, [box] {
            if (box->isVisible())
                box->button(QMessageBox::Yes)->click();
        });
    });
    EXPECT_EQ(MessageBox(nullptr, "Sure?", "Mavrel", MB_YESNO), IDYES);
}

TEST_F(RealBox, EnterPressesTheDefaultButton)
{
    WhenShown([](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Return); });
    EXPECT_EQ(MessageBox(nullptr, "Save?", "Mavrel", MB_YESNOCANCEL | MB_DEFBUTTON2), IDNO);
    // Each box needs its own WhenShown, as the poll ends with the first box it finds.
    WhenShown([](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Return); });
    EXPECT_EQ(MessageBox(nullptr, "Save?", "Mavrel", MB_YESNOCANCEL | MB_DEFBUTTON3), IDCANCEL);
    WhenShown([](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Return); });
    EXPECT_EQ(MessageBox(nullptr, "Save?", "Mavrel", MB_YESNOCANCEL), IDYES);
}

TEST_F(RealBox, IsOwnedByTheMainFormWhenNoOwnerIsGiven)
{
    TForm form;
    form.SetBounds(10, 10, 300, 200);
    form.Show();
    Application->MainForm = &form;
    QWidget* parent = nullptr;
    WhenShown([&](QMessageBox* box) {
        parent = box->parentWidget();
        box->button(QMessageBox::Ok)->click();
    });
    EXPECT_EQ(MessageBox(nullptr, "Hello", "Mavrel", MB_OK), IDOK);
    // Cleared before the local form goes out of scope, so Application is not left pointing at it.
    Application->MainForm = nullptr;
    EXPECT_EQ(parent, form.Widget());
}

}  // namespace
