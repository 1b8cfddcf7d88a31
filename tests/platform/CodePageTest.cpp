#include <gtest/gtest.h>

#include <string>

#include "platform/CodePage.h"

namespace {

class CodePage : public ::testing::Test {
protected:
    void TearDown() override { SetAnsiCodePage(1252); }
};

TEST_F(CodePage, UnknownCodePagesFallBackTo1252)
{
    SetAnsiCodePage(932);
    EXPECT_EQ(AnsiCodePage(), 932);
    SetAnsiCodePage(437);
    EXPECT_EQ(AnsiCodePage(), 1252);
}

TEST_F(CodePage, Windows1252HasNoLeadBytes)
{
    SetAnsiCodePage(1252);
    for (int byte = 1; byte < 256; ++byte) {
        EXPECT_FALSE(IsLeadByte(static_cast<unsigned char>(byte))) << byte;
        char text[3] = {static_cast<char>(byte), static_cast<char>(byte), 0};
        EXPECT_EQ(StrByteType(text, 0), mbSingleByte) << byte;
        EXPECT_EQ(StrByteType(text, 1), mbSingleByte) << byte;
    }
}

TEST_F(CodePage, Cp932LeadByteRanges)
{
    SetAnsiCodePage(932);
    for (int byte = 0; byte < 256; ++byte) {
        bool lead = (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
        EXPECT_EQ(IsLeadByte(static_cast<unsigned char>(byte)), lead) << byte;
    }
}

struct ByteTypeCase {
    const char* Text;
    int Index;
    TMbcsByteType Expected;
};

TEST_F(CodePage, Cp932ByteTypesWalkFromTheStart)
{
    SetAnsiCodePage(932);
    const ByteTypeCase cases[] = {
        {"a\x95\x5C\x5C", 0, mbSingleByte},
        {"a\x95\x5C\x5C", 1, mbLeadByte},
        {"a\x95\x5C\x5C", 2, mbTrailByte},   // 0x5C as a trail byte is no backslash
        {"a\x95\x5C\x5C", 3, mbSingleByte},  // the real backslash after it
        {"\x81\x2C,", 1, mbTrailByte},       // 0x2C as a trail byte is no comma
        {"\x81\x2C,", 2, mbSingleByte},
        {"ab\x88", 2, mbSingleByte},         // a lead byte at the end stands alone
        {"\x88\x88\x88", 0, mbLeadByte},
        {"\x88\x88\x88", 1, mbTrailByte},
        {"\x88\x88\x88", 2, mbSingleByte},
        {"\xB1\x88\x9F", 0, mbSingleByte},   // half-width kana are single
        {"\xB1\x88\x9F", 1, mbLeadByte},
        {"\xB1\x88\x9F", 2, mbTrailByte},
        {"\x80\xA0\xFD", 0, mbSingleByte},
        {"\x80\xA0\xFD", 2, mbSingleByte},
        {"\xE0\x40\xFC\x40", 2, mbLeadByte},
        {"\xE0\x40\xFC\x40", 3, mbTrailByte},
    };
    for (const ByteTypeCase& c : cases)
        EXPECT_EQ(StrByteType(c.Text, c.Index), c.Expected) << c.Text << " at " << c.Index;
}

TEST_F(CodePage, ByteTypeOfNullTextIsSingle)
{
    SetAnsiCodePage(932);
    EXPECT_EQ(StrByteType(nullptr, 0), mbSingleByte);
}

TEST_F(CodePage, Windows1252ConvertsBothWays)
{
    SetAnsiCodePage(1252);
    EXPECT_EQ(AnsiToUtf8("caf\xE9"), "caf\xC3\xA9");
    EXPECT_EQ(Utf8ToAnsi("caf\xC3\xA9"), "caf\xE9");
    EXPECT_EQ(AnsiToUtf8("\x80"), "\xE2\x82\xAC");  // euro sign
    EXPECT_EQ(Utf8ToAnsi("\xE2\x82\xAC"), "\x80");
    EXPECT_EQ(Utf8ToAnsi("a\xE6\xBC\xA2" "b"), "a?b");  // a kanji has no 1252 byte
    EXPECT_EQ(AnsiToUtf8(""), "");
}

TEST_F(CodePage, Cp932ConvertsBothWays)
{
    SetAnsiCodePage(932);
    const std::string kanji = "\xE6\xBC\xA2\xE5\xAD\x97";  // two kanji in UTF-8
    EXPECT_EQ(Utf8ToAnsi(kanji), "\x8A\xBF\x8E\x9A");
    EXPECT_EQ(AnsiToUtf8("\x8A\xBF\x8E\x9A"), kanji);
    // A kanji whose trail byte is 0x5C, then a real backslash.
    EXPECT_EQ(AnsiToUtf8("\x95\x5C\\"), "\xE8\xA1\xA8\\");
    EXPECT_EQ(Utf8ToAnsi("\xE8\xA1\xA8\\"), "\x95\x5C\\");
    EXPECT_EQ(Utf8ToAnsi("x\xC3\xA9y"), "x?y");  // no e-acute in 932
}

// A file name is shown with the letters the file system has, also those the
// code page lacks, while the code page's own text around it stays as it was.
struct FileNameCase {
    int CodePage;
    const char* Before;    // in the code page
    const char* Name;      // the file system's bytes (UTF-8)
    const char* After;     // in the code page
    const char* Shown;     // UTF-8
};

TEST_F(CodePage, AFileNameInsideATextShowsTheFileSystemsLetters)
{
    const FileNameCase cases[] = {
        {1252, "Save changes to ", "\xD0\x9A\xD0\xB0\xD1\x80\xD1\x82\xD0\xB0.zcf", "?",
         "Save changes to \xD0\x9A\xD0\xB0\xD1\x80\xD1\x82\xD0\xB0.zcf?"},
        {1252, "\xC9" "crire \x80 ", "\xCE\x9D\xCE\xAD\xCE\xB1-\xE5\x9C\xB0\xE5\x9B\xB3-caf\xC3\xA9.zcf", " \xFC",
         "\xC3\x89" "crire \xE2\x82\xAC \xCE\x9D\xCE\xAD\xCE\xB1-\xE5\x9C\xB0\xE5\x9B\xB3-caf\xC3\xA9.zcf \xC3\xBC"},
        {1252, "&1 ", "/home/user/plain.zcf", "", "&1 /home/user/plain.zcf"},
        // In 932 the text around is double-byte, the name's Cyrillic has no 932 bytes.
        {932, "\x8A\xBF ", "\xD0\x9D\xE3\x81\x99.zcf", " \x8E\x9A",
         "\xE6\xBC\xA2 \xD0\x9D\xE3\x81\x99.zcf \xE5\xAD\x97"},
    };
    for (const FileNameCase& c : cases) {
        SetAnsiCodePage(c.CodePage);
        const std::string text = std::string(c.Before) + FileNameText(c.Name) + c.After;
        EXPECT_EQ(AnsiToUtf8(text), c.Shown) << c.Name;
    }
    SetAnsiCodePage(1252);
    // An ASCII name is its own text; two names in one text each keep their letters.
    EXPECT_EQ(FileNameText("/tmp/a b.zcf"), "/tmp/a b.zcf");
    EXPECT_EQ(AnsiToUtf8(FileNameText("\xCE\xA9") + " \xE9 " + FileNameText("\xD0\x96")), "\xCE\xA9 \xC3\xA9 \xD0\x96");
    // The name's own odd bytes never swallow the text after it.
    EXPECT_EQ(AnsiToUtf8(FileNameText("a\x0F" "b\x0E\xC3\xA9") + " \xE9"), "a?b?\xC3\xA9 \xC3\xA9");
}

}  // namespace
