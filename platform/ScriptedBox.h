#pragma once

// Platform-internal: a box while MessageBox is scripted is only written to the
// log, for callers that must not run a nested loop (the fatal error).
class TWinControl;
void LogScriptedBox(TWinControl* owner, const char* text, const char* title, unsigned flags);
