#pragma once

#include "platform/Colour.h"
#include "platform/WinControl.h"

enum TBevelCut { bvNone, bvLowered, bvRaised };

// A plain container with an outer bevel, a border of its colour and an inner
// bevel, from the edge inwards; children go inside all three.
class TPanel : public TWinControl {
public:
    explicit TPanel(TWinControl* owner = nullptr);

    TBevelCut BevelOuter() const { return m_bevelOuter; }
    void SetBevelOuter(TBevelCut bevel);
    TBevelCut BevelInner() const { return m_bevelInner; }
    void SetBevelInner(TBevelCut bevel);
    int BevelWidth() const { return m_bevelWidth; }
    void SetBevelWidth(int width);
    int BorderWidth() const { return m_borderWidth; }
    void SetBorderWidth(int width);
    TColor Color() const { return m_color; }
    void SetColor(TColor colour);

    QWidget* ClientWidget() const override;

protected:
    bool WidgetEvent(QEvent* event) override;
    void PlaceClient() override { ApplyFrame(); }

private:
    void ApplyFrame();
    void PaintInnerBevel();
    QWidget* m_client;
    TBevelCut m_bevelOuter = bvRaised;
    TBevelCut m_bevelInner = bvNone;
    int m_bevelWidth = 1;
    int m_borderWidth = 0;
    TColor m_color = clBtnFace;
};
