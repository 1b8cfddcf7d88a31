#pragma once

#include <functional>
#include <memory>

#include "platform/Menu.h"

class TWinControl;

// A menu that pops up at a screen position. Its owner frees it with itself.
// Attached to a control, it pops up on the control's context-menu request
// (right button or the keyboard's context-menu key) while AutoPopup is on,
// and its entries' shortcuts work while that control has the focus.
class TPopupMenu : public TMenu {
public:
    explicit TPopupMenu(TWinControl* owner);
    ~TPopupMenu() override;

    TWinControl* Owner() const { return m_owner; }

    void AttachTo(TWinControl* control);
    TWinControl* PopupComponent() const { return m_control; }
    bool AutoPopup() const { return m_autoPopup; }
    void SetAutoPopup(bool autoPopup) { m_autoPopup = autoPopup; }

    // Shows the menu with its top-left corner at the screen position; returns
    // when it closes, after the chosen entry's click has run.
    void Popup(int x, int y);
    bool IsOpen() const;
    void CloseMenu();

    // Just before the menu shows.
    std::function<void()> OnPopup;
    // A context-menu request on the attached control while AutoPopup is off;
    // keyboard is true for the keyboard's context-menu key.
    std::function<void(int x, int y, bool keyboard)> OnContextRequest;

private:
    friend class PopupControlFilter;
    bool ControlEvent(void* event);

    struct Impl;
    std::unique_ptr<Impl> m_impl;
    TWinControl* m_owner;
    TWinControl* m_control = nullptr;
    bool m_autoPopup = true;
};
