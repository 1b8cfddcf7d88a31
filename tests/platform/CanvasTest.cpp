/*
 * Checks text measuring on two kinds of canvas with one shared set of tests, then compares the two
 * kinds and tests the image canvas's pixels and saving. The shared tests get a kind name as their
 * parameter and build the canvas from it. Most expectations compare one measurement with another,
 * so they don't depend on the exact glyph sizes of the font in use.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include <memory>

#include "platform/Canvas.h"
#include "platform/ImageCanvas.h"

namespace {

// The same measuring checks on every kind of canvas.
class CanvasMeasures : public ::testing::TestWithParam<const char*> {
protected:
    std::unique_ptr<TCanvas> Make()
    {
        // GetParam gives a char pointer, so the std::string makes this compare the letters and not
        // the addresses. A name other than "image" gives the measure canvas.
        if (std::string(GetParam()) == "image")
            return std::make_unique<TImageCanvas>(200, 100);
        return std::make_unique<TMeasureCanvas>();
    }
};

TEST_P(CanvasMeasures, TextWidthGrowsWithTheText)
{
    auto canvas = Make();
    EXPECT_EQ(canvas->TextWidth(""), 0);
    int one = canvas->TextWidth("W");
    int three = canvas->TextWidth("WWW");
    EXPECT_GT(one, 0);
    EXPECT_GT(three, 2 * one);
    EXPECT_GT(canvas->TextWidth("146.025 MHz"), canvas->TextWidth("146"));
}

TEST_P(CanvasMeasures, ExtentsGrowWithTheFontHeight)
{
    auto canvas = Make();
    canvas->Font.SetHeight(-13);
    int smallWidth = canvas->TextWidth("Channel");
    int smallHeight = canvas->TextHeight("Channel");
    canvas->Font.SetHeight(-26);
    int bigWidth = canvas->TextWidth("Channel");
    int bigHeight = canvas->TextHeight("Channel");
    // A height of -13 asks for characters 13 pixels high, so a line of text can't be lower than
    // that.
    EXPECT_GE(smallHeight, 13);
    EXPECT_GT(bigHeight, smallHeight + 10);
    EXPECT_GT(bigWidth, smallWidth + smallWidth / 2);
}

TEST_P(CanvasMeasures, BoldIsWider)
{
    auto canvas = Make();
    int plain = canvas->TextWidth("Memory Channel");
    canvas->Font.Style = fsBold;
    EXPECT_GT(canvas->TextWidth("Memory Channel"), plain);
}

INSTANTIATE_TEST_SUITE_P(Kinds, CanvasMeasures, ::testing::Values("image", "measure"));

TEST(ImageCanvas, AgreesWithTheScreenMeasure)
{
    TImageCanvas image(100, 50);
    TMeasureCanvas measure;
    EXPECT_EQ(image.TextWidth("Bank Name"), measure.TextWidth("Bank Name"));
    EXPECT_EQ(image.TextHeight("Bank Name"), measure.TextHeight("Bank Name"));
}

TEST(ImageCanvas, StartsWhiteAndSavesAsPng)
{
    TImageCanvas canvas(64, 32);
    EXPECT_EQ(canvas.ImageWidth(), 64);
    EXPECT_EQ(canvas.ImageHeight(), 32);
    EXPECT_EQ(canvas.Pixel(0, 0), clWhite);
    EXPECT_EQ(canvas.Pixel(63, 31), clWhite);

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    std::string path = QDir(dir.path()).filePath("canvas.png").toStdString();
    ASSERT_TRUE(canvas.SavePng(path));
    // Reading the file back proves that a real image was written: QImage has size 0 by 0 when
    // loading fails.
    QImage loaded(QString::fromStdString(path));
    EXPECT_EQ(loaded.size(), QSize(64, 32));
    // Measuring still works after the save.
    EXPECT_GT(canvas.TextWidth("x"), 0);
    EXPECT_FALSE(canvas.SavePng(QDir(dir.path()).filePath("no/such/dir/x.png").toStdString()));
}

}  // namespace
