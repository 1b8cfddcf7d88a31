#pragma once

#include <cstdint>

// The current model and the radio options as the channel rules see them. They
// live in Environ; this is the one place in the memory code that reads or sets
// them, so that option m is bounded wherever it comes in.
int CurrentModelType();
bool RadioOptionU();
bool RadioOptionK();

// Option m, the last usable recall entry, bounded to the entries that exist
// (0 to 9) whatever a file, the transceiver or the settings put there.
int UsableRecallLast();
int ClampRecallLast(int32_t m);

// u and k become 0 or 1, m is bounded to 0..9.
void SetRadioOptions(bool u, bool k, int32_t m);

// A channel number below 200, or a recall entry within option m.
bool IsWithinUsableRecall(int32_t index);
