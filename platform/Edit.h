#pragma once

#include <string>

#include "platform/WinControl.h"

// A framed single-line text box for dialogs. Enter and Esc reach the
// window's default and cancel buttons.
class TEdit : public TWinControl {
public:
    explicit TEdit(TWinControl* owner = nullptr);

    std::string Text() const;  // ANSI
    void SetText(const std::string& text);
    int MaxLength() const;
    void SetMaxLength(int length);  // characters the user may type; 0 for no limit
    void SelectAll();
    // Typing goes straight in, never through an input method.
    void SetInputMethodEnabled(bool enabled);
    bool InputMethodEnabled() const;
    // The least height that shows the text box's font inside its frame.
    int NaturalHeight() const;
};
