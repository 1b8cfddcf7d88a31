#pragma once

// What every row that ends the program checks: a change made in the run, and
// an end by itself that kept it.
#include "tests/e2e/E2eSession.h"

#include <gtest/gtest.h>

#include <string>

namespace e2e {

// A change that the settings keep: the font size from the View menu (150%),
// and the line Mavrel.ini then holds.
inline void ChangeFontSizeTo150(E2eSession& session)
{
    session.Key(session.MainWindow(), {"alt+v", "s", "5"});
}
inline const char* const FontSize150 = "FontSize%20Percentage=dword:00000096";

// The program ends by itself with status 0 and no sanitizer report, and its
// settings hold `kept`; a screen shot named `shot` shows a run that did not end.
inline void ExpectCleanEndKeeping(E2eSession& session, const std::string& shot, const std::string& kept)
{
    const ExitState state = session.WaitForExit();
    if (!state.Clean())
        session.Screenshot(shot);
    EXPECT_TRUE(state.Clean()) << state.Describe() << "\n" << session.DescribeWindows() << session.ProgramOutput();
    EXPECT_FALSE(session.SanitizerReported()) << session.ProgramOutput();
    EXPECT_NE(session.SettingsText().find(kept), std::string::npos) << session.SettingsText();
}

}  // namespace e2e
