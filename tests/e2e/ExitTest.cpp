// The program started as a user starts it, closed in each of the ways a user
// closes it: it ends by itself with status 0 and keeps what was changed.
#include "tests/e2e/E2eSession.h"
#include "tests/e2e/ExitChecks.h"
#include "tests/e2e/ProgramSteps.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using e2e::E2eSession;

struct WayOut {
    const char* Name;
    bool WindowManager;
    std::function<void(E2eSession&)> Close;
};

void PrintTo(const WayOut& way, std::ostream* out)
{
    *out << way.Name;
}

void AltF4(E2eSession& session)
{
    e2e::AltF4(session, session.MainWindow());
}

void CloseButton(E2eSession& session)
{
    session.ClickCloseButton(session.MainWindow());
}

class WaysOut : public ::testing::TestWithParam<WayOut> {};

TEST_P(WaysOut, EndCleanlyAndKeepTheSettings)
{
    e2e::SessionOptions options;
    options.WindowManager = GetParam().WindowManager;
    E2eSession session(options);
    ASSERT_TRUE(session.Start()) << session.Error();
    e2e::ChangeFontSizeTo150(session);
    GetParam().Close(session);
    e2e::ExpectCleanEndKeeping(session, std::string("WaysOut_") + GetParam().Name, e2e::FontSize150);
}

INSTANTIATE_TEST_SUITE_P(Program, WaysOut,
                         ::testing::Values(WayOut{"FileExit", false, e2e::FileExit}, WayOut{"AltF4", false, AltF4},
                                           WayOut{"AltF4UnderWindowManager", true, AltF4},
                                           WayOut{"CloseButtonUnderWindowManager", true, CloseButton}),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
