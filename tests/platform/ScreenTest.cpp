/*
 * Compares the work area and screen size with Qt's primary screen, then with values set through
 * the test seams. Those values are shared state that lasts until ResetScreenForTest, so the
 * fixture resets after each test, also after a failed one.
 */
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>

#include "platform/Screen.h"

namespace {

class Screen : public ::testing::Test {
protected:
    void TearDown() override { ResetScreenForTest(); }
};

TEST_F(Screen, RealWorkAreaIsThePrimaryScreensAvailableGeometry)
{
    // QRect::right() is left + width - 1, so the far edges are compared through width and height.
    QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    TRect area = GetWorkArea();
    EXPECT_EQ(area.Left, available.left());
    EXPECT_EQ(area.Top, available.top());
    EXPECT_EQ(area.Width(), available.width());
    EXPECT_EQ(area.Height(), available.height());
    EXPECT_EQ(ScreenWidth(), QGuiApplication::primaryScreen()->geometry().width());
    EXPECT_GT(ScreenHeight(), 0);
}

TEST_F(Screen, SeamsReplaceTheRealGeometryUntilReset)
{
    SetWorkAreaForTest(TRect{10, 20, 1290, 1000});
    SetScreenSizeForTest(1280, 1024);
    TRect area = GetWorkArea();
    EXPECT_EQ(area.Left, 10);
    EXPECT_EQ(area.Top, 20);
    EXPECT_EQ(area.Right, 1290);
    EXPECT_EQ(area.Bottom, 1000);
    EXPECT_EQ(ScreenWidth(), 1280);
    EXPECT_EQ(ScreenHeight(), 1024);
    ResetScreenForTest();
    EXPECT_EQ(ScreenWidth(), QGuiApplication::primaryScreen()->geometry().width());
}

}  // namespace
