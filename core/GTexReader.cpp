/*
 * Finds a text section by its key in an attached array of lines and returns the line asked for. A
 * lookup first walks the sections already known, then scans on line by line until the key turns up
 * or the array ends. Scanning and reading share one position and one line buffer, so each seeks to
 * its own place before it reads. The array must be attached before the first lookup, because a
 * failed open ends scanning for good.
 */
#include "core/GTexReader.h"

#include <cstdlib>
#include <cstring>

#include "platform/Fatal.h"

namespace {

// A section found at index 11 or later moves to the front of the list; nearer ones stay where they
// are.
constexpr int MoveToFrontAfter = 10;
const char EndKey[] = "End_Of_Ovl";

bool IsHeader(const char* line)
{
    // A lone "#" opens no section.
    return line[0] == '#' && line[1] != '\0';
}

}  // namespace

GTexReader::GTexReader()
{
    LineBuf = static_cast<char*>(std::malloc(LineBufSize));
    if (!LineBuf)
        FatalAppError("Out of memory.");
    LineBuf[0] = '\0';
}

GTexReader::~GTexReader()
{
    GTexSection* node = SectionHead.Next;
    while (node) {
        GTexSection* next = node->Next;
        std::free(node->Key);
        delete node;
        node = next;
    }
    std::free(LineBuf);
}

int GTexReader::SetLineArray(const char* const* lines, int count)
{
    // The first attachment stays for good, even one with a null array; 0 tells the caller that
    // nothing changed.
    if (SourceKind != 0)
        return 0;
    Lines = lines;
    LineCount = lines ? count : 0;
    SourceKind = 1;
    return 1;
}

bool GTexReader::Open()
{
    if (SourceKind != 1 || LineCount <= 0)
        return false;
    IsOpen = 1;
    Pos = 0;
    return true;
}

void GTexReader::ReadLine()
{
    // The array has no terminator of its own: any read past its last line gets
    // the closing header, so that every reader of a list stops there.
    const char* line = Pos < LineCount ? Lines[Pos] : "#End_Of_Ovl";
    size_t length = std::strlen(line);
    // Two bytes stay free for the newline and the NUL, so a line longer than 8191 bytes is cut to
    // that length.
    if (length > LineBufSize - 2)
        length = LineBufSize - 2;
    std::memcpy(LineBuf, line, length);
    LineBuf[length] = '\n';
    LineBuf[length + 1] = '\0';
    if (Pos < LineCount && std::strcmp(line, "#End_Of_Ovl") == 0)
        LineCount = Pos + 1;  // nothing after the closing header is ever read
    ++Pos;
    ++ReadCount;
    CutNewline();
}

void GTexReader::CutNewline()
{
    if (char* newline = std::strchr(LineBuf, '\n'))
        *newline = '\0';
}

void GTexReader::AppendSection(const char* key, int start)
{
    auto* node = new GTexSection;
    // The key points into LineBuf, which the next read overwrites, so the node needs a copy of its
    // own.
    node->Key = static_cast<char*>(std::malloc(std::strlen(key) + 1));
    if (!node->Key)
        FatalAppError("Out of memory.");
    std::strcpy(node->Key, key);
    node->Start = start;
    node->CursorIndex = 0;
    node->CursorPos = start;
    SectionTail->Next = node;
    SectionTail = node;
    ++SectionCount;
}

int GTexReader::ScanNextSection()
{
    if (!Scanning)
        return 0;
    // The first step only opens the array; no line is read until the next one.
    if (!IsOpen) {
        if (!Open())
            Scanning = 0;
        return Scanning;
    }
    if (ScanPos >= LineCount) {
        Scanning = 0;  // an array without its closing header ends here
        return 0;
    }
    // GetLine may have left Pos anywhere, so every step goes back to where the scan stopped.
    Seek(ScanPos);
    ReadLine();
    if (IsHeader(LineBuf)) {
        AppendSection(LineBuf + 1, Tell());
        if (std::strcmp(LineBuf + 1, EndKey) == 0)
            Scanning = 0;
    }
    ScanPos = Tell();
    return Scanning;
}

GTexReader::GTexSection* GTexReader::FindSection(const std::string& key)
{
    int known = SectionCount;
    GTexSection* prev = &SectionHead;
    int position = 0;
    for (GTexSection* node = SectionHead.Next; node; prev = node, node = node->Next, ++position) {
        if (key != node->Key)
            continue;
        if (position > MoveToFrontAfter) {
            prev->Next = node->Next;
            // Without this the tail would be the node now in front, and the next append would cut
            // off the rest of the list.
            if (SectionTail == node)
                SectionTail = prev;
            node->Next = SectionHead.Next;
            SectionHead.Next = node;
        }
        return node;
    }
    while (Scanning) {
        ScanNextSection();
        // One step adds at most one section, so only the tail can be the new match.
        if (SectionCount > known) {
            known = SectionCount;
            if (key == SectionTail->Key)
                return SectionTail;
        }
    }
    return nullptr;
}

int GTexReader::PositionOf(const std::string& key) const
{
    int position = 0;
    for (const GTexSection* node = SectionHead.Next; node; node = node->Next, ++position)
        if (key == node->Key)
            return position;
    return -1;
}

std::string GTexReader::GetLine(const std::string& key, int n)
{
    GTexSection* section = FindSection(key);
    if (!section || !IsOpen) {
        std::string text = "GTEX Error !\nThe index '" + key + "' was not found.";
        FatalAppError(text.c_str());
    }
    int i;
    if (n < section->CursorIndex) {
        Seek(section->Start);
        i = 0;
    } else {
        Seek(section->CursorPos);
        i = section->CursorIndex;
    }
    for (; i < n; ++i)
        ReadLine();
    ReadLine();
    section->CursorIndex = n + 1;
    section->CursorPos = Tell();
    return LineBuf;
}
