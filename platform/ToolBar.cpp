/*
 * Keeps an ordered list of buttons and places their widgets in rows. Changes to indent, borders,
 * wrapping or auto-size, buttons joining or leaving, and resizes all end in LayoutButtons, which
 * may in turn set the bar's height. A button enters the list from its constructor and leaves it
 * from its destructor.
 */
#include "platform/ToolBar.h"

#include <QEvent>
#include <QPainter>
#include <QToolButton>
#include <QWidget>

#include <algorithm>

#include "platform/ToolButton.h"

namespace {

// Draws the edge borders; the buttons are its children.
class BarWidget : public QWidget {
public:
    // Mirrors the bar's m_edgeBorders for painting; both start as ebTop, and SetEdgeBorders keeps
    // them equal.
    TEdgeBorders Borders = ebTop;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        QColor dark = palette().color(QPalette::Dark), light = palette().color(QPalette::Light);
        if (Borders & ebTop) {
            painter.setPen(dark);
            painter.drawLine(0, 0, width() - 1, 0);
            painter.setPen(light);
            painter.drawLine(0, 1, width() - 1, 1);
        }
        if (Borders & ebBottom) {
            painter.setPen(dark);
            painter.drawLine(0, height() - 2, width() - 1, height() - 2);
            painter.setPen(light);
            painter.drawLine(0, height() - 1, width() - 1, height() - 1);
        }
    }
};

// Height of one painted edge, a dark line above a light one; LayoutButtons keeps buttons off it.
constexpr int EdgeWidth = 2;

}  // namespace

TToolBar::TToolBar(TWinControl* owner) : TWinControl(owner, new BarWidget)
{
    Widget()->setAutoFillBackground(true);
    SetAlign(alTop);
    SetBounds(0, 0, 150, 29);
}

TToolBar::~TToolBar()
{
    // Each deleted button calls RemoveButton, which shrinks m_buttons and so ends the loop; the
    // flag spares a new layout after each one.
    m_destroying = true;
    while (!m_buttons.empty())
        delete m_buttons.back();
}

TToolButton* TToolBar::Buttons(int index) const
{
    if (index < 0 || index >= ButtonCount())
        return nullptr;
    return m_buttons[static_cast<size_t>(index)];
}

void TToolBar::SetImages(TImageList* images)
{
    m_images = images;
    for (TToolButton* button : m_buttons)
        button->UpdateImage();
}

void TToolBar::SetBuiltinIcons(TBuiltinIconSet set)
{
    m_builtinIcons = set;
    for (TToolButton* button : m_buttons)
        button->UpdateImage();
}

void TToolBar::SetAutoSize(bool autoSize)
{
    m_autoSize = autoSize;
    LayoutButtons();
}

void TToolBar::SetFlat(bool flat)
{
    m_flat = flat;
    for (TToolButton* button : m_buttons)
        button->Widget()->setAutoRaise(flat);
}

void TToolBar::SetIndent(int indent)
{
    m_indent = std::max(0, indent);
    LayoutButtons();
}

void TToolBar::SetEdgeBorders(TEdgeBorders borders)
{
    m_edgeBorders = borders;
    // The cast holds because the constructor passes a BarWidget to the base class.
    static_cast<BarWidget*>(Widget())->Borders = borders;
    LayoutButtons();
    Invalidate();
}

void TToolBar::SetWrapable(bool wrapable)
{
    m_wrapable = wrapable;
    LayoutButtons();
}

void TToolBar::InsertButton(TToolButton* button)
{
    // As on the original platform: a new button goes in front of the others.
    m_buttons.insert(m_buttons.begin(), button);
    button->Widget()->setAutoRaise(m_flat);
    LayoutButtons();
}

void TToolBar::RemoveButton(TToolButton* button)
{
    auto found = std::find(m_buttons.begin(), m_buttons.end(), button);
    if (found != m_buttons.end())
        m_buttons.erase(found);
    if (!m_destroying)
        LayoutButtons();
}

void TToolBar::LayoutButtons()
{
    int top = (m_edgeBorders & ebTop) ? EdgeWidth : 0;
    int bottom = (m_edgeBorders & ebBottom) ? EdgeWidth : 0;
    int width = std::max(ClientWidth(), 1);
    int x = m_indent, y = top;
    bool rowUsed = false;
    for (TToolButton* button : m_buttons) {
        int w = button->IsSeparator() ? button->Width() : m_buttonWidth;
        // Without rowUsed, a bar narrower than one button would begin with an empty row. At width
        // 60 and indent 0, a third 23 px button would end at 69, so it starts the next row.
        if (m_wrapable && rowUsed && x + w > width) {
            x = m_indent;
            y += m_buttonHeight;
        }
        // Separators get a full button's geometry too, but their widget is hidden, so only the
        // advance by w shows.
        button->Widget()->setGeometry(x, y, m_buttonWidth, m_buttonHeight);
        x += w;
        rowUsed = true;
        if (button->Wrap()) {
            x = m_indent;
            y += m_buttonHeight;
            rowUsed = false;
        }
    }
    if (m_autoSize) {
        // After a Wrap on the last button, y is already below the final row and no further row is
        // added; an empty bar still gets one. A single row under a top edge gives 2 + 22 = 24.
        int height = (rowUsed || m_buttons.empty() ? y + m_buttonHeight : y) + bottom;
        // Setting the height can bring a Resize event and with it another layout; skipping an
        // equal height ends that cycle.
        if (height != Height())
            SetHeight(height);
    }
}

bool TToolBar::WidgetEvent(QEvent* event)
{
    bool result = TWinControl::WidgetEvent(event);
    if (event->type() == QEvent::Resize)
        LayoutButtons();
    return result;
}
