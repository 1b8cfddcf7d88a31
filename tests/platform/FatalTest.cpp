/*
 * Checks that a fatal error prints its text to stderr and ends the process with exit code 3, with
 * a scripted box, a real one or none expected. Each case runs inside EXPECT_EXIT, in a child
 * process, so the end doesn't stop the test program and the box settings changed there don't reach
 * other tests.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

#include "platform/Fatal.h"
#include "platform/MessageBox.h"

namespace {

TEST(FatalAppErrorDeathTest, ScriptedEndsWithExitCode3AndTheTextOnStderr)
{
    EXPECT_EXIT(
        {
            MessageBoxScript::Begin();
            FatalAppError("GTEX Error !\nThe index 'Nope' was not found.");
        },
        ::testing::ExitedWithCode(3), "The index 'Nope' was not found.");
}

TEST(FatalAppErrorDeathTest, RealBoxIsTitledWithTheExecutablesFileNameAndHasErrorIconAndOk)
{
    // Both settings have to go before a real box opens: the script and the test entry's own
    // switch. The timer is started first because FatalAppError doesn't return; it fires from
    // within the box's modal loop.
    EXPECT_EXIT(
        {
            MessageBoxScript::End();
            SetFatalBoxScripted(false);
            auto* poll = new QTimer;
            QObject::connect(poll, &QTimer::timeout, [] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                if (!box)
                    return;
                // The expected pattern has "broken" before this line, so the error text must reach
                // stderr before the box is answered.
                std::fprintf(stderr, "title=[%s] icon=%d buttons=%d\n", box->windowTitle().toUtf8().constData(),
                             int(box->icon() == QMessageBox::Critical), int(box->buttons().size()));
                // Without this click the box would stay open and the child would never end.
                box->button(QMessageBox::Ok)->click();
            });
            poll->start(10);
            FatalAppError("broken");
        },
        ::testing::ExitedWithCode(3), "broken.*title=\\[platform_tests\\] icon=1 buttons=1");
}

// A test that expects no fatal error scripts no box: the test entry's own
// setting still keeps the box off the screen, so the process ends at once.
TEST(FatalAppErrorDeathTest, UnexpectedInATestEndsWithExitCode3AndNoRealBox)
{
    EXPECT_EXIT(
        {
            MessageBoxScript::End();
            // A real box would wait for a click that never comes.
            auto* watch = new QTimer;
            QObject::connect(watch, &QTimer::timeout, [] {
                if (QApplication::activeModalWidget()) {
                    std::fprintf(stderr, "a real box opened\n");
                    // Leaves at once with a code other than 3, so an open box fails the test
                    // instead of hanging it.
                    std::_Exit(1);
                }
            });
            watch->start(10);
            FatalAppError("Out of EEPROM image address (SetByte).");
        },
        ::testing::ExitedWithCode(3), "Out of EEPROM image address \\(SetByte\\).\n$");
}

TEST(FatalAppErrorDeathTest, NothingRunsAfterIt)
{
    // The pattern ends right after "stop" and its newline, so output from the atexit handler or
    // from the line after the call would break the match.
    EXPECT_EXIT(
        {
            MessageBoxScript::Begin();
            std::atexit([] { std::fprintf(stderr, "atexit ran\n"); });
            FatalAppError("stop");
            std::fprintf(stderr, "returned\n");
        },
        ::testing::ExitedWithCode(3), "stop\n$");
}

}  // namespace
