// Test entry: every test binary runs with one application object, as the
// program does, so that timers, boxes and widgets work offscreen.
#include <gtest/gtest.h>

#include "platform/Application.h"
#include "platform/Fatal.h"

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Death tests re-run the binary; that keeps them clear of the toolkit's threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    SetCommandLineArguments(argc, argv);
    // A fatal error in a test that does not expect it fails that test now,
    // not at the time-out.
    SetFatalBoxScripted(true);
    TApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
