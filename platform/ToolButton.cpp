/*
 * Wraps a QToolButton and keeps the button's state in its own members, which UpdateWidget pushes
 * to the widget together. Style, width and wrap changes also ask the bar for a new layout, and the
 * icon comes from the bar's image list or built-in set. User clicks travel from the widget through
 * Click to OnClick.
 */
#include "platform/ToolButton.h"

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QToolButton>

#include "platform/AnsiText.h"
#include "platform/ImageList.h"
#include "platform/ToolBar.h"

TToolButton::TToolButton(TToolBar* bar) : m_bar(bar)
{
    m_widget = new QToolButton(bar->Widget());
    m_widget->setFocusPolicy(Qt::NoFocus);
    m_widget->setIconSize(QSize(16, 16));
    // Qt has already toggled a checkable button when clicked arrives, so m_down takes the new
    // state before OnClick can read it.
    QObject::connect(m_widget, &QToolButton::clicked, [this](bool checked) {
        if (m_style == tbsCheck)
            m_down = checked;
        Click();
    });
    // The bar uses Widget() at once for auto-raise and geometry, so m_widget must exist by now.
    bar->InsertButton(this);
    UpdateWidget();
}

TToolButton::~TToolButton()
{
    // Taken off the list first, so no later layout reaches the widget deleted below.
    m_bar->RemoveButton(this);
    m_widget->disconnect();
    delete m_widget;
}

void TToolButton::SetStyle(TToolButtonStyle style)
{
    m_style = style;
    UpdateWidget();
    m_bar->LayoutButtons();
}

int TToolButton::Width() const
{
    return IsSeparator() ? m_width : m_bar->ButtonWidth();
}

void TToolButton::SetWidth(int width)
{
    m_width = std::max(0, width);
    m_bar->LayoutButtons();
}

void TToolButton::SetWrap(bool wrap)
{
    m_wrap = wrap;
    m_bar->LayoutButtons();
}

void TToolButton::SetImageIndex(int index)
{
    m_imageIndex = index;
    UpdateImage();
}

void TToolButton::SetHint(const std::string& hint)
{
    m_hint = hint;
    UpdateWidget();
}

void TToolButton::SetShowHint(bool show)
{
    m_showHint = show;
    UpdateWidget();
}

void TToolButton::SetDown(bool down)
{
    m_down = down;
    UpdateWidget();
}

void TToolButton::SetMarked(bool marked)
{
    m_marked = marked;
    UpdateWidget();
}

void TToolButton::SetEnabled(bool enabled)
{
    m_enabled = enabled;
    UpdateWidget();
}

void TToolButton::Click()
{
    if (IsSeparator() || !OnClick)
        return;
    auto handler = OnClick;  // the handler may free this button
    handler(this);
}

void TToolButton::UpdateImage()
{
    TImageList* images = m_bar->Images();
    const QImage* image = images ? images->ImageAt(m_imageIndex) : BuiltinIcon(m_bar->BuiltinIcons(), m_imageIndex);
    m_widget->setIcon(image ? QIcon(QPixmap::fromImage(*image)) : QIcon());
}

void TToolButton::UpdateWidget()
{
    // A separator is only a gap in the row.
    m_widget->setVisible(!IsSeparator());
    m_widget->setCheckable(m_style == tbsCheck);
    // Neither setChecked nor setDown emits clicked, so changing Down from code does not run
    // OnClick.
    if (m_style == tbsCheck)
        m_widget->setChecked(m_down);
    else
        m_widget->setDown(m_down);
    m_widget->setEnabled(m_enabled);
    m_widget->setToolTip(m_showHint ? AnsiToQString(m_hint) : QString());
}
