#pragma once

#include <gtest/gtest.h>

#include <functional>

#include "platform/Application.h"
#include "platform/Tick.h"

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
