#pragma once

#include <cstdint>
#include <functional>
#include <string>

class QToolButton;
class TToolBar;

enum TToolButtonStyle { tbsButton, tbsCheck, tbsDropDown, tbsSeparator, tbsDivider };

// One button of a tool bar, or a gap of its own width when it is a separator.
// The bar owns it; a new button goes in front of those already there.
class TToolButton {
public:
    explicit TToolButton(TToolBar* bar);
    ~TToolButton();
    TToolButton(const TToolButton&) = delete;
    TToolButton& operator=(const TToolButton&) = delete;

    TToolBar* ToolBar() const { return m_bar; }

    TToolButtonStyle Style() const { return m_style; }
    void SetStyle(TToolButtonStyle style);
    bool IsSeparator() const { return m_style == tbsSeparator || m_style == tbsDivider; }
    int Width() const;  // a separator's own width; a button's is the bar's
    void SetWidth(int width);
    bool Wrap() const { return m_wrap; }  // the row ends after this one
    void SetWrap(bool wrap);

    int ImageIndex() const { return m_imageIndex; }
    void SetImageIndex(int index);
    const std::string& Hint() const { return m_hint; }  // ANSI
    void SetHint(const std::string& hint);
    bool ShowHint() const { return m_showHint; }
    void SetShowHint(bool show);
    bool Down() const { return m_down; }
    void SetDown(bool down);
    bool Marked() const { return m_marked; }
    void SetMarked(bool marked);
    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);

    intptr_t Tag = 0;
    std::function<void(TToolButton* sender)> OnClick;

    // Runs OnClick (a check button has toggled Down first); nothing on a separator.
    void Click();

    // Platform-internal.
    QToolButton* Widget() const { return m_widget; }
    void UpdateImage();

private:
    void UpdateWidget();

    TToolBar* m_bar;
    QToolButton* m_widget;
    TToolButtonStyle m_style = tbsButton;
    int m_width = 23;
    bool m_wrap = false;
    int m_imageIndex = -1;
    std::string m_hint;
    bool m_showHint = false;
    bool m_down = false;
    bool m_marked = false;
    bool m_enabled = true;
};
