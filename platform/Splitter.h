#pragma once

#include "platform/WinControl.h"

// A thin bar between two aligned controls; dragging it changes the width of
// the control it sizes (the one on its left), at once, never below MinSize.
class TSplitter : public TWinControl {
public:
    explicit TSplitter(TWinControl* owner);

    TWinControl* SizedControl() const { return m_sized; }
    void SetSizedControl(TWinControl* control) { m_sized = control; }
    int MinSize() const { return m_minSize; }
    void SetMinSize(int pixels) { m_minSize = pixels; }

    // A drag by dx pixels, as the mouse would make it.
    void DragBy(int dx);

protected:
    bool WidgetEvent(QEvent* event) override;

private:
    TWinControl* m_sized = nullptr;
    int m_minSize = 8;
    bool m_dragging = false;
    int m_lastX = 0;
};
