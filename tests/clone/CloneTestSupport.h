#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/Application.h"
#include "platform/Tick.h"
#include "tests/common/ToolRun.h"
#include "tests/transceiver/TempFolder.h"

// Runs the message loop until the condition holds; false (and a test
// failure) once the safety deadline has passed.
inline bool RunLoopUntil(const std::function<bool()>& done, uint32_t deadlineMs)
{
    uint32_t start = GetTickCount();
    while (!done()) {
        if (GetTickCount() - start > deadlineMs) {
            ADD_FAILURE() << "still running after the safety deadline of " << deadlineMs << " ms";
            return false;
        }
        Application->ProcessMessages();
        Sleep(1);
    }
    return true;
}

// A tool whose file did not fit under its file size limit: it said that it
// cannot write the file and failed by itself, the old file is as it was, and
// nothing is left beside it in its folder.
inline void ExpectWriteRefusedKeeping(const ToolRun& run, const std::string& name, const std::string& old,
                                      const TempFolder& folder)
{
    EXPECT_EQ(run.Signal, 0) << "ended by signal " << run.Signal;
    EXPECT_EQ(run.Status, 1) << run.Out;
    EXPECT_NE(run.Out.find("cannot write " + name), std::string::npos) << run.Out;
    const std::string kept = TempFolder::Read(name);
    EXPECT_TRUE(kept == old) << "the old file now holds " << kept.size() << " bytes";
    EXPECT_EQ(folder.Count(), 1) << "something was left beside the file";
}
