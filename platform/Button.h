#pragma once

#include <functional>
#include <string>

#include "platform/WinControl.h"

// A push button. The default button answers Enter and the cancel button
// Esc anywhere in its window.
class TButton : public TWinControl {
public:
    explicit TButton(TWinControl* owner = nullptr);

    std::string Caption() const;  // ANSI; '&' marks the accelerator
    void SetCaption(const std::string& caption);
    bool Default() const { return m_default; }
    void SetDefault(bool isDefault);
    bool Cancel() const { return m_cancel; }
    void SetCancel(bool isCancel);
    void Click();

    std::function<void()> OnClick;

private:
    bool m_default = false;
    bool m_cancel = false;
};
