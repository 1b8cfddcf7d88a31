/*
 * Declares a one-colour text label with its alignment enums. Setters change both the members and
 * the widget; getters read only the members.
 */
#pragma once

#include <string>

#include "platform/Colour.h"
#include "platform/Font.h"
#include "platform/WinControl.h"

enum TAlignment { taLeftJustify, taRightJustify, taCenter };
enum TTextLayout { tlTop, tlCenter, tlBottom };

// A line of text on a coloured ground. '&' is always shown as it is.
class TLabel : public TWinControl {
public:
    explicit TLabel(TWinControl* owner = nullptr);

    std::string Caption() const { return m_caption; }  // ANSI
    void SetCaption(const std::string& caption);
    void SetAlignment(TAlignment alignment);
    void SetLayout(TTextLayout layout);
    void SetColor(TColor colour);
    TColor Color() const { return m_color; }
    const TFont& Font() const { return m_font; }
    void SetFont(const TFont& font);

private:
    // Joins m_alignment and m_layout into the single flag set Qt takes, so it must run after
    // either changes.
    void ApplyAlignment();
    // Kept as given, so Caption() returns the same bytes without a round trip through Unicode.
    std::string m_caption;
    TAlignment m_alignment = taLeftJustify;
    TTextLayout m_layout = tlTop;
    TColor m_color = clBtnFace;
    TFont m_font;
};
