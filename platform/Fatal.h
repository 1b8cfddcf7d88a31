#pragma once

// The one way to report an internal error that only a programming error or a
// broken text database can cause: a message box titled with the executable's
// file name (no folder), error icon and OK, then the process ends at once with
// exit code 3. No destructor runs and no setting is saved.
[[noreturn]] void FatalAppError(const char* text);

// Tests: the box only goes to the scripted boxes' log, as under an active
// script, so that a fatal error no test expects ends the test process at
// once instead of waiting on a box that no one will close.
void SetFatalBoxScripted(bool scripted);
