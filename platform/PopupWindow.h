#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/BorderStyle.h"
#include "platform/Form.h"
#include "platform/Keys.h"
#include "platform/WinControl.h"

class QObject;

enum TWindowFrame { wfNone, wfDialog };

// A top-level window that belongs to its owner's window: it stays above it
// and goes with the owner. Without frame it is a bare rectangle (a chooser:
// border style bsNone): while it shows, the wheel turns it wherever the
// pointer is, and a resize of its owner takes the activation from it. With a
// dialog frame it has a caption and a close box but no minimise or maximise
// box (bsSizeable, biSystemMenu). Hidden until shown.
class TPopupWindow : public TWinControl {
public:
    TPopupWindow(TWinControl* owner, TWindowFrame frame);
    ~TPopupWindow() override;

    std::string Caption() const;  // ANSI
    void SetCaption(const std::string& caption);

    // The frame and the caption boxes, as for a form; set them before the
    // window shows. A border the user may not resize keeps the size the
    // program gives the window.
    TBorderStyle BorderStyle() const { return m_borderStyle; }
    void SetBorderStyle(TBorderStyle style);
    TBorderIcons BorderIcons() const { return m_borderIcons; }
    void SetBorderIcons(TBorderIcons icons);

    // Shows the window and makes it the active one.
    void ShowActive();
    void Close();  // runs OnClose, as the close box does, also without one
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
    bool WidgetEvent(QEvent* event) override;
    bool IsTopLevel() const override { return true; }
    bool FixedSize() const override;

private:
    friend class PopupWindowWatcher;
    bool AppEvent(QObject* receiver, QEvent* event);
    void Deactivated();

    struct Impl;
    std::unique_ptr<Impl> m_impl;
    void ApplyBorder();

    bool m_releasing = false;
    bool m_destroying = false;
    TBorderStyle m_borderStyle = bsSizeable;
    TBorderIcons m_borderIcons = biSystemMenu;
};
