#pragma once

// Platform-internal: the application object hands the timers a message loop
// when it is made and takes it back when it goes.
void AttachTimersToLoop();
void DetachTimersFromLoop();
