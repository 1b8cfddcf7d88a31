#pragma once

#include <functional>

class TPopupWindow;

// Shows the window modal: no other window of the program takes input until
// it is hidden or destroyed, and the call returns then. Timers keep ticking.
// shown runs once the window is on screen, when its frame is known.
void RunDialog(TPopupWindow* window, const std::function<void()>& shown = {});

// Tests act in a dialog instead of a person. While a script is active
// each dialog runs the scripted steps, one per turn of its loop, while
// it stays open; a window still open when the steps have run dry is closed,
// as its close box would.
namespace DialogScript {
void Begin();  // start scripting (clears steps and count)
void End();    // back to waiting for a person
bool Active();
void PushStep(std::function<void()> step);  // taken first in, first out
int ShownCount();                           // dialogs run since Begin
}  // namespace DialogScript
