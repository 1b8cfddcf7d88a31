// Windows are sized from their controls' measurements before they are shown,
// so a hidden window must already be laid out as it will show.
#include <gtest/gtest.h>

#include <QWidget>

#include "platform/Panel.h"
#include "platform/PopupWindow.h"

namespace {

TEST(HiddenLayout, AHiddenWindowIsAsLargeAsItsBounds)
{
    TPopupWindow window(nullptr, wfNone);
    window.SetBounds(10, 20, 137, 50);
    ASSERT_FALSE(window.Widget()->isVisible());
    EXPECT_EQ(window.Widget()->width(), 137);
    EXPECT_EQ(window.Widget()->height(), 50);
    EXPECT_EQ(window.ClientWidth(), 137);
    EXPECT_EQ(window.ClientHeight(), 50);
}

TEST(HiddenLayout, AHiddenPanelKeepsItsClientAreaAndAlignedControlsInStep)
{
    TPopupWindow window(nullptr, wfNone);
    auto* panel = new TPanel(&window);
    panel->SetParent(&window);
    panel->SetBevelOuter(bvRaised);
    panel->SetBevelWidth(1);
    panel->SetBorderWidth(2);
    panel->SetAlign(alClient);
    auto* inner = new TWinControl(panel);
    inner->SetParent(panel);
    inner->SetAlign(alClient);

    window.SetBounds(0, 0, 137, 50);
    ASSERT_FALSE(panel->Widget()->isVisible());
    EXPECT_EQ(panel->Width(), 137);
    EXPECT_EQ(panel->ClientWidth(), 131);  // inside a bevel of 1 and a border of 2
    EXPECT_EQ(panel->ClientHeight(), 44);
    EXPECT_EQ(inner->Width(), 131);
    EXPECT_EQ(inner->Height(), 44);

    window.SetBounds(0, 0, 300, 200);
    EXPECT_EQ(inner->Width(), 294);
    EXPECT_EQ(inner->Height(), 194);

    window.Show();
    EXPECT_EQ(inner->Width(), 294);
    EXPECT_EQ(inner->Height(), 194);
    EXPECT_EQ(inner->Widget()->width(), 294);
}

}  // namespace
