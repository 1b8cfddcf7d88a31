// Clicks and double clicks on a grid, in the order X11 brings them: press,
// release, double click, release.
#include <gtest/gtest.h>

#include <QPoint>
#include <QTest>
#include <QWidget>

#include <string>
#include <vector>

#include "platform/Application.h"
#include "platform/CustomGrid.h"
#include "platform/Form.h"

namespace {

// A shown form filled by a 6 by 6 grid. Its handlers append to one list, so the order between
// presses, releases and double clicks is tested along with their contents. They capture this, so a
// host must not be copied or moved.
struct MouseHost {
    MouseHost() : Grid(new TCustomGrid(&Form))
    {
        Form.SetBounds(0, 0, 300, 200);
        Form.Show();
        Grid->SetParent(&Form);
        Grid->SetAlign(alClient);
        Grid->SetColCount(6);
        Grid->SetRowCount(6);
        Grid->SetDefaultColWidth(40);
        Grid->SetDefaultRowHeight(20);
        Grid->OnMouseDown = [this](TCustomGrid*, TMouseButton button, TShiftState shift, int, int) {
            Seen.push_back("down " + Name(button) + State(shift));
        };
        Grid->OnMouseUp = [this](TCustomGrid*, TMouseButton button, TShiftState shift, int, int) {
            Seen.push_back("up " + Name(button) + State(shift));
        };
        // Reads the cursor at the moment of the double click, which shows that the first press has
        // already moved it to the cell.
        Grid->OnDblClick = [this](TCustomGrid*) { Seen.push_back("double click at " + Cursor()); };
        Application->ProcessMessages();
    }
    static std::string Name(TMouseButton button)
    {
        return button == mbLeft ? "left" : button == mbRight ? "right" : "middle";
    }
    // The order of the parts is fixed, so the expected strings must follow it: left and double
    // together give " +left +double".
    static std::string State(TShiftState shift)
    {
        std::string state;
        if (shift & ssLeft) state += " +left";
        if (shift & ssRight) state += " +right";
        if (shift & ssMiddle) state += " +middle";
        if (shift & ssDouble) state += " +double";
        return state;
    }
    std::string Cursor() const { return std::to_string(Grid->Col()) + "," + std::to_string(Grid->Row()); }
    // Mouse events go to the viewport of a Qt scroll area, found by the object name Qt gives it.
    // Null if there is none, which the test checks before clicking.
    QWidget* Viewport() const { return Grid->Widget()->findChild<QWidget*>("qt_scrollarea_viewport"); }
    QPoint Centre(int col, int row) const
    {
        TRect rect = Grid->CellRect(col, row);
        return QPoint((rect.Left + rect.Right) / 2, (rect.Top + rect.Bottom) / 2);
    }
    void DoubleClick(Qt::MouseButton button, QPoint at)
    {
        QTest::mousePress(Viewport(), button, Qt::NoModifier, at);
        QTest::mouseRelease(Viewport(), button, Qt::NoModifier, at);
        QTest::mouseDClick(Viewport(), button, Qt::NoModifier, at);
        QTest::mouseRelease(Viewport(), button, Qt::NoModifier, at);
        Application->ProcessMessages();
    }
    // Has to stay ahead of Grid: members are built in the order declared, and Grid's initializer
    // already passes the form's address.
    TForm Form;
    TCustomGrid* Grid;
    std::vector<std::string> Seen;
};

struct DoubleCase {
    const char* Name;
    Qt::MouseButton Button;
    std::vector<std::string> Seen;
};

// A released button is no longer in the shift state, so "up" carries no suffix. Only the left
// button has a fifth entry, the double click, ahead of the second press.
const DoubleCase DoubleCases[] = {
    {"Left", Qt::LeftButton,
     {"down left +left", "up left", "double click at 3,2", "down left +left +double", "up left"}},
    {"Middle", Qt::MiddleButton, {"down middle +middle", "up middle", "down middle +middle +double", "up middle"}},
    {"Right", Qt::RightButton, {"down right +right", "up right", "down right +right +double", "up right"}},
};

class GridDoubleClick : public ::testing::TestWithParam<DoubleCase> {};

TEST_P(GridDoubleClick, OnlyTheLeftButtonDoubleClicksAndTheSecondPressIsAPressToo)
{
    MouseHost host;
    ASSERT_NE(host.Viewport(), nullptr);
    const DoubleCase& c = GetParam();
    host.DoubleClick(c.Button, host.Centre(3, 2));
    EXPECT_EQ(host.Seen, c.Seen);
}

// The name becomes the end of the test's name, so it must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Buttons, GridDoubleClick, ::testing::ValuesIn(DoubleCases),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
