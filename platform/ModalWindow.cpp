/*
 * Runs a popup window as a modal dialog and lets a script act in it. ShowModal gives RunDialog a
 * callback that sets the focus and, while a script is active, queues the hook; the script's state
 * is shared by the whole file.
 */
#include "platform/ModalWindow.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "platform/DialogLoop.h"
#include "platform/PopupWindow.h"
#include "platform/WinControl.h"

namespace {

constexpr int ScriptCancel = 2;

std::function<void(TPopupWindow*)> ScriptHook;
bool ScriptActive = false;
int ScriptShown = 0;

}  // namespace

int ShowModal(TPopupWindow* window, TWinControl* focus)
{
    if (!window || !window->Widget())
        return -1;
    // The window may be destroyed inside the loop; then there is no answer.
    QPointer<QWidget> widget = window->Widget();
    RunDialog(window, [&] {
        if (focus)
            focus->SetFocus();
        if (!ScriptActive)
            return;
        ++ScriptShown;
        QTimer::singleShot(0, widget, [window, widget] {
            if (ScriptHook && widget)
                ScriptHook(window);
            // Checked again, as the hook may have destroyed the window; one that the hook hid
            // keeps its own ModalResult.
            if (widget && widget->isVisible()) {
                window->ModalResult = ScriptCancel;
                window->Hide();
            }
        });
    });
    // The window is read only while its widget still lives.
    return widget ? window->ModalResult : -1;
}

namespace ModalScript {

void Begin(std::function<void(TPopupWindow* window)> hook)
{
    ScriptHook = std::move(hook);
    ScriptActive = true;
    ScriptShown = 0;
}

void End()
{
    ScriptHook = nullptr;
    ScriptActive = false;
}

bool Active()
{
    return ScriptActive;
}

int ShownCount()
{
    return ScriptShown;
}

}  // namespace ModalScript
