#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/Font.h"
#include "platform/Keys.h"
#include "platform/WinControl.h"

// A frameless single-line text box to lay over a cell. Enter never makes a
// new line; the owner decides what Enter, Esc and the arrows do.
class TInplaceEdit : public TWinControl {
public:
    explicit TInplaceEdit(TWinControl* owner = nullptr);

    std::string Text() const;  // ANSI
    void SetText(const std::string& text);
    int SelStart() const;
    void SetSelStart(int start);    // the caret; no selection
    int SelLength() const;
    void SetSelLength(int length);  // selects from SelStart on
    int MaxLength() const;
    void SetMaxLength(int length);
    void SetFont(const TFont& font);
    void ClearUndo();

    // Setting key to 0 eats it; otherwise the text box handles it.
    std::function<void(uint16_t& key, TShiftState shift)> OnKeyDown;
    // The keyboard focus went elsewhere in the program (not to a menu, not
    // to another application).
    std::function<void()> OnExit;

protected:
    bool WidgetEvent(QEvent* event) override;
};
