#pragma once

#include <string>

// The reader behind both text databases: keyed sections of an array of text
// lines, found lazily and read through a cursor per section.
class GTexReader {
public:
    GTexReader();
    ~GTexReader();
    GTexReader(const GTexReader&) = delete;
    GTexReader& operator=(const GTexReader&) = delete;

    int SetLineArray(const char* const* lines, int count);
    std::string GetLine(const std::string& key, int n);

    // What a caller cannot see otherwise: the lines read so far (scan steps
    // included) and a known section's place in the list (-1 when unknown).
    int LinesRead() const { return ReadCount; }
    int PositionOf(const std::string& key) const;

private:
    struct GTexSection {
        char* Key = nullptr;
        int Start = 0;
        GTexSection* Next = nullptr;
        int CursorIndex = 0;
        int CursorPos = 0;
    };

    GTexSection* FindSection(const std::string& key);
    int ScanNextSection();
    void AppendSection(const char* key, int start);
    void ReadLine();
    void CutNewline();
    bool Open();
    int Tell() const { return Pos; }
    void Seek(int index) { Pos = index; }

    static constexpr int LineBufSize = 8193;

    int SourceKind = 0;
    int IsOpen = 0;
    const char* const* Lines = nullptr;
    int LineCount = 0;  // lines that may be read: the array's count, cut after "#End_Of_Ovl"
    int Pos = 0;
    char* LineBuf = nullptr;
    int ScanPos = 0;
    int SectionCount = 0;
    GTexSection SectionHead;
    GTexSection* SectionTail = &SectionHead;
    int Scanning = 1;
    int ReadCount = 0;
};
