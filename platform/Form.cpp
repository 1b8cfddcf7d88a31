#include "platform/Form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QMainWindow>
#include <QPalette>
#include <QPointer>
#include <QTimer>

#include "platform/AnsiText.h"
#include "platform/Application.h"
#include "platform/QtBridge.h"
#include "platform/WindowBorder.h"
#include "platform/WindowInput.h"

namespace {

QMainWindow* MainWindowOf(const TForm* form)
{
    return static_cast<QMainWindow*>(form->Widget());
}

QMainWindow* NewWindow()
{
    auto* window = new QMainWindow;
    window->setCentralWidget(new QWidget);
    return window;
}

}  // namespace

// The widget of the window that had the focus last. The toolkit forgets it
// when the window is disabled; the window's own record does not.
struct TForm::FocusTrack {
    QPointer<QWidget> Last;
    QMetaObject::Connection Watch;
};

TForm::TForm(TWinControl* owner) : TWinControl(owner, NewWindow()), m_focus(std::make_unique<FocusTrack>())
{
    Hide();
    SetBounds(0, 0, 640, 480);
    QWidget* window = Widget();
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!application)
        return;
    auto record = [this, window](QWidget*, QWidget* now) {
        // Focus that leaves for another window, or for none, stays recorded here.
        if (now && now != window && now->window() == window)
            m_focus->Last = now;
    };
    m_focus->Watch = QObject::connect(application, &QApplication::focusChanged, window, record);
}

void TForm::SetDefaultPosition(bool windowSystemPlaces)
{
    m_defaultPosition = windowSystemPlaces;
    QWidget* widget = Widget();
    if (!windowSystemPlaces || m_placed || !widget || widget->testAttribute(Qt::WA_WState_Created))
        return;
    // A window never moved carries no place in its hints, so the window
    // system chooses one; without a window manager it stays where it was
    // made, at the origin, which is where the toolkit then believes it.
    widget->move(0, 0);
    widget->setAttribute(Qt::WA_Moved, false);
}

void TForm::BoundsChanged()
{
    QWidget* widget = Widget();
    // Before the window is placed only its size goes; after, a place it already has is not sent again.
    if (widget && m_defaultPosition && (!m_placed || widget->pos() == QPoint(Left(), Top()))) {
        ApplyBounds(false);
        return;
    }
    TWinControl::BoundsChanged();
}

TForm::~TForm()
{
    // The controls go after us, and their focus changes must not reach the record.
    QObject::disconnect(m_focus->Watch);
    if (Application && Application->MainForm == this)
        Application->MainForm = nullptr;
}

QWidget* TForm::ClientWidget() const
{
    QMainWindow* window = MainWindowOf(this);
    return window ? window->centralWidget() : nullptr;
}

std::string TForm::Caption() const
{
    QWidget* widget = Widget();
    return widget ? QStringToAnsi(widget->windowTitle()) : std::string();
}

void TForm::SetCaption(const std::string& caption)
{
    if (QWidget* widget = Widget())
        widget->setWindowTitle(AnsiToQString(caption));
}

void TForm::Close()
{
    if (QWidget* widget = Widget())
        widget->close();
}

void TForm::SetMinimumSize(int width, int height)
{
    if (QWidget* widget = Widget())
        widget->setMinimumSize(std::max(0, width), std::max(0, height));
    if (Width() < width || Height() < height)
        SetBounds(Left(), Top(), std::max(Width(), width), std::max(Height(), height));
}

int TForm::MinimumWidth() const
{
    QWidget* widget = Widget();
    return widget ? widget->minimumWidth() : 0;
}

int TForm::MinimumHeight() const
{
    QWidget* widget = Widget();
    return widget ? widget->minimumHeight() : 0;
}

namespace {

constexpr Qt::WindowStates OtherThanNormal = Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen;

}  // namespace

void TForm::NoteNormalFrame()
{
    QWidget* widget = Widget();
    if (!widget || !widget->isVisible() || (widget->windowState() & OtherThanNormal))
        return;
    TFrameMargins frame;
    if (!ToldFrame(widget, frame))
        return;  // no frame known yet
    m_normalFrame = frame;
    m_normalFrameKnown = true;
}

bool TForm::NormalBounds(TRect& rect) const
{
    QWidget* widget = Widget();
    if (!widget)
        return false;
    if (widget->windowState() & OtherThanNormal) {
        // The toolkit keeps the normal client rectangle; the frame round it is
        // the one the normal window had, not the one it has now.
        const QRect normal = widget->normalGeometry();
        if (!normal.isValid())
            return false;
        TFrameMargins frame = m_normalFrame;
        if (!m_normalFrameKnown)
            ToldFrame(widget, frame);
        rect = TRect{normal.left() - frame.Left, normal.top() - frame.Top,
                     normal.left() + normal.width() + frame.Right, normal.top() + normal.height() + frame.Bottom};
        return true;
    }
    rect = TRect{Left(), Top(), Left() + Width(), Top() + Height()};
    return true;
}

void TForm::SetFont(const TFont& font)
{
    m_font = font;
    QWidget* window = Widget();
    if (!window)
        return;
    // The toolkit hands both on to the children that set none of their own.
    window->setFont(ToQFont(font));
    QPalette palette = window->palette();
    palette.setColor(QPalette::WindowText, ToQColor(font.Color));
    window->setPalette(palette);
}

QWidget* TForm::ActiveWidget() const
{
    QWidget* window = Widget();
    if (!window)
        return nullptr;
    // The toolkit's own answer while it has one: it follows focus moves made
    // while the window is inactive too.
    QWidget* focus = window->focusWidget();
    if (focus && focus != window)
        return focus;
    return m_focus->Last.data();
}

bool TForm::IsActiveControl(const TWinControl* control) const
{
    QWidget* widget = control ? control->Widget() : nullptr;
    return widget && widget == ActiveWidget();
}

void TForm::SetFocus()
{
    QWidget* window = Widget();
    if (!window)
        return;
    window->activateWindow();
    QWidget* active = ActiveWidget();
    if (active && active->isVisible() && active->isEnabled())
        active->setFocus(Qt::ActiveWindowFocusReason);
    else
        TWinControl::SetFocus();
}

void TForm::SetBorderStyle(TBorderStyle style)
{
    m_borderStyle = style;
    ApplyBorder();
}

void TForm::SetBorderIcons(TBorderIcons icons)
{
    m_borderIcons = icons;
    ApplyBorder();
}

void TForm::ApplyBorder()
{
    ApplyWindowBorder(Widget(), Qt::Window, m_borderStyle, m_borderIcons);
    BoundsChanged();
}

bool TForm::FixedSize() const
{
    return BorderFixesSize(m_borderStyle);
}

bool TForm::QueryAndClose()
{
    bool canClose = true;
    if (OnCloseQuery)
        OnCloseQuery(canClose);
    if (!canClose)
        return false;
    TCloseAction action = caHide;
    if (OnClose)
        OnClose(action);
    switch (action) {
    case caNone:
        return false;
    case caMinimize:
        if (QWidget* widget = Widget())
            widget->showMinimized();
        return false;
    case caFree:
        // Not from inside the window's own event: the next loop pass deletes it,
        // unless someone else has deleted it by then.
        QTimer::singleShot(0, QCoreApplication::instance(), [this, window = QPointer<QWidget>(Widget())] {
            if (window)
                delete this;
        });
        break;
    case caHide:
        break;
    }
    SetVisible(false);
    if (Application && Application->MainForm == this)
        Application->Terminate();
    return true;
}

bool TForm::WidgetEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::Close:
        if ((!(m_borderIcons & biSystemMenu) && IsUserClose(Widget(), event)) || !QueryAndClose()) {
            event->ignore();
            return true;
        }
        event->accept();
        return false;
    case QEvent::Show:
        m_placed = true;
        if (OnShow)
            OnShow();
        break;
    case QEvent::Resize:
        TWinControl::WidgetEvent(event);
        NoteNormalFrame();
        if (OnResize)
            OnResize();
        return false;
    case QEvent::Move:
        TWinControl::WidgetEvent(event);
        NoteNormalFrame();
        return false;
    default:
        break;
    }
    return TWinControl::WidgetEvent(event);
}
