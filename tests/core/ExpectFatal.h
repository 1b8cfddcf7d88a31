#pragma once

#include <gtest/gtest.h>

#include "platform/MessageBox.h"

// A fatal internal error: the box is scripted (no one would close a real one),
// the process ends with code 3 and the text also goes to stderr.
#define EXPECT_FATAL(statement, text)                                                  \
    EXPECT_EXIT(                                                                       \
        {                                                                              \
            MessageBoxScript::Begin();                                                 \
            statement;                                                                 \
        },                                                                             \
        ::testing::ExitedWithCode(3), text)
