#pragma once

#include <cstdint>

// The current model and the radio options as the channel rules see them. They
// live in Environ, whose SetRadioOptions is the one way to change the options,
// so that option m is bounded wherever it comes in.
int CurrentModelType();
bool RadioOptionU();
bool RadioOptionK();

// Option m, the last usable recall entry (0 to 9).
int UsableRecallLast();

// A channel number below 200, or a recall entry within option m.
bool IsWithinUsableRecall(int32_t index);
