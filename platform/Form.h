#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/BorderStyle.h"
#include "platform/Screen.h"
#include "platform/WinControl.h"

enum TCloseAction { caNone, caHide, caFree, caMinimize };

// A top-level window. Left and Top are screen coordinates; Width and Height
// take in the window frame. Hidden until shown. Closing the application's
// main form ends the message loop.
class TForm : public TWinControl {
public:
    explicit TForm(TWinControl* owner = nullptr);
    ~TForm() override;

    std::string Caption() const;  // ANSI
    void SetCaption(const std::string& caption);

    void Close();  // asks OnCloseQuery, then OnClose decides what happens
    // Let the windowing system place the window when it is first shown; only
    // the size is taken from the bounds until then, and no place of ours
    // reaches the window system. From then on Left and Top tell where the
    // window is.
    void SetDefaultPosition(bool windowSystemPlaces);
    bool DefaultPosition() const { return m_defaultPosition; }
    void SetMinimumSize(int width, int height);
    int MinimumWidth() const;
    int MinimumHeight() const;
    // The window's restored bounds, also while it is maximised or minimised;
    // false when the window has none to tell.
    bool NormalBounds(TRect& rect) const;

    // The frame and the caption boxes the window system gives the window;
    // set them before the form is shown. A border the user may not resize
    // keeps the size the program gives the form; without the system menu the
    // user cannot close it (close box, window manager, Alt+F4), only Close can.
    TBorderStyle BorderStyle() const { return m_borderStyle; }
    void SetBorderStyle(TBorderStyle style);
    TBorderIcons BorderIcons() const { return m_borderIcons; }
    void SetBorderIcons(TBorderIcons icons);

    // The form's font: the controls on it that have no font of their own show it.
    const TFont& Font() const { return m_font; }
    void SetFont(const TFont& font);

    // The control the window keeps its keyboard focus in: the one that had it
    // last, also while the window is not the active one (a box is open) or is
    // disabled, which takes the focus itself away.
    bool IsActiveControl(const TWinControl* control) const;
    // Activates the window and gives the focus back to its active control.
    void SetFocus() override;

    // canClose starts true; set false to keep the window open.
    std::function<void(bool& canClose)> OnCloseQuery;
    // action starts as caHide; caNone keeps the window open, caFree deletes the form.
    std::function<void(TCloseAction& action)> OnClose;
    std::function<void()> OnShow;
    std::function<void()> OnResize;

    QWidget* ClientWidget() const override;

protected:
    void BoundsChanged() override;
    bool WidgetEvent(QEvent* event) override;
    bool IsTopLevel() const override { return true; }
    bool KeepsOuterSize() const override { return m_defaultPosition; }
    const TFont* OwnFont() const override { return &m_font; }
    bool FixedSize() const override;

private:
    bool QueryAndClose();  // true when the window may go
    QWidget* ActiveWidget() const;

    struct FocusTrack;
    std::unique_ptr<FocusTrack> m_focus;

    TFont m_font;
    bool m_defaultPosition = false;
    bool m_placed = false;  // shown: the window system has chosen its place

    // The frame round the window when it was last seen in its normal state:
    // maximised or minimised it may have another or none.
    TFrameMargins m_normalFrame;
    bool m_normalFrameKnown = false;
    void NoteNormalFrame();

    TBorderStyle m_borderStyle = bsSizeable;
    TBorderIcons m_borderIcons = AllBorderIcons;
    void ApplyBorder();
};
