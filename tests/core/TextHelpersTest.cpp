/*
 * Checks the text helpers: splitting, trimming, copying, colour names, font specifications,
 * section text, hex digits, text extent and dialog placement. Much of it runs as tables of cases
 * fed to one test body. The code page and the work area are global settings, so fixtures set them
 * before a test; the double-byte fixture also sets code page 1252 afterwards. Fixed canvas metrics
 * and a fixed work area make the expected numbers independent of the machine's fonts and screen.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "core/TextHelpers.h"
#include "core/cmcGTex.h"
#include "platform/Canvas.h"
#include "platform/CodePage.h"
#include "platform/Control.h"
#include "platform/Font.h"
#include "platform/Screen.h"

namespace {

// Fields 0, 1, ... until null; null itself shows as "<null>".
std::vector<std::string> Fields(const char* text, char separator, int upTo)
{
    std::vector<std::string> fields;
    // Asks for upTo + 1 fields and goes on after a null, so a field past the end must come back as
    // null.
    for (int n = 0; n <= upTo; ++n) {
        CStr field(SplitField(text, separator, n));
        fields.push_back(field ? field.get() : "<null>");
    }
    return fields;
}

using Strings = std::vector<std::string>;

struct SplitCase {
    const char* Text;
    char Separator;
    Strings Expected;  // fields 0.. and the first null
};

void PrintTo(const SplitCase& c, std::ostream* os)
{
    *os << '"' << c.Text << "\" at '" << c.Separator << "'";
}

class SplitFieldCase : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitFieldCase, GivesTheFields)
{
    const SplitCase& c = GetParam();
    // The last index asked for is that of the "<null>" entry: five expected strings mean fields 0
    // to 4.
    EXPECT_EQ(Fields(c.Text, c.Separator, int(c.Expected.size()) - 1), c.Expected);
}

// A text has one field more than it has separators: "a,b,,c" has three and gives four fields, and
// the empty text still gives one empty field.
INSTANTIATE_TEST_SUITE_P(Texts, SplitFieldCase,
                         ::testing::Values(SplitCase{"a,b,,c", ',', {"a", "b", "", "c", "<null>"}},
                                           SplitCase{"", ',', {"", "<null>"}},
                                           SplitCase{"a,", ',', {"a", "", "<null>"}},
                                           SplitCase{",", ',', {"", "", "<null>"}},
                                           SplitCase{"one", ',', {"one", "<null>"}}));

// Null text has no field 0, unlike the empty text, whose field 0 is "".
TEST(SplitField, NullTextGivesNull)
{
    EXPECT_EQ(SplitField(nullptr, ',', 0), nullptr);
    EXPECT_EQ(SplitFieldBySet(nullptr, "|", 0), nullptr);
}

// Each byte of the set separates by itself; here '|' ends the first field and the blank the
// second.
TEST(SplitField, BySetSplitsAtEveryByteOfTheSet)
{
    std::vector<std::string> got;
    for (int n = 0; n < 4; ++n) {
        CStr field(SplitFieldBySet("a|b c", "| ", n));
        got.push_back(field ? field.get() : "<null>");
    }
    EXPECT_EQ(got, (Strings{"a", "b", "c", "<null>"}));
}

class DoubleByte : public ::testing::Test {
protected:
    void SetUp() override { SetAnsiCodePage(932); }
    // The code page outlasts the test, and a later test would otherwise split and trim by
    // double-byte rules.
    void TearDown() override { SetAnsiCodePage(1252); }
};

// 0x83 0x7C is one double-byte character whose second byte is '|'; 0x95 0x5C ends in '\'.
TEST_F(DoubleByte, TrailByteIsNeverASeparator)
{
    // 0x83 takes the first '|' as its second byte, so the split comes at the '|' after b. A plain
    // byte search would cut the character in two.
    EXPECT_EQ(Fields("a\x83|b|c", '|', 2), (Strings{"a\x83|b", "c", "<null>"}));
    EXPECT_EQ(Fields("\x95\\x\\y", '\\', 2), (Strings{"\x95\\x", "y", "<null>"}));
    // The '|' belongs to the character and the blank separates, so field 1 is "q". Were the '|' a
    // separator too, field 1 would be empty.
    CStr field(SplitFieldBySet("\x83| q", "| ", 1));
    ASSERT_TRUE(field);
    EXPECT_STREQ(field.get(), "q");
}

TEST_F(DoubleByte, TheSameBytesSplitInASingleBytePage)
{
    // In this page 0x83 is a character by itself, so the '|' after it separates again.
    SetAnsiCodePage(1252);
    EXPECT_EQ(Fields("a\x83|b|c", '|', 3), (Strings{"a\x83", "b", "c", "<null>"}));
}

TEST_F(DoubleByte, TrimKeepsDoubleByteCharacters)
{
    char text[] = "  \x83|\x83@ \t";
    EXPECT_STREQ(TrimBlanks(text), "\x83|\x83@");
    // A lead byte pairs with the blank after it, so the blank is no end blank.
    char lead[] = "ab\x83 ";
    EXPECT_STREQ(TrimBlanks(lead), "ab\x83 ");
    // The tab after the pair stays as well: a lead byte before the end blanks keeps the whole run.
    char leadTwo[] = "ab\x83 \t";
    EXPECT_STREQ(TrimBlanks(leadTwo), "ab\x83 \t");
}

TEST(Blanks, SkipTrimAndRemove)
{
    EXPECT_STREQ(SkipBlanks(" \t x y"), "x y");
    char a[] = "  ab \t";
    EXPECT_STREQ(TrimBlanks(a), "ab");
    // With blanks only, or no text at all, the search from the end must stop at the start of the
    // text.
    char b[] = "   ";
    EXPECT_STREQ(TrimBlanks(b), "");
    char c[] = "";
    EXPECT_STREQ(TrimBlanks(c), "");
    char d[] = " a b\tc ";
    EXPECT_STREQ(RemoveBlanks(d), "abc");
    EXPECT_EQ(TrimBlanks(nullptr), nullptr);
}

TEST(Copies, StrDupAndStrNDup)
{
    // Null is copied as an empty string, so a caller always has a text to read.
    CStr empty(StrDup(nullptr));
    EXPECT_STREQ(empty.get(), "");
    CStr copy(StrDup("abc"));
    EXPECT_STREQ(copy.get(), "abc");
    CStr cut(StrNDup("abcdef", 3));
    EXPECT_STREQ(cut.get(), "abc");
    // The copy ends at the terminator or at the given length, whichever comes first; here after 2
    // bytes, not 5.
    CStr shortText(StrNDup("ab\0cd", 5));
    EXPECT_STREQ(shortText.get(), "ab");
    CStr none(StrNDup(nullptr, 4));
    EXPECT_STREQ(none.get(), "");
}

// ColourFromName returns 0 for a known name and 1 for an unknown one, and then leaves the colour
// as it was. The value after three failed lookups shows this.
TEST(Colours, NamesAreExact)
{
    TColor colour = 0x123456;
    EXPECT_EQ(ColourFromName("clRed", colour), 0);
    EXPECT_EQ(colour, 0x000000FFu);
    colour = 0x123456;
    EXPECT_EQ(ColourFromName("clred", colour), 1);
    EXPECT_EQ(ColourFromName(" clRed", colour), 1);
    EXPECT_EQ(ColourFromName("clHighlightText", colour), 1);
    EXPECT_EQ(colour, 0x123456u);
    // The table knows this spelling, and the usual one above is not found. Changing the name would
    // alter what existing texts give.
    EXPECT_EQ(ColourFromName("clHightlightText", colour), 0);
    EXPECT_EQ(colour, 0x8000000Eu);
    EXPECT_EQ(ColourFromName("clBtnHighlight", colour), 0);
    EXPECT_EQ(colour, 0x80000014u);
    EXPECT_EQ(ColourFromName("clYellow", colour), 0);
    EXPECT_EQ(colour, 0x0000FFFFu);
}

struct FontCase {
    // Seven fields between commas: charset, name, colour, height, size, style, pitch. An empty or
    // missing field leaves the font's value alone.
    const char* Spec;
    int Charset;
    const char* Name;
    TColor Colour;
    int Height;
    TFontStyles Style;
    TFontPitch Pitch;
};

void PrintTo(const FontCase& c, std::ostream* os)
{
    *os << '"' << c.Spec << '"';
}

class FontSpec : public ::testing::TestWithParam<FontCase> {};

// Each case starts from an italic font of height -13.
TEST_P(FontSpec, AppliesToTheFont)
{
    const FontCase& c = GetParam();
    TFont font;
    // The italic start shows whether a style field was applied: it replaces the style, so fsBold
    // alone clears the italic.
    font.Style = fsItalic;
    ParseFontSpec(c.Spec, &font);
    EXPECT_EQ(font.Charset, c.Charset);
    EXPECT_EQ(font.Name, c.Name);
    EXPECT_EQ(font.Color, c.Colour);
    // A percentage scales the present height: -13 * 200 / 100 = -26, and %50 gives -6, as the
    // fraction is dropped. Where the result would be 0, as with %5 or a bare %, the height becomes
    // 1. Text that is no number changes nothing.
    EXPECT_EQ(font.Height(), c.Height);
    // Unknown words in a style list are skipped: "fsBold+Heavy" gives bold, while "Heavy" alone
    // keeps italic.
    EXPECT_EQ(font.Style, c.Style);
    EXPECT_EQ(font.Pitch, c.Pitch);
}

// Charset and pitch ignore blanks around the word but need the whole word, so "ANSI_CHARSETX"
// changes nothing. The font name loses its leading blank and keeps the one at its end. An eighth
// field is ignored.
INSTANTIATE_TEST_SUITE_P(
    Specs, FontSpec,
    ::testing::Values(
        FontCase{",,clMaroon,,,,", 1, "DejaVu Sans", clMaroon, -13, fsItalic, fpDefault},
        FontCase{",,clGreen,%200,,fsBold,", 1, "DejaVu Sans", clGreen, -26, fsBold, fpDefault},
        FontCase{"ANSI_CHARSET,Arial,,%5,,,", 0, "Arial", clWindowText, 1, fsItalic, fpDefault},
        FontCase{",,,%,,,", 1, "DejaVu Sans", clWindowText, 1, fsItalic, fpDefault},
        FontCase{",,,%50,,,", 1, "DejaVu Sans", clWindowText, -6, fsItalic, fpDefault},
        FontCase{",,,-20,,,", 1, "DejaVu Sans", clWindowText, -20, fsItalic, fpDefault},
        FontCase{",,,abc,,,", 1, "DejaVu Sans", clWindowText, -13, fsItalic, fpDefault},
        FontCase{",,,,,fsBold+Heavy,", 1, "DejaVu Sans", clWindowText, -13, fsBold, fpDefault},
        FontCase{",,,,,Heavy,", 1, "DejaVu Sans", clWindowText, -13, fsItalic, fpDefault},
        FontCase{",,,,, fsBold + fsUnderline ,", 1, "DejaVu Sans", clWindowText, -13, fsBold | fsUnderline,
                 fpDefault},
        FontCase{"SHIFTJIS_CHARSET  , MS Gothic ,,,,, fpFixed", 128, "MS Gothic ", clWindowText, -13, fsItalic,
                 fpFixed},
        FontCase{"ANSI_CHARSETX,,,,,,fpFixedX", 1, "DejaVu Sans", clWindowText, -13, fsItalic, fpDefault},
        FontCase{",,clRed", 1, "DejaVu Sans", clRed, -13, fsItalic, fpDefault},
        FontCase{",,,,,,,fsBold", 1, "DejaVu Sans", clWindowText, -13, fsItalic, fpDefault},
        FontCase{",,bogus,,,,", 1, "DejaVu Sans", clWindowText, -13, fsItalic, fpDefault}));

TEST(FontSpecSize, SizeFieldSetsPoints)
{
    TFont font;
    font.SetSize(10);
    ParseFontSpec(",,,,%200,,", &font);
    EXPECT_EQ(font.Size(), 20);
    // A plain number is absolute: the size is 9 whatever the 20 set before.
    ParseFontSpec(",,,,9,,", &font);
    EXPECT_EQ(font.Size(), 9);
}

TEST(Fonts, CopyFontTakesTheHeightInPixels)
{
    TFont source;
    source.Name = "DejaVu Sans Mono";
    source.Color = clRed;
    source.Style = fsBold;
    source.SetHeight(-17);
    TFont printerFont;
    // The target has another resolution, so copying the size in points would give another height.
    // CopyFont must carry over -17 as it is.
    printerFont.SetPixelsPerInch(1200);
    CopyFont(&printerFont, &source);
    EXPECT_EQ(printerFont.Name, "DejaVu Sans Mono");
    EXPECT_EQ(printerFont.Color, clRed);
    EXPECT_EQ(printerFont.Style, fsBold);
    EXPECT_EQ(printerFont.Height(), -17);
    // A null font on either side must be accepted without a crash.
    CopyFont(nullptr, &source);
    CopyFont(&printerFont, nullptr);
}

TEST(SectionText, JoinsLinesUpToTheFirstHashLine)
{
    // A section starts after its '#' line and runs to the next line that begins with '#', be it a
    // lone "#". "#Head" is followed at once by "#x", so its text is empty. Lines are joined by a
    // line feed with none at the end.
    const char* const lines[] = {"#Msg", "A", "", "B", "#", "#Head", "#x", "#Last", "only", "#End_Of_Ovl"};
    cmcGTex db;
    db.SetLineArray(lines, 10);
    EXPECT_EQ(GetSectionText(db, "Msg"), "A\n\nB");
    EXPECT_EQ(GetSectionText(db, "Head"), "");
    EXPECT_EQ(GetSectionText(db, "Last"), "only");
}

// Characters that are not hex digits are skipped, and upper and lower case count alike. A digit
// left over becomes the high half of a last byte: "ABC" gives AB C0.
TEST(Hex, DigitPairsBecomeBytes)
{
    struct {
        const char* Text;
        std::vector<uint8_t> Bytes;
    } cases[] = {
        {"FE FE EE EF E0", {0xFE, 0xFE, 0xEE, 0xEF, 0xE0}},
        {"ABC", {0xAB, 0xC0}},
        {"", {}},
        {"x1y", {0x10}},
        {"0a:Bc", {0x0A, 0xBC}},
    };
    for (const auto& c : cases) {
        cmcBuff buffer = HexTextToBuff(c.Text);
        std::vector<uint8_t> got(buffer.Data(), buffer.Data() + buffer.GetLength());
        EXPECT_EQ(got, c.Bytes) << c.Text;
    }
}

TEST(Printable, AsciiGraphicsAndSpaceOnly)
{
    EXPECT_EQ(IsPrintable(31), 0);
    EXPECT_EQ(IsPrintable(32), 1);
    EXPECT_EQ(IsPrintable(126), 1);
    EXPECT_EQ(IsPrintable(127), 0);
    EXPECT_EQ(IsPrintable(200), 0);
}

class FixedCanvas : public TCanvas {
public:
    int TextWidth(const std::string& text) override { return 7 * int(text.size()); }
    int TextHeight(const std::string&) override { return 10; }
};

// The text after the last line feed counts as a line even when empty: "ab", "cde" and "" give 3 *
// 7 = 21 wide and 3 * 10 = 30 high.
TEST(Extent, WidestLineAndSumOfHeights)
{
    FixedCanvas canvas;
    // Starting from -1 shows that both results are written, for the empty text as well.
    int width = -1, height = -1;
    MultiLineTextExtent(&canvas, "ab\ncde\n", width, height);
    EXPECT_EQ(width, 21);
    EXPECT_EQ(height, 30);
    MultiLineTextExtent(&canvas, "", width, height);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 10);
}

class Placement : public ::testing::Test {
protected:
    void SetUp() override { SetWorkAreaForTest(TRect{0, 0, 1000, 700}); }
};

TEST_F(Placement, CentredDialogIsKeptInTheWorkArea)
{
    TControl form, dialog;
    form.SetBounds(0, 100, 200, 300);
    dialog.SetBounds(0, 0, 300, 100);
    CentreOverForm(&dialog, &form);
    EXPECT_EQ(dialog.Left(), 0);  // -50 before the clamp
    EXPECT_EQ(dialog.Top(), 200);
    EXPECT_EQ(dialog.Width(), 300);

    // The odd differences are halved and cut: 400 + (201 - 100) / 2 = 450 and 200 + (101 - 50) / 2
    // = 225.
    form.SetBounds(400, 200, 201, 101);
    dialog.SetBounds(0, 0, 100, 50);
    CentreOverForm(&dialog, &form);
    EXPECT_EQ(dialog.Left(), 450);
    EXPECT_EQ(dialog.Top(), 225);
}

// The right and bottom edges come first, then left and top, so a window too large keeps its top
// left corner in view. For the second one the bottom moves the top to 700 - 900 = -200, and the
// top edge then brings it to 0. In the other order it would end at -200.
TEST_F(Placement, ClampMovesInsideInOrder)
{
    TControl control;
    control.SetBounds(950, 680, 100, 50);
    ClampToWorkArea(&control);
    EXPECT_EQ(control.Left(), 900);
    EXPECT_EQ(control.Top(), 650);
    control.SetBounds(-500, -20, 1200, 900);  // larger than the work area
    ClampToWorkArea(&control);
    EXPECT_EQ(control.Left(), 0);
    EXPECT_EQ(control.Top(), 0);
}

}  // namespace
