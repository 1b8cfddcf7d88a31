#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/Screen.h"
#include "platform/StatusPanel.h"
#include "platform/WinControl.h"

class TCanvas;
class TDeviceCanvas;

// A row of panels, usually along the bottom of a form, laid out left to
// right by their widths. Owner-drawn panels are painted by OnDrawPanel on
// Canvas(); the canvas measures at any time, in the bar's font, and draws
// only while painting.
class TStatusBar : public TWinControl {
public:
    explicit TStatusBar(TWinControl* owner);
    ~TStatusBar() override;

    int PanelCount() const { return static_cast<int>(m_panels.size()); }
    TStatusPanel* Panel(int index) const;
    int IndexOf(const TStatusPanel* panel) const;
    TStatusPanel* AddPanel();
    // A new panel at index (clamped to 0 .. count).
    TStatusPanel* InsertPanel(int index);
    // The panel's rectangle in the bar's client pixels.
    TRect PanelRect(int index) const;

    TCanvas* Canvas();

    std::function<void(TStatusBar* bar, TStatusPanel* panel, const TRect& rect)> OnDrawPanel;
    std::function<void(TStatusBar* bar)> OnResize;

protected:
    bool WidgetEvent(QEvent* event) override;

private:
    void Paint();
    int HeightForFont() const;

    std::vector<std::unique_ptr<TStatusPanel>> m_panels;
    std::unique_ptr<TDeviceCanvas> m_canvas;
};
