#pragma once

// Platform-internal: a box while MessageBox is scripted is only written to the
// log, for callers that must not run a nested loop (the fatal error).
class TWinControl;
void LogScriptedBox(TWinControl* owner, const char* text, const char* title, unsigned flags);

// Platform-internal: a scripted box or dialog still runs a nested loop for a
// while, as a real modal one does, so that timers tick inside it.
void RunScriptedModalPause(int ms);
