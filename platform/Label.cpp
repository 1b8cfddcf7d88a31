/*
 * Shows text through a QLabel while keeping its own copy of caption, colours, font and alignment.
 * Each setter stores the new value and then pushes it to the widget, so the getters answer from
 * the members without asking Qt.
 */
#include "platform/Label.h"

#include <QLabel>
#include <QPalette>

#include "platform/AnsiText.h"
#include "platform/QtBridge.h"

namespace {

QLabel* LabelOf(const TLabel* label)
{
    return static_cast<QLabel*>(label->Widget());
}

}  // namespace

TLabel::TLabel(TWinControl* owner) : TWinControl(owner, new QLabel)
{
    // Without this QLabel would guess the format and could render a caption that looks like HTML
    // as rich text.
    LabelOf(this)->setTextFormat(Qt::PlainText);
    // Makes the widget paint its ground in the palette's Window colour, which SetColor sets.
    LabelOf(this)->setAutoFillBackground(true);
    // Pushes the members' defaults to the widget, whose own differ: a QLabel centres its text
    // vertically, while m_layout starts at tlTop.
    ApplyAlignment();
    SetColor(m_color);
    SetFont(m_font);
}

void TLabel::SetCaption(const std::string& caption)
{
    m_caption = caption;
    LabelOf(this)->setText(AnsiToQString(caption));
}

void TLabel::SetAlignment(TAlignment alignment)
{
    m_alignment = alignment;
    ApplyAlignment();
}

void TLabel::SetLayout(TTextLayout layout)
{
    m_layout = layout;
    ApplyAlignment();
}

void TLabel::ApplyAlignment()
{
    Qt::Alignment horizontal = m_alignment == taLeftJustify ? Qt::AlignLeft
                               : m_alignment == taRightJustify ? Qt::AlignRight
                                                               : Qt::AlignHCenter;
    Qt::Alignment vertical = m_layout == tlTop ? Qt::AlignTop : m_layout == tlBottom ? Qt::AlignBottom : Qt::AlignVCenter;
    LabelOf(this)->setAlignment(horizontal | vertical);
}

void TLabel::SetColor(TColor colour)
{
    m_color = colour;
    // Changes one role in a copy of the current palette, so the text colour set by SetFont
    // survives.
    QPalette palette = LabelOf(this)->palette();
    palette.setColor(QPalette::Window, ToQColor(colour));
    LabelOf(this)->setPalette(palette);
}

void TLabel::SetFont(const TFont& font)
{
    m_font = font;
    LabelOf(this)->setFont(ToQFont(font));
    QPalette palette = LabelOf(this)->palette();
    palette.setColor(QPalette::WindowText, ToQColor(font.Color));
    LabelOf(this)->setPalette(palette);
}
