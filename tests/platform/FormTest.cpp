/*
 * Drives controls and forms through their own methods and compares the result with the Qt widget
 * beneath, and in the other direction moves the widget and reads the bounds back from the form.
 * Ownership is tested by counting destructor calls, closing by hooking the form's close handlers.
 * Focus, deferred deletion and timers need the event loop, so those tests wait in it or run it.
 * The global Application and the command line outlive each test, so a test that changes them sets
 * them back before it ends.
 */
#include <gtest/gtest.h>

#include <QMainWindow>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include "platform/Application.h"
#include "platform/Form.h"
#include "platform/WinControl.h"

namespace {

// Counts destructions, to see who destroys whom.
class Probe : public TWinControl {
public:
    Probe(TWinControl* owner, int& destroyed) : TWinControl(owner), m_destroyed(destroyed) {}
    ~Probe() override { ++m_destroyed; }

private:
    // Refers to the test's own counter, which must still exist when the last probe dies; a local
    // form that owns probes therefore has to be declared after it.
    int& m_destroyed;
};

TEST(WinControl, BoundsMoveTheWidgetWithinItsParent)
{
    TForm form;
    // Declared after the form, so it is destroyed first and the form's destructor does not meet a
    // stack object among its children.
    TWinControl child(nullptr);
    child.SetParent(&form);
    child.SetBounds(5, 6, 70, 80);
    EXPECT_EQ(child.Widget()->geometry(), QRect(5, 6, 70, 80));
    EXPECT_EQ(child.Widget()->parentWidget(), form.ClientWidget());
    child.SetWidth(100);
    EXPECT_EQ(child.Widget()->width(), 100);
    EXPECT_EQ(child.Width(), 100);
}

TEST(WinControl, OwnerDestroysWhatItOwns)
{
    int destroyed = 0;
    auto* owner = new TForm;
    auto* a = new Probe(owner, destroyed);
    // No pointer is kept, so only the owner can destroy this one; that takes the count from 1 to
    // 2.
    new Probe(owner, destroyed);
    EXPECT_EQ(a->Owner(), owner);
    delete a;  // leaves the owner's list
    EXPECT_EQ(destroyed, 1);
    delete owner;
    EXPECT_EQ(destroyed, 2);
}

TEST(WinControl, ParentDestroysItsChildrenAndTheyLeaveTheOwner)
{
    int destroyed = 0;
    TForm owner;
    auto* parent = new Probe(&owner, destroyed);
    parent->SetParent(&owner);
    // Owner and parent differ here: the form owns the child, but the child sits in the other
    // probe. Deleting that probe must destroy both, 0 to 2, while the form lives on.
    auto* child = new Probe(&owner, destroyed);
    child->SetParent(parent);
    delete parent;
    EXPECT_EQ(destroyed, 2);
    // The form's destructor must not destroy them again (ASan would tell).
}

TEST(WinControl, VisibleEnabledAndFocus)
{
    TForm form;
    TWinControl child(nullptr);
    child.SetParent(&form);
    child.SetBounds(0, 0, 50, 20);
    form.SetBounds(0, 0, 200, 100);
    form.Show();
    EXPECT_TRUE(form.Visible());
    EXPECT_TRUE(child.Visible());
    EXPECT_TRUE(child.Showing());
    child.Hide();
    EXPECT_FALSE(child.Showing());
    child.Show();
    child.SetEnabled(false);
    EXPECT_FALSE(child.Enabled());
    EXPECT_FALSE(child.CanFocus());
    child.SetEnabled(true);
    form.Widget()->activateWindow();
    child.SetFocus();
    // Activation is granted by the window system some time after the request, so focus is waited
    // for, up to 2 seconds, not read at once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return child.Focused(); }, 2000));
}

TEST(WinControl, AControlWithoutParentNeverShowsAsAWindow)
{
    TWinControl orphan(nullptr);
    orphan.Show();
    EXPECT_TRUE(orphan.Visible());
    // Qt opens a widget without a parent as a window of its own, so Show may only record the wish
    // here.
    EXPECT_FALSE(orphan.Widget()->isVisible());
}

TEST(Form, CaptionBoundsAndMinimumSize)
{
    TForm form;
    EXPECT_FALSE(form.Visible());
    form.SetCaption("Mavrel - caf\xE9");
    EXPECT_EQ(form.Caption(), "Mavrel - caf\xE9");
    // The caption holds one byte per letter, E9 for the accented e; the title must show the same
    // letter, spelled here in UTF-8 as C3 A9.
    EXPECT_EQ(form.Widget()->windowTitle(), QString::fromUtf8("Mavrel - caf\xC3\xA9"));
    form.SetBounds(30, 40, 500, 300);
    form.Show();
    EXPECT_TRUE(form.Widget()->isVisible());
    EXPECT_EQ(form.Widget()->frameGeometry().topLeft(), QPoint(30, 40));
    EXPECT_EQ(form.Width(), 500);
    form.SetMinimumSize(400, 200);
    EXPECT_EQ(form.MinimumWidth(), 400);
    EXPECT_EQ(form.MinimumHeight(), 200);
    // 100 by 100 is below the minimum of 400 by 200, so the width has to stop at 400 or more.
    form.SetBounds(30, 40, 100, 100);
    EXPECT_GE(form.Widget()->width(), 400);
}

TEST(Form, FrameTakesTheSizeOfItsBounds)
{
    TForm form;
    form.SetBounds(30, 40, 500, 300);
    form.Show();
    EXPECT_EQ(form.Widget()->frameGeometry(), QRect(30, 40, 500, 300));
}

TEST(Form, DefaultPositionLeavesThePlaceToTheWindowSystem)
{
    TForm form;
    form.SetDefaultPosition(true);
    form.SetBounds(300, 200, 400, 250);
    form.Show();
    EXPECT_EQ(form.Widget()->frameGeometry().size(), QSize(400, 250));
    // The window system may choose any place; the test counts on its not being the one asked for.
    EXPECT_NE(form.Widget()->frameGeometry().topLeft(), QPoint(300, 200));
    // The form knows where the window system put it, and no place of ours went out with it.
    EXPECT_EQ(QPoint(form.Left(), form.Top()), form.Widget()->frameGeometry().topLeft());
    // Qt sets this attribute when a widget is given a position, so it must still be clear.
    EXPECT_FALSE(form.Widget()->testAttribute(Qt::WA_Moved));
    // Once shown, bounds move it as usual.
    form.SetBounds(50, 60, 400, 250);
    EXPECT_EQ(form.Widget()->frameGeometry().topLeft(), QPoint(50, 60));
}

TEST(Form, BoundsFollowEveryMoveOfTheWindow)
{
    // Both ways of placing the first window are tried, since each must end up tracking later moves
    // alike.
    for (bool defaultPosition : {false, true}) {
        TForm form;
        form.SetDefaultPosition(defaultPosition);
        form.SetBounds(30, 40, 500, 300);
        form.Show();
        // Moved and sized by the toolkit, not through the form and not by the user.
        form.Widget()->move(77, 55);
        EXPECT_EQ(QPoint(form.Left(), form.Top()), QPoint(77, 55)) << defaultPosition;
        // Taken before the resize, which counts without the frame. The frame grows by the same
        // amount, so a frame 500 wide must give a form width of 520.
        QRect frame = form.Widget()->frameGeometry();
        form.Widget()->resize(form.Widget()->width() + 20, form.Widget()->height() + 10);
        EXPECT_EQ(form.Width(), frame.width() + 20) << defaultPosition;
        EXPECT_EQ(form.Height(), frame.height() + 10) << defaultPosition;
        // And the bounds the program gives still go to the window.
        form.SetBounds(90, 80, 450, 260);
        EXPECT_EQ(form.Widget()->frameGeometry(), QRect(90, 80, 450, 260)) << defaultPosition;
    }
}

TEST(Form, CloseQueryCanKeepTheWindowOpen)
{
    TForm form;
    form.SetBounds(0, 0, 200, 100);
    form.Show();
    int asked = 0, closed = 0;
    form.OnCloseQuery = [&](bool& canClose) {
        ++asked;
        // The first question is refused (1 > 1 is false) and the second allowed, so OnClose must
        // run once for two calls of Close.
        canClose = asked > 1;
    };
    form.OnClose = [&](TCloseAction& action) {
        ++closed;
        EXPECT_EQ(action, caHide);
    };
    form.Close();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(closed, 0);
    EXPECT_TRUE(form.Widget()->isVisible());
    form.Close();
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(form.Widget()->isVisible());
    EXPECT_FALSE(form.Visible());
}

TEST(Form, CloseActionNoneKeepsAndFreeDeletes)
{
    auto* form = new TForm;
    form->Show();
    form->OnClose = [](TCloseAction& action) { action = caNone; };
    form->Close();
    EXPECT_TRUE(form->Widget()->isVisible());
    bool gone = false;
    int destroyed = 0;
    // After caFree the form pointer may dangle and cannot be asked anything; the probe's count
    // tells that the form is gone.
    new Probe(form, destroyed);  // dies with the form
    form->OnClose = [](TCloseAction& action) { action = caFree; };
    form->Close();
    EXPECT_TRUE(QTest::qWaitFor([&] { return destroyed == 1; }, 2000));
    gone = destroyed == 1;
    EXPECT_TRUE(gone);
}

// Once the main form closes, the loop is over for good in this process.
TEST(Form, ClosingTheMainFormEndsTheMessageLoop)
{
    TForm form;
    form.SetBounds(0, 0, 300, 200);
    form.Show();
    Application->MainForm = &form;
    // Run blocks until the loop ends, so the close is queued beforehand and fires inside it.
    QTimer::singleShot(50, [&] { form.Close(); });
    EXPECT_EQ(Application->Run(), 0);
    EXPECT_FALSE(form.Widget()->isVisible());
    // The form is a local; the global pointer must not outlast it.
    Application->MainForm = nullptr;
}

TEST(Application, ExeNameAndCommandLine)
{
    std::string exe = Application->ExeName();
    EXPECT_NE(exe.find("platform_tests"), std::string::npos);
    EXPECT_EQ(exe.front(), '/');
    ASSERT_FALSE(CommandLineArguments().empty());
    std::vector<std::string> saved = CommandLineArguments();
    char a0[] = "prog", a1[] = "/EXPERT";
    char* argv[] = {a0, a1, nullptr};
    SetCommandLineArguments(2, argv);
    EXPECT_EQ(CommandLineArguments(), (std::vector<std::string>{"prog", "/EXPERT"}));
    // Holds pointers into the strings of saved, which therefore has to stay alive and unchanged
    // until the call below.
    std::vector<char*> back;
    for (auto& s : saved)
        back.push_back(s.data());
    SetCommandLineArguments(int(back.size()), back.data());
}

TEST(Application, ProcessMessagesRunsPendingWork)
{
    bool ran = false;
    // A timer of 0 fires on a pass through the event loop, so ran stays false unless
    // ProcessMessages makes one.
    QTimer::singleShot(0, [&] { ran = true; });
    Application->ProcessMessages();
    EXPECT_TRUE(ran);
}

}  // namespace
