#include "platform/WinControl.h"

#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <algorithm>

#include "platform/Application.h"
#include "platform/WindowFrame.h"

namespace {

void RemoveFrom(std::vector<TWinControl*>& list, TWinControl* control)
{
    auto found = std::find(list.begin(), list.end(), control);
    if (found != list.end())
        list.erase(found);
}

}  // namespace

// Sends the widget's events to the control before the widget sees them.
class WidgetEventFilter : public QObject {
public:
    explicit WidgetEventFilter(TWinControl* control) : m_control(control) {}
    bool eventFilter(QObject*, QEvent* event) override;

private:
    TWinControl* m_control;
};

// Lays the aligned children out again when the client area changes size.
class ClientSizeFilter : public QObject {
public:
    explicit ClientSizeFilter(TWinControl* control) : m_control(control) {}
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Resize)
            m_control->AlignControls();
        return false;
    }

private:
    TWinControl* m_control;
};

struct TWinControl::Impl {
    QPointer<QWidget> Widget;
    std::unique_ptr<WidgetEventFilter> Filter;
    QPointer<QWidget> WatchedClient;
    std::unique_ptr<ClientSizeFilter> ClientFilter;
};

bool WidgetEventFilter::eventFilter(QObject*, QEvent* event)
{
    return m_control->WidgetEvent(event);
}

TWinControl::TWinControl(TWinControl* owner) : m_impl(std::make_unique<Impl>())
{
    Init(owner, new QWidget);
}

TWinControl::TWinControl(TWinControl* owner, QWidget* widget) : m_impl(std::make_unique<Impl>())
{
    Init(owner, widget ? widget : new QWidget);
}

void TWinControl::Init(TWinControl* owner, QWidget* widget)
{
    m_impl->Widget = widget;
    m_impl->Filter = std::make_unique<WidgetEventFilter>(this);
    widget->installEventFilter(m_impl->Filter.get());
    m_owner = owner;
    if (owner)
        owner->m_owned.push_back(this);
}

TWinControl::~TWinControl()
{
    if (m_owner)
        RemoveFrom(m_owner->m_owned, this);
    if (m_parent)
        RemoveFrom(m_parent->m_children, this);
    m_owner = m_parent = nullptr;
    // Each one leaves our lists as it goes.
    while (!m_children.empty())
        delete m_children.back();
    while (!m_owned.empty())
        delete m_owned.back();
    if (QWidget* client = m_impl->WatchedClient.data())
        client->removeEventFilter(m_impl->ClientFilter.get());
    if (QWidget* widget = m_impl->Widget.data()) {
        widget->removeEventFilter(m_impl->Filter.get());
        delete widget;
    }
}

QWidget* TWinControl::Widget() const
{
    return m_impl->Widget.data();
}

QWidget* TWinControl::ClientWidget() const
{
    return Widget();
}

void TWinControl::SetParent(TWinControl* parent)
{
    if (parent == m_parent || parent == this)
        return;
    if (m_parent)
        RemoveFrom(m_parent->m_children, this);
    m_parent = parent;
    if (parent)
        parent->m_children.push_back(this);
    if (QWidget* widget = Widget()) {
        widget->setParent(parent ? parent->ClientWidget() : nullptr);
        BoundsChanged();
    }
    ApplyVisible();
    AlignInParent();
}

void TWinControl::SetVisible(bool visible)
{
    m_visible = visible;
    ApplyVisible();
    AlignInParent();
}

void TWinControl::SetAlign(TAlign align)
{
    m_align = align;
    AlignInParent();
}

void TWinControl::AlignInParent()
{
    if (m_align != alNone && m_parent && !m_parent->m_aligning) {
        m_parent->WatchClientSize();
        m_parent->AlignControls();
    }
}

void TWinControl::WatchClientSize()
{
    QWidget* client = ClientWidget();
    if (!client || client == m_impl->WatchedClient.data())
        return;
    if (!m_impl->ClientFilter)
        m_impl->ClientFilter = std::make_unique<ClientSizeFilter>(this);
    if (QWidget* old = m_impl->WatchedClient.data())
        old->removeEventFilter(m_impl->ClientFilter.get());
    m_impl->WatchedClient = client;
    client->installEventFilter(m_impl->ClientFilter.get());
}

void TWinControl::AlignControls()
{
    if (m_aligning)
        return;
    m_aligning = true;
    int left = 0, top = 0, right = ClientWidth(), bottom = ClientHeight();
    for (TAlign pass : {alTop, alBottom, alLeft, alRight, alClient}) {
        for (TWinControl* child : std::vector<TWinControl*>(m_children)) {
            if (child->m_align != pass || !child->m_visible)
                continue;
            int width = std::max(0, right - left), height = std::max(0, bottom - top);
            switch (pass) {
            case alTop:
                child->SetBounds(left, top, width, child->Height());
                top += child->Height();
                break;
            case alBottom:
                child->SetBounds(left, bottom - child->Height(), width, child->Height());
                bottom -= child->Height();
                break;
            case alLeft:
                child->SetBounds(left, top, child->Width(), height);
                left += child->Width();
                break;
            case alRight:
                child->SetBounds(right - child->Width(), top, child->Width(), height);
                right -= child->Width();
                break;
            default:
                child->SetBounds(left, top, width, height);
                break;
            }
        }
    }
    m_aligning = false;
}

void TWinControl::ApplyVisible()
{
    QWidget* widget = Widget();
    if (!widget)
        return;
    // A control without a parent has nowhere to appear; only windows show alone.
    if (m_visible && !m_parent && !IsTopLevel()) {
        widget->hide();
        return;
    }
    if (!IsTopLevel()) {
        widget->setVisible(m_visible);
        return;
    }
    bool mapping = m_visible && !widget->isVisible();
    // While it shows, the toolkit's idea of its place passes through a state
    // where the frame is known and the place not yet fitted to it.
    m_applyingBounds = true;
    widget->setVisible(m_visible);
    m_applyingBounds = false;
    if (!m_visible)
        return;
    if (mapping)
        FollowWindow(true);
    BoundsChanged();  // now with the frame known
}

bool TWinControl::Showing() const
{
    QWidget* widget = Widget();
    return widget && widget->isVisible();
}

bool TWinControl::Enabled() const
{
    QWidget* widget = Widget();
    return widget && widget->isEnabledTo(nullptr) && widget->isEnabled();
}

void TWinControl::SetEnabled(bool enabled)
{
    if (QWidget* widget = Widget())
        widget->setEnabled(enabled);
}

bool TWinControl::Focused() const
{
    QWidget* widget = Widget();
    return widget && widget->hasFocus();
}

bool TWinControl::CanFocus() const
{
    QWidget* widget = Widget();
    return widget && widget->isVisible() && widget->isEnabled();
}

void TWinControl::SetFocus()
{
    if (QWidget* widget = Widget()) {
        if (widget->focusPolicy() == Qt::NoFocus)
            widget->setFocusPolicy(Qt::StrongFocus);
        widget->setFocus(Qt::OtherFocusReason);
    }
}

void TWinControl::Invalidate()
{
    if (QWidget* widget = Widget())
        widget->update();
}

void TWinControl::Repaint()
{
    if (QWidget* widget = Widget())
        widget->repaint();
}

int TWinControl::ClientWidth() const
{
    QWidget* client = ClientWidget();
    return client ? client->width() : Width();
}

int TWinControl::ClientHeight() const
{
    QWidget* client = ClientWidget();
    return client ? client->height() : Height();
}

void TWinControl::ClientOrigin(int& x, int& y) const
{
    QWidget* client = ClientWidget();
    QPoint at = client ? client->mapToGlobal(QPoint(0, 0)) : QPoint(Left(), Top());
    x = at.x();
    y = at.y();
}

void TWinControl::ScreenToClient(int& x, int& y) const
{
    int originX = 0, originY = 0;
    ClientOrigin(originX, originY);
    x -= originX;
    y -= originY;
}

// Until the window system has told the frame round a window, the one the
// window manager is expected to give: the bounds take it in from the start,
// so the window shows at its size and place at once.
TFrameMargins TWinControl::Frame() const
{
    TFrameMargins frame;
    QWidget* widget = Widget();
    if (!widget || ToldFrame(widget, frame) || m_frameKnown)
        return frame;
    ExpectedFrame(widget, FixedSize(), frame);
    return frame;
}

void TWinControl::BoundsChanged()
{
    ApplyBounds(true);
}

void TWinControl::ApplyBounds(bool moveWindow)
{
    if (m_syncingBounds)
        return;
    QWidget* widget = Widget();
    if (!widget)
        return;
    if (IsTopLevel()) {
        // Our bounds take in the window frame, the toolkit's size does not.
        const TFrameMargins frame = Frame();
        QSize client(Width() - frame.Width(), Height() - frame.Height());
        // A window not shown yet whose expected frame changed (its size became
        // fixed, say) keeps the client area its bounds were given for.
        const bool refit = !widget->isVisible() && !KeepsOuterSize() && m_frameApplied && !(frame == m_appliedFrame);
        if (refit)
            client = QSize(Width() - m_appliedFrame.Width(), Height() - m_appliedFrame.Height());
        m_appliedFrame = frame;
        m_frameApplied = true;
        m_applyingBounds = true;
        if (moveWindow)
            widget->move(Left(), Top());
        const QSize size = client.expandedTo(QSize(0, 0));
        if (FixedSize())
            widget->setFixedSize(size);
        else
            widget->resize(size);
        m_applyingBounds = false;
        if (refit) {
            m_syncingBounds = true;
            SetBounds(Left(), Top(), client.width() + frame.Width(), client.height() + frame.Height());
            m_syncingBounds = false;
        }
    } else {
        widget->setGeometry(Left(), Top(), Width(), Height());
    }
    // A hidden widget gets its resize event only when shown, and its children
    // must be in place before then: sizes are measured before showing.
    PlaceClient();
    AlignControls();
    AlignInParent();  // an aligned control that changed size moves its neighbours
}

// A window's bounds are where the window system has it: after the map, after
// a move or resize by the user or the window manager, and after any other
// change that did not come from our own bounds. When it shows, only its place
// is taken: the size is still the one we gave, to be fitted to a frame that
// may be known by now.
void TWinControl::FollowWindow(bool placeOnly)
{
    QWidget* widget = Widget();
    TFrameMargins told;
    const bool firstFrame = !m_frameKnown && ToldFrame(widget, told);
    const TFrameMargins frame = Frame();
    if (firstFrame)
        m_frameKnown = true;
    // Until the frame is told, the toolkit has the window where we put its frame.
    const QRect outer = m_frameKnown ? widget->frameGeometry()
                                     : QRect(widget->pos(), widget->size() + QSize(frame.Width(), frame.Height()));
    bool keepSize = placeOnly || (firstFrame && KeepsOuterSize() && widget->windowState() == Qt::WindowNoState);
    m_syncingBounds = true;
    SetBounds(outer.x(), outer.y(), keepSize ? Width() : outer.width(), keepSize ? Height() : outer.height());
    m_syncingBounds = false;
    if (keepSize && !placeOnly) {
        m_applyingBounds = true;
        widget->resize(std::max(0, Width() - frame.Width()), std::max(0, Height() - frame.Height()));
        m_applyingBounds = false;
    }
}

bool TWinControl::WidgetEvent(QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::Move && type != QEvent::Resize)
        return false;
    QWidget* widget = Widget();
    if (!widget || m_syncingBounds)
        return false;
    if (!IsTopLevel()) {
        QRect bounds = widget->geometry();
        m_syncingBounds = true;
        SetBounds(bounds.x(), bounds.y(), bounds.width(), bounds.height());
        m_syncingBounds = false;
        return false;
    }
    // Our own moves of the window are already in our bounds; before the
    // window shows, the toolkit knows no more than we told it.
    if (!m_applyingBounds && (widget->isVisible() || event->spontaneous()))
        FollowWindow(false);
    return false;
}

TFont TWinControl::InheritedFont() const
{
    for (const TWinControl* control = m_parent; control; control = control->m_parent) {
        if (const TFont* font = control->OwnFont())
            return *font;
        if (control->IsTopLevel())
            break;
    }
    return TFont();
}

QWidget* OwnerWindowOf(TWinControl* owner)
{
    if (!owner && Application)
        owner = Application->MainForm;
    QWidget* widget = owner ? owner->Widget() : nullptr;
    return widget ? widget->window() : nullptr;
}
