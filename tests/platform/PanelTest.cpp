// A panel's frame from the edge inwards: the outer bevel, the border in the
// panel's colour, the inner bevel; its children go inside all three.
#include <gtest/gtest.h>

#include <QImage>
#include <QPalette>
#include <QPixmap>
#include <QWidget>

#include <ostream>

#include "platform/Form.h"
#include "platform/Panel.h"

namespace {

// One BevelWidth serves both bevels. A side cut bvNone takes no room, whatever that width is.
struct FrameCase {
    const char* Name;
    TBevelCut Outer, Inner;
    int BevelWidth, BorderWidth;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in FrameCase's own
// namespace. Without it a failing case would print as raw bytes.
void PrintTo(const FrameCase& c, std::ostream* out)
{
    *out << c.Name;
}

class PanelFrame : public ::testing::TestWithParam<FrameCase> {};

// Which colour a bevel of that cut shows on its top-left and its bottom-right side.
QRgb TopLeft(const QPalette& palette, TBevelCut cut)
{
    // Every cut but bvLowered gets the raised colours here, bvNone too, so ask only about a bevel
    // that is drawn.
    return (cut == bvLowered ? palette.color(QPalette::Dark) : palette.color(QPalette::Light)).rgb();
}

QRgb BottomRight(const QPalette& palette, TBevelCut cut)
{
    return (cut == bvLowered ? palette.color(QPalette::Light) : palette.color(QPalette::Dark)).rgb();
}

TEST_P(PanelFrame, BevelsAndBorderLieInsideOneAnotherAroundTheClientArea)
{
    const FrameCase& c = GetParam();
    TForm form;
    form.SetBounds(0, 0, 300, 200);
    auto* panel = new TPanel(&form);
    panel->SetParent(&form);
    panel->SetBevelOuter(c.Outer);
    panel->SetBevelInner(c.Inner);
    panel->SetBevelWidth(c.BevelWidth);
    panel->SetBorderWidth(c.BorderWidth);
    panel->SetBounds(10, 10, 120, 80);
    form.Show();

    const int outer = c.Outer == bvNone ? 0 : c.BevelWidth;
    const int inner = c.Inner == bvNone ? 0 : c.BevelWidth;
    // For RaisedOuterLoweredInner this is 2 + 8 + 2 = 12, so the client area is 96 by 56 at (12,
    // 12). For LoweredInnerOnly it is 0 + 3 + 1 = 4.
    const int inset = outer + c.BorderWidth + inner;
    EXPECT_EQ(panel->ClientWidget()->geometry(), QRect(inset, inset, 120 - 2 * inset, 80 - 2 * inset));
    EXPECT_EQ(panel->ClientWidth(), 120 - 2 * inset);
    EXPECT_EQ(panel->ClientHeight(), 80 - 2 * inset);

    // The pixel positions below equal the panel's own coordinates only at a device pixel ratio of
    // 1. Columns run from 0 to 119, so column n from the left mirrors 119 - n.
    const QImage shot = panel->Widget()->grab().toImage();
    const QPalette& palette = panel->Widget()->palette();
    const QRgb face = palette.color(QPalette::Window).rgb();
    const int y = 40;  // half-way down, away from the corners
    if (outer > 0) {
        EXPECT_EQ(shot.pixel(outer - 1, y), TopLeft(palette, c.Outer));
        EXPECT_EQ(shot.pixel(119 - (outer - 1), y), BottomRight(palette, c.Outer));
    }
    if (c.BorderWidth > 0) {
        // The middle of the border: with widths 2 and 8 these are columns 6 and 113.
        EXPECT_EQ(shot.pixel(outer + c.BorderWidth / 2, y), face);
        EXPECT_EQ(shot.pixel(119 - outer - c.BorderWidth / 2, y), face);
    }
    const int innerEdge = outer + c.BorderWidth;  // the inner bevel's first column
    if (inner > 0) {
        // The first and last columns of the bevel, 10 and 11 for widths 2 and 8, so a bevel that
        // is too thin or shifted fails.
        EXPECT_EQ(shot.pixel(innerEdge, y), TopLeft(palette, c.Inner));
        EXPECT_EQ(shot.pixel(innerEdge + inner - 1, y), TopLeft(palette, c.Inner));
        EXPECT_EQ(shot.pixel(119 - innerEdge, y), BottomRight(palette, c.Inner));
        // Here y serves as the column: 40 is well clear of the corners across the width of 120
        // too.
        EXPECT_EQ(shot.pixel(y, innerEdge), TopLeft(palette, c.Inner));      // its top side
        EXPECT_EQ(shot.pixel(y, 79 - innerEdge), BottomRight(palette, c.Inner));  // its bottom side
    } else {
        // With no inner bevel this is the client area's first column, which must show plain face
        // colour.
        EXPECT_EQ(shot.pixel(innerEdge, y), face);
    }
}

INSTANTIATE_TEST_SUITE_P(Frames, PanelFrame,
                         ::testing::Values(FrameCase{"RaisedOuterLoweredInner", bvRaised, bvLowered, 2, 8},
                                           FrameCase{"RaisedOuterOnly", bvRaised, bvNone, 2, 8},
                                           FrameCase{"LoweredInnerOnly", bvNone, bvLowered, 1, 3},
                                           FrameCase{"BothBevelsWithoutBorder", bvLowered, bvRaised, 1, 0}),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
