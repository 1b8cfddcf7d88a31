#pragma once

#include <functional>

class TPopupWindow;
class TWinControl;

// Shows the window modal to the whole application and runs a nested message
// loop until the window is hidden, closed or destroyed. Returns the window's
// ModalResult, or -1 when the window was destroyed meanwhile. The focus
// control, when given, takes the keyboard focus once the window shows.
int ShowModal(TPopupWindow* window, TWinControl* focus = nullptr);

// Tests act in place of a person: while a script is active, each modal window
// is shown as usual and the hook runs once inside its nested loop; a window
// that the hook leaves open is closed with the result IDCANCEL (2).
namespace ModalScript {
void Begin(std::function<void(TPopupWindow* window)> hook);
void End();
bool Active();
int ShownCount();  // modal windows shown since Begin
}  // namespace ModalScript
