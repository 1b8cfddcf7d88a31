#pragma once

#include <string>
#include <string_view>

// The byte-type test of the ANSI code page. Windows-1252 (no lead bytes) is the
// default; a double-byte code page such as 932 can be selected.
enum TMbcsByteType { mbSingleByte, mbLeadByte, mbTrailByte };

// Type of byte `index` of the NUL-terminated `text`, judged by walking from the
// start of `text` (a lead byte followed by NUL counts as single).
TMbcsByteType StrByteType(const char* text, int index);
bool IsLeadByte(unsigned char byte);

void SetAnsiCodePage(int codePage);  // 1252 or 932; anything else falls back to 1252
int AnsiCodePage();

// Conversions for code outside the platform layer (tests, tools, file names).
std::string AnsiToUtf8(std::string_view ansi);  // file names in it as FileNameText marked them
std::string Utf8ToAnsi(std::string_view utf8);  // unmappable characters become '?'

// A file name as the file system has it, to be shown inside a text of the
// code page (a title, a menu entry, a message): every place that shows the
// text gives the name's letters as the file system encodes them, even those
// the code page lacks. Only for showing: the result opens no file.
std::string FileNameText(const std::string& name);
