#pragma once

#include <memory>
#include <vector>

#include "platform/Control.h"
#include "platform/Font.h"
#include "platform/WindowFrame.h"

class QEvent;
class QWidget;

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };

// A control with a window of its own. Its owner destroys it with itself, and
// so does its parent, as on the original platform; a destroyed control leaves
// its owner's and its parent's lists. Left and Top are relative to the
// parent's client area (screen coordinates for a top-level window).
class TWinControl : public TControl {
public:
    explicit TWinControl(TWinControl* owner = nullptr);
    ~TWinControl() override;
    TWinControl(const TWinControl&) = delete;
    TWinControl& operator=(const TWinControl&) = delete;

    TWinControl* Owner() const { return m_owner; }
    TWinControl* Parent() const { return m_parent; }
    void SetParent(TWinControl* parent);

    bool Visible() const { return m_visible; }
    void SetVisible(bool visible);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    bool Showing() const;  // visible, and so are all its parents
    bool Enabled() const;
    void SetEnabled(bool enabled);

    bool Focused() const;  // has the keyboard focus this instant
    bool CanFocus() const;
    virtual void SetFocus();

    void Invalidate();  // repaint soon
    void Repaint();     // repaint now

    int ClientWidth() const;
    int ClientHeight() const;
    // The client area's top-left corner on the screen, and a screen point in client pixels.
    void ClientOrigin(int& x, int& y) const;
    void ScreenToClient(int& x, int& y) const;

    // Aligned controls fill their parent's client area: top and bottom ones
    // at full width in the order they came, then left and right ones, and a
    // client one takes what is left; they follow the parent's size.
    TAlign Align() const { return m_align; }
    void SetAlign(TAlign align);
    void AlignControls();

    // The font a control shows when it takes its parent's (as most do): that
    // of the nearest parent with a font of its own, such as its form; the
    // default font when there is none up to the window.
    TFont InheritedFont() const;

    // Platform-internal: the window, and where children go.
    QWidget* Widget() const;
    virtual QWidget* ClientWidget() const;

protected:
    // The control's own font, which its children take; null: it takes its parent's.
    virtual const TFont* OwnFont() const { return nullptr; }

    // For subclasses that bring their own widget; the control takes it over.
    TWinControl(TWinControl* owner, QWidget* widget);

    void BoundsChanged() override;
    // Moves (or, for a window the system places, only sizes) the widget to the bounds.
    void ApplyBounds(bool moveWindow);
    // A window whose size came from outside (stored bounds) keeps its outer
    // size when the window system first puts a frame round it; other windows
    // keep their client area, which was fitted to their contents.
    virtual bool KeepsOuterSize() const { return false; }
    // A window the user may not resize: the window system is told its size
    // as both its least and its largest, each time the program sets it; it
    // may get another frame for it.
    virtual bool FixedSize() const { return false; }
    // Places the client widget inside the widget after a change of bounds.
    virtual void PlaceClient() {}
    // The widget's events pass here first; true eats the event.
    virtual bool WidgetEvent(QEvent* event);
    virtual bool IsTopLevel() const { return false; }
    void ApplyVisible();

private:
    friend class WidgetEventFilter;
    void Init(TWinControl* owner, QWidget* widget);

    struct Impl;
    std::unique_ptr<Impl> m_impl;
    TWinControl* m_owner = nullptr;
    TWinControl* m_parent = nullptr;
    std::vector<TWinControl*> m_owned;
    std::vector<TWinControl*> m_children;
    bool m_visible = true;
    bool m_syncingBounds = false;
    bool m_applyingBounds = false;
    bool m_frameKnown = false;  // a window: the window system has told its frame
    void FollowWindow(bool placeOnly);
    TAlign m_align = alNone;
    bool m_aligning = false;
    void WatchClientSize();
    void AlignInParent();
    TFrameMargins Frame() const;
    TFrameMargins m_appliedFrame;  // a window: the frame its bounds were last applied with
    bool m_frameApplied = false;
};

// Platform-internal: the window that owns a box or dialog opened for owner,
// the main form's when there is no owner.
QWidget* OwnerWindowOf(TWinControl* owner);
