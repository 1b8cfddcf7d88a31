#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/Form.h"
#include "platform/Keys.h"
#include "platform/WinControl.h"

class QObject;

enum TWindowFrame { wfNone, wfDialog };

// A top-level window that belongs to its owner's window: it stays above it
// and goes with the owner. Without frame it is a bare rectangle (a chooser):
// while it shows, the wheel turns it wherever the pointer is, and a resize of
// its owner takes the activation from it. With a dialog frame it has a
// caption and a close box but no minimise or maximise box. Hidden until shown.
class TPopupWindow : public TWinControl {
public:
    TPopupWindow(TWinControl* owner, TWindowFrame frame);
    ~TPopupWindow() override;

    std::string Caption() const;  // ANSI
    void SetCaption(const std::string& caption);

    // A fixed border: the window keeps the size the program gives it, and
    // the window system is told so (equal minimum and maximum size).
    void SetFixedBorder(bool fixed);
    bool FixedBorder() const { return m_fixedBorder; }

    // Shows the window and makes it the active one.
    void ShowActive();
    void Close();  // runs OnClose, as the close box does
    // Deletes the window once the events already queued have been handled,
    // so a handler may release its own window. Releasing twice is harmless.
    void Release();
    bool Releasing() const { return m_releasing; }

    // Keys reach OnKeyDown before the control that has the focus.
    bool KeyPreview = false;
    int ModalResult = 0;

    // Setting key to 0 eats it.
    std::function<void(uint16_t& key, TShiftState shift)> OnKeyDown;
    // The window stopped being the active one: another window was activated
    // or clicked, or the window was hidden. May come more than once.
    std::function<void()> OnDeactivate;
    // action starts as caHide; caNone keeps the window, caFree releases it.
    std::function<void(TCloseAction& action)> OnClose;
    // The window is being destroyed; its controls still exist.
    std::function<void()> OnDestroy;

    QWidget* ClientWidget() const override;

protected:
    void BoundsChanged() override;
    bool WidgetEvent(QEvent* event) override;
    bool IsTopLevel() const override { return true; }
    bool FixedSize() const override { return m_fixedBorder; }

private:
    friend class PopupWindowWatcher;
    bool AppEvent(QObject* receiver, QEvent* event);
    void Deactivated();

    struct Impl;
    std::unique_ptr<Impl> m_impl;
    void ApplyFixedSize();

    bool m_releasing = false;
    bool m_destroying = false;
    bool m_fixedBorder = false;
    TWindowFrame m_frame = wfNone;
};
