#pragma once

#include <string>

#include "platform/CustomGrid.h"
#include "platform/WinControl.h"

// A multi-line plain text box, one text line per line.
class TMemo : public TWinControl {
public:
    explicit TMemo(TWinControl* owner = nullptr);

    void AddLine(const std::string& line);  // ANSI
    int LineCount() const;                  // 0 for an empty memo
    std::string Line(int index) const;      // ANSI; empty past the end
    std::string Text() const;
    void Clear();

    bool ReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool readOnly);
    void SetScrollBars(TScrollStyle style);
    TScrollStyle ScrollBars() const { return m_scrollBars; }
    // Length of the selected text, 0 when nothing is selected.
    int SelLength() const;
    void Select(int start, int length);

private:
    bool m_readOnly = false;
    TScrollStyle m_scrollBars = ssNone;
};
